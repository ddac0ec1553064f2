/*
 * Shows a folder's seasons and its players across them in two lists, and prints the same data. The
 * constructor builds the widgets, reads the history once into history_, turns it into a report of
 * plain rows and fills the lists with the report's fixed-width lines. Printing builds a new report
 * from the stored history, so the rows match the window even if the season files have changed
 * since, while the date is taken afresh.
 */
#include "pool/pool_history_window.h"

#include "widgets/dialog_helpers.h"
#include "pool/pool_history_report.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "widgets/view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

namespace {

constexpr int SeasonLineColumns = 70;
constexpr int PlayerLineColumns = 41;
constexpr int VisibleLines = 10;

// Measures in characters, not pixels. The header counts as well as the lines, and least keeps a
// short or empty table from giving a narrow list.
int WidestLine(const std::vector<QString>& lines, const QString& header, int least)
{
    int widest = std::max(least, static_cast<int>(header.size()));
    for (const QString& line : lines)
        widest = std::max(widest, static_cast<int>(line.size()));
    return widest;
}

void ShowLines(QListWidget& list, const std::vector<QString>& lines)
{
    list.clear();
    for (const QString& line : lines)
        list.addItem(line);
}

} // namespace

frmPoolHistory::frmPoolHistory(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    // Lives until the constructor returns, so it spans reading the seasons below.
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPoolHistory"));
    setWindowTitle(QLatin1String(PoolHistoryCaption));

    lblSeasons = new QLabel(this);
    lblSeasons->setObjectName(QStringLiteral("lblSeasons"));
    QFont bold = lblSeasons->font();
    bold.setBold(true);
    lblSeasons->setFont(bold);
    fraSeasons = NewHeaderList(this, QStringLiteral("fraSeasons"), QStringLiteral("lbxSeasons"), lbxSeasons);
    fraPlayers = NewHeaderList(this, QStringLiteral("fraPlayers"), QStringLiteral("lbxPlayers"), lbxPlayers);

    cmdPrint = NewPrintButton(*this);
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdOk});

    auto* lists = new QVBoxLayout;
    lists->addWidget(lblSeasons);
    lists->addWidget(fraSeasons, 1);
    lists->addWidget(fraPlayers, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPoolHistory::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Every season of the folder the current season lies in, whichever
    // season is open now.
    history_ = ComputePoolHistory(state_.DefaultIniFile);
    const PoolHistoryReport report = BuildPoolHistoryReport(history_, platform_.now());
    lblSeasons->setText(report.Subtitle);
    const std::vector<QString> seasons = HistoryLines(report.Seasons);
    const std::vector<QString> players = HistoryLines(report.Players);
    fraSeasons->setTitle(HistoryHeader(report.Seasons));
    fraPlayers->setTitle(HistoryHeader(report.Players));
    ShowLines(*lbxSeasons, seasons);
    ShowLines(*lbxPlayers, players);
    // Long reasons of unreadable seasons widen the list, up to a point.
    SetMinimumListSize(*lbxSeasons, std::min(WidestLine(seasons, fraSeasons->title(), SeasonLineColumns), 100),
                       VisibleLines);
    // No upper limit here, unlike the seasons list above: the longest player line decides, from 41
    // characters up.
    SetMinimumListSize(*lbxPlayers, WidestLine(players, fraPlayers->title(), PlayerLineColumns), VisibleLines);
    // Set once is enough, since history_ does not change after this.
    cmdPrint->setEnabled(!history_.Seasons.empty());
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    CenterForm(*this);
}

void frmPoolHistory::OnPrint()
{
    // An empty result means there is no job to print to, so nothing is built or reported.
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(PoolHistoryCaption)));
    if (!out)
        return;
    // Created only after StartReportJob has returned, so it covers the printing and not the start
    // of the job.
    BusyGuard busy(platform_);
    PrintPoolHistory(*out, BuildPoolHistoryReport(history_, platform_.now()), state_.PrintCopies);
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
