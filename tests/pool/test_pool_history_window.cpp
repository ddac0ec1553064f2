// The Pool History window on a folder of seasons, driven through its widgets;
// its Print and kestrel-cli history give the same document.
#include "file_bytes.h"
#include "pool/pool_history_window.h"
#include "season_window_kit.h"
#include "pool/standings_report.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// KESTREL_FIXTURES has to be defined by the build as a string literal, because it is joined to
// "/history" at compile time.
const QString Fixtures = QStringLiteral(KESTREL_FIXTURES "/history");

// The checked-in document without its date line, which changes from run to run.
QStringList WithoutDate(const QString& document)
{
    QStringList lines = document.split(u'\n');
    // Shorter text, such as the empty output of a failed run, has no third entry to remove. It is
    // returned as it is, so the caller's comparison fails and shows the text.
    if (lines.size() > 2)
        lines.removeAt(2);
    return lines;
}

} // namespace

class TestPoolHistoryWindow : public QObject, private SeasonWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { verifyIdle(); }
    void listsTheFolderAndPrintsAsTheCommandLine();
    void folderWithoutSeasons();
    void cancelledPrint() { VerifyCancelledPrint(*show<frmPoolHistory>(), platform_); }
    void failedPrinterJobIsReported();
};

// The fixture seasons, a UTF-16 season and a folder named as a season; an
// archived season is the one open.
void TestPoolHistoryWindow::init()
{
    reset();
    const QString seasons = Fixtures + QStringLiteral("/seasons");
    for (const QString& name : QDir(seasons).entryList(QDir::Files))
        QVERIFY(QFile::copy(seasons + u'/' + name, dir_->filePath(name)));
    // mkdir() fails if the name is already taken, so this check also proves that none of the files
    // copied above is called KES1999.INI.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("KES1999.INI")));
    // The length has to be given because the text contains zero bytes: two bytes of byte order
    // mark and three characters of two bytes each make 8. Without it the array would end at the
    // first zero, after three bytes.
    WriteAll(dir_->filePath(QStringLiteral("KES1998.INI")), QByteArray("\xFF\xFE[\0G\0]\0", 8));
    loadInPlace(dir_->filePath(QStringLiteral("KES2001.INI")));
    app_.DefaultIniFile = dir_->filePath(QStringLiteral("KESTREL.INI"));
}

void TestPoolHistoryWindow::listsTheFolderAndPrintsAsTheCommandLine()
{
    const auto w = show<frmPoolHistory>();
    QCOMPARE(w->windowTitle(), QString("Pool History"));
    QCOMPARE(child<QLabel>(*w, "lblSeasons")->text(), QString("5 seasons: 1998 to 2002"));

    // The lists and their headers are the document's tables.
    const QStringList expected = ReadText(Fixtures + QStringLiteral("/history.txt")).split(u'\n');
    const qsizetype playersAt = expected.indexOf(QStringLiteral("  Player                 Seasons  Wins  Best"));
    // A missing header gives -1 and fails here. The bound also keeps the count playersAt - 6 below
    // from reaching -1, which mid() takes as everything to the end.
    QVERIFY(playersAt > 5);
    auto shown = [](const QStringList& lines) {
        QStringList out;
        for (const QString& line : lines)
            out << "  " + line;
        return out;
    };
    QCOMPARE("  " + child<QGroupBox>(*w, "fraSeasons")->title(), expected[4]);
    // The count stops short of the line before the players' header. With that header at entry 20,
    // mid(5, 14) takes entries 5 to 18 and leaves out 19.
    QCOMPARE(shown(ListTexts(*child<QListWidget>(*w, "lbxSeasons"))), expected.mid(5, playersAt - 6));
    QCOMPARE("  " + child<QGroupBox>(*w, "fraPlayers")->title(), expected[playersAt]);
    QCOMPARE(shown(ListTexts(*child<QListWidget>(*w, "lbxPlayers"))), expected.mid(playersAt + 1, expected.size() - playersAt - 2));

    const QString printed = PrintedDocument(*w, platform_, 2, StandingsDateLine(platform_.now()));
    QCOMPARE(printed.split(u'\n'), expected);

    // The command line on the same folder, byte for byte but the date.
    QProcess cli;
    cli.start(QStringLiteral(KESTREL_CLI), {"--season-dir", dir_->path(), "history"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    // The command line runs as a process of its own and cannot see the time set in platform_, so
    // the date line is dropped on both sides.
    QCOMPARE(WithoutDate(out), WithoutDate(platform_.clipboard));
    QVERIFY(platform_.messages.empty());
}

void TestPoolHistoryWindow::folderWithoutSeasons()
{
    // Only DefaultIniFile changes here, while the season opened by init() stays open. The empty
    // lists therefore show that the window takes its folder from that path and not from the open
    // season. The directory is declared before the window so that it outlives it.
    QTemporaryDir empty;
    app_.DefaultIniFile = empty.filePath(QStringLiteral("KESTREL.INI"));
    const auto w = show<frmPoolHistory>();
    QCOMPARE(child<QLabel>(*w, "lblSeasons")->text(), QString("No seasons"));
    QCOMPARE(child<QListWidget>(*w, "lbxSeasons")->count(), 0);
    QCOMPARE(child<QListWidget>(*w, "lbxPlayers")->count(), 0);
    QVERIFY(!child<QPushButton>(*w, "cmdPrint")->isEnabled());
}

void TestPoolHistoryWindow::failedPrinterJobIsReported()
{
    platform_.printerName = QStringLiteral("Kestrel Test No Such Printer");
    const auto w = show<frmPoolHistory>();
    PrintThroughPanel(*w, 0);
    // Comparing the whole list proves that there was exactly one message, which also makes the
    // index 0 below valid.
    QCOMPARE(platform_.messageTexts(),
             QStringList{"The report could not be printed.\r\n\r\nThe printer Kestrel Test No Such Printer could not be found "
                         "for \"Kestrel - Pool History\"."});
    QCOMPARE(platform_.messages[0].icon, MsgIcon::Exclamation);
}

KESTREL_TEST_MAIN(TestPoolHistoryWindow)
#include "test_pool_history_window.moc"
