/*
 * Runs the dialog in which a player's picks, confidence points and tie-break guess for a week are
 * entered, and keeps three copies of the season's rows to do so: the working copy the boxes write
 * to, the opening copy a save takes as its base, and the disk copy last seen in the file. Choosing
 * a week or a player leads to ShowPicks, which fills the boxes from the working rows; the change
 * handlers write edits straight back, so nothing has to be stored before another week is shown. A
 * file watcher folds outside changes into the copies through TakeInDiskChanges, which Save also
 * calls before it works out what to write. Keys pass through eventFilter, which moves the focus
 * from game to game.
 */
#include "entry/picks_dialog.h"

#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "storage/ini_file.h"
#include "entry/players.h"
#include "season/loaders.h"
#include "season/settings_access.h"
#include "season/spread_text.h"
#include "storage/ini_cache.h"
#include "widgets/week_picker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kestrel {

namespace {

// Fifteen twips make a pixel at 96 dots an inch, so the wide dialog is 7815 / 15 = 521 pixels
// across and the narrow one 332.
constexpr int Px(int twips) { return twips / 15; }

// With confidence entry the dialog shows the confidence column; without it
// the column lies beyond the narrow window's right edge.
constexpr int WideWidth = 7815;
constexpr int NarrowWidth = 4980;

// Pixel geometry of the two columns.
constexpr int Margin = 8;
constexpr int FrameLeft = 6;
constexpr int FrameWidth = 320;
constexpr int FrameInset = 4;
constexpr int FirstRowTop = 104;
constexpr int RowPitch = 26;
constexpr int RowHeight = 25;
// The Monday-night game stands apart from the others.
constexpr int LastGameGap = 6;
// 332 + 8 = 340, past the right edge of the narrow dialog. The controls of this column can
// therefore keep one position in both widths.
constexpr int ColumnLeft = Px(NarrowWidth) + Margin;
constexpr int PointsWidth = 30;
constexpr int VerdictLeft = ColumnLeft + PointsWidth + 6;
// 521 - 376 - 4 = 141 pixels. FitToScreen may take up to 77 of them, down to LeastVerdictWidth.
constexpr int VerdictWidth = Px(WideWidth) - VerdictLeft - 4;
// Eight labels at a pitch of 22 pixels end at 340 + 7 * 22 + 18 = 512, still inside the 521 of the
// wide dialog.
constexpr int UnusedPerLine = 8;


// The league's last game (maxGames) stands apart.
int RowTop(int game, int maxGames)
{
    // In the dialog's coordinates. In a league of 16 games the last row lies at 104 + 15 * 26 + 6
    // = 500; code placing widgets inside the scrolled rows has to subtract FirstRowTop.
    return FirstRowTop + (game - FirstGame) * RowPitch + (game == maxGames ? LastGameGap : 0);
}

// The game rows' height when none is scrolled away.
int RowsHeight(int maxGames)
{
    return RowTop(maxGames, maxGames) + RowHeight - FirstRowTop;
}

int ButtonsTop(int rowsHeight)
{
    return FirstRowTop + rowsHeight + 10;
}

int DialogHeight(int rowsHeight)
{
    // Whatever the height of the rows, the rest comes to 104 + 10 + 26 + 8 = 148 pixels, and
    // FitToScreen relies on that difference being constant. Sixteen games need 421 + 148 = 569.
    return ButtonsTop(rowsHeight) + 26 + Margin;
}

// Room the window manager's frame and title take from the screen.
constexpr int FrameAllowance = 40;
constexpr int FrameSides = 8;
// The confidence column gives way down to this width of its verdicts.
constexpr int LeastVerdictWidth = 64;
// Fewer rows than these on show and the rows are no use.
constexpr int LeastRows = 3;

bool PlainKey(const QKeyEvent* key)
{
    // Shift is left out of the test so that capitals count as letters, while Alt+A and its like
    // still reach the buttons' mnemonics.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QChar LetterOf(const QKeyEvent* key)
{
    // Keys such as the arrows or Tab have no letter as text and give a null QChar, which the
    // callers take as "not ours".
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isLetter() && PlainKey(key) ? text.at(0) : QChar();
}

// The frames keep their width whatever the desktop's font; the captions'
// font gives way, down to a floor, until a long name with a two-digit
// spread fits. Returns the width of a team option.
int FitOptionFont(QFont& font, const Season& s)
{
    // Never shown; it lends its size hint, which counts the radio indicator as well as the text.
    QRadioButton probe;
    auto widthOf = [&probe, &font](const QString& text) {
        probe.setFont(font);
        probe.setText(text);
        return probe.sizeHint().width();
    };
    constexpr double FloorPoints = 7.0;
    for (;;) {
        // Measured again in each round, because "None" shrinks with the font too and leaves the
        // teams more room. If it takes 52 pixels, a team gets (320 - 8 - 52) / 2 = 130.
        const int teamWidth = (FrameWidth - 2 * FrameInset - widthOf(QStringLiteral("None"))) / 2;
        int widest = 0;
        for (int team = NoTeam + 1; team <= s.League.LastTeam; ++team)
            widest = std::max(widest, widthOf(s.TeamLocation[team] + SpreadText(195)));
        if (widest <= teamWidth || font.pointSizeF() <= FloorPoints)
            return teamWidth;
        // Clamping to the floor makes the loop end: once the size is 7 the test above returns,
        // even when the widest name still does not fit.
        font.setPointSizeF(std::max(FloorPoints, font.pointSizeF() - 0.5));
    }
}

QString EscapeMnemonic(QString caption)
{
    // A single ampersand in a button's text would be swallowed and underline the next letter;
    // "A&M" has to be passed as "A&&M".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Fields [first, last] of one record as the file holds it now (disk), as
// the dialog last saw it there (seen), as the save will take for its base
// (opening) and as the user has it (working). A field new on disk that the
// user left alone is taken in; one the user changed otherwise is a conflict.
// True when the working copy changed.
template <class Row>
bool TakeInFields(const Row& disk, Row& seen, Row& opening, Row& working, int first, int last, std::vector<int>& conflicts)
{
    // Take a field seen and opened as 1 that is now 2 on disk. Working 1 becomes 2 in all copies.
    // Working 2 moves only the opening value, since the user made the same change and has nothing
    // left to save. Working 0 is a conflict, and its opening value stays 1.
    bool changed = false;
    for (int i = first; i <= last; ++i) {
        if (disk[i] == seen[i])
            continue;
        // Noted before the cases are told apart, so a conflict the user chose to keep is not asked
        // about again until the file changes once more.
        seen[i] = disk[i];
        if (working[i] == opening[i]) {
            opening[i] = working[i] = disk[i];
            changed = true;
        } else if (working[i] == disk[i]) {
            opening[i] = disk[i];
        } else {
            conflicts.push_back(i);
        }
    }
    return changed;
}

template <class Row>
void TakeSaved(const Row& disk, Row& opening, Row& working, const std::vector<int>& fields)
{
    // With opening and working equal the field is no longer an edit, and the save will not write
    // it.
    for (int i : fields)
        opening[i] = working[i] = disk[i];
}

} // namespace

frmPicks::frmPicks(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPicks"));
    setWindowTitle(QStringLiteral("Enter Picks"));
    // Needed before BuildControls, which makes rows for this many games and no more.
    maxGames_ = state_.season.League.MaxGames;
    BuildControls();
    lblMondayPts->setText(state_.season.TieBreak == TieBreakTotalPoints ? QStringLiteral("&Total Points:")
                                                                        : QStringLiteral("Winning &Margin:"));

    // Working, opening and disk copies start out equal, so no field counts as edited and the first
    // look at the file finds only what changed since the season was loaded.
    CopyArray(state_.season.Picks, picks_);
    CopyArray(state_.season.Confidence, confidence_);
    CopyArray(state_.season.Picks, openingPicks_);
    CopyArray(state_.season.Confidence, openingConfidence_);
    CopyArray(state_.season.Picks, diskPicks_);
    CopyArray(state_.season.Confidence, diskConfidence_);
    FillPlayers();

    // Has to be known before FitToScreen, which chooses between the wide and the narrow layout by
    // it.
    UseConfidence = UsesConfidence(state_.season, ReadFileSettings(state_.IniFile));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        FitToScreen(screen->availableGeometry().size() - QSize(FrameSides, FrameAllowance));
    else
        FitToScreen(QSize(Px(WideWidth), DialogHeight(RowsHeight(maxGames_))));
    // The confidence controls exist in either case, so the other methods can address them without
    // asking; here they are only disabled or hidden.
    if (!UseConfidence) {
        for (int game = FirstGame; game <= maxGames_; ++game) {
            txtPoints[game]->setEnabled(false);
            lblConfValid[game]->hide();
            lblUnused[game]->hide();
        }
        for (QWidget* w : {static_cast<QWidget*>(lblConfidence), static_cast<QWidget*>(lblConfPrompt),
                           static_cast<QWidget*>(lblUnusedPrompt)})
            w->hide();
        for (QPushButton* b : cmdConfidence)
            b->hide();
    }

    BeginOpening(*this, state_, platform_);
    // The picker starts before a player is selected because ShowPicks, which that selection runs,
    // asks the picker for its week.
    week_->Start();
    SelectOpeningPlayer();

    // Filling the boxes runs the same handlers as typing does; clearing the flag afterwards lets
    // the dialog open as unedited.
    PicksChanged = false;
    ConfidenceShown = false;
    WatchFile();
}

void frmPicks::WatchFile()
{
    // A change comes as several events (the new file, the rename); one
    // look after they settle is enough.
    diskSettle_ = new QTimer(this);
    // Starting a running timer begins its 250 ms anew, so a burst of events leads to one check
    // after the last of them.
    diskSettle_->setSingleShot(true);
    diskSettle_->setInterval(250);
    connect(diskSettle_, &QTimer::timeout, this, &frmPicks::TakeInDiskChanges);
    diskWatch_ = new QFileSystemWatcher(this);
    const QFileInfo file(state_.IniFile);
    // The path is captured by value, as the local file object is gone by the time a signal
    // arrives.
    auto changed = [this, path = file.absoluteFilePath()] {
        // A save replaces the file by rename, which ends the watch on the old one.
        if (!diskWatch_->files().contains(path) && QFileInfo::exists(path))
            diskWatch_->addPath(path);
        diskSettle_->start();
    };
    connect(diskWatch_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(diskWatch_, &QFileSystemWatcher::directoryChanged, this, changed);
    // The folder is watched as well as the file, so a file that is replaced, or first created
    // while the dialog is open, is still noticed and then added to the watch by the handler above.
    if (QFileInfo(file.absolutePath()).isDir())
        diskWatch_->addPath(file.absolutePath());
    if (file.exists())
        diskWatch_->addPath(file.absoluteFilePath());
}

void frmPicks::TakeInDiskChanges()
{
    // Events can arrive while the conflict question is open. Running again from there would change
    // the rows the outer loop is working on, so the timer is only set anew.
    if (inDiskCheck_ || saving_) {
        // A question or a save is under way: look again after it.
        if (diskSettle_)
            diskSettle_->start();
        return;
    }
    if (!QFileInfo(state_.IniFile).isFile())
        return;
    inDiskCheck_ = true;
    // Held until the end of the method, because the reader is given a reference to the document.
    const std::shared_ptr<const IniFile> doc = CachedIniFile(state_.IniFile);
    const int weeks = state_.season.MaxWeeks;
    const int guess = state_.season.League.TieBreakIndex;
    PlayerPicksReader reader(*doc, weeks, state_.season.League);
    bool anyTaken = false, shownTaken = false;
    for (int i = 0; i < lbxPlayers->count(); ++i) {
        const int player = lbxPlayers->itemData(i).toInt();
        std::vector<PickRow> diskPicks;
        std::vector<ConfidenceRow> diskConfidence;
        int missing = 0;
        // A player whose records cannot be read is passed over and keeps the copies as they are.
        if (player < FirstPlayer || player >= static_cast<int>(picks_.size())
            || !reader.Read(player, diskPicks, diskConfidence, missing))
            continue;
        for (int week = FirstWeek; week <= weeks; ++week) {
            if (week >= static_cast<int>(diskPicks.size()) || week >= static_cast<int>(diskConfidence.size())
                || week >= static_cast<int>(picks_[player].size())
                || week >= static_cast<int>(confidence_[player].size()))
                break;
            std::vector<int> pickConflicts, confidenceConflicts;
            // The picks run through the guess's index and the confidence stops at the last game,
            // so the guess is merged like any pick.
            bool taken = TakeInFields(diskPicks[week], diskPicks_[player][week], openingPicks_[player][week],
                                      picks_[player][week], FirstGame, guess, pickConflicts);
            // The call stands before "|| taken" on purpose: the other way round, a change in the
            // picks would skip it and the confidence fields would not be taken in.
            taken = TakeInFields(diskConfidence[week], diskConfidence_[player][week],
                                 openingConfidence_[player][week], confidence_[player][week], FirstGame, maxGames_,
                                 confidenceConflicts)
                    || taken;
            // Keeping leaves the save's base as it was, so the save still
            // stops at the conflict and asks which to keep.
            if ((!pickConflicts.empty() || !confidenceConflicts.empty())
                && platform_.chooseOne(QStringLiteral("Player %1's picks for week %2 were changed outside this window "
                                                      "(the pick page).")
                                               .arg(player)
                                               .arg(week)
                                           + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF)
                                           + QStringLiteral("Keep your changes, or take the saved picks?"),
                                       {QStringLiteral("Take the Saved Picks"), QStringLiteral("Keep My Changes")},
                                       MsgIcon::Question)
                       == 0) {
                // Choice 0, the saved picks. Just the conflicting fields are replaced; other edits
                // in the same week remain. One answer covers the week's picks and its confidence
                // together.
                TakeSaved(diskPicks[week], openingPicks_[player][week], picks_[player][week], pickConflicts);
                TakeSaved(diskConfidence[week], openingConfidence_[player][week], confidence_[player][week],
                          confidenceConflicts);
                taken = true;
            }
            anyTaken = anyTaken || taken;
            shownTaken = shownTaken || (taken && player == SelectedPlayer() && week == ShownWeek());
        }
    }
    // The boxes are filled again only when the row on show changed, so a change for another player
    // or week leaves what is being typed alone.
    if (shownTaken)
        ShowPicks();
    if (anyTaken) {
        std::vector<int> players;
        for (int i = 0; i < lbxPlayers->count(); ++i)
            players.push_back(lbxPlayers->itemData(i).toInt());
        // Taking in saved values can remove the last difference from the opening copy, so the flag
        // is worked out again rather than just set; otherwise closing would ask about edits that
        // no longer exist.
        PicksChanged = !ChangedRecords(players, weeks, openingPicks_, openingConfidence_, picks_, confidence_,
                                       maxGames_)
                            .empty();
    }
    inDiskCheck_ = false;
}

void frmPicks::BuildControls()
{
    lbxPlayers = new QComboBox(this);
    lbxPlayers->setObjectName(QStringLiteral("lbxPlayers"));
    lbxPlayers->setGeometry(100, 22, FrameLeft + FrameWidth - 100, 24);
    connect(lbxPlayers, &QComboBox::currentIndexChanged, this, [this] { ShowPicks(); });

    week_ = new WeekPicker(state_, platform_, this);
    week_->move(FrameLeft, 4);
    week_->resize(week_->sizeHint());
    connect(week_, &WeekPicker::showWeek, this, &frmPicks::ShowWeek);

    lblMondayPts = new QLabel(this);
    lblMondayPts->setObjectName(QStringLiteral("lblMondayPts"));
    txtMondayPts = new QLineEdit(this);
    txtMondayPts->setObjectName(QStringLiteral("txtMondayPts"));
    lblMondayPts->setBuddy(txtMondayPts);

    // The rows keep the dialog's coordinates less the rows' top; the
    // confidence column stays beyond a narrow dialog's edge.
    scrGames = new QScrollArea(this);
    scrGames->setObjectName(QStringLiteral("scrGames"));
    scrGames->setFrameShape(QFrame::NoFrame);
    // The rows keep the wide width of 521 pixels even in the narrow dialog of 332, which would
    // otherwise bring up a horizontal bar and let the hidden column be scrolled into view.
    scrGames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrGames->setFocusPolicy(Qt::NoFocus);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // the rows' widgets.
    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("rows"));
    rows_->resize(Px(WideWidth), RowsHeight(maxGames_));

    QFont optionFont = font();
    // A font sized in pixels reports a point size of -1 and cannot be stepped down by points. Each
    // team then gets two fifths of the inner width: 312 * 2 / 5 = 124, with 64 left for "None".
    const int teamWidth = optionFont.pointSizeF() > 0 ? FitOptionFont(optionFont, state_.season)
                                                      : (FrameWidth - 2 * FrameInset) * 2 / 5;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const int top = RowTop(game, maxGames_) - FirstRowTop;
        auto* frame = new QGroupBox(rows_);
        frame->setObjectName(QStringLiteral("fraGame_%1").arg(game));
        frame->setGeometry(FrameLeft, top, FrameWidth, RowHeight);
        fraGame[game] = frame;
        gameGroup_[game] = new QButtonGroup(frame);
        const int lefts[3] = {FrameInset, FrameInset + teamWidth, FrameInset + 2 * teamWidth};
        const int widths[3] = {teamWidth, teamWidth, FrameWidth - FrameInset - lefts[2]};
        for (int k = 0; k < 3; ++k) {
            // The same numbering as OptionOfPick, with k = 0 the visitor, 1 the home team and 2
            // "None": game 2 owns options 3, 4 and 5. The order of the columns and the pick codes
            // have to change together.
            const int option = 3 * (game - 1) + k;
            auto* button = new QRadioButton(frame);
            button->setObjectName(QStringLiteral("optGame_%1").arg(option));
            button->setFont(optionFont);
            button->setGeometry(lefts[k], 3, widths[k], RowHeight - 6);
            // eventFilter finds the game of a control through this property. The guess box has
            // none and reads as game 0.
            button->setProperty("game", game);
            button->installEventFilter(this);
            gameGroup_[game]->addButton(button, option);
            optGame[option] = button;
            connect(button, &QRadioButton::toggled, this,
                    [this, option](bool checked) { OnPickToggled(option, checked); });
        }

        auto* points = new QLineEdit(rows_);
        points->setObjectName(QStringLiteral("txtPoints_%1").arg(game));
        points->setGeometry(ColumnLeft, top + 1, PointsWidth, RowHeight - 2);
        points->setAlignment(Qt::AlignRight);
        points->installEventFilter(this);
        txtPoints[game] = points;
        points->setProperty("game", game);
        connect(points, &QLineEdit::textChanged, this, [this, game] { OnPointsChanged(game); });
        // A value no further digit could extend is complete: on to the next game.
        connect(points, &QLineEdit::textEdited, this, [this, game, points] {
            const QString text = points->text().trimmed();
            const int value = text.toInt();
            // With 16 games a 1 waits, since 10 to 16 may follow, while a 2 moves on because 20 is
            // too high. The signal is textEdited, which setText does not raise, so loading or
            // filling the boxes leaves the focus where it is.
            if (points->hasFocus() && (text.size() >= 2 || (value > 0 && value * 10 > NumGames)))
                EnterGame(game);
        });

        auto* verdict = new QLabel(rows_);
        verdict->setObjectName(QStringLiteral("lblConfValid_%1").arg(game));
        verdict->setGeometry(VerdictLeft, top, VerdictWidth, RowHeight);
        lblConfValid[game] = verdict;
    }
    scrGames->setWidget(rows_);
    txtMondayPts->installEventFilter(this);
    connect(txtMondayPts, &QLineEdit::textChanged, this, &frmPicks::OnMondayPtsChanged);

    lblUnusedPrompt = new QLabel(QStringLiteral("Unused:"), this);
    lblUnusedPrompt->setObjectName(QStringLiteral("lblUnusedPrompt"));
    lblUnusedPrompt->setGeometry(ColumnLeft, 8, 80, 18);
    lblConfPrompt = new QLabel(QStringLiteral("ERROR"), this);
    lblConfPrompt->setObjectName(QStringLiteral("lblConfPrompt"));
    lblConfPrompt->setGeometry(VerdictLeft + 70, 8, 70, 18);
    QFont bold = lblConfPrompt->font();
    bold.setBold(true);
    lblConfPrompt->setFont(bold);
    lblConfPrompt->setStyleSheet(QStringLiteral("color: #c00000;"));
    for (int value = 1; value <= maxGames_; ++value) {
        auto* label = new QLabel(QString::number(value), this);
        label->setObjectName(QStringLiteral("lblUnused_%1").arg(value));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Value 8 ends the first line at x = 340 + 7 * 22 = 494; value 9 starts the second at x =
        // 340, y = 46.
        label->setGeometry(ColumnLeft + ((value - 1) % UnusedPerLine) * 22, 28 + ((value - 1) / UnusedPerLine) * 18,
                           18, 18);
        lblUnused[value] = label;
    }
    lblConfidence = new QLabel(this);
    lblConfidence->setObjectName(QStringLiteral("lblConfidence"));
    lblConfidence->setGeometry(ColumnLeft, FirstRowTop - 22, Px(WideWidth) - ColumnLeft - 4, 20);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmPicks::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPicks::reject);

    const QString fillCaption[3] = {QStringLiteral("&Ascend"), QStringLiteral("&Random"), QStringLiteral("&Descend")};
    for (int k = 0; k < 3; ++k) {
        auto* button = new QPushButton(fillCaption[k], this);
        button->setObjectName(QStringLiteral("cmdConfidence_%1").arg(k));
        // A focused auto-default button would take over Enter; without that, Enter goes on
        // pressing OK.
        button->setAutoDefault(false);
        // k is later cast to ConfidenceFill, so the captions above must stay in the order of that
        // enum.
        connect(button, &QPushButton::clicked, this, [this, k] { OnFill(k); });
        cmdConfidence[k] = button;
    }

    // Each game's confidence box follows its pick; the tie-break guess comes after the games.
    QWidget* previous = week_->list();
    // setTabOrder puts its second widget right behind the first, so the chain has to be built from
    // front to back with previous as its current end.
    setTabOrder(lbxPlayers, previous);
    for (int game = FirstGame; game <= maxGames_; ++game) {
        for (int k = 0; k < 3; ++k) {
            setTabOrder(previous, optGame[3 * (game - 1) + k]);
            previous = optGame[3 * (game - 1) + k];
        }
        setTabOrder(previous, txtPoints[game]);
        previous = txtPoints[game];
    }
    for (QWidget* w : {static_cast<QWidget*>(txtMondayPts), static_cast<QWidget*>(cmdConfidence[0]),
                       static_cast<QWidget*>(cmdConfidence[1]), static_cast<QWidget*>(cmdConfidence[2]),
                       static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void frmPicks::FitToScreen(QSize available)
{
    const int natural = RowsHeight(maxGames_);
    const int others = DialogHeight(natural) - natural;
    const int least = LeastRows * RowPitch;
    // For 16 games 421 pixels are wanted and 148 go to the rest: 440 available leaves 292 and the
    // rows scroll, while 200 is raised to the least of 78. A league of two games needs only 57,
    // less than that least, so the lower bound is the smaller of the two, as clamp requires.
    const int rowsHeight = std::clamp(available.height() - others, std::min(least, natural), natural);
    const int bar = rowsHeight < natural ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int wanted = Px(UseConfidence ? WideWidth : NarrowWidth) + bar;
    // The scroll bar is already part of wanted. With a bar of 16 pixels and 472 available, 537 -
    // 472 = 65 come off the verdicts; beyond 77 nothing more gives way and the dialog stays wider
    // than the space.
    const int give = UseConfidence ? std::clamp(wanted - available.width(), 0, VerdictWidth - LeastVerdictWidth) : 0;
    Arrange(rowsHeight, give);
}

void frmPicks::Arrange(int rowsHeight, int give)
{
    const bool scrolls = rowsHeight < RowsHeight(maxGames_);
    // A scroll bar beside the rows, not over them.
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // The bar widens the dialog rather than covering the column, while give narrows it. Every
    // width below that depends on the confidence column has to subtract the same give.
    const int width = Px(UseConfidence ? WideWidth : NarrowWidth) + bar - give;
    // A narrow screen takes from the verdicts' width; a long verdict shows whole as its tip.
    for (int game = FirstGame; game <= maxGames_; ++game)
        lblConfValid[game]->resize(VerdictWidth - give, RowHeight);
    // Narrower, the prompt takes two lines of the room above the rows.
    lblConfidence->setWordWrap(give > 0);
    lblConfidence->setGeometry(ColumnLeft, FirstRowTop - (give > 0 ? 42 : 22), Px(WideWidth) - ColumnLeft - 4 - give,
                               give > 0 ? 40 : 20);
    rows_->resize(Px(WideWidth) - give, RowsHeight(maxGames_));
    const int fillWidth = (Px(WideWidth) - ColumnLeft - 4 - give - 2 * 4) / 3;
    scrGames->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrGames->setGeometry(0, FirstRowTop, width, rowsHeight);
    const int top = ButtonsTop(rowsHeight);
    // The confidence dialog is wider by the scroll bar, and its fill buttons move right by as much
    // to keep their distance from the edge.
    const int shift = UseConfidence ? bar : 0;
    lblMondayPts->setGeometry(FrameLeft, top + 2, 110, 22);
    txtMondayPts->setGeometry(FrameLeft + 112, top + 2, 36, 22);
    cmdOK->setGeometry(FrameLeft + FrameWidth - 158, top, 75, 26);
    cmdCancel->setGeometry(FrameLeft + FrameWidth - 75, top, 75, 26);
    for (int k = 0; k < 3; ++k) {
        cmdConfidence[k]->setGeometry(ColumnLeft + k * (fillWidth + 4) + shift, top, fillWidth, 26);
        // The captions' font gives way, down to a floor, as the options' does.
        QFont font = this->font();
        // At the full width the loop is skipped and the buttons have the dialog's own font.
        while (give > 0 && font.pointSizeF() > 7.0) {
            cmdConfidence[k]->setFont(font);
            if (cmdConfidence[k]->sizeHint().width() <= fillWidth)
                break;
            font.setPointSizeF(std::max(7.0, font.pointSizeF() - 0.5));
        }
        // Also needed after the loop: when the size reaches the floor the loop ends before that
        // last font was put on the button.
        cmdConfidence[k]->setFont(font);
    }
    setFixedSize(width, DialogHeight(rowsHeight));
}

QRadioButton* frmPicks::EntryButton(int game) const
{
    // "None" is not looked for, so a game without a team picked is entered at its visitor, as an
    // untouched one is.
    for (int code : {PickVisitor, PickHome}) {
        QRadioButton* b = optGame[OptionOfPick(game, code)];
        if (b->isChecked())
            return b;
    }
    return optGame[OptionOfPick(game, PickVisitor)];
}

void frmPicks::EnterGame(int game)
{
    // The argument is the game being left, so EnterGame(0) goes to the first game on show. Hidden
    // or disabled games are passed over, and after the last one the guess box gets the focus.
    for (int next = game + 1; next <= maxGames_; ++next) {
        if (shown_[next] && fraGame[next]->isEnabled()) {
            QRadioButton* b = EntryButton(next);
            // The reason matters: eventFilter redirects a focus that came by Tab, and this one is
            // already on the right button.
            b->setFocus(Qt::OtherFocusReason);
            scrGames->ensureWidgetVisible(fraGame[next], 0, RowPitch);
            return;
        }
    }
    FocusBox(txtMondayPts);
}

void frmPicks::FocusBox(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // The guess box goes through here too but lies outside the scrolled rows, so there is nothing
    // to scroll for it.
    if (rows_->isAncestorOf(box))
        scrGames->ensureWidgetVisible(box, 0, RowPitch);
}

// A letter picks the game and moves on.
bool frmPicks::GameKey(int game, QKeyEvent* key)
{
    // Returning true tells eventFilter to swallow the key. Other keys that are not letters return
    // false below, which leaves the arrows and Space to the radio button.
    if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
        StepPlayer(key->key() == Qt::Key_PageDown ? 1 : -1);
        return true;
    }
    const QChar letter = LetterOf(key);
    if (letter.isNull())
        return false;
    const int code = PickOfKey(state_.season, ShownWeek(), game, letter);
    if (code < 0) {
        platform_.beep();
        return true;
    }
    // Checking the button raises toggled, and OnPickToggled stores the pick; nothing is written to
    // the working row here.
    optGame[OptionOfPick(game, code)]->setChecked(true);
    if (UseConfidence)
        FocusBox(txtPoints[game]);
    else
        EnterGame(game);
    return true;
}

// A letter in a confidence box ends its digits: it is the next game's key.
bool frmPicks::PointsKey(int game, QKeyEvent* key)
{
    if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
        StepPlayer(key->key() == Qt::Key_PageDown ? 1 : -1);
        return true;
    }
    if (LetterOf(key).isNull())
        return false;
    EnterGame(game);
    QWidget* next = QApplication::focusWidget();
    if (qobject_cast<QRadioButton*>(next)) {
        // The key is sent on as a new event. It passes eventFilter again and ends in GameKey for
        // the game just entered: V typed in the box of game 3 picks the visitor of game 4. Past
        // the last game the focus is on the guess box, where a letter means nothing, hence the
        // beep.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(next, &again);
    } else {
        platform_.beep();
    }
    return true;
}

void frmPicks::StepPlayer(int step)
{
    const int index = lbxPlayers->currentIndex() + step;
    if (index < 0 || index >= lbxPlayers->count()) {
        platform_.beep();
        return;
    }
    // The signal of the combo box runs ShowPicks, so the new player's rows are on show and enabled
    // before EnterGame looks for a game to enter.
    lbxPlayers->setCurrentIndex(index);
    EnterGame(0);
}

void frmPicks::FillPlayers()
{
    // The first item added to an empty combo box becomes current; unblocked, that would run
    // ShowPicks for somebody nobody chose. The index is set back to -1 at the end for the same
    // reason.
    const QSignalBlocker quiet(lbxPlayers);
    const auto doc = SeasonDocument(state_);
    std::vector<PlayerEntry> named;
    for (int player = FirstPlayer; player <= state_.season.MaxPlayers; ++player) {
        const QString name =
            ReadIniString(*doc, PlayerSection(player), QLatin1String(PlayerNameKey), QString()).trimmed();
        if (!name.isEmpty())
            named.push_back({name, player});
    }
    const std::vector<QString> shown = ChooserNames(named);
    // Players without a name are left out, so an item's position is not the player's number; the
    // number goes along as item data. If only players 1 and 3 have names, index 1 is player 3.
    for (std::size_t i = 0; i < named.size(); ++i)
        lbxPlayers->addItem(shown[i], named[i].number);
    lbxPlayers->setCurrentIndex(-1);
}

void frmPicks::SelectOpeningPlayer()
{
    int index = lbxPlayers->count() > 0 ? 0 : -1;
    // A player handed over who is not listed selects nobody rather than someone else.
    if (state_.CurrentPlayer != 0)
        index = lbxPlayers->findData(state_.CurrentPlayer);
    {
        // ShowPicks is called once below instead of through the signal, which would not come at
        // all if the index stayed at -1.
        const QSignalBlocker quiet(lbxPlayers);
        lbxPlayers->setCurrentIndex(index);
    }
    ShowPicks();
}

int frmPicks::SelectedPlayer() const
{
    const int index = lbxPlayers->currentIndex();
    return index < 0 ? 0 : lbxPlayers->itemData(index).toInt();
}

int frmPicks::ShownWeek() const
{
    return week_->ShownWeek();
}

// Null when nobody is selected or the week is out of range, and callers must test for it. The
// pointer leads into picks_ and depends on the current selection, so fetch it afresh instead of
// keeping it.
PickRow* frmPicks::WorkingPicks()
{
    const int player = SelectedPlayer();
    const int week = ShownWeek();
    if (player < FirstPlayer || player >= static_cast<int>(picks_.size()) || week < FirstWeek
        || week >= static_cast<int>(picks_[player].size()))
        return nullptr;
    return &picks_[player][week];
}

ConfidenceRow* frmPicks::WorkingConfidence()
{
    const int player = SelectedPlayer();
    const int week = ShownWeek();
    if (player < FirstPlayer || player >= static_cast<int>(confidence_.size()) || week < FirstWeek
        || week >= static_cast<int>(confidence_[player].size()))
        return nullptr;
    return &confidence_[player][week];
}

void frmPicks::ShowWeek(int week)
{
    // Sets the count and the shown flags that validation, fills and focus moves use until the next
    // week is shown; they have to be in place before ShowPicks runs at the end.
    const WeekSetup setup = SetUpWeek(state_.season, week);
    NumGames = setup.numGames;
    shown_ = setup.shown;
    for (int option = 0; option <= (3 * maxGames_ - 1); ++option)
        optGame[option]->setText(EscapeMnemonic(setup.captions[option]));
    QLineEdit* firstBox = nullptr;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        const bool shown = shown_[game];
        fraGame[game]->setVisible(shown);
        txtPoints[game]->setVisible(shown);
        lblConfValid[game]->setVisible(shown && UseConfidence);
        lblUnused[game]->hide();
        if (shown && !firstBox)
            firstBox = txtPoints[game];
    }
    lblConfPrompt->hide();
    // A week without games validates nothing, so nothing would hide the prompt.
    lblUnusedPrompt->hide();
    lblConfidence->setText(ConfidencePrompt(NumGames));
    // The prompt's mnemonic jumps to its buddy, which has to be a visible box; in a week without
    // games it is null.
    lblConfidence->setBuddy(firstBox);
    ShowPicks();
}

void frmPicks::ShowPicks()
{
    UpdateEditable();
    const PickRow* picks = WorkingPicks();
    const ConfidenceRow* confidence = WorkingConfidence();
    if (!picks || !confidence) {
        ClearPicks();
        return;
    }
    // While this is set OnPointsChanged neither judges the half-filled boxes nor takes a change
    // for the first value typed into a blank week.
    Loading = true;
    // A missing record reads as a 1 for each game, like a record of ones, so the season's document
    // has to be asked whether one exists.
    const bool stored = !ReadIniString(*SeasonDocument(state_), PlayerSection(SelectedPlayer()), ConfidenceKey(ShownWeek()),
                                       QString())
                             .isEmpty();
    const bool notEntered = UseConfidence
                            && (ConfidenceNotEntered(*picks, *confidence, shown_, maxGames_)
                                || ConfidenceNeverStored(stored, *confidence, shown_, maxGames_));
    for (int game = FirstGame; game <= maxGames_; ++game) {
        // Must be set before the box's text below. That setText runs OnPointsChanged, which would
        // otherwise store 0 over the 1 and count the week as edited just for being looked at.
        blank_[game] = notEntered && shown_[game];
        const int option = OptionOfPick(game, (*picks)[game]);
        if (option >= 0) {
            optGame[option]->setChecked(true);
        } else {
            QButtonGroup* group = gameGroup_[game];
            // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted
            // for a moment. This path is for a pick code that no option shows; the working row
            // keeps that code.
            group->setExclusive(false);
            for (QAbstractButton* b : group->buttons())
                b->setChecked(false);
            group->setExclusive(true);
        }
        const int value = (*confidence)[game];
        // A stored 0 is a box left blank earlier and is shown empty again, not as a number.
        txtPoints[game]->setText(blank_[game] || value == 0 ? QString() : QString::number(value));
    }
    txtMondayPts->setText(QString::number((*picks)[static_cast<std::size_t>(maxGames_ + 1)]));
    Loading = false;
    if (UseConfidence)
        ValidateConfidence();
}

// Nobody selected: nothing of anybody's stays on show.
void frmPicks::ClearPicks()
{
    Loading = true;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        QButtonGroup* group = gameGroup_[game];
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) {
            const QSignalBlocker quiet(b);
            b->setChecked(false);
        }
        group->setExclusive(true);
        const QSignalBlocker quiet(txtPoints[game]);
        txtPoints[game]->clear();
        lblConfValid[game]->clear();
        lblUnused[game]->hide();
    }
    {
        // Without the blocker OnMondayPtsChanged would put the emptied box through
        // NormaliseNumberBox.
        const QSignalBlocker quiet(txtMondayPts);
        txtMondayPts->clear();
    }
    lblUnusedPrompt->hide();
    lblConfPrompt->hide();
    Loading = false;
}

void frmPicks::UpdateEditable()
{
    // Without a working row nothing typed could be stored, so the entry controls are switched off
    // together. EnterGame also reads the frames' state to pass over games it cannot enter.
    const bool editable = WorkingPicks() != nullptr;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        fraGame[game]->setEnabled(editable);
        txtPoints[game]->setEnabled(editable && UseConfidence);
    }
    txtMondayPts->setEnabled(editable);
    for (QPushButton* b : cmdConfidence)
        b->setEnabled(editable);
}

void frmPicks::ValidateConfidence()
{
    if (!UseConfidence || NumGames <= 0 || !WorkingConfidence())
        return;
    std::array<int, MostGames + 1> values{};
    // A box left empty has no value to judge yet.
    GameFlags typed = shown_;
    for (int game = FirstGame; game <= maxGames_; ++game) {
        values[game] = txtPoints[game]->text().toInt();
        // Blank boxes are taken out of the shown games, because their 0 would be judged Invalid.
        // They get an empty verdict, which also clears whatever their label said before.
        typed[game] = shown_[game] && !txtPoints[game]->text().trimmed().isEmpty();
    }
    // Qualified because this method hides the free function of the same name.
    const ConfidenceVerdicts verdicts = kestrel::ValidateConfidence(values, typed, NumGames);
    for (int game = FirstGame; game <= maxGames_; ++game) {
        if (shown_[game]) {
            lblConfValid[game]->setText(verdicts.verdict[game]);
            lblConfValid[game]->setToolTip(verdicts.verdict[game]);
        }
    }
    // While a week is being filled in, the values still free are listed;
    // before its first value nothing is.
    const bool anyTyped = std::find(typed.begin() + FirstGame, typed.end(), true) != typed.end();
    bool anyUnused = false;
    for (int value = 1; value <= NumGames && value <= maxGames_; ++value) {
        // With three games and a single 3 typed, 1 and 2 are listed; once the boxes hold 1, 2 and
        // 3 the list is empty and its prompt disappears too.
        const bool show = ConfidenceShown && anyTyped && verdicts.unused[value];
        lblUnused[value]->setVisible(show);
        anyUnused = anyUnused || show;
    }
    lblUnusedPrompt->setVisible(!verdicts.allValid || anyUnused);
    // Blank boxes do not raise the error, since allValid turns false only for a value out of range
    // or a duplicate.
    lblConfPrompt->setVisible(!verdicts.allValid);
}

void frmPicks::OnPickToggled(int option, bool checked)
{
    // Changing a pick toggles two buttons, the old one off and the new one on; the pick is taken
    // from the one going on.
    if (!checked)
        return;
    PickRow* picks = WorkingPicks();
    if (!picks)
        return;
    const int game = GameOfOption(option);
    const int code = PickOfOption(option);
    // Option 4 is game 2 with code 2 - 1 = 1, the home team. An equal code is not an edit, which
    // is why ShowPicks can check buttons without marking the picks as changed.
    if ((*picks)[game] != code) {
        (*picks)[game] = static_cast<std::int16_t>(code);
        PicksChanged = true;
    }
}

void frmPicks::OnPointsChanged(int game)
{
    // Normalising may set the text and raise this signal again; the flag makes the inner call
    // return at once.
    if (normalising_)
        return;
    // An empty box stays empty: nothing entered.
    normalising_ = true;
    if (!txtPoints[game]->text().isEmpty())
        NormaliseNumberBox(*txtPoints[game], 2, platform_);
    normalising_ = false;
    ConfidenceRow* confidence = WorkingConfidence();
    if (!Loading && confidence && blank_[game]) {
        // The first value typed into a week with nothing entered: the
        // others are blank now, and are stored as blank.
        for (int g = FirstGame; g <= maxGames_; ++g) {
            // In a blank week of three games the row still holds 1, 1, 1. Typing 3 for game 2
            // turns it into 0, 3, 0: the other two get their 0 here and the 3 is stored at the end
            // of the method, now that the blank flag is off.
            if (blank_[g] && g != game)
                (*confidence)[g] = 0;
            blank_[g] = false;
        }
        PicksChanged = true;
    }
    if (UseConfidence && !Loading)
        ValidateConfidence();
    // A box still marked blank is being loaded, not edited, so its empty text must not replace the
    // stored value.
    if (!confidence || blank_[game])
        return;
    const int value = txtPoints[game]->text().toInt();
    if ((*confidence)[game] != value) {
        (*confidence)[game] = static_cast<std::int16_t>(value);
        PicksChanged = true;
    }
}

void frmPicks::OnMondayPtsChanged()
{
    if (normalising_)
        return;
    normalising_ = true;
    NormaliseNumberBox(*txtMondayPts, 2, platform_);
    normalising_ = false;
    PickRow* picks = WorkingPicks();
    if (!picks)
        return;
    const int value = txtMondayPts->text().toInt();
    // The guess shares the picks' row, in the entry after the last game, so it is compared, merged
    // and saved along with them.
    if ((*picks)[static_cast<std::size_t>(maxGames_ + 1)] != value) {
        (*picks)[static_cast<std::size_t>(maxGames_ + 1)] = static_cast<std::int16_t>(value);
        PicksChanged = true;
    }
}

void frmPicks::OnFill(int kind)
{
    if (NumGames <= 0 || !WorkingConfidence())
        return;
    const std::vector<int> values = FillConfidence(static_cast<ConfidenceFill>(kind), NumGames,
                                                   [this](std::uint32_t bound) { return platform_.random(bound); });
    std::size_t next = 0;
    // next advances on shown games alone, so the values run from top to bottom without gaps. Each
    // setText goes through OnPointsChanged, which stores the value; duplicates that turn up midway
    // are gone after the last box.
    for (int game = FirstGame; game <= maxGames_ && next < values.size(); ++game)
        if (shown_[game])
            txtPoints[game]->setText(QString::number(values[next++]));
}

bool frmPicks::Save()
{
    // Called before saving_ is set, since it would turn back at once with the flag on. It catches
    // a file change still waiting for the timer, so the bases compared below are current.
    TakeInDiskChanges();
    const QScopedValueRollback<bool> saving(saving_, true);
    std::vector<int> players;
    for (int i = 0; i < lbxPlayers->count(); ++i)
        players.push_back(lbxPlayers->itemData(i).toInt());
    const std::vector<FieldChange> changes = ChangedRecords(players, state_.season.MaxWeeks, openingPicks_,
                                                            openingConfidence_, picks_, confidence_, maxGames_);
    // Brings the season and all three copies to the same state, after which no field counts as an
    // edit.
    auto saved = [this] {
        CopyArray(picks_, state_.season.Picks);
        CopyArray(confidence_, state_.season.Confidence);
        CopyArray(picks_, openingPicks_);
        CopyArray(confidence_, openingConfidence_);
        CopyArray(picks_, diskPicks_);
        CopyArray(confidence_, diskConfidence_);
        PicksChanged = false;
    };
    if (changes.empty()) {
        // Nothing to write, yet values taken in from the file may be in the working copy and still
        // have to reach the season.
        saved();
        return true;
    }
    return SaveChanges(state_, platform_, QStringLiteral("The Picks"), changes, saved);
}

void frmPicks::accept()
{
    if (Save())
        QDialog::accept();
}

void frmPicks::reject()
{
    if (MayClose(platform_, PicksChanged, QLatin1String(ChangeSentence::Picks), [this] { return Save(); }))
        QDialog::reject();
}

void frmPicks::FirstActivation()
{
    // Both the activation and the first showing lead here, and whichever comes first does the
    // work; the flag turns the later calls away.
    if (!UseConfidence || ConfidenceShown)
        return;
    // The unused values are listed from the first time the dialog is on screen.
    ConfidenceShown = true;
    ValidateConfidence();
}

bool frmPicks::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FirstActivation();
    return QDialog::event(event);
}

// A desktop without a window manager never activates the dialog; being on
// screen is what counts.
void frmPicks::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &frmPicks::FirstActivation);
}

bool frmPicks::eventFilter(QObject* watched, QEvent* event)
{
    const int game = watched->property("game").toInt();
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the caret; at
            // once from the keyboard, before the next key is typed.
            if (reason == Qt::MouseFocusReason)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
            else
                box->selectAll();
        } else if (auto* button = qobject_cast<QRadioButton*>(watched)) {
            // Tab enters a game at its own pick, whoever's game was entered
            // last; the arrows move within it.
            const bool within = std::exchange(withinGame_, false);
            // withinGame_ was set as the previous button lost the focus. Without that test, Tab
            // from a checked visitor to the home button beside it would be thrown back to the
            // visitor, and the game could not be left that way.
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && game >= FirstGame && !within
                && EntryButton(game) != button) {
                EntryButton(game)->setFocus(reason);
                return false;
            }
        }
        // Keeps a row entered by keyboard from staying out of sight, with one more row as margin.
        // The guess box reads as game 0 and is passed over.
        if (game >= FirstGame)
            scrGames->ensureWidgetVisible(qobject_cast<QWidget*>(watched), 0, RowPitch);
    } else if (event->type() == QEvent::FocusOut && qobject_cast<QRadioButton*>(watched)) {
        // The focus has moved on already: to another button of the same game?
        const QWidget* now = QApplication::focusWidget();
        // The three buttons of a game share a group box as parent, which tells a move inside the
        // game from one to another game or out of the rows.
        withinGame_ = now && now != watched && now->parentWidget() == static_cast<QWidget*>(watched)->parentWidget();
    } else if (event->type() == QEvent::KeyPress && game >= FirstGame) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (qobject_cast<QRadioButton*>(watched))
            return GameKey(game, key);
        if (watched == txtPoints[game])
            return PointsKey(game, key);
    } else if (event->type() == QEvent::KeyPress && watched == txtMondayPts) {
        // The guess box answers the page keys alone; letters and digits go on to the line edit, as
        // it belongs to no game.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
            StepPlayer(key->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrel
