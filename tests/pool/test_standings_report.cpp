/*
 * Checks the texts of the pool standings report and the ways it leaves the program: captions, week
 * and date lines and column header first, then the whole document as text, on the clipboard and as
 * a PDF. The small tests call the text functions directly with values on either side of each
 * limit. Printing is tested with a hand-built StandingsReport, so a layout error cannot be
 * mistaken for a wrong calculation. The last test takes the full path instead: a season loaded
 * from the fixture, then computed and formatted by BuildStandingsReport.
 */
#include "built_in_league.h"
#include "pool_builder.h"

#include "fake_clipboard.h"
#include "season/loaders.h"
#include "pdf_tools.h"
#include "print/report_output.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using namespace kestrel::test;
using kestrel::test::PdfLayoutText;
using kestrel::test::PdfPageCount;
using kestrel::test::PoolBuilder;

namespace kestrel::test {

namespace {

// The full header is 67 characters wide. The list lines keep to the same columns, with the bust
// star as character 67.
const QString HeaderWithBust = QStringLiteral("Pos. Player               Wks   W   L   T     Pts   Pct%   T/B Bust");
// Without trailing blanks, as the printed page wants it. StandingsColumnHeader(false) returns this
// text padded with five blanks to the width of the bust header.
const QString HeaderPlain = QStringLiteral("Pos. Player               Wks   W   L   T     Pts   Pct%   T/B");

StandingsReport SampleReport(bool possibility, bool tieBust)
{
    StandingsReport r;
    r.Title = QStringLiteral("Pool Standings - 1999");
    r.WeekLine = QStringLiteral("Week 3 - To Date");
    r.DateLine = QStringLiteral("Sun 12/20/26 1:05pm");
    // Otherwise the optional has no value, and the expected page is one line shorter rather than
    // padded with a blank in its place.
    if (possibility)
        r.PossibilityLine = QStringLiteral("If the winner of the Monday Night game is... Detroit");
    r.Header = StandingsColumnHeader(tieBust);
    r.Lines = {QStringLiteral("  1) Christopher Columbus   2   3   0   1     3.5   .875   0.0"),
               QStringLiteral("--------------------- Minimum Weeks set at 2 ----------------------"),
               QStringLiteral("  2) Ann Arbor              3   4   2   2     5.0   .625  13.0    *")};
    return r;
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data has
// added.
class TestStandingsReport : public QObject {
    Q_OBJECT

private slots:
    void possibilityCaptions_data();
    void possibilityCaptions();
    void frameCaption_data();
    void frameCaption();
    void possibilityLine_data();
    void possibilityLine();
    void weekLineAndHeader();
    void dateLine_data();
    void dateLine();
    void printedDocument_data();
    void printedDocument();
    void printerCopiesArePages();
    void reportOfTheFixtureSeason();
};

void TestStandingsReport::possibilityCaptions_data()
{
    QTest::addColumn<int>("visitor");
    QTest::addColumn<int>("home");
    QTest::addColumn<int>("sv");
    QTest::addColumn<int>("sh");
    // The spread in tenths of a point: 35 is 3.5.
    QTest::addColumn<int>("pv");
    QTest::addColumn<bool>("ignoreSpread");
    QTest::addColumn<QStringList>("captions"); // Actual, Visitor, Home, Tie
    QTest::addColumn<bool>("whatIf");

    QTest::newRow("no game") << 0 << 0 << 0 << 0 << 0 << false
                             << QStringList{"&Actual (No Game)", "&Visitor", "&Home", "&Tie"} << false;
    // Team number 0 is no team, and one such side is enough: the visitor's name is not shown
    // either, and no what-if is offered.
    QTest::newRow("one team only") << 16 << 0 << 0 << 0 << 0 << false
                                   << QStringList{"&Actual (No Game)", "&Visitor", "&Home", "&Tie"} << false;
    // Both teams are known but the score is 0-0, which counts as not played. The what-if outcomes
    // are already on offer.
    QTest::newRow("not yet played")
        << 16 << 9 << 0 << 0 << 35 << false
        << QStringList{"&Actual (Not Yet Played)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true;
    // Detroit wins 24-20, a margin of 4.0. This row and the next two move only the spread across
    // that margin: 3.5 leaves Detroit ahead, 4.0 makes it a tie and 4.5 turns the result to Miami.
    QTest::newRow("home covers 3.5")
        << 16 << 9 << 20 << 24 << 35 << false
        << QStringList{"&Actual (Detroit)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true;
    QTest::newRow("push at 4") << 16 << 9 << 20 << 24 << 40 << false
                               << QStringList{"&Actual (Tied)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true;
    QTest::newRow("visitor covers 4.5")
        << 16 << 9 << 20 << 24 << 45 << false
        << QStringList{"&Actual (Miami)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true;
    // The same numbers as the row above, but the 4.5 is not applied, so the plain 24-20 decides
    // for Detroit.
    QTest::newRow("spread left out")
        << 16 << 9 << 20 << 24 << 45 << true
        << QStringList{"&Actual (Detroit)", "&Visitor (Miami)", "&Home (Detroit)", "&Tie"} << true;
}

void TestStandingsReport::possibilityCaptions()
{
    QFETCH(int, visitor);
    QFETCH(int, home);
    QFETCH(int, sv);
    QFETCH(int, sh);
    QFETCH(int, pv);
    QFETCH(bool, ignoreSpread);
    PoolBuilder b(1);
    b.s.TeamLocation[16] = QStringLiteral("Miami");
    b.s.TeamLocation[9] = QStringLiteral("Detroit");
    b.s.IgnoreSpread = ignoreSpread;
    // Slot MaxGames is the one that compute() hands back as LastGame. The scores and the spread
    // come before the teams here, the reverse of the column order.
    b.game(2, MaxGames, sv, sh, pv, 0, visitor, home);
    const LastGameInfo last = b.compute(2).LastGame;
    const PossibilityCaptions c = MakePossibilityCaptions(b.s, last);
    QTEST((QStringList{c.Actual, c.Visitor, c.Home, c.Tie}), "captions");
    QTEST(WhatIfAvailable(last), "whatIf");
}

// Two limits that look alike are kept apart: the caption changes once the week is past
// lastRegularWeek, while the postseason flag turns true between weeks 17 and 18 whatever that
// setting is.
void TestStandingsReport::frameCaption_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("lastRegularWeek");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("postseason");
    QTest::newRow("regular season") << 17 << 17 << "If the winner of the Monday Night game is..." << false;
    QTest::newRow("after the regular season") << 18 << 17 << "If the winner of the TieBreak game is..." << true;
    // Week 17 is past a last regular week of 16, so the caption names the TieBreak game, yet the
    // postseason is still not available. The next row shows the opposite pair.
    QTest::newRow("short regular season") << 17 << 16 << "If the winner of the TieBreak game is..." << false;
    QTest::newRow("long regular season") << 18 << 18 << "If the winner of the Monday Night game is..." << true;
}

void TestStandingsReport::frameCaption()
{
    QFETCH(int, week);
    QFETCH(int, lastRegularWeek);
    QTEST(PossibilitiesFrameCaption(week, lastRegularWeek), "caption");
    // A constant 17 and not lastRegularWeek, so the expected flag follows the week alone.
    QTEST(PostseasonAvailable(week, 17), "postseason");
}

void TestStandingsReport::possibilityLine_data()
{
    QTest::addColumn<int>("possibility");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("line");
    const QString f = QStringLiteral("If the winner of the TieBreak game is...");
    // The option text carries a team name, but the choice of Actual alone decides that there is no
    // line.
    QTest::newRow("actual prints nothing") << int(Possibility::Actual) << "&Actual (Miami)" << false << "";
    QTest::newRow("visitor") << int(Possibility::Visitor) << "&Visitor (Miami)" << true << f + " Miami";
    QTest::newRow("home") << int(Possibility::Home) << "&Home (NY Giants)" << true << f + " NY Giants";
    // Just the outer pair of parentheses belongs to the option text; the inner pair is part of the
    // name and has to survive.
    QTest::newRow("name with parentheses") << int(Possibility::Home) << "&Home (A (B))" << true << f + " A (B)";
    QTest::newRow("tie") << int(Possibility::Tie) << "&Tie" << true << f + " a tie";
}

void TestStandingsReport::possibilityLine()
{
    QFETCH(int, possibility);
    QFETCH(QString, option);
    const std::optional<QString> line = StandingsPossibilityLine(
        QStringLiteral("If the winner of the TieBreak game is..."), Possibility(possibility), option);
    // Checked before the text, because value_or() below turns an absent line into an empty one and
    // would hide the difference.
    QTEST(line.has_value(), "present");
    QTEST(line.value_or(QString()), "line");
}

void TestStandingsReport::weekLineAndHeader()
{
    QCOMPARE(StandingsWeekLine(3, StandingsPeriod::OneWeek), QStringLiteral("Week 3 - One Week"));
    QCOMPARE(StandingsWeekLine(12, StandingsPeriod::ToDate), QStringLiteral("Week 12 - To Date"));
    QCOMPARE(StandingsWeekLine(19, StandingsPeriod::Postseason), QStringLiteral("Week 19 - Postseason"));
    QCOMPARE(StandingsColumnHeader(true), HeaderWithBust);
    // Five blanks stand in for " Bust", so both headers are equally wide.
    QCOMPARE(StandingsColumnHeader(false), HeaderPlain + QStringLiteral("     "));
    QCOMPARE(StandingsTitle(QStringLiteral("Current")), QStringLiteral("Pool Standings - Current"));
}

void TestStandingsReport::dateLine_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 20), QTime(13, 5)) << us << "Sun 12/20/26 1:05pm";
    // Hour 0 is written as 12am and hour 12 as 12pm, the two cases a plain "hour minus 12" gets
    // wrong.
    QTest::newRow("after midnight") << QDateTime(QDate(2027, 1, 4), QTime(0, 7)) << us << "Mon 1/4/27 12:07am";
    QTest::newRow("noon") << QDateTime(QDate(2027, 1, 5), QTime(12, 0)) << us << "Tue 1/5/27 12:00pm";
    // The 59 seconds are dropped, not rounded up to 9:31.
    QTest::newRow("morning") << QDateTime(QDate(2027, 1, 6), QTime(9, 30, 59)) << us << "Wed 1/6/27 9:30am";
    // Day name and date follow the locale, while the time stays on the 12-hour clock with am or
    // pm, even for German.
    QTest::newRow("the locale's own short date")
        << QDateTime(QDate(2026, 12, 20), QTime(23, 59)) << QLocale(QLocale::German, QLocale::Germany)
        << "So. 20.12.26 11:59pm";
}

void TestStandingsReport::dateLine()
{
    QFETCH(QDateTime, when);
    QFETCH(QLocale, locale);
    QTEST(StandingsDateLine(when, locale), "line");
}

void TestStandingsReport::printedDocument_data()
{
    QTest::addColumn<bool>("possibility");
    QTest::addColumn<bool>("tieBust");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("page");

    const QStringList head{"Pool Standings - 1999", "Week 3 - To Date", "Sun 12/20/26 1:05pm", ""};
    // The list lines and the column header are printed with an indent of two blanks; the title
    // lines and the possibility line are not.
    const QStringList body{"    1) Christopher Columbus   2   3   0   1     3.5   .875   0.0",
                           "  --------------------- Minimum Weeks set at 2 ----------------------",
                           "    2) Ann Arbor              3   4   2   2     5.0   .625  13.0    *"};
    QTest::newRow("what-if, bust column")
        << true << true << 1
        << head + QStringList{"If the winner of the Monday Night game is... Detroit", "", "  " + HeaderWithBust} + body;
    QTest::newRow("actual, header without trailing blanks")
        << false << false << 1 << head + QStringList{"", "  " + HeaderPlain} + body;
    QTest::newRow("two copies") << false << false << 2 << head + QStringList{"", "  " + HeaderPlain} + body;
}

void TestStandingsReport::printedDocument()
{
    QFETCH(bool, possibility);
    QFETCH(bool, tieBust);
    QFETCH(int, copies);
    QFETCH(QStringList, page);

    QStringList pages;
    // The page marker stands between copies and not after the last one: two copies hold it once,
    // and the document ends in a single line end.
    for (int i = 0; i < copies; ++i)
        pages << page.join(QStringLiteral("\n"));
    const QString document = pages.join(QStringLiteral("\n\n[New Page]\n\n")) + QStringLiteral("\n");

    // The command line's text sink.
    QString text;
    {
        // The sink assigns and does not append, so a document delivered in pieces would leave just
        // its last piece in text. It holds text by reference, which is why text is declared
        // outside the block.
        ReportOutput out = ReportOutput::ToText([&text](const QString& d) { text = d; }, false);
        PrintStandings(out, SampleReport(possibility, tieBust), copies);
    }
    QCOMPARE(text, document);

    // The clipboard: the same document, with the desktop's line ends too.
    FakeClipboard clipboard;
    // Compared while out is still alive, so the clipboard must hold the whole document by the time
    // PrintStandings returns.
    ReportOutput out = ReportOutput::ToClipboard(clipboard, false);
    PrintStandings(out, SampleReport(possibility, tieBust), copies);
    QCOMPARE(clipboard.text, document);
}

void TestStandingsReport::printerCopiesArePages()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the two tools the test fails; it is not skipped.
    QVERIFY2(!pdfinfo.isEmpty() && !pdftotext.isEmpty(), "poppler-utils are needed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("standings.pdf"));
    {
        // The block ends out before other programs open the PDF.
        ReportOutput out = ReportOutput::ToPdfFile(pdf);
        PrintStandings(out, SampleReport(true, true), 2);
    }
    QCOMPARE(PdfPageCount(pdf), 2);

    // The text extractor keeps the words and their order, not every blank.
    const QString second = PdfLayoutText(pdf, {QStringLiteral("-f"), QStringLiteral("2")}).simplified();
    // Page 2 has to open with the title and close with the last player: the second copy starts on
    // a page of its own and is complete.
    QVERIFY2(second.startsWith(QStringLiteral("Pool Standings - 1999 Week 3 - To Date Sun 12/20/26 1:05pm If the")),
             qPrintable(second));
    QVERIFY2(second.endsWith(QStringLiteral("2) Ann Arbor 3 4 2 2 5.0 .625 13.0 *")), qPrintable(second));
}

// The last game of week 3 is assumed won by the home side, with two weeks needed to rank above the
// line.
void TestStandingsReport::reportOfTheFixtureSeason()
{
    const IniFile doc = IniFile::load(QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI"));
    Season s;
    SilentSink sink;
    LoadWholeSeason(s, doc, true, sink);
    StandingsOptions o;
    o.Period = StandingsPeriod::ToDate;
    o.possibility = Possibility::Home;
    o.MinimumCount = 2;
    o.CountByWeeks = true;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The names are read from the INI document and passed in beside the season.
    const StandingsRun run = BuildStandingsReport(s, ReadPlayerNames(doc, s.MaxPlayers), 3, o, QStringLiteral("1999"),
                                                  QDateTime(QDate(2026, 12, 20), QTime(13, 5)), us);
    const StandingsReport& r = run.report;
    QCOMPARE(r.Title, QStringLiteral("Pool Standings - 1999"));
    QCOMPARE(r.WeekLine, QStringLiteral("Week 3 - To Date"));
    QCOMPARE(r.DateLine, QStringLiteral("Sun 12/20/26 1:05pm"));
    QCOMPARE(r.PossibilityLine.value_or(QString()), QStringLiteral("If the winner of the Monday Night game is... Detroit"));
    QCOMPARE(r.Header, HeaderWithBust);
    // Five players and the separator, which takes an index but no position number: index 4 holds
    // the player numbered 4).
    QCOMPARE(r.Lines.size(), std::size_t(6));
    QCOMPARE(r.Lines[3], QStringLiteral("--------------------- Minimum Weeks set at 2 ----------------------"));
    QCOMPARE(r.Lines[4], QStringLiteral("  4) Eve                    0   1   0   0     1.0  1.000  35.0"));
    // run.lines runs parallel to the report's lines, separator included, so index 4 is Eve in
    // both. Her player number is 6, not her position.
    QCOMPARE(run.lines[4].PlayerKey, 6);
    QCOMPARE(run.standings.LastGame.Home, 9);
}

} // namespace kestrel::test

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included at the end.
QTEST_MAIN(kestrel::test::TestStandingsReport)
#include "test_standings_report.moc"
