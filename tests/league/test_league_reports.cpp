// The printouts of the three league views: the documents they write and their pages.
#include "league_builder.h"

#include "fake_clipboard.h"
#include "league/division_tables_report.h"
#include "league/league_stats_report.h"
#include "pdf_tools.h"
#include "print/report_output.h"
#include "league/team_stats_report.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Checks the printed form of three reports, both as plain text and as PDF pages. Small leagues are
// built in memory and turned into report values, which the tests hand to the print functions. Text
// output is captured through a fake clipboard and compared character by character, while the PDF
// test counts pages and compares the opening words. The fixed time and US locale keep the date
// line at "Sun 12/20/26 1:05pm" on any machine and on any day.
const QDateTime When(QDate(2026, 12, 20), QTime(13, 5));
const QLocale Us(QLocale::English, QLocale::UnitedStates);

// The builder and the sink end with this function, so the returned report has to carry its own
// data.
TablesReport SmallTables()
{
    LeagueBuilder b(3, 2);
    b.game(1, 1, Dallas, NYGiants, 21, 14).game(2, 1, Buffalo, Miami, 10, 13);
    SilentSink sink;
    return BuildTablesReport(b.s, 2, QStringLiteral("1995"), When, sink, Us);
}

StatsReport SmallStats()
{
    LeagueBuilder b(3, 2);
    // Spreads are in tenths of a point, so 35 makes visiting Dallas a 3½-point favourite. Winning
    // by 7 covers it. The Buffalo game has no favourite and adds nothing to this category.
    b.game(1, 1, Dallas, NYGiants, 21, 14, 0, 35).game(2, 1, Buffalo, Miami, 10, 13, 0, 0);
    // A team with this name is left out of the ranking, so the NFC list has 14 lines instead of
    // 15.
    b.s.TeamLocation[Arizona] = QStringLiteral("<NotUsed>");
    SilentSink sink;
    StatsChoice choice;
    choice.Category = StatsCategory::Favorites;
    choice.Filter = LeagueFilter::NFC;
    choice.VsSpread = true;
    return BuildStatsReport(b.s, 2, choice, QStringLiteral("Current"), When, sink, Us);
}

TeamStatsReport SmallTeamStats()
{
    LeagueBuilder b(3, 2);
    // The 0-0 game in week 3 stands for one not yet played, and week 2 has no Dallas game at all.
    // The page must show the two cases differently.
    b.game(1, 1, Dallas, NYGiants, 21, 14, 0, 0, true).game(3, 1, Philadelphia, Dallas, 0, 0);
    return BuildTeamStatsReport(b.s, Dallas, QStringLiteral("Current"));
}

// Reads the clipboard while the output still exists, so the text must have arrived by the time
// print returns.
QString Document(const std::function<void(ReportOutput&)>& print)
{
    FakeClipboard clipboard;
    ReportOutput out = ReportOutput::ToClipboard(clipboard, false);
    print(out);
    return clipboard.text;
}

} // namespace

class TestLeagueReports : public QObject {
    Q_OBJECT

private slots:
    void tablesDocument();
    void tablesCopiesArePages();
    void statsDocument();
    void teamStatsDocument();
    void printerPages_data();
    void printerPages();
};

void TestLeagueReports::tablesDocument()
{
    const TablesReport report = SmallTables();
    QCOMPARE(report.Title, QString("NFL Tables - 1995"));
    QCOMPARE(report.DateLine, QString("Sun 12/20/26 1:05pm"));
    const QString zero = QStringLiteral("  0  0  0   0   0  .000     0  0  0  .000     0  0  0  .000   ");
    const QString doc = Document([&](ReportOutput& out) { PrintTables(out, report, 1); });
    const QStringList lines = doc.split(u'\n');
    // Miami won 13-10. Here Buffalo at 0-1 comes below the unplayed teams, whereas the statistics
    // ranking puts a beaten team above them.
    QCOMPARE(lines.mid(0, 11),
             (QStringList{"NFL Tables - 1995 Week 2", "Sun 12/20/26 1:05pm", "", "",
                          "AFC East       W  L  T   F   A  Pct%     vs.Conference       vs.Division",
                          "Miami          1  0  0  13  10 1.000     1  0  0 1.000     1  0  0 1.000   ",
                          "Indianapolis " + zero, "New England  " + zero, "NY Jets      " + zero,
                          "Buffalo        0  1  0  10  13  .000     0  1  0  .000     0  1  0  .000   ", ""}));
    QCOMPARE(lines.count(QStringLiteral("NFC East       W  L  T   F   A  Pct%     vs.Conference       vs.Division")), 1);
    // Six divisions of five teams, each with its caption and two empty lines.
    QCOMPARE(lines.size(), 4 + 6 * (1 + 5 + 2) + 1);
    // Splitting at the final newline leaves one empty last element, which is the extra 1 in the
    // size above: 4 + 48 + 1 = 53.
    QVERIFY(doc.endsWith(QStringLiteral("Carolina     ") + zero + QStringLiteral("\n\n\n")));
    QVERIFY(!doc.contains(QStringLiteral("[New Page]")));
}

void TestLeagueReports::tablesCopiesArePages()
{
    const TablesReport report = SmallTables();
    // The page break belongs between copies, so a single copy must contain none and two copies
    // exactly one.
    const QString one = Document([&](ReportOutput& out) { PrintTables(out, report, 1); });
    const QString two = Document([&](ReportOutput& out) { PrintTables(out, report, 2); });
    QCOMPARE(two, one + QStringLiteral("\n[New Page]\n\n") + one);
}

void TestLeagueReports::statsDocument()
{
    const StatsReport report = SmallStats();
    const QString doc = Document([&](ReportOutput& out) { PrintStats(out, report, 1); });
    // Dallas was favoured and covered; Arizona is not in use.
    const QStringList expected{"League Statistics - Current Week 2",
                               "NFC Favorites vs.Spread",
                               "Sun 12/20/26 1:05pm",
                               "    No. Team           W  L  T   F   A  Pct%",
                               "     1) Dallas         1  0  0  21  14 1.000"};
    const QStringList lines = doc.split(u'\n');
    QCOMPARE(lines.mid(0, 5), expected);
    // The last line ends like every other.
    QCOMPARE(lines.size(), 4 + 14 + 1);
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines[lines.size() - 2], QString("    14) Washington     0  0  0   0   0  .000"));
    // Arizona would come before Atlanta by name, so Atlanta at number 2 shows that an unused team
    // takes no rank.
    QCOMPARE(lines[5], QString("     2) Atlanta        0  0  0   0   0  .000"));
}

void TestLeagueReports::teamStatsDocument()
{
    const TeamStatsReport report = SmallTeamStats();
    const QString doc = Document([&](ReportOutput& out) { PrintTeamStats(out, report, 2); });
    // The "@" marks a game Dallas played as the visitor. Week 2 prints a bare label, and the
    // unplayed week 3 game names its opponent but shows no score or record.
    const QString page = QStringLiteral(
        "Team Statistics - Current\n"
        "\n"
        "Dallas\n"
        "\n"
        "Week      Opponent        Score      W- L- T   Pct%\n"
        "Week1   @ NY Giants       21-14 OT   1- 0- 0  1.000\n"
        "Week2 \n"
        "---------------------------------------------------\n"
        "Week3     Philadelphia  \n");
    QCOMPARE(doc, page + QStringLiteral("\n[New Page]\n\n") + page);
}

void TestLeagueReports::printerPages_data()
{
    // The number selects the branch in printerPages: 0 for tables, 1 for statistics, anything else
    // for team statistics.
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("firstWords");
    QTest::newRow("tables") << 0 << 2 << "NFL Tables - 1995 Week 2 Sun 12/20/26 1:05pm AFC East W L T F A Pct%";
    QTest::newRow("statistics") << 1 << 3 << "League Statistics - Current Week 2 NFC Favorites vs.Spread";
    QTest::newRow("team statistics") << 2 << 1 << "Team Statistics - Current Dallas Week Opponent Score";
}

void TestLeagueReports::printerPages()
{
    QFETCH(int, report);
    QFETCH(int, copies);
    QFETCH(QString, firstWords);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "poppler-utils are needed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    {
        // The inner block destroys the output before the PDF is examined.
        ReportOutput out = ReportOutput::ToPdfFile(pdf);
        if (report == 0)
            PrintTables(out, SmallTables(), copies);
        else if (report == 1)
            PrintStats(out, SmallStats(), copies);
        else
            PrintTeamStats(out, SmallTeamStats(), copies);
    }
    // These small reports fit on one page per copy, so the page count equals the number of copies.
    QCOMPARE(PdfPageCount(pdf), copies);
    // Collapsing runs of spaces and line breaks makes the comparison independent of how the text
    // is laid out on the page.
    const QString text = PdfLayoutText(pdf).simplified();
    QVERIFY2(text.startsWith(firstWords), qPrintable(text));
}

QTEST_MAIN(TestLeagueReports)
#include "test_league_reports.moc"
