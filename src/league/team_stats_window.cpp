#include "team_stats_window.h"

#include "dialog_helpers.h"
#include "helmet.h"
#include "league_window_kit.h"
#include "print_panel.h"
#include "report_output.h"
#include "team_stats_report.h"
#include "teams.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

constexpr int TeamRole = Qt::UserRole;
constexpr int LineColumns = 51;
constexpr int VisibleLines = 22;

} // namespace

frmTeamStats::frmTeamStats(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmTeamStats"));
    setWindowTitle(QLatin1String(TeamStatsCaption));

    lblTeam = new QLabel(QStringLiteral("&Team:"), this);
    lblTeam->setObjectName(QStringLiteral("lblTeam"));
    ddlTeam = new QComboBox(this);
    ddlTeam->setObjectName(QStringLiteral("ddlTeam"));
    ddlTeam->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblTeam->setBuddy(ddlTeam);
    imgHelmet = new HelmetView(this);
    imgHelmet->setObjectName(QStringLiteral("imgHelmet"));

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);

    fra3dTeamStats = new HeaderFrame(this);
    fra3dTeamStats->setObjectName(QStringLiteral("fra3dTeamStats"));
    fra3dTeamStats->setFont(LeagueListFont());
    fra3dTeamStats->setTitle(QLatin1String(TeamStatsHeader));
    lbxTeamStats = new QListWidget(fra3dTeamStats);
    lbxTeamStats->setObjectName(QStringLiteral("lbxTeamStats"));
    lbxTeamStats->setFont(LeagueListFont());
    lbxTeamStats->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxTeamStats->setUniformItemSizes(true);
    // Fixed-width lines are cut at the edge, never shortened with an ellipsis.
    lbxTeamStats->setTextElideMode(Qt::ElideNone);
    lbxTeamStats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fra3dTeamStats->AlignWith(lbxTeamStats);
    auto* statsLayout = new QVBoxLayout(fra3dTeamStats);
    statsLayout->addWidget(lbxTeamStats);
    SizeListForText(*lbxTeamStats, LineColumns, VisibleLines, true);

    auto* top = new QHBoxLayout;
    top->addWidget(lblTeam);
    top->addWidget(ddlTeam);
    top->addSpacing(12);
    top->addWidget(imgHelmet);
    top->addStretch();
    top->addWidget(cmdPrint);
    top->addWidget(cmdOk);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(fra3dTeamStats);

    connect(ddlTeam, &QComboBox::currentIndexChanged, this, &frmTeamStats::OnTeamClicked);
    connect(lbxTeamStats, &QListWidget::itemDoubleClicked, this, &frmTeamStats::OnTeamStatsDoubleClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTeamStats::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: the teams in use, then the one shown last (or the first).
    const Season& s = state_.season;
    int chosen = -1;
    {
        const QSignalBlocker quiet(ddlTeam);
        for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t)
            if (IsTeamInUse(s.TeamLocation[t]))
                ddlTeam->addItem(s.TeamLocation[t], t);
        chosen = state_.SelectedTeam > NoTeam ? ddlTeam->findData(state_.SelectedTeam) : (ddlTeam->count() ? 0 : -1);
        ddlTeam->setCurrentIndex(chosen);
    }
    BeginOpening(*this, state_, platform_);
    if (chosen >= 0)
        OnTeamClicked(chosen);
}

void frmTeamStats::OnTeamClicked(int index)
{
    if (index < 0)
        return;
    BusyGuard busy(platform_);
    const int team = ddlTeam->itemData(index).toInt();
    ShowTeam(team);
    state_.SelectedTeam = team;
}

void frmTeamStats::ShowTeam(int team)
{
    lbxTeamStats->clear();
    if (team == NoTeam)
        return;
    imgHelmet->setPicture(HelmetPictureFor(state_.season, team));
    for (const TeamLine& line : kestrel::ShowTeam(state_.season, team)) {
        auto* item = new QListWidgetItem(line.Text, lbxTeamStats);
        item->setData(TeamRole, line.Team);
    }
}

void frmTeamStats::OnTeamStatsDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    BusyGuard busy(platform_);
    const int opponent = item->data(TeamRole).toInt();
    if (opponent <= NoTeam)
        return;
    const int index = ddlTeam->findData(opponent);
    if (index >= 0)
        ddlTeam->setCurrentIndex(index);
}

void frmTeamStats::OnPrint()
{
    state_.PickSheetJob = false;
    if (!PrinterReady(state_, platform_, this))
        return;
    BusyGuard busy(platform_);
    TeamStatsReport report;
    report.Title = windowTitle();
    report.TeamName = ddlTeam->currentText();
    report.Header = fra3dTeamStats->title();
    for (int row = 0; row < lbxTeamStats->count(); ++row)
        report.Lines.push_back(lbxTeamStats->item(row)->text());
    ReportOutput out = ReportOutput::ForDestination(state_.PrintDestination, platform_.defaultPrinterName(),
                                                    platform_, state_.season.ConvertHalves,
                                                    PrintJobTitle(QLatin1String(TeamStatsCaption), 0));
    PrintTeamStats(out, report, state_.PrintCopies);
    ReportPrintFailure(platform_, out);
}

} // namespace kestrel
