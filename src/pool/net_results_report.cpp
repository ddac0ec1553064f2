/*
 * Prints a week's results to a ReportOutput, game by game, with a page break after each copy. The
 * forms description goes out first; then every copy prints the heading, the games before the last,
 * the tie-break heading and the last game. A game's line is put together from pieces, and each
 * helper restores size, height and styles so that the next piece starts from the same state.
 */
#include "pool/net_results_report.h"
#include "pool/pool_forms.h"

#include "print/report_output.h"

namespace kestrel {

namespace {

constexpr int MainSize = 26;
constexpr int SmallSize = 17;
// Lowers the small spread and overtime texts within a line of main-size text.
constexpr int SmallTextDrop = 50;

void SmallText(ReportOutput& out, const QString& text)
{
    // The drop is undone after the text; otherwise the rest of the line would print lower.
    out.MoveDown(SmallTextDrop);
    out.SetFontSize(SmallSize);
    out.PrintText(0, text);
    out.MoveDown(-SmallTextDrop);
    out.SetFontSize(MainSize);
}

void TeamName(ReportOutput& out, int column, const NetSide& side)
{
    out.SetStyle8(side.GameWinner);
    out.SetEmphasis(side.NetWinner);
    out.PrintText(column, side.Location);
    out.SetEmphasis(false);
    out.SetStyle8(false);
}

void GameLine(ReportOutput& out, const NetGame& game)
{
    TeamName(out, 0, game.Visitor);
    SmallText(out, game.Visitor.Spread);
    // Scores end in columns 20 and 43.
    out.PrintText(21 - static_cast<int>(game.Visitor.Score.size()), game.Visitor.Score);
    TeamName(out, 23, game.Home);
    SmallText(out, game.Home.Spread);
    // A two-digit home score starts at column 42 and a one-digit score at 43, so the units stand
    // under each other.
    out.PrintText(44 - static_cast<int>(game.Home.Score.size()), game.Home.Score);
    if (game.Overtime)
        SmallText(out, QStringLiteral("  OT"));
    out.PrintLine(0, QString());
}

} // namespace

QString NetResultsTitle(const QString& seasonName)
{
    return QLatin1String(NetResultsCaption) + QStringLiteral(" - ") + seasonName;
}

void PrintNetResults(ReportOutput& out, const NetResults& results, const QString& title, const QString& dateLine,
                     int copies)
{
    out.Describe(NetResultsForms(results, title, dateLine));
    out.SetFontName(QStringLiteral("Arial"));
    // With copies at 0 or less no page is printed, but the document is still ended.
    for (int copy = 0; copy < copies; ++copy) {
        out.SetFontSize(35);
        out.SetEmphasis(true);
        out.PrintLine(0, title + QStringLiteral(" Week ") + QString::number(results.Week));
        out.SetFontSize(SmallSize);
        out.PrintLine(0, dateLine);
        out.SetEmphasis(false);
        out.SetFontSize(MainSize);
        out.PrintLine(0, QString());
        // The loop stops before the last game, which is printed below the tie-break heading.
        for (int g = FirstGame; g < results.MaxGames; ++g)
            if (results.Games[g].Shown)
                GameLine(out, results.Games[g]);
        out.PrintLine(0, QString());
        out.SetEmphasis(true);
        if (results.TieBreakWeek)
            out.PrintLine(10, QStringLiteral("Tie Break Football"));
        else
            out.PrintLine(TieBreakHeadingColumn(results.TieBreakHeading), results.TieBreakHeading);
        out.SetEmphasis(false);
        // The heading above prints even when the last game is not scheduled; only the game's own
        // line is left out.
        if (results.Games[results.MaxGames].Shown)
            GameLine(out, results.Games[results.MaxGames]);
        out.NewPage();
    }
    out.EndDocument();
}

} // namespace kestrel
