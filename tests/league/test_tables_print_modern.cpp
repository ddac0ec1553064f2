// The division tables of a 32-team season printed: all eight divisions of
// four on one page, in division order, none left out.
#include "division_tables_report.h"
#include "loaders.h"
#include "pdf_tools.h"
#include "report_output.h"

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
        // Eight divisions of four take the lines six of five take: one page.
        QCOMPARE(pages, 1);
        const QString text = PdfLayoutText(pdf);
        qsizetype at = 0;
        for (const char* name : {"AFC East", "AFC North", "AFC South", "AFC West", "NFC East", "NFC North", "NFC South",
                                 "NFC West"}) {
            const qsizetype next = text.indexOf(QLatin1String(name), at);
            QVERIFY2(next >= 0, name);
            at = next;
        }
        for (const char* team : {"Baltimore", "Houston", "LA Chargers", "Las Vegas", "Tennessee", "LA Rams"})
            QVERIFY2(text.contains(QLatin1String(team)), team);
    }
};

QTEST_MAIN(TestTablesPrintModern)
#include "test_tables_print_modern.moc"
