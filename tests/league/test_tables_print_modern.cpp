// The division tables of a 32-team season printed: all eight divisions of
// four on one page, in division order, none left out; the playoff picture on
// the page after.
#include "league/division_tables_report.h"
#include "season/loaders.h"
#include "pdf_tools.h"
#include "print/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using kestrel::test::PdfLayoutText;
using kestrel::test::PdfPageCount;

class TestTablesPrintModern : public QObject {
    Q_OBJECT

private slots:
    void eightDivisionsPrinted()
    {
        Season s;
        SilentSink sink;
        LoadWholeSeason(s, IniFile::load(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI")), true, sink);
        const TablesReport report = BuildTablesReport(s, 2, QStringLiteral("Current"), QDateTime::currentDateTime(), sink);
        QCOMPARE(report.DivisionCount, 8);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tables.pdf"));
        {
            ReportOutput out = ReportOutput::ToPdfFile(pdf);
            PrintTables(out, report, 1);
        }
        const int pages = PdfPageCount(pdf);
        QVERIFY2(pages >= 0, "pdfinfo could not read the document");
        // Eight divisions of four take the lines six of five take: one page;
        // the playoff picture has the next to itself.
        QCOMPARE(pages, 2);
        const QString whole = PdfLayoutText(pdf);
        const qsizetype pageEnd = whole.indexOf(u'\f');
        QVERIFY2(pageEnd > 0, "no page break in the text of the PDF");
        const QString text = whole.left(pageEnd);
        const QString next = whole.mid(pageEnd);
        QVERIFY(!text.contains(QLatin1String("Playoff Picture")));
        for (const char* line : {"Playoff Picture - Current Week 2", "AFC Seeds", " 1 Buffalo", "NFC Seeds", " 7 Arizona"})
            QVERIFY2(next.contains(QLatin1String(line)), line);
        qsizetype at = 0;
        for (const char* name : {"AFC East", "AFC North", "AFC South", "AFC West", "NFC East", "NFC North", "NFC South",
                                 "NFC West"}) {
            const qsizetype found = text.indexOf(QLatin1String(name), at);
            QVERIFY2(found >= 0, name);
            at = found;
        }
        for (const char* team : {"Baltimore", "Houston", "LA Chargers", "Las Vegas", "Tennessee", "LA Rams"})
            QVERIFY2(text.contains(QLatin1String(team)), team);
    }
};

QTEST_MAIN(TestTablesPrintModern)
#include "test_tables_print_modern.moc"
