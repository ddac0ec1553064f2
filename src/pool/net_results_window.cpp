/*
 * Shows a week's net results in a grid of labels and prints the same results on request. The
 * constructor makes the labels once for the season's league; after that the week picker's signal
 * drives ShowWeek, which rebuilds the results and rewrites the labels in place. Printing builds
 * the results again for the week shown, so screen and paper come from the same function. The
 * labels and the signal connections must exist before the picker is started.
 */
#include "pool/net_results_window.h"

#include "widgets/dialog_helpers.h"
#include "pool/net_results_report.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "pool/standings_report.h"
#include "widgets/view_kit.h"
#include "widgets/week_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// Both styles are set from the flags, on or off, because the labels are reused and would otherwise
// keep the styles of the week shown before.
void SetStyles(QLabel& label, const NetSide& side)
{
    QFont font = label.font();
    ApplyReportStyle(font, ReportStyle::Emphasis, side.NetWinner);
    ApplyReportStyle(font, ReportStyle::Style8, side.GameWinner);
    label.setFont(font);
}

} // namespace

frmViewResults::frmViewResults(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmViewResults"));
    setWindowTitle(QLatin1String(NetResultsCaption));

    week_ = new WeekPicker(state_, platform_, this);
    maxGames_ = state_.season.League.MaxGames;

    auto* games = new QGridLayout;
    games->setHorizontalSpacing(10);
    games->setVerticalSpacing(2);
    const QFontMetrics fm(font());
    // Room for the longest location with a spread, so the rows do not move.
    const int teamWidth = fm.horizontalAdvance(QStringLiteral("San Francisco+10½")) + 24;
    // Two slots a game: with 16 games the last slot made is 31. Entries beyond that stay null, so
    // loops over the labels must keep to maxGames_.
    for (int slot = FirstSlot; slot <= (2 * maxGames_ - 1); ++slot) {
        lblTeam[slot] = new QLabel(this);
        lblTeam[slot]->setObjectName(QStringLiteral("lblTeam_%1").arg(slot));
        lblTeam[slot]->setTextFormat(Qt::PlainText);
        lblTeam[slot]->setMinimumWidth(teamWidth);
        lblPoints[slot] = new QLabel(this);
        lblPoints[slot]->setObjectName(QStringLiteral("lblPoints_%1").arg(slot));
        lblPoints[slot]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblPoints[slot]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000")));
    }
    // With 16 games, games 1 to 15 take rows 0 to 14, row 15 stays empty as the gap, and game 16
    // takes row 16.
    for (int g = FirstGame; g <= maxGames_; ++g) {
        lblOvertime[g] = new QLabel(QStringLiteral("OT"), this);
        lblOvertime[g]->setObjectName(QStringLiteral("lblOvertime_%1").arg(g));
        // The last game stands apart after a gap.
        const int row = g < maxGames_ ? g - 1 : g;
        const auto [v, h] = GameSlots(g);
        games->addWidget(lblTeam[v], row, 0);
        games->addWidget(lblPoints[v], row, 1);
        games->addItem(new QSpacerItem(16, 1), row, 2);
        games->addWidget(lblTeam[h], row, 3);
        games->addWidget(lblPoints[h], row, 4);
        games->addWidget(lblOvertime[g], row, 5);
    }
    games->setRowMinimumHeight(maxGames_ - 1, fm.lineSpacing());
    // Hidden games keep their room, so the last game stays where it is.
    for (int row = 0; row <= maxGames_; ++row)
        games->setRowMinimumHeight(row, fm.lineSpacing() + 2);
    // The overtime column keeps its width when no mark is visible, so changing the week does not
    // shift the layout.
    games->setColumnMinimumWidth(5, fm.horizontalAdvance(QStringLiteral("OT")) + 4);

    cmdPrint = NewPrintButton(*this);
    cmdOK = NewOkButton(*this, QStringLiteral("cmdOK"));
    auto* side = new QVBoxLayout;
    side->addWidget(week_, 0, Qt::AlignTop);
    side->addStretch();
    side->addWidget(cmdPrint);
    side->addWidget(cmdOK);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(games);
    layout->addSpacing(16);
    layout->addLayout(side);

    connect(week_, &WeekPicker::showWeek, this, &frmViewResults::ShowWeek);
    connect(cmdPrint, &QPushButton::clicked, this, &frmViewResults::OnPrint);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    FitViewToScreen(*this, {week_, cmdPrint, cmdOK});
    BeginOpening(*this, state_, platform_);
    // Starting the picker comes last, because the week it selects reaches ShowWeek, which writes
    // to the labels made above.
    week_->Start();
}

void frmViewResults::ShowWeek(int week)
{
    // The results are computed afresh on each call, so the view holds no copy of the season that
    // could go stale.
    const NetResults r = BuildNetResults(state_.season, week);
    for (int g = FirstGame; g <= maxGames_; ++g) {
        const NetGame& game = r.Games[g];
        const auto [v, h] = GameSlots(g);
        lblTeam[v]->setText(game.Visitor.Label());
        lblTeam[h]->setText(game.Home.Label());
        lblPoints[v]->setText(game.Visitor.Score);
        lblPoints[h]->setText(game.Home.Score);
        // The styles are set for hidden games too.
        SetStyles(*lblTeam[v], game.Visitor);
        SetStyles(*lblTeam[h], game.Home);
        for (QLabel* label : {lblTeam[v], lblTeam[h], lblPoints[v], lblPoints[h]})
            label->setVisible(game.Shown);
        // Both flags are tested because the overtime mark is copied from the season for
        // unscheduled games too.
        lblOvertime[g]->setVisible(game.Shown && game.Overtime);
    }
}

void frmViewResults::OnPrint()
{
    // No output means there is nothing to print to, and the method ends before any results are
    // built.
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(NetResultsCaption), week_->ShownWeek()));
    if (!out)
        return;
    {
        // The guard lives in a block of its own so that it has ended before ReportPrintFailure
        // runs.
        BusyGuard busy(platform_);
        const NetResults results = BuildNetResults(state_.season, week_->ShownWeek());
        PrintNetResults(*out, results, windowTitle(), StandingsDateLine(platform_.now()), state_.PrintCopies);
    }
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
