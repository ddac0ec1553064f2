// The printer code, writing through Qt's own PDF output and read back with
// poppler's tools.
#include "print/report_output.h"
#include "pdf_tools.h"
#include "report_script.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kestrel;
using namespace kestrel::test::script;

namespace kestrel::test {

namespace {

// The text of the pages with the common left margin removed. Courier New is
// 10 points here, so 6 points to a character column.
QStringList layoutLines(const QString& pdf)
{
    // The option -nopgbrk leaves out the form feeds, which would otherwise stand before the first
    // line of a page and hide its leading blanks from the margin count.
    const QString text = RunTool(QStringLiteral("pdftotext"), {"-layout", "-fixed", "6", "-nopgbrk", pdf, "-"});
    QStringList lines = text.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Negative until the first line with text has been measured.
    qsizetype margin = -1;
    for (const QString& l : lines) {
        if (l.trimmed().isEmpty())
            continue;
        // The number of leading blanks: "   abc" has 6 characters, 3 without them, so 3. The copy
        // is needed because remove changes the string it works on.
        const qsizetype lead = l.size() - QString(l).remove(QRegularExpression("^ +")).size();
        // The smallest indent counts as the page margin. A report whose lines are all indented
        // loses that indent too, so a layout row needs a line that starts in column 1.
        margin = margin < 0 ? lead : std::min(margin, lead);
    }
    // Empty lines are dropped, so the result shows columns and the order of lines but not the
    // vertical spacing.
    QStringList out;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            out << l.mid(margin).remove(QRegularExpression(" +$"));
    return out;
}

// The left and top edge of a word, measured from the top left corner of the page. The values stay
// at -1 for a word that was not found.
struct WordBox {
    double x = -1, y = -1;
};

// First occurrence of each word on the first page, in points.
QHash<QString, WordBox> wordBoxes(const QString& pdf)
{
    // With -bbox the tool writes one word element with its coordinates for each word on the page.
    const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    QHash<QString, WordBox> boxes;
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A later word with the same text is ignored, so the words a test measures should occur
        // once on the page.
        if (!boxes.contains(m.captured(3)))
            boxes.insert(m.captured(3), {m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return boxes;
}

// Put in front of the scripts because the measurements rest on it: one character is 6 points wide,
// both in layoutLines and in the distances of the movement rows.
const ReportScript Mono10{font("Courier New"), size(10)};

// Takes the left script by value, so Mono10 can be extended again and again without being changed.
ReportScript operator+(ReportScript a, const ReportScript& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Tests build a script of report commands, let ReportOutput write it to a PDF and read the file
// back: layoutLines for columns, wordBoxes for positions, PdfPageCount for pages. The font tests
// also ask the output object itself. Rows share the folder and the file counter but no output
// object.
class TestReportPrinter : public QObject {
    Q_OBJECT

private slots:
    void fontResolution_data();
    void fontResolution();
    void layout_data();
    void layout();
    void pages_data();
    void pages();
    void movement_data();
    void movement();
    void styles_data();
    void styles();
    void longReportContinuesOnNextPage();
    void jobTitle_namesReportAndWeek();
    void margins_atLeastTenMillimetres();
    void printerThatCannotOpen_isReported();

private:
    // Runs the script into a new PDF and returns its path, with the file finished.
    QString writePdf(const ReportScript& commands);
    // Lives as long as the test object, so files can be read after the output that wrote them is
    // gone.
    QTemporaryDir dir_;
    // Numbers the files of writePdf and styles, so a row cannot read what an earlier one left
    // behind.
    int files_ = 0;
};

QString TestReportPrinter::writePdf(const ReportScript& commands)
{
    const QString path = dir_.filePath(QStringLiteral("r%1.pdf").arg(++files_));
    // Destroyed on return, which completes a script that has no end() of its own. The caller
    // therefore reads a whole file.
    ReportOutput out = ReportOutput::ToPdfFile(path);
    RunByCode(out, commands);
    return path;
}

// These rows assume the Liberation fonts and no fonts of the names asked for
// (a Debian system without the Microsoft core fonts).
void TestReportPrinter::fontResolution_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("expected");
    // The expected fallback is looked up at run time, since it depends on the fonts installed.
    const QString first = QFontDatabase::families().value(0);
    // Case does not matter in the request, and the answer has the spelling of the installed
    // family.
    QTest::newRow("installed, lower case") << "liberation mono" << "Liberation Mono";
    QTest::newRow("installed, upper case") << "LIBERATION SANS" << "Liberation Sans";
    QTest::newRow("Courier New by substitute") << "Courier New" << "Liberation Mono";
    QTest::newRow("courier new lower case by substitute") << "courier new" << "Liberation Mono";
    QTest::newRow("Arial by substitute") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman by substitute") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("unknown name: first font") << "Kestrel Imaginary Gothic" << first;
    QTest::newRow("empty name: first font") << "" << first;
}

void TestReportPrinter::fontResolution()
{
    QFETCH(QString, requested);
    QFETCH(QString, expected);
    QCOMPARE(ResolveReportFont(requested), expected);

    // The same rule seen through the output object. The size is set before the name to show that a
    // change of name keeps it; nothing is printed.
    ReportOutput out = ReportOutput::ToPdfFile(dir_.filePath("unused.pdf"));
    out.SetFontSize(13);
    out.SetFontName(requested);
    QCOMPARE(out.font().family(), expected);
    QCOMPARE(out.font().pointSize(), 13);
}

// Columns count from 1, and column 0 means to go on where the last text ended. text leaves the
// line open, line ends it. The rows contain a line starting in column 1, so that layoutLines
// removes the page margin and nothing more.
void TestReportPrinter::layout_data()
{
    QTest::addColumn<ReportScript>("commands");
    QTest::addColumn<QStringList>("expected");

    // "abc" in column 5 has 4 blanks before it and ends in column 7; 12 more blanks bring "xyz" to
    // column 20.
    QTest::newRow("character columns")
        << ReportScript{line(1, "Title"), text(5, "abc"), text(20, "xyz"), line(0, "!"), end()}
        << QStringList{"Title", "    abc            xyz!"};
    // "abcdef" already reaches column 6, so the X meant for column 3 is neither printed over it
    // nor moved to a new line.
    QTest::newRow("column already passed continues after the text")
        << ReportScript{line(1, "ref"), text(1, "abcdef"), line(3, "X"), end()} << QStringList{"ref", "abcdefX"};
    QTest::newRow("column 0 continues the line")
        << ReportScript{text(1, "ab"), text(0, "cd"), line(0, ""), line(2, "e"), end()}
        << QStringList{"abcd", " e"};
    // Unlike the text output with conversion switched on, the page keeps the ½ character.
    QTest::newRow("halves printed as they are")
        << ReportScript{line(1, "Dal +3½"), end()} << QStringList{"Dal +3½"};
    // The bold and italic faces are as wide as the plain one, so "It" still starts in column 8 and
    // "U" in column 12.
    QTest::newRow("styles keep the columns")
        << ReportScript{emphasis(true), text(1, "Bold"), emphasis(false), style7(true), text(8, "It"),
                        style7(false), style8(true), line(12, "U"), style8(false), line(4, "plain"), end()}
        << QStringList{"Bold   It  U", "   plain"};
}

void TestReportPrinter::layout()
{
    QFETCH(ReportScript, commands);
    QFETCH(QStringList, expected);
    const QString pdf = writePdf(Mono10 + commands);
    QCOMPARE(layoutLines(pdf), expected);
}

// A new page at the end of a job adds no sheet unless something is printed after it; moving the
// position does not count as printing. A blank page between two printed ones is kept.
void TestReportPrinter::pages_data()
{
    QTest::addColumn<ReportScript>("commands");
    QTest::addColumn<int>("expected");
    QTest::newRow("one page") << ReportScript{line(1, "a"), end()} << 1;
    QTest::newRow("new page after the last page leaves no blank sheet")
        << ReportScript{line(1, "copy 1"), page(), line(1, "copy 2"), page(), end()} << 2;
    QTest::newRow("movement after the last new page prints nothing")
        << ReportScript{line(1, "a"), page(), down(1440), right(200), end()} << 1;
    QTest::newRow("two new pages in a row keep the blank page between")
        << ReportScript{line(1, "a"), page(), page(), line(1, "b"), end()} << 3;
    // There is no end() here: the job is completed when writePdf destroys its output.
    QTest::newRow("destructor sends an unfinished job") << ReportScript{line(1, "a"), page(), line(1, "b")} << 2;
}

void TestReportPrinter::pages()
{
    QFETCH(ReportScript, commands);
    QFETCH(int, expected);
    QCOMPARE(PdfPageCount(writePdf(Mono10 + commands)), expected);
}

// Each row starts with the lines "A" and "N", one line spacing apart; the
// word "B" must land at (dx, lines * spacing + dy) points from "A".
void TestReportPrinter::movement_data()
{
    // Moves are given in units of 1440 to the inch, which makes 20 to a point. The lines column
    // counts from "A", so a B printed right after "N" is at 2.
    QTest::addColumn<ReportScript>("commands");
    QTest::addColumn<double>("dx");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("dy");
    // The C takes 6 points and 720 units are 36, together 42.
    QTest::newRow("right half an inch after one character")
        << ReportScript{text(1, "C"), right(720), line(0, "B")} << 42.0 << 2 << 0.0;
    // 6 points for the C, 72 to the right and 36 back give the same 42.
    QTest::newRow("left is a negative move")
        << ReportScript{text(1, "C"), right(1440), right(-720), line(0, "B")} << 42.0 << 2 << 0.0;
    QTest::newRow("down an inch") << ReportScript{down(1440), line(1, "B")} << 0.0 << 2 << 72.0;
    QTest::newRow("up is a negative move") << ReportScript{down(2880), down(-1440), line(1, "B")} << 0.0 << 2 << 72.0;
    // 300 units are 15 points, and column 4 starts at 3 * 6 = 18. The column is measured from the
    // left edge and not from the new position, which would give 33.
    QTest::newRow("columns after a move right start at the column")
        << ReportScript{right(300), line(4, "B")} << 18.0 << 2 << 0.0;
    // The C ends its line far to the right, and B starts the third line below "A" at the left edge
    // again.
    QTest::newRow("new line returns to the left edge")
        << ReportScript{right(2880), line(0, "C"), line(0, "B")} << 0.0 << 3 << 0.0;
}

void TestReportPrinter::movement()
{
    QFETCH(ReportScript, commands);
    QFETCH(double, dx);
    QFETCH(int, lines);
    QFETCH(double, dy);
    const auto boxes = wordBoxes(writePdf(Mono10 + ReportScript{line(1, "A"), line(1, "N")} + commands + ReportScript{end()}));
    // Must come before the arithmetic: looking up a missing word gives -1 for both coordinates,
    // and the differences would mean nothing.
    QVERIFY2(boxes.contains("A") && boxes.contains("N") && boxes.contains("B"), qPrintable(QStringList(boxes.keys()).join(',')));
    // The line spacing is measured and not assumed, because it depends on the font. The range
    // checked next is only a rough one for 10 point type.
    const double spacing = boxes["N"].y - boxes["A"].y;
    QVERIFY(spacing > 10 && spacing < 14);
    // Both words are in the same font, so their boxes are offset alike and the difference is the
    // pure movement. Half a point is allowed for rounding.
    QVERIFY2(qAbs(boxes["B"].x - boxes["A"].x - dx) < 0.5, qPrintable(QString::number(boxes["B"].x - boxes["A"].x)));
    QVERIFY2(qAbs(boxes["B"].y - boxes["A"].y - (lines * spacing + dy)) < 0.5,
             qPrintable(QString::number(boxes["B"].y - boxes["A"].y)));
}

// The last column is the font name inside the PDF. Bold and italic select another face, while
// underline is drawn as a line and leaves the plain name.
void TestReportPrinter::styles_data()
{
    QTest::addColumn<ReportScript>("commands");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("pdfFont");
    QTest::newRow("emphasis is bold") << ReportScript{emphasis(true)} << true << false << false << "LiberationMono-Bold";
    QTest::newRow("style 7 is italic") << ReportScript{style7(true)} << false << true << false << "LiberationMono-Italic";
    QTest::newRow("style 8 is underline") << ReportScript{style8(true)} << false << false << true << "LiberationMono";
    QTest::newRow("styles combine") << ReportScript{emphasis(true), style7(true)} << true << true << false
                                    << "LiberationMono-BoldItalic";
    QTest::newRow("off again") << ReportScript{emphasis(true), style8(true), emphasis(false), style8(false)} << false
                               << false << false << "LiberationMono";
    // The style is set before the font changes, so it has to carry over to the new family.
    QTest::newRow("a new font name keeps the styles")
        << ReportScript{emphasis(true), font("Arial")} << true << false << false << "LiberationSans-Bold";
}

void TestReportPrinter::styles()
{
    QFETCH(ReportScript, commands);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, pdfFont);

    // Does not use writePdf, because the font has to be read from the output after the commands
    // and before the document ends.
    const QString path = dir_.filePath(QStringLiteral("s%1.pdf").arg(++files_));
    ReportOutput out = ReportOutput::ToPdfFile(path);
    RunByCode(out, Mono10 + commands);
    QCOMPARE(out.font().bold(), bold);
    QCOMPARE(out.font().italic(), italic);
    QCOMPARE(out.font().underline(), underline);
    QCOMPARE(out.font().pointSize(), 10);
    // Printed after the styles are set, so that the file contains text in this one font.
    out.PrintLine(1, "styled");
    // The output object is still alive below, so the document has to be ended here before pdffonts
    // can read it.
    out.EndDocument();

    // The only font in the file is the styled one.
    const QStringList fonts = RunTool("pdffonts", {path}).split('\n').mid(2).filter(QRegularExpression("\\S"));
    // The two heading lines of the tool's table and empty lines are already removed, which leaves
    // one row per font.
    QCOMPARE(fonts.size(), 1);
    QCOMPARE(fonts.first().section(' ', 0, 0), pdfFont);
}

// The script asks for no new page. 150 lines of about 12 points need some 1800 points, more than
// two A4 pages hold, so the output has to break pages by itself.
void TestReportPrinter::longReportContinuesOnNextPage()
{
    ReportScript commands = Mono10;
    for (int i = 1; i <= 150; ++i)
        commands.push_back(line(3, QStringLiteral("line %1").arg(i)));
    commands.push_back(end());
    const QString pdf = writePdf(commands);
    QVERIFY(PdfPageCount(pdf) >= 2);
    const QStringList lines = layoutLines(pdf);
    // An exact count shows that no line is lost or printed twice at a page break. The indent from
    // column 3 is missing in the result because the lines share it and layoutLines takes it for
    // margin.
    QCOMPARE(lines.size(), 150);
    for (int i = 0; i < 150; ++i)
        QCOMPARE(lines[i], QStringLiteral("line %1").arg(i + 1));
}

void TestReportPrinter::jobTitle_namesReportAndWeek()
{
    QCOMPARE(PrintJobTitle(QStringLiteral("Pool Standings"), 9), QStringLiteral("Kestrel - Pool Standings - Week 9"));
    // Without a week the title ends after the report's name.
    QCOMPARE(PrintJobTitle(QStringLiteral("Pick Sheets")), QStringLiteral("Kestrel - Pick Sheets"));

    const QString path = dir_.filePath(QStringLiteral("titled.pdf"));
    ReportOutput out = ReportOutput::ToPdfFile(path, QStringLiteral("Kestrel - Pool Standings - Week 9"));
    RunByCode(out, Mono10 + ReportScript{line(1, "a"), end()});
    QVERIFY(!out.failed());
    // The title given to the output arrives as the document title in the PDF's own information.
    QVERIFY(RunTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Kestrel - Pool Standings - Week 9")));
}

void TestReportPrinter::margins_atLeastTenMillimetres()
{
    // A PDF page has no unprintable edge, so the first character sits at the
    // smallest margin: 10 mm = 28.35 points from the left and top edges.
    const auto boxes = wordBoxes(writePdf(Mono10 + ReportScript{line(1, "Top"), end()}));
    QVERIFY(boxes.contains("Top"));
    QVERIFY2(qAbs(boxes["Top"].x - 28.35) < 1.0, qPrintable(QString::number(boxes["Top"].x)));
    // The top of the word's box may lie slightly below the margin, so the range allows more room
    // downwards than upwards.
    QVERIFY2(boxes["Top"].y >= 28.0 && boxes["Top"].y < 32.0, qPrintable(QString::number(boxes["Top"].y)));
}

void TestReportPrinter::printerThatCannotOpen_isReported()
{
    // A PDF file in a folder that does not exist cannot be opened, as a printer that refuses the job.
    const QString path = dir_.filePath(QStringLiteral("no-such-folder/r.pdf"));
    ReportOutput out = ReportOutput::ToPdfFile(path, QStringLiteral("Kestrel - Pool Standings - Week 3"));
    // Creating the output does not yet report the bad path; the failure shows once the script
    // runs.
    QVERIFY(!out.failed());
    // The script goes on past the failed start with a page change and more text, and these calls
    // have to return normally.
    RunByCode(out, Mono10 + ReportScript{line(1, "a"), page(), line(1, "b"), end()});
    QVERIFY(out.failed());
    // The message names the file as well as the job title, so the user can tell which report was
    // not printed.
    QVERIFY2(out.error().contains(path), qPrintable(out.error()));
    QVERIFY2(out.error().contains(QStringLiteral("Kestrel - Pool Standings - Week 3")), qPrintable(out.error()));
    QVERIFY(!QFile::exists(path));
}

} // namespace kestrel::test

QTEST_MAIN(kestrel::test::TestReportPrinter)
#include "test_report_printer.moc"
