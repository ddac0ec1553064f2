/*
 * Turns a StillAliveResult into text: the summary, refusal and notes for the window, a
 * tab-separated table, and a printable report. Small helpers format counts, places and status
 * captions, so a range of places reads the same wherever it appears. The window's list and the
 * printout share StillAliveDisplayOrder and StillAliveLine. BuildStillAliveReport collects the
 * finished strings, and PrintStillAlive then sends them to the output without looking at the
 * result again.
 */
#include "pool/still_alive_report.h"
#include "pool/pool_forms.h"

#include "print/report_output.h"
#include "pool/report_page.h"
#include "pool/standings_report.h"

#include <algorithm>

namespace kestrel {

namespace {

// 27648 as "27,648", the way an organiser reads a count.
QString Grouped(std::uint64_t n)
{
    QString digits = QString::number(n);
    // An insert moves only the digits to its right, so working leftwards keeps the next position
    // valid. 1234567 gets commas at 4 and then 1; with three digits or fewer the start is 0 or
    // below and nothing is inserted.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

QString Counted(std::uint64_t n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular, so zero reads "0 scenarios".
    return Grouped(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

QString StatusCaption(StillAliveStatus status)
{
    switch (status) {
    case StillAliveStatus::Clinched: return QStringLiteral("Clinched");
    case StillAliveStatus::Alive: return QStringLiteral("Alive");
    case StillAliveStatus::Undecided: return QStringLiteral("Undecided");
    case StillAliveStatus::Out: break;
    }
    return QStringLiteral("Out");
}

int DisplayRank(StillAliveStatus status)
{
    // Undecided and Out get fixed ranks here, while Clinched and Alive keep their enumerator
    // values. Those two must stay below 2, in that order, for the display order to hold.
    return status == StillAliveStatus::Undecided ? 2 : status == StillAliveStatus::Out ? 3 : static_cast<int>(status);
}

QString BestText(const StillAlivePlayer& p);
QString WorstText(const StillAlivePlayer& p);

// "3", or "2-7" when the place is only known to lie in a range.
QString PlaceText(int from, int to)
{
    return from >= to ? QString::number(from) : QString::number(from) + u'-' + QString::number(to);
}

QString BestText(const StillAlivePlayer& p)
{
    // Best is the lower end of the range when the place is not exact: Best 2 with BestUpTo 7 gives
    // "2-7". WorstText mirrors this, with Worst as the upper end.
    return PlaceText(p.Best, p.BestExact() ? p.Best : p.BestUpTo);
}

QString WorstText(const StillAlivePlayer& p)
{
    return PlaceText(p.WorstExact() ? p.Worst : p.WorstFrom, p.Worst);
}

} // namespace

QString StillAliveTitle(const QString& seasonName)
{
    return QLatin1String(StillAliveCaption) + QStringLiteral(" - ") + seasonName;
}

QString StillAliveSummaryLine(const StillAliveResult& r)
{
    return Counted(static_cast<std::uint64_t>(r.UnplayedGames), "unplayed game", "unplayed games") + QStringLiteral(", ")
           + Counted(r.Scenarios, "scenario", "scenarios");
}

QString StillAliveRefusalSentence(const StillAliveResult& r)
{
    switch (r.Refusal) {
    case StillAliveRefusal::None: break;
    case StillAliveRefusal::WeekOutsideSeason: return QStringLiteral("The week is not a week of this season.");
    case StillAliveRefusal::PostseasonTooEarly:
        return QStringLiteral("Postseason standings need a week after %1.").arg(r.RegularSeasonEnd);
    case StillAliveRefusal::TieBreakPool:
        return QStringLiteral("A pool ranked by Tie Break has no key that picks decide.");
    }
    return QString();
}

QString StillAliveBoundNote(const StillAliveResult& r)
{
    if (!r.Bounded && r.Undecided == 0)
        return QString();
    QString note;
    // With one undecided player the note opens "1 player is undecided."; when places are merely
    // bounded, only the sentence about ranges remains.
    if (r.Undecided > 0)
        note = Counted(static_cast<std::uint64_t>(r.Undecided), "player is", "players are") + QStringLiteral(" undecided. ");
    return note + QStringLiteral("A range of places such as 2-7 is a bound: the exact place would take too long to find.");
}

QString StillAliveColumnHeader()
{
    // These widths must match StillAliveLine: after the name and two blanks, "Best" ends 14
    // characters further on and "Worst" 6 after that.
    return QStringLiteral("Player").leftJustified(NameWidth, u' ') + QStringLiteral("  ")
           + QStringLiteral("Status").leftJustified(8, u' ') + QStringLiteral("  Best Worst");
}

std::vector<StillAlivePlayer> StillAliveDisplayOrder(std::vector<StillAlivePlayer> players)
{
    // Players equal in status, best and worst keep the order they came in, because the sort is
    // stable.
    std::stable_sort(players.begin(), players.end(), [](const StillAlivePlayer& a, const StillAlivePlayer& b) {
        if (a.Status != b.Status)
            return DisplayRank(a.Status) < DisplayRank(b.Status);
        if (a.Best != b.Best)
            return a.Best < b.Best;
        return a.Worst < b.Worst;
    });
    return players;
}

QString StillAliveLine(const StillAlivePlayer& p)
{
    // leftJustified pads but does not shorten, so a long name has to be cut first or it would push
    // the later columns to the right.
    qsizetype nameLength = std::min<qsizetype>(p.Name.size(), NameWidth);
    if (nameLength == NameWidth && p.Name[nameLength - 1].isHighSurrogate())
        --nameLength; // never half a character
    QString line = p.Name.left(nameLength).leftJustified(NameWidth, u' ');
    const QString status = StatusCaption(p.Status).leftJustified(8, u' ');
    line += QStringLiteral("  ") + status;
    // Status and best place share 14 characters. "Alive" is padded to 8 and leaves 6, while
    // "Undecided" has 9 letters and leaves 5, so the best place still ends under its heading.
    line += BestText(p).rightJustified(14 - status.size(), u' ');
    line += u' ' + WorstText(p).rightJustified(5, u' ');
    return line;
}

QString StillAliveTable(const StillAliveResult& r)
{
    QString text = QStringLiteral("player\tname\tstatus\tbest\tworst\n");
    // Players are taken in the order the result holds them and names are not shortened, unlike in
    // the window's list.
    for (const StillAlivePlayer& p : r.Players)
        text += QString::number(p.Player) + u'\t' + p.Name + u'\t' + StillAliveStatusWord(p.Status) + u'\t'
                + BestText(p) + u'\t' + WorstText(p) + u'\n';
    return text;
}

void PrintStillAlive(ReportOutput& out, const StillAliveReport& report, int copies)
{
    // The description is given once, ahead of the copies, and the document is ended once after
    // them. With copies at 0 no page is printed, but both calls are still made.
    out.Describe(StillAliveForms(report));
    for (int copy = 0; copy < copies; ++copy) {
        PrintPageHeading(out, report.Title, report.WeekLine, 13);
        out.PrintLine(0, report.DateLine);
        out.PrintLine(0, QString());
        out.PrintLine(0, report.Summary);
        out.PrintLine(0, QString());
        PrintHeadedLines(out, report.Header, report.Lines);
        out.NewPage();
    }
    out.EndDocument();
}

StillAliveReport BuildStillAliveReport(const StillAliveResult& result, int week, StandingsPeriod period,
                                       const QString& seasonName, const QDateTime& when, const QLocale& locale)
{
    StillAliveReport r;
    r.Title = StillAliveTitle(seasonName);
    r.WeekLine = StandingsWeekLine(week, period);
    r.DateLine = StandingsDateLine(when, locale);
    r.Summary = StillAliveSummaryLine(result);
    r.Header = StillAliveColumnHeader();
    for (const StillAlivePlayer& p : StillAliveDisplayOrder(result.Players))
        r.Lines.push_back(StillAliveLine(p));
    return r;
}

} // namespace kestrel
