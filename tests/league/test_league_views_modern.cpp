// League Statistics and Team Statistics on a season of the 32-team league
// (weeks 1 and 2 of 2024): every team ranked, a season of 22 weeks, and the
// documents kestrel-cli writes for the same choices, as checked in.
#include "cli_document.h"
#include "modern_documents.h"
#include "league_window_support.h"
#include "print/report_date.h"
#include "league/stats_window.h"
#include "league/team_stats_window.h"

#include <QComboBox>
#include <QListWidget>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");

} // namespace

class TestLeagueViewsModern : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        reset();
        loadInPlace(Modern);
        app_.PickSheetJob = true;
    }
    void cleanup() { verifyIdle(); }

    void leagueStatisticsRankAllThirtyTwo();
    void teamStatisticsOfTwentyTwoWeeks();
};

void TestLeagueViewsModern::leagueStatisticsRankAllThirtyTwo()
{
    app_.CurrentWeek = 2;
    const auto w = show<frmStats>(WindowLinks{});
    const QString document = ModernDocument(QStringLiteral("league_stats_week2.txt"));
    // Nine teams won both games, New Orleans by the most; Carolina lost both by the most.
    const QStringList listed = ListTexts(*child<QListWidget>(*w, "lbxStats"));
    QCOMPARE(listed.size(), 32);
    QCOMPARE(listed, LinesAfter(document, QStringLiteral("    No. Team           W  L  T   F   A  Pct%"), 4));

    const QString printed = PrintedDocument(*w, platform_, 2, ReportDateLine(platform_.time));
    QCOMPARE(printed, document);
    QCOMPARE(printed, CliDocument(Modern, {"league-stats", "--week", "2"}, 2));
}

void TestLeagueViewsModern::teamStatisticsOfTwentyTwoWeeks()
{
    app_.SelectedTeam = 5;
    const auto w = show<frmTeamStats>();
    QCOMPARE(child<QComboBox>(*w, "ddlTeam")->count(), 32);
    QCOMPARE(child<QComboBox>(*w, "ddlTeam")->currentText(), QString("Cincinnati"));
    const QString document = ModernDocument(QStringLiteral("team_stats_cincinnati.txt"));
    QStringList listed = ListTexts(*child<QListWidget>(*w, "lbxTeamStats"));
    QCOMPARE(listed.size(), 23); // 22 weeks and the line after the regular season
    QCOMPARE(listed, LinesAfter(document, QStringLiteral("Week      Opponent        Score      W- L- T   Pct%"), 0));

    const QString printed = PrintedDocument(*w, platform_, -1, {});
    QCOMPARE(printed, document);
    QCOMPARE(printed, CliDocument(Modern, {"team-stats", "--team", "5"}, -1));
}

KESTREL_TEST_MAIN(TestLeagueViewsModern)
#include "test_league_views_modern.moc"
