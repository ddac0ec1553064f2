// The printer path end to end: the print dialog and the report output on a
// real CUPS queue (CUPS-PDF), with the PDF that arrives read back. The test
// prepares the queue itself with scripts/cups-test-setup.sh and makes it the
// default printer of this process only (LPDEST); the machine's default
// printer is left as it was.
#include "storage/ini_file.h"
#include "season/loaders.h"
#include "print/pick_sheets.h"
#include "widgets/print_panel.h"
#include "print/report_output.h"
#include "scripted_platform.h"
#include "window_test_kit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;

namespace kestrel::test {

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The machine's default printer as lpstat reports it, without this process's choice.
QString machineDefaultPrinter()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LPDEST"));
    env.remove(QStringLiteral("PRINTER"));
    return run("lpstat", {"-d"}, env).out.trimmed();
}

// The highest job number the queue has seen, finished jobs included.
int lastJob(const QString& queue)
{
    const Run r = run("lpstat", {"-W", "all", "-o", queue});
    int last = 0;
    const QRegularExpression id("^" + QRegularExpression::escape(queue) + "-(\\d+)\\s", QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(r.out); it.hasNext();)
        last = std::max(last, it.next().captured(1).toInt());
    return last;
}

// The dialog as a user fills it: Printer, the number of copies, OK.
void answerPanel(int copies)
{
    QTimer::singleShot(0, [copies] {
        QWidget* panel = QApplication::activeModalWidget();
        click(child<QRadioButton>(panel, "opt3dPrintDest_0"));
        for (int i = 1; i < copies; ++i)
            clickSpin(*panel, "spnCopies", "up");
        QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    });
}

// A small standings report, one copy per page, the way report jobs print.
void PrintTestStandings(ReportOutput& out, int copies)
{
    for (int copy = 1; copy <= copies; ++copy) {
        out.SetFontName("Arial");
        out.SetFontSize(14);
        out.SetEmphasis(true);
        out.PrintLine(1, "Pool Standings - Week 3");
        out.SetEmphasis(false);
        out.SetFontName("Courier New");
        out.SetFontSize(10);
        out.MoveDown(240);
        out.SetEmphasis(true);
        out.PrintLine(1, "Pos Name                  Wins  Pct");
        out.SetEmphasis(false);
        out.PrintLine(1, "  1 Ann                     30 .714");
        out.PrintLine(1, "  2 Bob                     28 .667");
        out.NewPage();
    }
    out.EndDocument();
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoCopiesArriveAsTwoPages();
    void noPrinterPrintsNothing();
    void pickSheetsOneForEachArriveAsOnePagePerPlayer();
    void cleanupTestCase();

private:
    int arrivedPages(const QString& job, const QString& keepAs = {});

    QString queue_;
    QString outDir_;
    QString machineDefault_;
};

void TestPrintCups::initTestCase()
{
    queue_ = qEnvironmentVariable("KESTREL_TEST_QUEUE", QStringLiteral("KestrelPDF"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTREL_TEST_QUEUE"), queue_);
    const Run setup = run("sh", {KESTREL_CUPS_SETUP}, env);
    QVERIFY2(setup.exitCode == 0, qPrintable(setup.err));
    const QStringList lines = setup.out.trimmed().split('\n');
    QVERIFY2(lines.size() >= 2, qPrintable(setup.out));
    // The default as the script found it with the scheduler up and before it
    // added anything; asking before the script would read "no default" from a
    // scheduler that is not running yet.
    machineDefault_ = lines.first().trimmed();
    outDir_ = lines.last().trimmed();
    QVERIFY2(!outDir_.isEmpty(), qPrintable(setup.out));
    QCOMPARE(machineDefaultPrinter(), machineDefault_);

    // The queue becomes the default printer of this process and its children only.
    qputenv("LPDEST", queue_.toLocal8Bit());
    QCOMPARE(QPrinterInfo::defaultPrinterName(), queue_);
}

void TestPrintCups::cleanupTestCase()
{
    QCOMPARE(machineDefaultPrinter(), machineDefault_);
}

void TestPrintCups::twoCopiesArriveAsTwoPages()
{
    ScriptedPlatform platform;
    platform.printerName = QPrinterInfo::defaultPrinterName();
    AppState app;
    app.PickSheetJob = false;

    const QString job = QStringLiteral("kestrel%1x%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    answerPanel(2);
    QVERIFY(PrinterReady(app, platform));
    QCOMPARE(app.PrintDestination, PrintDest::Printer);
    QCOMPARE(app.PrintCopies, 2);
    {
        ReportOutput out = ReportOutput::ForDestination(app.PrintDestination, platform.defaultPrinterName(), platform,
                                                        app.season.ConvertHalves, job);
        QCOMPARE(out.destination(), PrintDest::Printer);
        PrintTestStandings(out, app.PrintCopies);
    }
    QVERIFY(platform.messages.empty());

    QCOMPARE(arrivedPages(job), 2);
}

void TestPrintCups::noPrinterPrintsNothing()
{
    ScriptedPlatform platform;
    platform.printerName.clear();
    AppState app;
    const int before = lastJob(queue_);

    answerPanel(1);
    QVERIFY(!PrinterReady(app, platform));
    QCOMPARE(platform.messages.size(), size_t(1));
    QCOMPARE(platform.messages[0].text,
             QString("No printer is set up. Add one in your system's printer settings, or print to a PDF file or the "
                     "clipboard."));
    QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);
    // Jobs are queued synchronously when a document ends, so none can be on its way.
    QCOMPARE(lastJob(queue_), before);
}

// The page count of the PDF that CUPS-PDF writes for job; -1 when none arrives.
int TestPrintCups::arrivedPages(const QString& job, const QString& keepAs)
{
    // CUPS-PDF writes the file some time after the job is queued.
    QString pdf;
    QString info;
    const auto removeArrived = qScopeGuard([&pdf, &keepAs] {
        if (pdf.isEmpty())
            return;
        if (!keepAs.isEmpty()) {
            QFile::remove(keepAs);
            QFile::copy(pdf, keepAs);
        }
        QFile::remove(pdf);
    });
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        const QStringList found = QDir(outDir_).entryList({"*" + job + "*.pdf"}, QDir::Files);
        if (!found.isEmpty()) {
            pdf = QDir(outDir_).filePath(found.first());
            const Run r = run("pdfinfo", {pdf});
            if (r.exitCode == 0) {
                info = r.out;
                break;
            }
        }
        QTest::qWait(250);
    }
    if (info.isEmpty()) {
        qWarning("no PDF for job %s in %s", qPrintable(job), qPrintable(outDir_));
        return -1;
    }
    const auto pages = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

void TestPrintCups::pickSheetsOneForEachArriveAsOnePagePerPlayer()
{
    QTemporaryDir dir;
    ScriptedPlatform platform;
    platform.printerName = QPrinterInfo::defaultPrinterName();
    AppState app;
    app.DefaultIniFile = app.IniFile = dir.filePath("KESTREL.INI");
    QVERIFY(QFile::copy(KESTREL_EXAMPLES "/season-1995/KESTREL.INI", app.IniFile));
    LoadWholeSeason(app.season, *CachedIniFile(app.IniFile), true, platform);
    app.CurrentWeek = 9;
    app.PickSheetJob = true;

    QTimer::singleShot(0, [] {
        QWidget* panel = QApplication::activeModalWidget();
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QString("Print Pick Sheets"));
        click(child<QRadioButton>(panel, "opt3dPrintDest_0"));
        click(child<QCheckBox>(panel, "chk3dOneForEach"));
        QTest::mouseClick(child<QPushButton>(panel, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(PrinterReady(app, platform));
    QCOMPARE(app.PrintCopies, 0);
    const PickSheetJob sheets = ReadPickSheetJob(app.season, app.IniFile, app.CurrentWeek, app.PrintCopies);
    QCOMPARE(sheets.SheetNames.size(), size_t(12));

    const QString job = QStringLiteral("kestrelsheets%1x%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    {
        ReportOutput out = ReportOutput::ForDestination(app.PrintDestination, platform.defaultPrinterName(), platform,
                                                        app.season.ConvertHalves, job);
        PrintPickSheets(out, app.season, sheets);
    }
    QVERIFY(platform.messages.empty());
    // KESTREL_KEEP_PDF names a file to keep the sheets in, for a look at them.
    QCOMPARE(arrivedPages(job, qEnvironmentVariable("KESTREL_KEEP_PDF")), 12);
}

} // namespace kestrel::test

KESTREL_TEST_MAIN(kestrel::test::TestPrintCups)
#include "test_print_cups.moc"
