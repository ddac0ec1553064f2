// A player's link on a pick sheet: the QR code as it comes out on paper,
// read back from the printed page and held against the code the library
// makes of the link on its own.
#include "pdf_tools.h"
#include "print/pick_sheets.h"
#include "print/report_output.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <qrencode.h>

#include <memory>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Week 1: Dallas at NY Giants, the one game; short names keep the game's
// line clear of the code's corner.
Season OneGame()
{
    Season s;
    s.MaxPlayers = 2;
    s.SizeWeekArrays();
    s.SizePoolArrays();
    s.TeamLocation[1] = QStringLiteral("Dallas");
    s.TeamShortName[1] = QStringLiteral("Dal");
    s.TeamLocation[2] = QStringLiteral("NY Giants");
    s.TeamShortName[2] = QStringLiteral("NYG");
    s.Schedule[1][0] = 1;
    s.Schedule[1][1] = 2;
    return s;
}

const char* const Secret = "ksRMEquLxNt_ejy43EbufSIk1sqgL5UsAOkn0xQrcfM";

} // namespace

class TestPickSheetLinks : public QObject {
    Q_OBJECT

private slots:
    void drawnCode_data();
    void drawnCode();
};

void TestPickSheetLinks::drawnCode_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("this computer") << QStringLiteral("http://127.0.0.1:8080/p/") + Secret;
    QTest::newRow("the office network") << QStringLiteral("https://192.168.1.20:8443/p/") + Secret;
    // Too many modules for the usual squares: smaller ones keep it beside the headings.
    QTest::newRow("a long host name") << QStringLiteral("https://football-pool.accounts.office.example.org:18443/p/")
                                             + Secret;
}

void TestPickSheetLinks::drawnCode()
{
    QFETCH(QString, link);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    PickSheetJob job;
    job.Week = 1;
    job.SheetNames = {QStringLiteral("Ann")};
    job.SheetPlayers = {1};
    job.SheetLinks = {link};
    job.Comment = QStringLiteral("Note");
    {
        ReportOutput out = ReportOutput::ToPdfFile(pdf);
        PrintPickSheets(out, OneGame(), job);
        QVERIFY2(!out.failed(), qPrintable(out.error()));
    }
    QVERIFY(PdfLayoutText(pdf).contains(link));

    // The sheet's top 1.5 inches at 576 dots an inch: eight dots a point.
    const QString prefix = dir.filePath(QStringLiteral("top"));
    QCOMPARE(RunTool(QStringLiteral("pdftoppm"), {"-r", "576", "-gray", "-singlefile", "-f", "1", "-l", "1", "-y", "0",
                                                  "-H", "864", "-png", pdf, prefix}),
             QString());
    const QImage top(prefix + QStringLiteral(".png"));
    QVERIFY(!top.isNull());

    // The code stands at the right, above everything else there: its first
    // row runs from one finder pattern to the other.
    const int from = top.width() * 7 / 10;
    auto dark = [&top](int x, int y) { return qGray(top.pixel(x, y)) < 128; };
    int upper = -1, left = -1, right = -1;
    for (int y = 0; y < top.height() && upper < 0; ++y)
        for (int x = from; x < top.width(); ++x)
            if (dark(x, y)) {
                upper = y;
                left = left < 0 ? x : left;
                right = x;
            }
    QVERIFY(upper >= 0 && right > left);

    const QByteArray bytes = link.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    QVERIFY(code);
    const int n = code->width;
    const double module = (right - left + 1) / double(n);
    const int lower = upper + int(n * module) - 1;
    QVERIFY2(lower + int(4 * module) < top.height(), "the code runs past the area read");
    // Squares a phone can read: at least a point each (eight dots here).
    QVERIFY2(module >= 8.0, qPrintable(QString::number(module)));
    QString mismatches;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool drawn = dark(left + int((x + 0.5) * module), upper + int((y + 0.5) * module));
            if (drawn != bool(code->data[y * n + x] & 1))
                mismatches += QStringLiteral(" (%1,%2)").arg(x).arg(y);
        }
    QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("modules differ at") + mismatches));
    // A quiet zone of four modules at its left and below it.
    for (int y = upper; y <= lower + int(4 * module); ++y)
        for (int x = left - int(4 * module); x < left; ++x)
            QVERIFY2(!dark(x, y), "something printed in the quiet zone at the left");
    for (int y = lower + 1; y <= lower + int(4 * module); ++y)
        for (int x = left; x <= right; ++x)
            QVERIFY2(!dark(x, y), "something printed in the quiet zone below");
}

QTEST_MAIN(TestPickSheetLinks)
#include "test_pick_sheet_links.moc"
