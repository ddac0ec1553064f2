/*
 * Turns a PlayoffPicture into text for a window, a printed page or a tab-separated listing.
 * BuildPlayoffReport computes the picture and formats each club into a line that keeps its team
 * number; the print functions then need just the finished PlayoffReport. PlayoffSeedsTsv takes a
 * picture already computed and skips the report. Column widths are shared by the caption and the
 * lines, so the two must change together.
 */
#include "league/playoff_report.h"

#include "league/league_forms.h"

#include "print/report_date.h"
#include "print/report_output.h"

namespace kestrel {

namespace {

constexpr int SeedWidth = 2;
// HeaderIndent comes to 2 + 1 + 13 + 2 = 18. In a line the wins fill columns 17 and 18, counted
// from 0, so the caption's W at 18 stands over their last digit; L and T follow at 21 and 24.
constexpr int LocationWidth = 13;
// The caption's column header sits over the figures of FormatPlayoffLine.
constexpr int HeaderIndent = SeedWidth + 1 + LocationWidth + 2;

QString Figure(int value, int width)
{
    // Pads with blanks on the left but doesn't cut, so a value wider than width pushes the rest of
    // the line right.
    return QString::number(value).rightJustified(width);
}

QString HowText(Berth how)
{
    switch (how) {
    case Berth::Division: return QStringLiteral("division");
    case Berth::WildCard: return QStringLiteral("wild card");
    case Berth::Out: return QStringLiteral("out");
    }
    // Reached just for a value outside the three enumerators.
    return {};
}

} // namespace

QString PlayoffTitle(const QString& seasonName)
{
    return QLatin1String(PlayoffCaption) + QStringLiteral(" - ") + seasonName;
}

QString PlayoffHeader(const QString& conference)
{
    return (conference + QStringLiteral(" Seeds")).leftJustified(HeaderIndent) + QStringLiteral("W  L  T  Pct%");
}

QString FormatPlayoffLine(const Season& s, const PlayoffClub& club)
{
    const TeamRecord& r = club.Record;
    // A club out has seed 0 and gets two blanks in its place, which keeps its name under the
    // seeded ones.
    QString line = (club.Seed > 0 ? Figure(club.Seed, SeedWidth) : QString(SeedWidth, u' ')) + u' '
                   + TeamName(s, club.Team).leftJustified(LocationWidth) + u' ' + Figure(r.W, 2) + u' '
                   + Figure(r.L, 2) + u' ' + Figure(r.T, 2) + u' ' + FormatPct(r.Pct) + QStringLiteral("   ")
                   + HowText(club.How);
    if (club.CoinToss)
        line += u' ' + QChar::fromLatin1(CoinTossMark);
    return line;
}

PlayoffReport BuildPlayoffReport(const Season& s, int week, const QString& seasonName, const QDateTime& when,
                                 const QLocale& locale)
{
    PlayoffReport report;
    report.Title = PlayoffTitle(seasonName);
    report.Week = week;
    report.DateLine = ReportDateLine(when, locale);
    const PlayoffPicture picture = ComputePlayoffPicture(s, week);
    // ComputePlayoffPicture caps the week. If the last regular week were 18, asking for week 20
    // would leave 20 in the title, take the seeds from 18 and add this note.
    if (picture.Week != week)
        report.WeekNote = QStringLiteral("Seeds as of week %1, the last regular week").arg(picture.Week);
    for (std::size_t c = 0; c < picture.Conferences.size(); ++c) {
        const ConferencePicture& conference = picture.Conferences[c];
        // Set even when the conference has no clubs, so the caption then stands over an empty
        // list.
        report.Captions[c] = PlayoffHeader(conference.Name);
        for (const std::vector<PlayoffClub>* part : {&conference.Seeds, &conference.FirstOut})
            for (const PlayoffClub& club : *part)
                report.Lines[c].push_back({FormatPlayoffLine(s, club), club.Team});
    }
    if (picture.AnyCoinToss())
        report.Footnote = QLatin1String(CoinTossNote);
    return report;
}

void PrintLeaguePageTop(ReportOutput& out, const QString& title, int week, const QString& dateLine)
{
    out.SetFontName(QStringLiteral("Arial"));
    out.SetFontSize(35);
    out.SetEmphasis(true);
    out.PrintLine(0, title + QStringLiteral(" Week ") + QString::number(week));
    out.SetEmphasis(false);
    out.SetFontName(QStringLiteral("Courier New"));
    out.SetFontSize(12);
    out.SetEmphasis(true);
    out.PrintLine(0, dateLine);
    out.SetEmphasis(false);
    out.PrintLine(0, QString());
}

void PrintPlayoffPage(ReportOutput& out, const PlayoffReport& report)
{
    PrintLeaguePageTop(out, report.Title, report.Week, report.DateLine);
    if (!report.WeekNote.isEmpty())
        out.PrintLine(0, report.WeekNote);
    // Follows the blank line that ends PrintLeaguePageTop, or separates the week note from the
    // first conference.
    out.PrintLine(0, QString());
    for (std::size_t c = 0; c < report.Captions.size(); ++c) {
        out.SetEmphasis(true);
        out.SetStyle7(true);
        out.PrintLine(0, report.Captions[c]);
        out.SetStyle7(false);
        out.SetEmphasis(false);
        for (const TeamLine& line : report.Lines[c])
            out.PrintLine(0, line.Text);
        out.PrintLine(0, QString());
    }
    if (!report.Footnote.isEmpty())
        out.PrintLine(0, report.Footnote);
}

void PrintPlayoff(ReportOutput& out, const PlayoffReport& report, int copies)
{
    out.Describe(PlayoffForms(report));
    for (int copy = 0; copy < copies; ++copy) {
        // PrintPlayoffPage neither breaks the page nor ends the document; both are left to its
        // caller.
        PrintPlayoffPage(out, report);
        out.NewPage();
    }
    out.EndDocument();
}

QString PlayoffSeedsTsv(const Season& s, const PlayoffPicture& picture)
{
    // Clubs out and coin tosses are left out of this listing. A picture without seeds gives the
    // heading line alone.
    QString text = QStringLiteral("conference\tseed\tteam\tname\twins\tlosses\tties\thow\n");
    for (const ConferencePicture& conference : picture.Conferences)
        for (const PlayoffClub& club : conference.Seeds)
            text += QStringList{conference.Name, QString::number(club.Seed), QString::number(club.Team),
                                TeamName(s, club.Team), QString::number(club.Record.W), QString::number(club.Record.L),
                                QString::number(club.Record.T), HowText(club.How)}
                        .join(u'\t')
                    + u'\n';
    return text;
}

} // namespace kestrel
