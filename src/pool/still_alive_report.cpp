#include "still_alive_report.h"

#include "report_output.h"
#include "report_page.h"

#include <algorithm>

namespace kestrel {

namespace {

// 27648 as "27,648", the way an organiser reads a count.
QString Grouped(std::uint64_t n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

QString Counted(std::uint64_t n, const char* one, const char* many)
{
    return Grouped(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

QString StatusCaption(StillAliveStatus status)
{
    switch (status) {
    case StillAliveStatus::Clinched: return QStringLiteral("Clinched");
    case StillAliveStatus::Alive: return QStringLiteral("Alive");
    case StillAliveStatus::Out: break;
    }
    return QStringLiteral("Out");
}

QString Right(int value, int width)
{
    return QString::number(value).rightJustified(width, u' ');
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
    case StillAliveRefusal::TooManyScenarios:
        return QStringLiteral("There are %1 for %2, too many to go through now. "
                              "Ask again once fewer games remain.")
            .arg(Counted(r.Scenarios, "scenario", "scenarios"),
                 Counted(static_cast<std::uint64_t>(r.ListedPlayers), "player", "players"));
    }
    return QString();
}

QString StillAliveColumnHeader()
{
    return QStringLiteral("Player").leftJustified(NameWidth, u' ') + QStringLiteral("  ")
           + QStringLiteral("Status").leftJustified(8, u' ') + QStringLiteral("  Best Worst");
}

std::vector<StillAlivePlayer> StillAliveDisplayOrder(std::vector<StillAlivePlayer> players)
{
    std::stable_sort(players.begin(), players.end(), [](const StillAlivePlayer& a, const StillAlivePlayer& b) {
        if (a.Status != b.Status)
            return a.Status < b.Status;
        if (a.Best != b.Best)
            return a.Best < b.Best;
        return a.Worst < b.Worst;
    });
    return players;
}

QString StillAliveLine(const StillAlivePlayer& p)
{
    qsizetype nameLength = std::min<qsizetype>(p.Name.size(), NameWidth);
    if (nameLength == NameWidth && p.Name[nameLength - 1].isHighSurrogate())
        --nameLength; // never half a character
    QString line = p.Name.left(nameLength).leftJustified(NameWidth, u' ');
    line += QStringLiteral("  ") + StatusCaption(p.Status).leftJustified(8, u' ');
    line += Right(p.Best, 6) + Right(p.Worst, 6);
    return line;
}

QString StillAliveTable(const StillAliveResult& r)
{
    QString text = QStringLiteral("player\tname\tstatus\tbest\tworst\n");
    for (const StillAlivePlayer& p : r.Players)
        text += QString::number(p.Player) + u'\t' + p.Name + u'\t' + StillAliveStatusWord(p.Status) + u'\t'
                + QString::number(p.Best) + u'\t' + QString::number(p.Worst) + u'\n';
    return text;
}

void PrintStillAlive(ReportOutput& out, const StillAliveReport& report, int copies)
{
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

} // namespace kestrel
