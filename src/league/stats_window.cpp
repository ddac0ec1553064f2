/*
 * Shows a league ranking in a dialog and prints it. A change of week, category, conference or
 * spread choice leads to ComputeStats, which builds a StatsReport from the controls' present state
 * and refills the list. Printing builds the report again through the same BuildReport, so screen
 * and paper share their wording. Loading holds the computation back while the constructor fills
 * the controls.
 */
#include "league/stats_window.h"

#include "widgets/dialog_helpers.h"
#include "season/message_sink.h"
#include "league/league_stats_report.h"
#include "league/league_window_kit.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "widgets/week_picker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// A rank and a team's record.
constexpr int LineColumns = 40;
constexpr int VisibleLines = 16;

} // namespace

frmStats::frmStats(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(QLatin1String(StatsCaption));

    week_ = new WeekPicker(state_, platform_, this);

    lblCategory = new QLabel(QStringLiteral("&Type:"), this);
    lblCategory->setObjectName(QStringLiteral("lblCategory"));
    ddlCategory = new QComboBox(this);
    ddlCategory->setObjectName(QStringLiteral("ddlCategory"));
    lblCategory->setBuddy(ddlCategory);
    chk3dVsSpread = new QCheckBox(QStringLiteral("vs. &Spread"), this);
    chk3dVsSpread->setObjectName(QStringLiteral("chk3dVsSpread"));
    auto* choices = new QVBoxLayout;
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(lblCategory);
    categoryRow->addWidget(ddlCategory, 1);
    choices->addLayout(categoryRow);
    choices->addWidget(chk3dVsSpread);

    auto* divTypes = new QHBoxLayout;
    divTypeGroup_ = new QButtonGroup(this);
    // Fills opt3dDivType, which is used further down to check the first option. The captions are
    // in LeagueFilter order, and SelectedFilter casts the checked id straight to that enum.
    AddOptionButtons(*divTypeGroup_, this, *divTypes, DivTypeCaptions(), QStringLiteral("opt3dDivType"), opt3dDivType);
    divTypes->addStretch();
    choices->addLayout(divTypes);
    choices->addStretch();

    cmdPrint = NewPrintButton(*this);
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdOk});

    // lbxStats is handed over to be filled in here, so this must precede its connect and
    // SizeListForText.
    fraStats = NewHeaderList(this, QStringLiteral("fraStats"), QStringLiteral("lbxStats"), lbxStats);

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(choices);
    top->addSpacing(8);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size hint and can't be resized by hand, so the list's own size
    // decides how large it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(fraStats);

    // The picker passes its week along; the other three signals carry none, so Recompute asks the
    // picker for it.
    connect(week_, &WeekPicker::showWeek, this, &frmStats::ComputeStats);
    connect(ddlCategory, &QComboBox::currentIndexChanged, this, &frmStats::Recompute);
    connect(divTypeGroup_, &QButtonGroup::idClicked, this, &frmStats::Recompute);
    connect(chk3dVsSpread, &QCheckBox::clicked, this, &frmStats::Recompute);
    connect(lbxStats, &QListWidget::itemDoubleClicked, this, &frmStats::OnStatsDoubleClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStats::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: the choices first, computed once the week is chosen.
    Loading = true;
    // The first item added to an empty combo box becomes current and signals Recompute, which
    // Loading keeps from computing. Each item carries its category number as data, since its index
    // is one lower: Overall is item 0 but category 1.
    for (int c = FirstCategory; c <= LastCategory; ++c)
        ddlCategory->addItem(CategoryText(static_cast<StatsCategory>(c)), c);
    ddlCategory->setCurrentIndex(0);
    // Checking a button from code doesn't emit idClicked, so this starts no computation.
    opt3dDivType[static_cast<int>(LeagueFilter::League)]->setChecked(true);
    fraStats->setTitle(StatsHeader(StatsCategory::Overall));
    SizeListForText(*lbxStats, LineColumns, VisibleLines, true);
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    BeginOpening(*this, state_, platform_);
    // Must be cleared before Start, or ComputeStats would ignore a week shown from there and leave
    // the list empty.
    Loading = false;
    week_->Start();
}

StatsCategory frmStats::SelectedCategory() const
{
    // With no current item the data converts to 0, which is below FirstCategory and so falls back
    // to Overall.
    const int c = ddlCategory->currentData().toInt();
    return c >= FirstCategory && c <= LastCategory ? static_cast<StatsCategory>(c) : StatsCategory::Overall;
}

LeagueFilter frmStats::SelectedFilter() const
{
    // checkedId is -1 when no button is checked; that counts as the whole league.
    const int id = divTypeGroup_->checkedId();
    return id < 0 ? LeagueFilter::League : static_cast<LeagueFilter>(id);
}

void frmStats::Recompute()
{
    const int week = week_->ShownWeek();
    if (week < FirstWeek)
        return; // not opened yet
    ComputeStats(week);
}

StatsReport frmStats::BuildReport(int week, MessageSink& sink) const
{
    StatsChoice choice;
    choice.Category = SelectedCategory();
    choice.Filter = SelectedFilter();
    choice.VsSpread = chk3dVsSpread->isChecked();
    SilentSink told; // at the opening
    // sink receives the ranking's messages, while those from looking up the season name go to
    // told.
    return BuildStatsReport(state_.season, week, choice, SeasonName(state_, told), platform_.now(), sink);
}

void frmStats::ComputeStats(int week)
{
    if (Loading)
        return;
    BusyGuard busy(platform_);
    // The platform serves as the sink here, so a team in no division is reported on each
    // recomputation.
    const StatsReport report = BuildReport(week, platform_);
    fraStats->setTitle(report.Header);
    ShowTeamLines(*lbxStats, report.Lines, report.Teams);
}

void frmStats::OnStatsDoubleClicked(QListWidgetItem* item)
{
    OpenTeamStatsOf(item, state_, platform_, links_, this);
}

void frmStats::OnPrint()
{
    // Without a job nothing is built or printed.
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(StatsCaption), week_->ShownWeek()));
    if (!out)
        return;
    {
        BusyGuard busy(platform_);
        // What the lines' teams had to say was shown with the lines.
        SilentSink shown;
        // Built afresh from the picker's week and the current choices, not read back from the
        // list.
        PrintStats(*out, BuildReport(week_->ShownWeek(), shown), state_.PrintCopies);
    }
    // Runs after the block above has closed, so that block's BusyGuard is already gone.
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
