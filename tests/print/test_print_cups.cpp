// The printer path end to end: the print dialog and the report output on a
// real CUPS queue (CUPS-PDF), with the PDF that arrives read back. The test
// prepares the queue itself with scripts/cups-test-setup.sh.
#include "print_panel.h"
#include "report_output.h"
#include "scripted_platform.h"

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
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestrel;
using kestrel::testing::ScriptedPlatform;

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Run r;
    if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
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
        QVERIFY(panel);
        QTest::mouseClick(panel->findChild<QRadioButton*>("opt3dPrintDest_0"), Qt::LeftButton, {}, QPoint(6, 6));
        auto* up = panel->findChild<QWidget*>("spnCopies")->findChild<QToolButton*>("up");
        for (int i = 1; i < copies; ++i)
            QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(panel->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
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
    void noDefaultPrinterPrintsNothing();

private:
    QString queue_;
    QString outDir_;
};

void TestPrintCups::initTestCase()
{
    const Run setup = run("sh", {KESTREL_CUPS_SETUP});
    QVERIFY2(setup.exitCode == 0, qPrintable(setup.err));
    outDir_ = setup.out.trimmed().section('\n', -1);
    QVERIFY2(!outDir_.isEmpty(), qPrintable(setup.out));
    queue_ = QPrinterInfo::defaultPrinterName();
    QCOMPARE(queue_, QString("KestrelPDF"));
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

    // CUPS-PDF writes the file some time after the job is queued.
    QString pdf;
    QString info;
    const auto removeArrived = qScopeGuard([&pdf] {
        if (!pdf.isEmpty())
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
    QVERIFY2(!info.isEmpty(), qPrintable("no PDF for job " + job + " in " + outDir_));
    const auto pages = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(info);
    QVERIFY(pages.hasMatch());
    QCOMPARE(pages.captured(1).toInt(), 2);
}

void TestPrintCups::noDefaultPrinterPrintsNothing()
{
    ScriptedPlatform platform;
    platform.printerName.clear();
    AppState app;
    const int before = lastJob(queue_);

    answerPanel(1);
    QVERIFY(!PrinterReady(app, platform));
    QCOMPARE(platform.messages.size(), size_t(1));
    QCOMPARE(platform.messages[0].text,
             QString("No default printer is set up. Choose one in your system's printer settings, or print to the clipboard."));
    QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);
    // Jobs are queued synchronously when a document ends, so none can be on its way.
    QCOMPARE(lastJob(queue_), before);
}

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
