/*
 * Shows the season of the team chosen in a combo box, and prints the same report that fills the
 * list. Changing the combo box's index is what drives the view: its signal runs OnTeamClicked,
 * which shows the team and remembers it in the shared AppState. A double click on a week only
 * moves the index to the opponent and lets that signal do the rest.
 */
#include "league/team_stats_window.h"

#include "widgets/dialog_helpers.h"
#include "season/message_sink.h"
#include "widgets/helmet.h"
#include "league/league_window_kit.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "league/team_stats_report.h"
#include "season/teams.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// Must match the width of the lines that ShowTeam writes and of TeamStatsHeader.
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
    // The label's shortcut key moves the focus to the combo box.
    lblTeam->setBuddy(ddlTeam);
    imgHelmet = new HelmetView(this);
    imgHelmet->setObjectName(QStringLiteral("imgHelmet"));

    cmdPrint = NewPrintButton(*this);
    cmdOk = NewOkButton(*this);

    fra3dTeamStats =
        NewHeaderList(this, QStringLiteral("fra3dTeamStats"), QStringLiteral("lbxTeamStats"), lbxTeamStats);
    fra3dTeamStats->setTitle(QLatin1String(TeamStatsHeader));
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
        // The first item added to an empty combo box becomes current and would signal. Unblocked,
        // that would run OnTeamClicked and overwrite SelectedTeam before it is read below.
        const QSignalBlocker quiet(ddlTeam);
        for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t)
            if (IsTeamInUse(s.TeamLocation[t]))
                ddlTeam->addItem(s.TeamLocation[t], t);
        // A remembered team that is no longer in use is not found and gives -1, which leaves the
        // box without a choice.
        chosen = state_.SelectedTeam > NoTeam ? ddlTeam->findData(state_.SelectedTeam) : (ddlTeam->count() ? 0 : -1);
        ddlTeam->setCurrentIndex(chosen);
    }
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    BeginOpening(*this, state_, platform_);
    // The signal was blocked while the index was set, so the first team is shown by a direct call.
    if (chosen >= 0)
        OnTeamClicked(chosen);
}

void frmTeamStats::OnTeamClicked(int index)
{
    // The index is -1 when nothing is chosen; the remembered team then stays as it is.
    if (index < 0)
        return;
    BusyGuard busy(platform_);
    const int team = ddlTeam->itemData(index).toInt();
    ShowTeam(team);
    state_.SelectedTeam = team;
}

void frmTeamStats::ShowTeam(int team)
{
    if (team == NoTeam) {
        lbxTeamStats->clear();
        return;
    }
    imgHelmet->setPicture(HelmetPictureFor(state_.season, team));
    const TeamStatsReport report = BuildReport(team);
    // Lines and opponents go in together, so each row carries the team that a double click on it
    // will look up.
    ShowTeamLines(*lbxTeamStats, report.Lines, report.Opponents);
}

TeamStatsReport frmTeamStats::BuildReport(int team) const
{
    SilentSink told; // at the opening
    return BuildTeamStatsReport(state_.season, team, SeasonName(state_, told));
}

void frmTeamStats::OnTeamStatsDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    BusyGuard busy(platform_);
    const int opponent = item->data(TeamRole).toInt();
    // Weeks without a game and the line of dashes carry no team, so a double click there does
    // nothing.
    if (opponent <= NoTeam)
        return;
    const int index = ddlTeam->findData(opponent);
    // Setting the index signals OnTeamClicked, which shows the opponent and makes it the
    // SelectedTeam. An opponent not listed in the box leaves the view unchanged.
    if (index >= 0)
        ddlTeam->setCurrentIndex(index);
}

void frmTeamStats::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(TeamStatsCaption), 0));
    if (!out)
        return;
    {
        // The guard ends with this block, before a print failure is reported.
        BusyGuard busy(platform_);
        // With nothing chosen the report is built for NoTeam, for which ShowTeam gives no lines.
        const int team = ddlTeam->currentIndex() >= 0 ? ddlTeam->currentData().toInt() : NoTeam;
        PrintTeamStats(*out, BuildReport(team), state_.PrintCopies);
    }
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
