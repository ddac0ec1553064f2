// The pool's views on a season of the 32-team league (weeks 1 and 2 of 2024):
// each opens on sixteen games and prints the document kestrel-cli writes for
// the same choices, as checked in.
#include "cli_document.h"
#include "modern_documents.h"
#include "pool/net_results_window.h"
#include "pool/pick_summary_window.h"
#include "season_window_kit.h"
#include "pool/standings_report.h"
#include "pool/standings_window.h"

#include <QLabel>
#include <QListWidget>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");

// The lines a window lists under the header it shows: the document's print
// puts its own indent of two before each.
QStringList ListedLines(const QString& document, const QString& header)
{
    return LinesAfter(document, QStringLiteral("  ") + header.trimmed(), 2);
}

} // namespace

class TestPoolViewsModern : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        reset();
        loadInPlace(Modern);
        app_.PickSheetJob = true;
    }
    void cleanup() { verifyIdle(); }

    void standingsPrintAsTheCliDoes_data();
    void standingsPrintAsTheCliDoes();
    void pickSummaryOfSixteenGames();
    void netResultsOfSixteenGames();
};

void TestPoolViewsModern::standingsPrintAsTheCliDoes_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("cli");
    QTest::addColumn<QString>("expected");
    // Week 1: Bob and Cal both 9-7, Bob nearer the Monday night total of 51.
    QTest::newRow("one week") << 1 << 0 << QStringList{"standings", "--week", "1"} << "standings_week1.txt";
    // Dee has no picks for week 2: she stands by her one week.
    QTest::newRow("to date") << 2 << 1 << QStringList{"standings", "--week", "2", "--period", "to-date"}
                             << "standings_week2_to_date.txt";
}

void TestPoolViewsModern::standingsPrintAsTheCliDoes()
{
    QFETCH(int, week);
    QFETCH(int, period);
    QFETCH(QStringList, cli);
    QFETCH(QString, expected);
    app_.CurrentWeek = week;
    app_.LastStandingsPeriod = period;
    const auto w = show<frmStandings>(WindowLinks{});
    const QString document = ModernDocument(expected);
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxStandings")),
             ListedLines(document, StandingsColumnHeader(false)));

    const QString printed = PrintedDocument(*w, platform_, 2, StandingsDateLine(platform_.time));
    QCOMPARE(printed, document);
    QCOMPARE(printed, CliDocument(Modern, cli, 2));
}

void TestPoolViewsModern::pickSummaryOfSixteenGames()
{
    app_.CurrentWeek = 1;
    app_.PickSummaryFilter = 0;
    const auto w = show<frmPickSummary>(WindowLinks{});
    const QString document = ModernDocument(QStringLiteral("pick_summary_week1.txt"));
    // The header rows and the players' rows, sixteen games wide.
    const QStringList lines = document.split(u'\n');
    QVERIFY(lines.size() > 11);
    for (int row = 0; row < 6; ++row)
        QCOMPARE(child<QLabel>(*w, QStringLiteral("lblTeam_%1").arg(row))->text(), lines[5 + row].mid(2));
    QCOMPARE(ListTexts(*child<QListWidget>(*w, "lbxPicks")), ListedLines(document, lines[10]));

    const QString printed = PrintedDocument(*w, platform_, 3, StandingsDateLine(platform_.time));
    QCOMPARE(printed, document);
    QCOMPARE(printed, CliDocument(Modern, {"pick-summary", "--week", "1"}, 3));
}

void TestPoolViewsModern::netResultsOfSixteenGames()
{
    app_.CurrentWeek = 1;
    const auto w = show<frmViewResults>();
    // The sixteenth game stands apart: the Jets at San Francisco, 19-32.
    QCOMPARE(child<QLabel>(*w, "lblTeam_30")->text(), QString("NY Jets+3½"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_30")->text(), QString("19"));
    QCOMPARE(child<QLabel>(*w, "lblTeam_31")->text(), QString("San Francisco"));
    QCOMPARE(child<QLabel>(*w, "lblPoints_31")->text(), QString("32"));
    QVERIFY(child<QLabel>(*w, "lblTeam_31")->isVisible());
    // The Rams and Detroit went to overtime.
    QVERIFY(child<QLabel>(*w, "lblOvertime_15")->isVisible());
    QVERIFY(!child<QLabel>(*w, "lblOvertime_16")->isVisible());

    const QString printed = PrintedDocument(*w, platform_, 1, StandingsDateLine(platform_.time));
    QCOMPARE(printed, ModernDocument(QStringLiteral("net_results_week1.txt")));
    QCOMPARE(printed, CliDocument(Modern, {"net-results", "--week", "1"}, 1));
}

KESTREL_TEST_MAIN(TestPoolViewsModern)
#include "test_pool_views_modern.moc"
