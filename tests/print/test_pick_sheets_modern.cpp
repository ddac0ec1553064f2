// Pick sheets of a 32-team week: sixteen games (and the tear-off strip of all
// sixteen) on one printed page.
#include "season/loaders.h"
#include "pdf_tools.h"
#include "print/pick_sheets.h"
#include "print/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using kestrel::test::PdfLayoutText;
using kestrel::test::PdfPageCount;

class TestPickSheetsModern : public QObject {
    Q_OBJECT

private slots:
    void sixteenGamesOnOnePage_data()
    {
        QTest::addColumn<bool>("tearoff");
        QTest::addColumn<int>("sheets");
        QTest::newRow("one sheet") << false << 1;
        QTest::newRow("with the tear-off strip") << true << 1;
        QTest::newRow("three sheets, three pages") << true << 3;
    }
    void sixteenGamesOnOnePage()
    {
        QFETCH(bool, tearoff);
        QFETCH(int, sheets);
        Season s;
        SilentSink sink;
        LoadWholeSeason(s, IniFile::load(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")), true, sink);
        QCOMPARE(s.League.MaxGames, 16);
        PickSheetJob job;
        job.Week = 1;
        job.SheetNames.assign(static_cast<std::size_t>(sheets), QString());
        job.Comment = DefaultPickSheetComment();
        job.Tearoff = tearoff;

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
        {
            ReportOutput out = ReportOutput::ToPdfFile(pdf);
            PrintPickSheets(out, s, job);
        }
        const int pages = PdfPageCount(pdf);
        QVERIFY2(pages >= 0, "pdfinfo could not read the document");
        QCOMPARE(pages, sheets);
        const QString text = PdfLayoutText(pdf, {"-f", "1", "-l", "1"});
        // The first and the last (Monday) game, and the note under them, on the first page.
        QVERIFY2(text.contains(QStringLiteral("Baltimore")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("San Francisco")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Visitors are shown first")), qPrintable(text));
        if (tearoff)
            QVERIFY2(text.contains(QStringLiteral("NYJ")), qPrintable(text)); // the 16th piece of the strip
    }
};

QTEST_MAIN(TestPickSheetsModern)
#include "test_pick_sheets_modern.moc"
