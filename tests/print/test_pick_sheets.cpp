// Pick sheets: the note wrapping, the tear-off strip, and whole sheets as text.
#include "storage/ini_file.h"
#include "print/pick_sheets.h"
#include "print/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;

namespace {

// A season of at most four players whose weeks 17 and 18 hold the same three games, numbers 1, 2
// and 15. Game g keeps its visitor in slot 2*(g-1) and its home team in the slot after it, so game
// 15 fills slots 28 and 29. The line layouts expected below depend on these teams and spreads.
Season TwoGames()
{
    Season s;
    s.MaxPlayers = 4;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    // Team 0 is the blank entry. Short names are padded to three characters, as in "GB ", which
    // keeps the columns of the tear-off strip in step.
    const char* names[][2] = {{"", "   "}, {"Dallas", "Dal"}, {"NY Giants", "NYG"}, {"Green Bay", "GB "},
                              {"Chicago", "Chi"}, {"Miami", "Mia"}, {"Buffalo", "Buf"}};
    for (int t = 0; t <= 6; ++t) {
        s.TeamLocation[t] = QString::fromLatin1(names[t][0]);
        s.TeamShortName[t] = QString::fromLatin1(names[t][1]);
    }
    // Two weeks with equal games let a test change the week alone: 17 prints a weekday heading
    // over game 15, 18 prints "Tie Break Football".
    for (int w : {17, 18}) {
        // Dallas at NY Giants, the Giants given 3½; Green Bay given 7 at
        // Chicago; game 15 Miami at Buffalo, even.
        s.Schedule[w][0] = 1;
        s.Schedule[w][1] = 2;
        // Spreads are in tenths of a point and use the same slots as the teams: 35 in slot 1
        // prints as +3½ behind the home team, 70 in slot 2 as +7 behind the visitor.
        s.Spread[w][1] = 35;
        s.Schedule[w][2] = 3;
        s.Schedule[w][3] = 4;
        s.Spread[w][2] = 70;
        s.Schedule[w][28] = 5;
        s.Schedule[w][29] = 6;
    }
    return s;
}

// Prints the job to the text destination and returns the document. The callback stores the text by
// assignment, so a second delivery would replace the first.
QString Print(const Season& s, const PickSheetJob& job, bool convertHalves = false)
{
    // Declared ahead of out, because the callback holds a reference to it and must not outlive it.
    QString doc;
    ReportOutput out = ReportOutput::ToText([&doc](const QString& d) { doc = d; }, convertHalves);
    PrintPickSheets(out, s, job);
    return doc;
}

// Makes a job with one sheet per entry in names. An empty name still gives a sheet, with a ruled
// blank where the name would stand.
PickSheetJob Job(int week, std::vector<QString> names, QString comment = DefaultPickSheetComment(), bool tearoff = false)
{
    PickSheetJob job;
    job.Week = week;
    job.SheetNames = std::move(names);
    job.Comment = std::move(comment);
    job.Tearoff = tearoff;
    return job;
}

} // namespace

// The small text helpers are checked directly, whole sheets through Print, and the failure case
// through a PDF file. A slot ending in _data supplies the rows for the slot of the same name.
// Tests that need a season build their own, so changes to it do not reach the next row.
class TestPickSheets : public QObject {
    Q_OBJECT

private slots:
    void wrapNote_data();
    void wrapNote();
    void tearOffPiece_data();
    void tearOffPiece();
    void wholeSheet();
    void headings_data();
    void headings();
    void confidenceBlanks();
    void tearOffStrip();
    void halvesConvertedForTheClipboard();
    void sheetsOfAJob_data();
    void sheetsOfAJob();
    void failedPrinterJobIsKnown_data();
    void failedPrinterJobIsKnown();
};

// A piece holds up to 65 characters. Longer text is cut behind a blank that still fits, and the
// blank stays at the end of its piece, so joining the pieces gives the text back.
void TestPickSheets::wrapNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    const QString a59 = QString(59, 'a');
    QTest::newRow("65 characters whole") << QString(64, 'x') + "." << QStringList{QString(64, 'x') + "."};
    QTest::newRow("65 characters with a blank") << a59 + " bcde" << QStringList{a59 + " bcde"};
    // 59 letters, a blank and 6 more make 66, one too many, so the first piece ends with the blank
    // at 60.
    QTest::newRow("66 characters cut at the blank") << a59 + " bcdefg" << QStringList{a59 + " ", "bcdefg"};
    QTest::newRow("100 characters, blank at 60") << a59 + " " + QString(40, 'b')
                                                 << QStringList{a59 + " ", QString(40, 'b')};
    QTest::newRow("no blank: cut at 65") << QString(70, 'c') << QStringList{QString(65, 'c'), QString(5, 'c')};
    // The blank is itself the 65th character and still fits, which leaves "e" for the second
    // piece.
    QTest::newRow("blank at 65 stays on the line") << QString(64, 'd') + " e"
                                                    << QStringList{QString(64, 'd') + " ", "e"};
    // Empty text gives one empty piece, not an empty list.
    QTest::newRow("empty") << QString() << QStringList{QString()};
}

void TestPickSheets::wrapNote()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(WrapPickSheetNote(text), pieces);
}

// A piece is 19 characters wide: five for the visitor's points, seven for the two short names
// around the @, seven for the home team's points. A spread of zero leaves its columns blank.
void TestPickSheets::tearOffPiece_data()
{
    QTest::addColumn<int>("visitorSpread");
    QTest::addColumn<int>("homeSpread");
    QTest::addColumn<QString>("piece");
    QTest::newRow("home given 3½") << 0 << 35 << "     Dal@NYG +3½   ";
    QTest::newRow("visitor given 10") << 100 << 0 << " +10 Dal@NYG       ";
    QTest::newRow("even") << 0 << 0 << "     Dal@NYG       ";
}

void TestPickSheets::tearOffPiece()
{
    QFETCH(int, visitorSpread);
    QFETCH(int, homeSpread);
    QFETCH(QString, piece);
    Season s = TwoGames();
    // Both slots are overwritten, since TwoGames already gives the home team 35 and the other rows
    // would inherit it.
    s.Spread[17][0] = static_cast<std::int16_t>(visitorSpread);
    s.Spread[17][1] = static_cast<std::int16_t>(homeSpread);
    QCOMPARE(TearOffPiece(s, 17, 1), piece);
    // Pieces are set side by side on the strip, so a different width would shift the games that
    // follow. The ½ counts as one character.
    QCOMPARE(piece.size(), 19);
}

void TestPickSheets::wholeSheet()
{
    const Season s = TwoGames();
    const QString doc = Print(s, Job(17, {QString()}));
    // Compared line by line, so a failure names the first line that differs. The unused games 3 to
    // 14 leave no gap, and the default note, 63 characters long, stays on one line.
    QCOMPARE(doc.split(u'\n'), QString(" Pick Sheet for ________________\n"
                                       "\n"
                                       "        NFL Schedule Week 17\n"
                                       " Dallas              @ NY Giants+3½         \n"
                                       " Green Bay+7         @ Chicago              \n"
                                       "        Monday Night Football\n"
                                       " Miami               @ Buffalo              \n"
                                       "         total points = ____\n"
                                       "\n"
                                       " Note: Visitors are shown first, Underdogs are given '+' points.\n")
                                   .split(u'\n'));
}

// Without a kickoff, week 17 is headed as Monday night. With one, the weekday and the hour choose
// the words: 20:15 and 20:20 are "Night", 13:00 and 16:30 are not. Headings are centred, so the
// lead shrinks as the text grows: 7 blanks before 23 characters, 11 before 15.
void TestPickSheets::headings_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("tieBreak");
    QTest::addColumn<bool>("lastGame");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("kickoff"); // of the tie-break game, US Eastern; empty: none stored
    const QString game15 = " Miami               @ Buffalo              ";
    const QString points = "         total points = ____";
    QTest::newRow("week 17, total points") << 17 << 0 << true << QStringList{"        Monday Night Football", game15, points} << "";
    QTest::newRow("week 18, winning margin") << 18 << 1 << true
                                             << QStringList{"         Tie Break Football", game15,
                                                            "        winning margin = ____"}
                                             << "";
    // The heading and the tie-break blank are printed even when there is no game to go between
    // them.
    QTest::newRow("no last game") << 17 << 0 << false << QStringList{"        Monday Night Football", points} << "";
    // The days of week 1 and week 15 of 2023.
    QTest::newRow("Thursday night") << 17 << 0 << true << QStringList{"       Thursday Night Football", game15, points}
                                    << "2023-09-07 20:20";
    QTest::newRow("Sunday night") << 17 << 0 << true << QStringList{"        Sunday Night Football", game15, points}
                                  << "2023-09-10 20:20";
    QTest::newRow("Monday night") << 17 << 0 << true << QStringList{"        Monday Night Football", game15, points}
                                  << "2023-09-11 20:15";
    QTest::newRow("Saturday afternoon") << 17 << 0 << true << QStringList{"          Saturday Football", game15, points}
                                        << "2023-12-16 16:30";
    QTest::newRow("Sunday afternoon") << 17 << 0 << true << QStringList{"           Sunday Football", game15, points}
                                      << "2023-12-31 13:00";
    QTest::newRow("a playoff week keeps its heading") << 18 << 0 << true
                                                      << QStringList{"         Tie Break Football", game15, points}
                                                      << "2024-01-13 20:15";
}

void TestPickSheets::headings()
{
    QFETCH(int, week);
    QFETCH(int, tieBreak);
    QFETCH(bool, lastGame);
    QFETCH(QStringList, lines);
    QFETCH(QString, kickoff);
    Season s = TwoGames();
    s.TieBreak = tieBreak;
    // Kickoffs are indexed by game number, 15, and not by schedule slot. The text splits into the
    // date, its first 10 characters, and the time from position 11.
    if (!kickoff.isEmpty())
        s.Kickoff[week][15] = QDateTime(QDate::fromString(kickoff.left(10), Qt::ISODate), QTime::fromString(kickoff.mid(11), "HH:mm"),
                                        KickoffTimeZone());
    // Clearing the home team is enough to remove the game; the visitor in slot 28 stays.
    if (!lastGame)
        s.Schedule[week][29] = 0;
    const QStringList doc = Print(s, Job(week, {QString()})).split(u'\n');
    const qsizetype at = doc.indexOf(lines.first());
    QVERIFY2(at > 0, qPrintable(doc.join(u'\n')));
    QCOMPARE(doc.mid(at, lines.size()), lines);
}

void TestPickSheets::confidenceBlanks()
{
    Season s = TwoGames();
    // With this value the sheet gets a confidence blank behind each game and a sentence naming the
    // highest confidence.
    s.PoolSort = 3;
    // Fourteen games in all, game 15 among them.
    for (int g = 3; g <= 14; ++g) {
        // Game 3 goes to slots 4 and 5, game 14 to 26 and 27. The same pairing repeats, since the
        // test looks at the count and the layout.
        s.Schedule[17][2 * (g - 1)] = 3;
        s.Schedule[17][2 * (g - 1) + 1] = 4;
    }
    // Drops game 15, which leaves games 1 to 14.
    s.Schedule[17][29] = 0;
    const QStringList doc = Print(s, Job(17, {QString()})).split(u'\n');
    int gameLines = 0;
    for (const QString& line : doc) {
        if (line.contains(u'@')) {
            ++gameLines;
            // The line keeps the 44 columns of an ordinary sheet; the blank takes the last two,
            // which are padding otherwise.
            QCOMPARE(line.size(), 44);
            QCOMPARE(line.mid(42), QString("__"));
        }
    }
    // Without this count the loop would pass on a sheet that has no games.
    QCOMPARE(gameLines, 14);
    // The sentence goes in front of the note and both are wrapped together. The text up to "first,
    // " is 64 characters, and "Underdogs" would pass 65, so it starts the next line.
    QVERIFY2(doc.contains(" Max confidence this week is 14. Note: Visitors are shown first, "),
             qPrintable(doc.join(u'\n')));
    QVERIFY(doc.contains(" Underdogs are given '+' points."));
}

void TestPickSheets::tearOffStrip()
{
    const Season s = TwoGames();
    const QStringList doc = Print(s, Job(18, {QString()}, "Short.", true)).split(u'\n');
    const QStringList tail = doc.mid(doc.indexOf(" Short."));
    // Three pieces of 19 characters share one line, game 15 directly behind game 2. The four empty
    // strings at the end stand for the four line ends that close the strip.
    QCOMPARE(tail, (QStringList{" Short.", "", " ------------------------Week 18------------------------",
                                QStringLiteral("     Dal@NYG +3½   ") + "  +7 GB @Chi       " + "     Mia@Buf       ", "", "", "", ""}));
}

// "+3.5" is one character longer than "+3½", so one blank of padding has to go, in the game line
// as well as on the strip, for the columns to stay where they are.
void TestPickSheets::halvesConvertedForTheClipboard()
{
    const Season s = TwoGames();
    const QString doc = Print(s, Job(17, {QString()}, "x", true), true);
    QVERIFY(!doc.contains(QChar(0x00BD)));
    QVERIFY(doc.contains(" Dallas              @ NY Giants+3.5        \n"));
    QVERIFY(doc.contains("     Dal@NYG +3.5    +7 GB @Chi"));
}

// A count above zero gives that many unnamed sheets, even though the file names players. Zero
// means one sheet for each named player, and the missing players 2 and 3 get none.
void TestPickSheets::sheetsOfAJob_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("three copies") << 3 << QStringList(3, " Pick Sheet for ________________");
    QTest::newRow("one for each") << 0 << QStringList{" Pick Sheet for Ann", " Pick Sheet for Dee"};
}

void TestPickSheets::sheetsOfAJob()
{
    QFETCH(int, copies);
    QFETCH(QStringList, headings);
    const Season s = TwoGames();
    const IniFile doc = IniFile::fromBytes(QStringLiteral("KESTREL.INI"),
                                           "[GENERAL]\r\nComment=Bring cake.\r\nTearoff=1\r\n"
                                           "[PLAYER1]\r\nName=Ann\r\n[PLAYER4]\r\nName=Dee\r\n");
    const PickSheetJob job = ReadPickSheetJob(s, doc, 17, copies);
    QCOMPARE(job.Comment, QString("Bring cake."));
    QVERIFY(job.Tearoff);
    // The text destination marks a page change with this line. It stands between sheets and not
    // after the last, or there would be one page too many.
    const QStringList pages = Print(s, job).split("\n\n[New Page]\n\n");
    QCOMPARE(pages.size(), headings.size());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].section(u'\n', 0, 0), headings[i]);
        QVERIFY(pages[i].contains(" Bring cake.\n"));
    }
    // Without names there is nobody to personalise a sheet for.
    const IniFile nobody = IniFile::fromBytes(QStringLiteral("KESTREL.INI"), "[GENERAL]\r\n");
    QVERIFY(ReadPickSheetJob(s, nobody, 17, 0).SheetNames.empty());
    QCOMPARE(ReadPickSheetJob(s, nobody, 17, 0).Comment, DefaultPickSheetComment());
}

void TestPickSheets::failedPrinterJobIsKnown_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("a PDF in a folder that exists") << true;
    QTest::newRow("a PDF under a missing folder") << false;
}

// The missing folder is not created, so the output cannot open its file. Printing must still
// return normally, with the failure readable from out and no file left behind.
void TestPickSheets::failedPrinterJobIsKnown()
{
    QFETCH(bool, writable);
    QTemporaryDir dir;
    const QString path = writable ? dir.filePath("sheets.pdf") : dir.filePath("missing/sheets.pdf");
    ReportOutput out = ReportOutput::ToPdfFile(path);
    PrintPickSheets(out, TwoGames(), Job(17, {"Ann", "Dee"}));
    QCOMPARE(out.failed(), !writable);
    QCOMPARE(QFile::exists(path), writable);
}

QTEST_MAIN(TestPickSheets)
#include "test_pick_sheets.moc"
