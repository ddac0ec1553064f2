/*
 * Shows one week's picks as a table, a row for each named player and a column for each game, and
 * saves the rows that keep the picks rules. The constructor fills the table from the season;
 * typing and Paste then change cells, mark the row as touched and have ShowCheck colour it and
 * give the reason. Save checks each row again, asks about touched rows that are broken, and passes
 * on the changed ones. The table's items hold the working state, with the player's number on the
 * row's heading, and filling_ keeps the dialog's own writes from counting as edits.
 */
#include "entry/week_grid_dialog.h"

#include "widgets/dialog_helpers.h"
#include "storage/ini_file.h"
#include "season/season_keys.h"
#include "season/settings_access.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrel {

namespace {

const QColor BrokenRow(255, 214, 214);
// On a row's heading: the player's number, whether the name is two
// players', whether the user typed or pasted into the row.
constexpr int PlayerRole = Qt::UserRole;
constexpr int SharedRole = Qt::UserRole + 1;
constexpr int TouchedRole = Qt::UserRole + 2;

} // namespace

frmWeekGrid::frmWeekGrid(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmWeekGrid"));
    setWindowTitle(QStringLiteral("Picks of the Week"));
    const Season& s = state_.season;
    // std::clamp needs a lower bound no greater than the upper one, so the upper bound is raised
    // to FirstWeek when the season has fewer weeks.
    week_ = std::clamp(state_.CurrentWeek, FirstWeek, std::max(FirstWeek, s.MaxWeeks));
    useConfidence_ = UsesConfidence(s, ReadFileSettings(state_.IniFile));
    // The order of games_ is the order of the columns for as long as the dialog lives; cells are
    // matched to games by position alone.
    games_ = GridGames(s, week_);
    labels_ = PlayerLabels(ReadPlayerNames(state_.IniFile, s.MaxPlayers));

    lblWeek = new QLabel(QStringLiteral("Week %1").arg(week_), this);
    lblWeek->setObjectName(QStringLiteral("lblGridWeek"));
    // Two columns follow the games, the guess and the problem. With 16 games there are 18 columns:
    // the guess is column 16 and the problem column 17.
    tblPicks = new QTableWidget(0, static_cast<int>(games_.size()) + 2, this);
    tblPicks->setObjectName(QStringLiteral("tblPicks"));
    QStringList headings;
    for (int game : games_)
        headings << GridGameCaption(s, week_, game);
    headings << QStringLiteral("Guess") << QStringLiteral("Problem");
    tblPicks->setHorizontalHeaderLabels(headings);
    tblPicks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblPicks->horizontalHeader()->setStretchLastSection(true);
    tblPicks->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::EditKeyPressed);

    auto* hint = new QLabel(useConfidence_ ? QStringLiteral("Type V, H or a team, then the confidence points; "
                                                            "paste a block copied from a spreadsheet.")
                                           : QStringLiteral("Type V, H or a team; paste a block copied from a "
                                                            "spreadsheet."),
                            this);
    hint->setWordWrap(true);
    cmdPaste = new QPushButton(QStringLiteral("&Paste"), this);
    cmdPaste->setObjectName(QStringLiteral("cmdPaste"));
    // A push button in a dialog is an auto-default one unless told otherwise, and would take over
    // the Enter key from OK when it has the focus.
    cmdPaste->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdPaste, &QPushButton::clicked, this, [this] { Paste(platform_.clipboardText()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmWeekGrid::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWeekGrid::reject);
    auto* paste = new QShortcut(QKeySequence::Paste, tblPicks);
    connect(paste, &QShortcut::activated, this, [this] { Paste(platform_.clipboardText()); });
    // Delete empties the chosen cells, as a spreadsheet's does.
    auto* clear = new QShortcut(QKeySequence::Delete, tblPicks);
    // Each setText that changes a cell emits itemChanged, so the handler connected further down
    // marks and checks the row as if it had been typed in. The problem column is passed over
    // because its text belongs to ShowCheck.
    connect(clear, &QShortcut::activated, this, [this] {
        for (QTableWidgetItem* item : tblPicks->selectedItems())
            if (item->column() != ProblemColumn())
                item->setText(QString());
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPaste);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWeek);
    layout->addWidget(tblPicks, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    filling_ = true;
    const auto doc = SeasonDocument(state_);
    // The index into labels_ is the player's number. A number without a name gets no row, so a
    // row's position in the table says nothing about its player, and PlayerRole has to be asked.
    for (int player = FirstPlayer; player < static_cast<int>(labels_.size()); ++player) {
        if (labels_[static_cast<std::size_t>(player)].isEmpty())
            continue;
        AddRow(player, labels_[static_cast<std::size_t>(player)]);
        const int row = tblPicks->rowCount() - 1;
        QStringList cells;
        // The names come from the file and the picks from the season, so the arrays may not reach
        // this player or week; the row then starts from zeros.
        const bool known = player < static_cast<int>(s.Picks.size())
                           && week_ < static_cast<int>(s.Picks[static_cast<std::size_t>(player)].size());
        PickRow picks{};
        ConfidenceRow confidence{};
        if (known) {
            picks = s.Picks[static_cast<std::size_t>(player)][static_cast<std::size_t>(week_)];
            confidence = s.Confidence[static_cast<std::size_t>(player)][static_cast<std::size_t>(week_)];
        }
        const GameFlags shown = SetUpWeek(s, week_).shown;
        const bool stored =
            !ReadIniString(*doc, PlayerSection(player), ConfidenceKey(week_), QString()).isEmpty();
        // When either test holds, the confidence values are left out of the cells. Such a row
        // shows no digits, so CheckGridRow does not ask for them and leaves the stored values as
        // they are.
        const bool notEntered = ConfidenceNotEntered(picks, confidence, shown, s.League.MaxGames)
                                || ConfidenceNeverStored(stored, confidence, shown, s.League.MaxGames);
        for (int game : games_)
            cells << GridCellText(picks[game], notEntered ? 0 : confidence[game], useConfidence_);
        const int guess = picks[static_cast<std::size_t>(s.League.TieBreakIndex)];
        // A guess of 0 is shown as an empty cell, which CheckGridRow reads back as 0, so showing a
        // row does not change it.
        cells << (guess == 0 ? QString() : QString::number(guess));
        SetCells(row, cells);
    }
    // Rows that already break the rules are highlighted from the start, but without TouchedRole,
    // so Save does not complain about them.
    for (int row = 0; row < tblPicks->rowCount(); ++row)
        ShowCheck(row);
    filling_ = false;
    // Connected only after the table is filled, so the opening values do not count as edits.
    // ShowCheck changes items itself and so emits this same signal; filling_ keeps the handler
    // from calling itself over and over.
    connect(tblPicks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() == ProblemColumn())
            return;
        PicksChanged = true;
        filling_ = true;
        tblPicks->verticalHeaderItem(item->row())->setData(TouchedRole, true);
        ShowCheck(item->row());
        filling_ = false;
    });

    // As wide as the table with room for a reason, so that no column hides
    // beyond the edge; the table scrolls when the screen is narrower.
    tblPicks->resizeColumnsToContents();
    const int reasonRoom = fontMetrics().horizontalAdvance(QStringLiteral("Confidence 16 is not within 1 to 16"));
    // The problem column's present width is taken out and put back as at least reasonRoom. With a
    // row heading of 100, columns of 700 in all, a problem column of 60, a reason of 220, a frame
    // of 1 and a scroll bar of 16, the width is 100 + 700 - 60 + 220 + 2 + 16 = 978.
    const int tableWidth = tblPicks->verticalHeader()->sizeHint().width() + tblPicks->horizontalHeader()->length()
                           - tblPicks->columnWidth(ProblemColumn()) + std::max(reasonRoom, tblPicks->columnWidth(ProblemColumn()))
                           + 2 * tblPicks->frameWidth()
                           + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = layout->contentsMargins();
    QSize size(std::max(480, tableWidth + margins.left() + margins.right()), 480);
    // The size is held 8 pixels narrower and 40 lower than the screen's free area, even if that is
    // below the 480 asked for above.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(8, 40));
    resize(size);
    BeginOpening(*this, state_, platform_);
    PicksChanged = false;
}

// The same number is also the count of cells a row has to fill, the games and the guess, and is
// used that way as a loop limit and as the width of a pasted block.
int frmWeekGrid::ProblemColumn() const
{
    return static_cast<int>(games_.size()) + 1;
}

// Appends a row at the end, where callers then find it as rowCount() - 1; player is 0 for a pasted
// name that matched nobody. insertRow creates no items, and the other methods use item() without a
// null check, so every cell gets one here, the problem column included. The table owns the items.
void frmWeekGrid::AddRow(int player, const QString& label)
{
    const int row = tblPicks->rowCount();
    tblPicks->insertRow(row);
    auto* heading = new QTableWidgetItem(label);
    heading->setData(PlayerRole, player);
    tblPicks->setVerticalHeaderItem(row, heading);
    for (int column = 0; column <= ProblemColumn(); ++column) {
        auto* item = new QTableWidgetItem;
        if (column == ProblemColumn())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        tblPicks->setItem(row, column, item);
    }
}

// Cells past the end of the list keep their text, and the problem column is out of reach. Every
// changed text emits itemChanged, so a caller that fills in bulk sets filling_ first.
void frmWeekGrid::SetCells(int row, const QStringList& cells)
{
    for (int column = 0; column < ProblemColumn() && column < cells.size(); ++column)
        tblPicks->item(row, column)->setText(cells[column]);
}

// Puts the row back into the form ParsePastedBlock delivers, so typed and pasted rows go through
// the same check. The problem text is left out.
WeekGridRow frmWeekGrid::RowAt(int row) const
{
    WeekGridRow r;
    r.player = tblPicks->verticalHeaderItem(row)->data(PlayerRole).toInt();
    r.shared = tblPicks->verticalHeaderItem(row)->data(SharedRole).toBool();
    r.name = tblPicks->verticalHeaderItem(row)->text();
    for (int column = 0; column < ProblemColumn(); ++column)
        r.cells << tblPicks->item(row, column)->text();
    return r;
}

// Reads the row as the table shows it now and checks it against the season's stored picks. A row
// without a player starts from zeros, which do no harm since CheckGridRow stops at player 0.
// Confidence is read under the bounds check made on Picks, so the two must have the same shape.
CheckedRow frmWeekGrid::CheckRow(int row) const
{
    const WeekGridRow r = RowAt(row);
    const Season& s = state_.season;
    PickRow stored{};
    ConfidenceRow storedConfidence{};
    const auto p = static_cast<std::size_t>(r.player);
    const auto w = static_cast<std::size_t>(week_);
    if (r.player >= FirstPlayer && p < s.Picks.size() && w < s.Picks[p].size()) {
        stored = s.Picks[p][w];
        storedConfidence = s.Confidence[p][w];
    }
    return CheckGridRow(s, week_, r, useConfidence_, stored, storedConfidence);
}

// Colours the whole row and writes the reason, or clears both once the row keeps the rules. These
// writes emit itemChanged, so the handler and Paste set filling_ around the call.
bool frmWeekGrid::ShowCheck(int row)
{
    const CheckedRow checked = CheckRow(row);
    const bool ok = checked.problem.isEmpty();
    for (int column = 0; column <= ProblemColumn(); ++column)
        tblPicks->item(row, column)->setBackground(ok ? QBrush() : QBrush(BrokenRow));
    tblPicks->item(row, ProblemColumn())->setText(checked.problem);
    return ok;
}

// Compares with the season as it is in memory, not with the file. A row without a player, or
// beyond the season's arrays, counts as unchanged, and Save relies on that before it uses the
// player's number as an index.
bool frmWeekGrid::RowChanged(int row, const CheckedRow& checked) const
{
    const int player = tblPicks->verticalHeaderItem(row)->data(PlayerRole).toInt();
    const Season& s = state_.season;
    const auto p = static_cast<std::size_t>(player);
    const auto w = static_cast<std::size_t>(week_);
    if (player < FirstPlayer || p >= s.Picks.size() || w >= s.Picks[p].size())
        return false;
    return checked.picks != s.Picks[p][w] || checked.confidence != s.Confidence[p][w];
}

// Puts each pasted line into its player's row, replacing all of the row's games and the guess, and
// adds a row for a name that matched nobody. If a player appears twice in the block, the later
// line wins. A block without usable lines only beeps and changes nothing.
void frmWeekGrid::Paste(const QString& text)
{
    QStringList headings;
    for (int game : games_)
        headings << GridGameCaption(state_.season, week_, game);
    const PastedRows pasted = ParsePastedBlock(text, labels_, ProblemColumn(), headings);
    if (pasted.rows.empty()) {
        platform_.beep();
        return;
    }
    filling_ = true;
    for (const WeekGridRow& r : pasted.rows) {
        int row = -1;
        // Player 0 must not be searched for: it would find an earlier unmatched row and overwrite
        // it, so each unmatched line gets a row of its own.
        for (int i = 0; i < tblPicks->rowCount() && r.player != 0; ++i)
            if (tblPicks->verticalHeaderItem(i)->data(PlayerRole).toInt() == r.player)
                row = i;
        if (row < 0) {
            AddRow(0, r.name);
            row = tblPicks->rowCount() - 1;
            // Kept on the heading so that a later check can still tell a shared name from an
            // unknown one and give the right reason.
            tblPicks->verticalHeaderItem(row)->setData(SharedRole, r.shared);
        }
        // ParsePastedBlock has filled the line up to the full width, so a short line also empties
        // the cells it does not mention.
        SetCells(row, r.cells);
        tblPicks->verticalHeaderItem(row)->setData(TouchedRole, true);
        ShowCheck(row);
    }
    filling_ = false;
    PicksChanged = true;
}

// Returns true when the dialog may close. The edits are collected in copies of the season's
// arrays, and the season itself changes only in saved(), so an answer of No or a failed save
// leaves it as it was.
bool frmWeekGrid::Save()
{
    const Season& s = state_.season;
    PicksArray picks = s.Picks;
    ConfidenceArray confidence = s.Confidence;
    std::vector<int> players;
    QStringList broken;
    for (int row = 0; row < tblPicks->rowCount(); ++row) {
        const bool ok = ShowCheck(row);
        const CheckedRow checked = CheckRow(row);
        const int player = tblPicks->verticalHeaderItem(row)->data(PlayerRole).toInt();
        if (!ok) {
            // A row as the file holds it is no edit of the user's, whatever it breaks.
            if (tblPicks->verticalHeaderItem(row)->data(TouchedRole).toBool()) {
                // The reasons' column may lie beyond the table's right edge.
                if (broken.isEmpty())
                    tblPicks->scrollToItem(tblPicks->item(row, ProblemColumn()));
                broken << tblPicks->verticalHeaderItem(row)->text() + QStringLiteral(": ") + checked.problem;
            }
            continue;
        }
        // A row that keeps the rules and holds what the season holds is not passed on, even if it
        // was touched; typing a pick and then restoring it writes nothing.
        if (!RowChanged(row, checked))
            continue;
        players.push_back(player);
        picks[static_cast<std::size_t>(player)][static_cast<std::size_t>(week_)] = checked.picks;
        confidence[static_cast<std::size_t>(player)][static_cast<std::size_t>(week_)] = checked.confidence;
    }
    if (!broken.isEmpty()) {
        const QString crlf = QString::fromLatin1(CRLF);
        const QString text = (broken.size() == 1 ? QStringLiteral("1 row breaks the picks rules; it is highlighted and "
                                                                  "will not be saved:")
                                                 : QStringLiteral("%1 rows break the picks rules; they are highlighted "
                                                                  "and will not be saved:")
                                                       .arg(broken.size()))
                             + crlf + broken.join(crlf) + crlf + crlf
                             + (players.empty() ? QStringLiteral("Close without saving?")
                                                : QStringLiteral("Save the other rows?"));
        // Any answer but Yes goes back to the table with the edits in place. After Yes the broken
        // rows are left out, as their picks never reached the copies.
        if (platform_.messageBox(text, MsgButtons::YesNo, MsgIcon::Exclamation) != MsgAnswer::Yes)
            return false;
    }
    // The same merged save as Enter Picks: only the cells changed here are
    // written into the records as the file holds them now.
    const std::vector<FieldChange> changes =
        ChangedRecords(players, s.MaxWeeks, s.Picks, s.Confidence, picks, confidence, s.League.MaxGames);
    // The lambda holds its own copies of the arrays. It must not run before ChangedRecords, which
    // compares those arrays with the season's old values.
    auto saved = [this, picks, confidence] {
        state_.season.Picks = picks;
        state_.season.Confidence = confidence;
        PicksChanged = false;
    };
    // With nothing to write, the save still counts as done: the change flag is cleared and the
    // dialog may close.
    if (changes.empty()) {
        saved();
        return true;
    }
    return SaveChanges(state_, platform_, QStringLiteral("The Picks"), changes, saved);
}

// Save runs even when PicksChanged is false; a grid without edits has no changed rows and simply
// closes.
void frmWeekGrid::accept()
{
    if (Save())
        QDialog::accept();
}

// The dialog closes only if MayClose agrees. The callback it gets is the same Save that OK uses,
// with the same question about broken rows.
void frmWeekGrid::reject()
{
    if (MayClose(platform_, PicksChanged, QLatin1String(ChangeSentence::Picks), [this] { return Save(); }))
        QDialog::reject();
}

} // namespace kestrel
