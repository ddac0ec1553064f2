#include "stats_window.h"

#include "dialog_helpers.h"
#include "league_stats_report.h"
#include "league_window_kit.h"
#include "print_panel.h"
#include "report_date.h"
#include "report_output.h"
#include "week_picker.h"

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

constexpr int TeamRole = Qt::UserRole;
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
    const QString divTypeCaption[3] = {QStringLiteral("NF&L"), QStringLiteral("&AFC"), QStringLiteral("&NFC")};
    for (int i = 0; i < 3; ++i) {
        opt3dDivType[i] = new QRadioButton(divTypeCaption[i], this);
        opt3dDivType[i]->setObjectName(QStringLiteral("opt3dDivType_%1").arg(i));
        divTypeGroup_->addButton(opt3dDivType[i], i);
        divTypes->addWidget(opt3dDivType[i]);
    }
    divTypes->addStretch();
    choices->addLayout(divTypes);
    choices->addStretch();

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdOk);
    buttons->addStretch();

    fraStats = new HeaderFrame(this);
    fraStats->setObjectName(QStringLiteral("fraStats"));
    fraStats->setFont(LeagueListFont());
    lbxStats = new QListWidget(fraStats);
    lbxStats->setObjectName(QStringLiteral("lbxStats"));
    lbxStats->setFont(LeagueListFont());
    lbxStats->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxStats->setUniformItemSizes(true);
    // Fixed-width lines are cut at the edge, never shortened with an ellipsis.
    lbxStats->setTextElideMode(Qt::ElideNone);
    lbxStats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fraStats->AlignWith(lbxStats);
    auto* statsLayout = new QVBoxLayout(fraStats);
    statsLayout->addWidget(lbxStats);

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(choices);
    top->addSpacing(8);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(fraStats);

    connect(week_, &WeekPicker::showWeek, this, &frmStats::ComputeStats);
    connect(ddlCategory, &QComboBox::currentIndexChanged, this, &frmStats::Recompute);
    connect(divTypeGroup_, &QButtonGroup::idClicked, this, &frmStats::Recompute);
    connect(chk3dVsSpread, &QCheckBox::clicked, this, &frmStats::Recompute);
    connect(lbxStats, &QListWidget::itemDoubleClicked, this, &frmStats::OnStatsDoubleClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStats::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: the choices first, computed once the week is chosen.
    Loading = true;
    for (int c = FirstCategory; c <= LastCategory; ++c)
        ddlCategory->addItem(CategoryText(static_cast<StatsCategory>(c)), c);
    ddlCategory->setCurrentIndex(0);
    opt3dDivType[static_cast<int>(LeagueFilter::League)]->setChecked(true);
    fraStats->setTitle(StatsHeader(StatsCategory::Overall));
    SizeListForText(*lbxStats, LineColumns, VisibleLines, true);
    BeginOpening(*this, state_, platform_);
    Loading = false;
    week_->Start();
}

StatsCategory frmStats::SelectedCategory() const
{
    const int c = ddlCategory->currentData().toInt();
    return c >= FirstCategory && c <= LastCategory ? static_cast<StatsCategory>(c) : StatsCategory::Overall;
}

LeagueFilter frmStats::SelectedFilter() const
{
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

void frmStats::ComputeStats(int week)
{
    if (Loading)
        return;
    BusyGuard busy(platform_);
    records_ = kestrel::ComputeStats(state_.season, week, SelectedCategory(), chk3dVsSpread->isChecked());
    ShowStats();
}

void frmStats::ShowStats()
{
    const StatsCategory category = SelectedCategory();
    fraStats->setTitle(StatsHeader(category));
    lbxStats->clear();
    for (const TeamLine& line : kestrel::ShowStats(state_.season, records_, category, SelectedFilter(), platform_)) {
        auto* item = new QListWidgetItem(line.Text, lbxStats);
        item->setData(TeamRole, line.Team);
    }
}

void frmStats::OnStatsDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    state_.SelectedTeam = item->data(TeamRole).toInt();
    if (links_.OpenTeamStats)
        links_.OpenTeamStats(state_, platform_, this);
}

void frmStats::OnPrint()
{
    state_.PickSheetJob = false;
    if (!PrinterReady(state_, platform_, this))
        return;
    BusyGuard busy(platform_);
    StatsReport report;
    report.Title = windowTitle();
    report.Week = week_->ShownWeek();
    report.Subtitle = StatsSubtitle(SelectedCategory(), SelectedFilter(), chk3dVsSpread->isChecked());
    report.DateLine = ReportDateLine(platform_.now());
    report.Header = fraStats->title();
    for (int row = 0; row < lbxStats->count(); ++row)
        report.Lines.push_back(lbxStats->item(row)->text());
    ReportOutput out = ReportOutput::ForDestination(state_.PrintDestination, platform_.defaultPrinterName(),
                                                    platform_, state_.season.ConvertHalves,
                                                    PrintJobTitle(QLatin1String(StatsCaption), week_->ShownWeek()));
    PrintStats(out, report, state_.PrintCopies);
    ReportPrintFailure(platform_, out);
}

} // namespace kestrel
