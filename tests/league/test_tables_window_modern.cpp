// The NFL Tables window of a 32-team season: the playoff picture beside the
// divisions, its double click, its notes, and the printout the command line
// writes.
#include "league_window_support.h"

#include "league/playoff_report.h"
#include "print/report_date.h"
#include "league/tables_window.h"
#include "league/team_stats_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");

QString ModernGolden(const QString& name)
{
    return ReadText(QStringLiteral(KESTREL_FIXTURES "/modern/") + name);
}

// The lines of a conference's part of the checked-in playoff-seeds document.
QStringList ConferenceLines(const QString& document, const QString& conference)
{
    QStringList lines = document.split(u'\n');
    const qsizetype from = lines.indexOf(PlayoffHeader(conference));
    if (from < 0)
        return {};
    lines = lines.mid(from + 1);
    return lines.mid(0, lines.indexOf(QString()));
}

} // namespace

class TestTablesWindowModern : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    void init() { reset(); }
    void cleanup() { verifyIdle(); }

    void playoffPictureBesideTheDivisions();
    void conferenceLayoutShowsItsOwnPicture_data();
    void conferenceLayoutShowsItsOwnPicture();
    void seedDoubleClickOpensTeamStatistics();
    void coinTossIsFootnoted();
    void printMatchesCli();

private:
    std::unique_ptr<frmTables> open(int week)
    {
        app_.CurrentWeek = week;
        return show<frmTables>(links_);
    }

    WindowLinks links_{{}, ModalLink<frmTeamStats>(), {}};
};

void TestTablesWindowModern::playoffPictureBesideTheDivisions()
{
    loadInPlace(Modern);
    auto w = open(2);
    const QString document = ModernGolden(QStringLiteral("playoff_seeds_week2.txt"));
    for (const auto& [c, conference] : {std::pair{0, QStringLiteral("AFC")}, std::pair{1, QStringLiteral("NFC")}}) {
        QCOMPARE(child<QGroupBox>(*w, QStringLiteral("fraPlayoff_%1").arg(c))->title(), PlayoffHeader(conference));
        auto* list = child<QListWidget>(*w, QStringLiteral("lbxPlayoff_%1").arg(c));
        QCOMPARE(ListTexts(*list), ConferenceLines(document, conference));
        QCOMPARE(list->count(), 9);
        // Every line shows whole, without a scroll bar.
        QVERIFY(list->horizontalScrollBar()->maximum() == 0);
        QVERIFY(list->verticalScrollBar()->maximum() == 0);
    }
    QVERIFY(!child<QLabel>(*w, "lblPlayoffNote")->isVisible());
    // The picture stands to the right of both conferences' divisions.
    const QWidget* nfcWest = child<QGroupBox>(*w, "fraDivision_7");
    QVERIFY(child<QGroupBox>(*w, "fraPlayoff_0")->x() > nfcWest->x() + nfcWest->width() - 1);
}

void TestTablesWindowModern::conferenceLayoutShowsItsOwnPicture_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("afcShown");
    QTest::addColumn<bool>("nfcShown");
    QTest::newRow("league") << 0 << true << true;
    QTest::newRow("AFC") << 1 << true << false;
    QTest::newRow("NFC") << 2 << false << true;
}

void TestTablesWindowModern::conferenceLayoutShowsItsOwnPicture()
{
    QFETCH(int, layout);
    QFETCH(bool, afcShown);
    QFETCH(bool, nfcShown);
    loadInPlace(Modern);
    auto w = open(2);
    click(child<QRadioButton>(*w, QStringLiteral("opt3dDivType_%1").arg(layout)));
    QCOMPARE(child<QGroupBox>(*w, "fraPlayoff_0")->isVisible(), afcShown);
    QCOMPARE(child<QGroupBox>(*w, "fraPlayoff_1")->isVisible(), nfcShown);
}

void TestTablesWindowModern::seedDoubleClickOpensTeamStatistics()
{
    loadInPlace(Modern);
    auto w = open(2);
    QString shown;
    const NextModal stats([&](QWidget& teamStats) {
        shown = teamStats.windowTitle() + u'|' + child<QComboBox>(teamStats, "ddlTeam")->currentText();
        click(child<QPushButton>(teamStats, "cmdOk"));
    });
    DoubleClick(*child<QListWidget>(*w, "lbxPlayoff_1"), 2); // Seattle, the NFC's third seed
    QVERIFY(stats.ran());
    QCOMPARE(shown, QString("Team Statistics - Current|Seattle"));
    QCOMPARE(app_.SelectedTeam, 26);
}

void TestTablesWindowModern::coinTossIsFootnoted()
{
    // No game played: every club 0-0, every place the toss's, which the
    // team numbers stand in for. Division winners Buffalo (3), Cincinnati
    // (5), Denver (8), Tennessee (11); then each division's next club by
    // number: Cleveland (6), Indianapolis (12), Kansas City (13); Las Vegas
    // (14) and Miami (16) the first out.
    loadSeason("[GENERAL]\r\nTeams=32\r\n");
    auto w = open(1);
    QStringList names;
    const QStringList lines = ListTexts(*child<QListWidget>(*w, "lbxPlayoff_0"));
    for (const QString& line : lines) {
        names << line.mid(3, 13).trimmed();
        QVERIFY2(line.endsWith(QStringLiteral("  0  0  0  .000   division *"))
                     || line.endsWith(QStringLiteral("  0  0  0  .000   wild card *"))
                     || line.endsWith(QStringLiteral("  0  0  0  .000   out *")),
                 qPrintable(line));
    }
    QCOMPARE(names, (QStringList{"Buffalo", "Cincinnati", "Denver", "Tennessee", "Cleveland", "Indianapolis",
                                 "Kansas City", "Las Vegas", "Miami"}));
    auto* note = child<QLabel>(*w, "lblPlayoffNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QLatin1String(CoinTossNote));
    // In the division too each place but the last is the toss's: Buffalo (3),
    // Miami (16), New England (18), then the NY Jets alone. The mark shows in
    // the league layout, just after the percentage.
    QStringList division;
    for (const QString& line : ListTexts(*child<QListWidget>(*w, "lbxDivision_0")))
        division << line.left(CoinTossMarkColumn + 1);
    QCOMPARE(division, (QStringList{"Buffalo        0  0  0   0   0  .000*", "Miami          0  0  0   0   0  .000*",
                                    "New England    0  0  0   0   0  .000*", "NY Jets        0  0  0   0   0  .000 "}));
    // The printout has the note under the divisions and under the picture.
    QString doc = PrintToClipboard(*w, platform_);
    const qsizetype pageBreak = doc.indexOf(QStringLiteral("[New Page]"));
    QVERIFY(pageBreak > 0);
    QVERIFY(doc.left(pageBreak).contains(QLatin1String(CoinTossNote)));
    QVERIFY(doc.mid(pageBreak).contains(QLatin1String(CoinTossNote)));
}

void TestTablesWindowModern::printMatchesCli()
{
    loadInPlace(Modern);
    auto w = open(2);
    // The window lists the NFC's layout; the printout has every division all the same.
    click(child<QRadioButton>(*w, "opt3dDivType_2"));
    QString doc = PrintToClipboard(*w, platform_);
    QVERIFY(!doc.contains(QLatin1Char('\r'))); // the desktop's line ends
    // Both pages date themselves.
    QCOMPARE(doc.count(ReportDateLine(platform_.time)), 2);
    doc.replace(ReportDateLine(platform_.time), QStringLiteral("<date>"));
    QCOMPARE(doc, ModernGolden(QStringLiteral("tables_week2.txt")));
}

KESTREL_TEST_MAIN(TestTablesWindowModern)
#include "test_tables_window_modern.moc"
