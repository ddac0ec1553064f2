// The clipboard document and the plain-text document of the command line.
#include "fake_clipboard.h"
#include "print/report_output.h"
#include "report_script.h"

#include <QBuffer>
#include <QtTest>

using namespace kestrel;
using namespace kestrel::test::script;

namespace kestrel::test {

namespace {

// The page marker as it stands in a finished text. Its first break ends an open line, and the last
// two close the marker's line and leave one empty line below it. After a line that has already
// ended, the first break gives an empty line above the marker instead.
const QString M = QStringLiteral("\n[New Page]\n\n");

} // namespace

// One table of command scripts drives both the clipboard and the text destination, so a row added
// there is checked in both. The remaining tests call the print methods of the output directly.
class TestReportText : public QObject {
    Q_OBJECT

private slots:
    void deviceThatCannotWrite_isReported();
    void clipboardDocument_data();
    void clipboardDocument();
    void textDocument_data() { clipboardDocument_data(); }
    void textDocument();
    void bufferLivesUntilEndDocument();
    void deviceGetsUtf8();
};

void TestReportText::clipboardDocument_data()
{
    QTest::addColumn<ReportScript>("commands");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("convertHalves");
    QTest::addColumn<QString>("expected");

    // Columns count from 1, so column 2 puts one blank before the text.
    QTest::newRow("column 2 on an empty buffer")
        << ReportScript{line(2, "A"), end()} << QString() << false << QString(" A\n");
    // "Bob" fills columns 2 to 4 and the next free column is 5, so column 22 needs 22 - 5 = 17
    // blanks. The empty text still moves there, and column 0 continues wherever the line stands.
    QTest::newRow("name, column 22, then column 0")
        << ReportScript{text(2, "Bob"), text(22, ""), text(0, "@ "), end()} << QString() << false
        << QString(" Bob" + QString(17, ' ') + "@ ");
    // After six letters the next column is 7. X, asked for column 3, goes there, and Y then finds
    // column 7 already taken.
    QTest::newRow("column already passed adds no blanks")
        << ReportScript{text(1, "abcdef"), text(3, "X"), text(7, "Y"), end()} << QString() << false
        << QString("abcdefXY");
    QTest::newRow("columns count from the last line break")
        << ReportScript{line(1, "a long first line"), text(5, "x"), end()} << QString() << false
        << QString("a long first line\n    x");
    QTest::newRow("page marker between pages, last one removed")
        << ReportScript{line(1, "p1"), page(), line(3, "p2"), page(), end()} << QString() << false
        << QString("p1\n" + M + "  p2\n");
    // The open line "abc" is ended by the marker's own first break, and three blanks lead to
    // column 4 of the new line.
    QTest::newRow("columns after a page marker start a fresh line")
        << ReportScript{text(1, "abc"), page(), text(4, "d"), end()} << QString() << false
        << QString("abc" + M + "   d");
    QTest::newRow("only the last of two markers is removed")
        << ReportScript{line(1, "p1"), page(), page(), end()} << QString() << false
        << QString("p1\n" + M);
    // The old text has no line end, so it takes two breaks to leave one empty line between.
    QTest::newRow("appended below old text after one empty line")
        << ReportScript{line(1, "A"), end()} << QString("X") << false << QString("X\n\nA\n");
    // A blank after the half is used up by ".5", while a half at the end of the text makes it one
    // character longer.
    QTest::newRow("halves converted")
        << ReportScript{line(1, "+3½ NYG"), line(1, "+3½"), end()} << QString() << true
        << QString("+3.5NYG\n+3.5\n");
    QTest::newRow("halves kept when not converting")
        << ReportScript{line(1, "+3½ NYG"), end()} << QString() << false << QString("+3½ NYG\n");
    QTest::newRow("old clipboard line ends are kept")
        << ReportScript{line(1, "A"), end()} << QString("X\r\nY") << false << QString("X\r\nY\n\nA\n");
    QTest::newRow("old clipboard text is not converted")
        << ReportScript{line(1, "c½ d"), end()} << QString("a½ b") << true << QString("a½ b\n\nc.5d\n");
    // The commands between the two texts must not disturb the column count: B still gets its three
    // blanks, and no line end follows it.
    QTest::newRow("printer-only commands leave the text unchanged")
        << ReportScript{font("Courier New"), size(14), emphasis(true), line(2, "A"), style7(true), style8(true),
                        right(1440), down(-720), text(4, "B"), emphasis(false), end()}
        << QString() << false << QString(" A\n   B");
    QTest::newRow("unknown command codes are ignored")
        << ReportScript{{11, 5, "zz"}, {-1, 0, "zz"}, line(1, "A"), {99}, end()} << QString() << false
        << QString("A\n");
}

void TestReportText::clipboardDocument()
{
    QFETCH(ReportScript, commands);
    QFETCH(QString, before);
    QFETCH(bool, convertHalves);
    QFETCH(QString, expected);

    // Both ways of running a script must give the same text. Clipboard and output are made anew
    // for each, or the second document would be appended below the first.
    for (auto run : {&RunByCode, &RunByName}) {
        FakeClipboard clip;
        clip.text = before;
        ReportOutput out = ReportOutput::ToClipboard(clip, convertHalves);
        QCOMPARE(out.destination(), PrintDest::Clipboard);
        run(out, commands);
        QCOMPARE(clip.text, expected);
        QVERIFY(!clip.text.mid(before.size()).contains(u'\r')); // the desktop's line ends
        QCOMPARE(clip.sets, 1);
    }
}

// The command line's document: the clipboard document alone.
void TestReportText::textDocument()
{
    QFETCH(ReportScript, commands);
    QFETCH(QString, before);
    QFETCH(bool, convertHalves);
    QFETCH(QString, expected);
    // Text delivery has no older content to append to, so the old text and the two breaks after it
    // are cut from the expected value: for "X", the text "X\n\nA\n" loses 1 + 2 characters and
    // becomes "A\n".
    if (!before.isEmpty())
        expected = expected.mid(before.size() + 2);

    QStringList delivered;
    ReportOutput out = ReportOutput::ToText([&](const QString& d) { delivered << d; }, convertHalves);
    RunByCode(out, commands);
    // Comparing with a list of one also proves that the callback ran exactly once. On a mismatch
    // the macro returns, so first() below is not reached with an empty list.
    QCOMPARE(delivered, QStringList{expected});
    QVERIFY(!delivered.first().contains('\r'));
}

void TestReportText::bufferLivesUntilEndDocument()
{
    FakeClipboard clip;
    ReportOutput out = ReportOutput::ToClipboard(clip, false);
    out.PrintText(3, "ab");
    QCOMPARE(out.clipboardBuffer(), QString("  ab"));
    QCOMPARE(clip.sets, 0);
    out.EndDocument();
    QCOMPARE(out.clipboardBuffer(), QString());

    // A second document on the same output starts from an empty buffer and
    // goes below the first.
    out.PrintLine(2, "cd");
    out.EndDocument();
    QCOMPARE(clip.text, QString("  ab\n\n cd\n"));
}

// Halves are not converted here, so the half sign arrives as the two bytes C2 BD. Of the two page
// markers the last is dropped, as on the clipboard.
void TestReportText::deviceGetsUtf8()
{
    QBuffer dev;
    dev.open(QIODevice::WriteOnly);
    ReportOutput out = ReportOutput::ToDevice(dev, false);
    out.PrintLine(1, "Dal +3½");
    out.NewPage();
    out.PrintLine(1, "é");
    out.NewPage();
    out.EndDocument();
    QCOMPARE(dev.data(), QByteArray("Dal +3\xC2\xBD\n\n[New Page]\n\n\xC3\xA9\n"));
}

void TestReportText::deviceThatCannotWrite_isReported()
{
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    ReportOutput out = ReportOutput::ToDevice(readOnly, false);
    out.PrintLine(1, QStringLiteral("lost"));
    // The device refuses writing from the start, but that shows only after EndDocument, when the
    // collected text goes out.
    QVERIFY(!out.failed());
    out.EndDocument();
    QVERIFY(out.failed());
    QVERIFY(out.error().startsWith(QStringLiteral("The report could not be written")));

    QBuffer fine;
    QVERIFY(fine.open(QIODevice::WriteOnly));
    ReportOutput ok = ReportOutput::ToDevice(fine, false);
    ok.PrintLine(1, QStringLiteral("kept"));
    ok.EndDocument();
    QVERIFY(!ok.failed());
    QCOMPARE(ok.error(), QString());
}

} // namespace kestrel::test

QTEST_MAIN(kestrel::test::TestReportText)
#include "test_report_text.moc"
