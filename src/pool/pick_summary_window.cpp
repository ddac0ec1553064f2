/*
 * Shows the pick matrix of a week with a choice of players and an option to hide confidence, and
 * prints it. Every change, whether of week, filter, confidence or season, ends in BuildMatrix,
 * which asks ShownMatrix for a new matrix and refills the labels and the list. Printing goes
 * through ShownMatrix too, so it follows the same choices. Those choices are read from the
 * buttons; the copies in the application state are there to set the buttons when the window opens.
 */
#include "pool/pick_summary_window.h"

#include "widgets/dialog_helpers.h"
#include "season/message_sink.h"
#include "pool/pick_summary_report.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "pool/standings_report.h"
#include "widgets/view_kit.h"
#include "widgets/week_picker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

namespace {

// Each list line carries its player's number under this role, which is how a double-click finds
// the player.
constexpr int KeyRole = Qt::UserRole;
// Name, a cell a game of the league and the tie-break guess.
int WidestRow(int maxGames)
{
    return NameWidth + PickCellWidth * maxGames + PickCellWidth;
}
constexpr int VisibleRows = 16;

} // namespace

frmPickSummary::frmPickSummary(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPickSummary"));
    setWindowTitle(QLatin1String(PickSummaryCaption));

    week_ = new WeekPicker(state_, platform_, this);

    auto* choices = new QWidget(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    pickTypeGroup_ = new QButtonGroup(this);
    // The captions follow the order of PickFilter's values, because the checked button's id is
    // cast to PickFilter and the same number indexes opt3dPickType. Reordering them would select
    // the wrong players.
    const QString pickTypeCaption[3] = {QStringLiteral("&All Players"), QStringLiteral("Players &In"),
                                        QStringLiteral("Players &Out")};
    AddOptionButtons(*pickTypeGroup_, choices, *choiceLayout, pickTypeCaption, QStringLiteral("opt3dPickType"),
                     opt3dPickType);
    chk3dHideConfidence = new QCheckBox(QStringLiteral("&Hide Confidence"), choices);
    chk3dHideConfidence->setObjectName(QStringLiteral("chk3dHideConfidence"));
    choiceLayout->addWidget(chk3dHideConfidence);
    choiceLayout->addStretch();

    cmdPrint = NewPrintButton(*this);
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdOk});

    fra3dPicks = new QGroupBox(QLatin1String(PickMatrixCaption), this);
    fra3dPicks->setObjectName(QStringLiteral("fra3dPicks"));
    lbxPicks = new QListWidget(fra3dPicks);
    lbxPicks->setObjectName(QStringLiteral("lbxPicks"));
    lbxPicks->setFont(FixedListFont());
    lbxPicks->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxPicks->setUniformItemSizes(true);
    auto* matrixLayout = new QVBoxLayout(fra3dPicks);
    matrixLayout->setSpacing(0);
    // The header rows start where the text of the list's rows starts, so
    // every cell stands over its column.
    const int indent = lbxPicks->frameWidth() + ItemTextMargin(*lbxPicks);
    for (int r = 0; r < PickHeaderRows; ++r) {
        lblTeam[r] = new QLabel(fra3dPicks);
        lblTeam[r]->setObjectName(QStringLiteral("lblTeam_%1").arg(r));
        QFont font = FixedListFont();
        // Rows 0 and 3 are the percentages and the home teams.
        ApplyReportStyle(font, ReportStyle::Emphasis, r == 0 || r == 3);
        lblTeam[r]->setFont(font);
        lblTeam[r]->setTextFormat(Qt::PlainText);
        lblTeam[r]->setContentsMargins(indent, 0, 0, 0);
        matrixLayout->addWidget(lblTeam[r]);
    }
    matrixLayout->addSpacing(2);
    matrixLayout->addWidget(lbxPicks, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(choices, 0, Qt::AlignTop);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fra3dPicks, 1);

    connect(week_, &WeekPicker::showWeek, this, &frmPickSummary::OnWeekChanged);
    // These connections use the click signals, which Qt does not send for setChecked, so setting
    // the stored choices below does not build a matrix early.
    connect(pickTypeGroup_, &QButtonGroup::idClicked, this, &frmPickSummary::OnFilterClicked);
    connect(chk3dHideConfidence, &QCheckBox::clicked, this, &frmPickSummary::OnHideConfidenceClicked);
    connect(lbxPicks, &QListWidget::itemDoubleClicked, this, &frmPickSummary::OnPicksDoubleClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPickSummary::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening.
    SizeMatrix();
    // Read once at the opening; it decides both whether the box is offered and whether confidence
    // rows can appear at all.
    usesConfidence_ = UsesConfidence(state_.season, ReadFileSettings(state_.IniFile));
    chk3dHideConfidence->setVisible(usesConfidence_);
    chk3dHideConfidence->setChecked(usesConfidence_ && state_.HideConfidence);
    // The stored number is used as an array index, so it is brought into 0 to 2 first; a stored 7
    // selects Players Out and is written back as 2.
    const int filter = std::clamp(state_.PickSummaryFilter, 0, 2);
    opt3dPickType[filter]->setChecked(true);
    state_.PickSummaryFilter = filter;
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    BeginOpening(*this, state_, platform_);
    // Picks the pick page saves show as they arrive.
    RefreshWhenSeasonChanges(*this, [this] { BuildMatrix(); });
    // Selecting the week builds the matrix.
    week_->Start();
}

void frmPickSummary::SizeMatrix()
{
    // Sized for the league's longest row. With 16 games that is the name field plus 17 cells, the
    // last one for the tie-break guess.
    SetMinimumListSize(*lbxPicks, WidestRow(state_.season.League.MaxGames), VisibleRows);
}

void frmPickSummary::OnWeekChanged(int)
{
    BuildMatrix();
}

void frmPickSummary::OnFilterClicked(int index)
{
    BusyGuard busy(platform_);
    // The matrix takes its filter from the button group, not from the index or the stored choice,
    // so it does not matter that the choice is stored afterwards.
    BuildMatrix();
    state_.PickSummaryFilter = index;
}

void frmPickSummary::OnHideConfidenceClicked(bool hidden)
{
    BusyGuard busy(platform_);
    BuildMatrix();
    state_.HideConfidence = hidden;
}

void frmPickSummary::OnPicksDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The number is copied out now because rebuilding the list deletes its items, and item must
    // not be used after that.
    const int player = item->data(KeyRole).toInt();
    // Set before the link is called, since the call passes the state but no player of its own.
    state_.CurrentPlayer = player;
    if (links_.OpenPicks)
        links_.OpenPicks(state_, platform_, this);
    // The guard starts only after the link has returned, so it does not cover the time spent in
    // there.
    BusyGuard busy(platform_);
    BuildMatrix();
    // The rebuild has dropped the selection, so the line is looked up again by the player's
    // number.
    if (player > 0)
        SelectLineWithKey(*lbxPicks, player, KeyRole);
}

PickFilter frmPickSummary::SelectedFilter() const
{
    const int id = pickTypeGroup_->checkedId();
    // Qt reports -1 when no button is checked; that counts as all players.
    return id < 0 ? PickFilter::All : static_cast<PickFilter>(id);
}

bool frmPickSummary::ConfidenceShown() const
{
    return usesConfidence_ && !chk3dHideConfidence->isChecked();
}

PickSummary frmPickSummary::ShownMatrix() const
{
    // Names are read afresh: a name changed elsewhere shows at once.
    return BuildPickSummary(state_.season, SeasonPlayerNames(state_), week_->ShownWeek(), SelectedFilter(),
                            ConfidenceShown());
}

void frmPickSummary::BuildMatrix()
{
    // Reads the week from the picker, so the season-change callback needs no argument and rebuilds
    // whatever week is showing.
    const int week = week_->ShownWeek();
    if (week < FirstWeek)
        return; // not opened yet
    BusyGuard busy(platform_);
    const PickSummary m = ShownMatrix();
    for (int r = 0; r < PickHeaderRows; ++r)
        lblTeam[r]->setText(m.Header[r]);
    lbxPicks->clear();
    for (const PickSummaryRow& row : m.Rows) {
        // Passing the list as parent adds the item at the end, which keeps the matrix's order.
        auto* item = new QListWidgetItem(row.Text, lbxPicks);
        // Both rows of a player get the same number, so a double-click on the confidence row opens
        // the same player.
        item->setData(KeyRole, row.PlayerKey);
    }
}

void frmPickSummary::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(PickSummaryCaption), week_->ShownWeek()));
    if (!out)
        return;
    {
        // As the block ends, the guard goes too, before a print failure is reported.
        BusyGuard busy(platform_);
        SilentSink told; // at the opening
        // The matrix is built again here instead of being read back from the list, so the page
        // reflects the season at the time of printing.
        const PickSummaryReport report = BuildPickSummaryReport(ShownMatrix(), week_->ShownWeek(), SelectedFilter(),
                                                                SeasonName(state_, told), platform_.now());
        PrintPickSummary(*out, report, state_.PrintCopies);
    }
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
