// The HTML and CSV forms of each report against its checked-in text
// document: the same values, row for row, in the same order. Then the page
// itself: valid, self-contained, and a name from the file shown as text.

#include "cli_run.h"

#include <QTextDocumentFragment>

namespace kestrel::test {

namespace {

// Checks the CSV, HTML and PDF output of the reports against text documents or the program's own
// text output. Helpers break a printed line, a CSV file and an HTML table into lists of words or
// cells, so that spacing and markup drop out and the values can be compared in order. The
// remaining tests look at the page's markup, the escaping of names, the pages of a PDF, and the
// refusals. Tests that need tidy or pdftotext are skipped where the tool is not installed.
const QString Season1995 = QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");
const QString Pool1999 = QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");
const QString Modern = QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI");

// The words of a printed line as values: halves as ".5", "12)" as 12,
// "35- 0" as one score, a spread apart from its team.
QStringList TextWords(QString line)
{
    // A half followed by a space takes that space with it. This has to run before the replacement
    // of the bare sign, which would leave no half for it to match.
    line.replace(QStringLiteral("\u00bd "), QStringLiteral(".5")).replace(QChar(0x00bd), QStringLiteral(".5"));
    line.replace(QRegularExpression(QStringLiteral("-\\s+")), QStringLiteral("-"));
    line.replace(QRegularExpression(QStringLiteral("([A-Za-z.])([+-][0-9.])")), QStringLiteral("\\1 \\2"));
    QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (QString& w : words)
        if (w.size() > 1 && w.endsWith(QLatin1Char(')')))
            w.chop(1);
    return words;
}

// The words of a row of cells.
QStringList CellWords(const QStringList& cells)
{
    // A cell of several words counts as several, as in the printed line, and an empty cell adds
    // nothing, just as a blank column leaves no word there.
    QStringList words;
    for (const QString& c : cells)
        words << c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

// RFC 4180, as a reader would take it.
QList<QStringList> ParseCsv(const QString& text, bool* wellFormed)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Inside quotes a comma or a line end belongs to the field, which is why this state is looked
    // at before the separators. For example "a ""b""",c gives the two fields a "b" and c. A row is
    // stored at its line end, so a last row without one is missing from the result and wellFormed
    // is false.
    bool quoted = false;
    *wellFormed = text.endsWith(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one quote. The second is stepped over here, or it would
            // be taken for the end of the field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            field.clear();
            rows << row;
            row.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// The body cells of each table row of the page, unescaped.
QList<QStringList> HtmlRows(const QString& html)
{
    QList<QStringList> rows;
    // The dot does not match a line break, so a row is found when it is a bare <tr> standing on
    // one line. The lazy .*? stops at the nearest end tag; a greedy one would run rows together.
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression td(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (auto m = tr.globalMatch(html); m.hasNext();) {
        const QString inner = m.next().captured(1);
        // A heading row holds no td cells and is left out, so the result lines up with CSV rows
        // whose header was taken off.
        if (!inner.contains(QLatin1String("<td")))
            continue;
        QStringList cells;
        for (auto c = td.globalMatch(inner); c.hasNext();)
            cells << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText();
        rows << cells;
    }
    return rows;
}

// Each row's words stand, in order, as the words of a line of the text.
void CompareWithText(const QList<QStringList>& rows, const QStringList& textLines, const char* form)
{
    // The position moves forward through the text and is not reset between rows, which is what
    // checks the order. It also steps past a matched line, so two equal rows need two equal lines.
    // Text lines that match no row, such as titles, are passed over. A failed check returns from
    // this helper alone; the calling test goes on with the failure recorded.
    qsizetype at = 0;
    for (const QStringList& row : rows) {
        const QStringList words = CellWords(row);
        while (at < textLines.size() && TextWords(textLines[at]) != words)
            ++at;
        QVERIFY2(at < textLines.size(),
                 qPrintable(QStringLiteral("%1 row not in the text, in order: ").arg(QLatin1String(form))
                            + row.join(QLatin1Char('|'))));
        ++at;
    }
}

} // namespace

class TestCliForms : public QObject {
    Q_OBJECT

private slots:
    void sameValues_data();
    void sameValues();
    void stillAliveAgainstTable();
    void escapedName();
    void validPage_data();
    void validPage();
    void pdfPages();
    void refused_data();
    void refused();
    void unwritableOutput();
};

// The row count is fixed here because CompareWithText accepts rows that are a subset of the text:
// a CSV that lost a team would still be found in order. The count catches that.
void TestCliForms::sameValues_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("rows"); // of the CSV, the header row left out
    const QString pool = QStringLiteral(KESTREL_FIXTURES "/pool/");
    const QString league = QStringLiteral(KESTREL_FIXTURES "/league/");
    const QString modern = QStringLiteral(KESTREL_FIXTURES "/modern/");
    QTest::newRow("standings to date, with the minimum")
        << QStringList{"--season", Pool1999, "standings", "--week", "3", "--period", "to-date"}
        << pool + "standings_week3_to_date.txt" << 4;
    QTest::newRow("standings, 32 teams")
        << QStringList{"--season", Modern, "standings", "--week", "2", "--period", "to-date"}
        << modern + "standings_week2_to_date.txt" << 4;
    QTest::newRow("pick summary") << QStringList{"--season", Season1995, "pick-summary", "--week", "5"}
                                  << pool + "pick_summary_1995_week5.txt" << 12;
    QTest::newRow("net results") << QStringList{"--season", Season1995, "net-results", "--week", "9"}
                                 << pool + "net_results_1995_week9.txt" << 13;
    QTest::newRow("division tables") << QStringList{"--season", Season1995, "tables", "--week", "17"}
                                     << league + "tables_week17.txt" << 30;
    QTest::newRow("division tables, 32 teams") << QStringList{"--season", Modern, "tables", "--week", "2"}
                                               << modern + "tables_week2.txt" << 32;
    QTest::newRow("league statistics") << QStringList{"--season", Season1995, "league-stats", "--week", "17"}
                                       << league + "league_stats_week17.txt" << 30;
    QTest::newRow("league statistics, a count")
        << QStringList{"--season", Season1995, "league-stats", "--week", "10", "--category", "4", "--conference",
                       "nfc", "--vs-spread"}
        << league + "league_stats_week10_winning_streak_nfc_vs_spread.txt" << 15;
    QTest::newRow("team statistics") << QStringList{"--season", Season1995, "team-stats", "--team", "7"}
                                     << league + "team_stats_dallas.txt" << 21;
    QTest::newRow("playoff picture") << QStringList{"--season", Modern, "playoff-seeds", "--week", "2"}
                                     << modern + "playoff_seeds_week2.txt" << 18;
}

void TestCliForms::sameValues()
{
    QFETCH(QStringList, args);
    QFETCH(QString, document);
    QFETCH(int, rows);
    const QStringList textLines = ReadText(document).split(QLatin1Char('\n'));
    // An empty text still splits into one line, so the size is checked before anything is compared
    // with it.
    QVERIFY(textLines.size() > 3);

    const CliRun csv = RunCli(args + QStringList{"--format", "csv"});
    QCOMPARE(csv.exitCode, 0);
    bool wellFormed = false;
    QList<QStringList> csvRows = ParseCsv(csv.out, &wellFormed);
    QVERIFY2(wellFormed, "LF line ends, the last line ended");
    QVERIFY(!csvRows.isEmpty());
    const QStringList header = csvRows.takeFirst();
    QCOMPARE(csvRows.size(), rows);
    // Several tables in one file: the table's name leads each row.
    const bool named = header.first() == QLatin1String("Division") || header.first() == QLatin1String("Conference")
                       || header.first() == QLatin1String("Games");
    // In the text such a name is a heading above its table and not part of the line, so the first
    // cell is dropped before the comparison. The loop works on a copy of each row for that reason.
    // Cells must carry plain values: no outer blanks, and a half as .5 instead of the sign.
    QList<QStringList> values;
    for (QStringList r : csvRows) {
        QCOMPARE(r.size(), header.size());
        for (const QString& cell : r)
            QVERIFY2(cell == cell.trimmed() && !cell.contains(QChar(0x00bd)), qPrintable(cell));
        if (named)
            r.removeFirst();
        values << r;
    }
    CompareWithText(values, textLines, "CSV");

    const CliRun html = RunCli(args + QStringList{"--format", "html"});
    QCOMPARE(html.exitCode, 0);
    const QList<QStringList> htmlRows = HtmlRows(html.out);
    // The page holds every row of the CSV, and the tables the CSV leaves out.
    CompareWithText(htmlRows, textLines, "HTML");
    // The CSV's rows must come first in the page and in the same order; further tables may follow
    // them. Both lists have lost their headings by now, and values has lost the table names as
    // well.
    QVERIFY(htmlRows.size() >= values.size());
    QCOMPARE(htmlRows.mid(0, values.size()), values);
}

// Who can still win has a table for its text; the forms are the printed
// page, in the page's order and with the page's names.
void TestCliForms::stillAliveAgainstTable()
{
    const QStringList args{"--season", Pool1999, "still-alive", "--week", "3", "--period", "to-date"};
    const CliRun table = RunCli(args);
    QCOMPARE(table.exitCode, 0);
    // The line end after the last row would give an empty entry, which is skipped so that the
    // number of lines can be compared with the number of rows.
    QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.takeFirst(), QStringLiteral("player\tname\tstatus\tbest\tworst"));
    const CliRun csv = RunCli(args + QStringList{"--format", "csv"});
    QCOMPARE(csv.exitCode, 0);
    bool wellFormed = false;
    QList<QStringList> rows = ParseCsv(csv.out, &wellFormed);
    QVERIFY(wellFormed);
    QCOMPARE(rows.takeFirst(), (QStringList{"Player", "Status", "Best", "Worst"}));
    QCOMPARE(rows.size(), lines.size());
    const QList<QStringList> htmlRows = HtmlRows(RunCli(args + QStringList{"--format", "html"}).out);
    QCOMPARE(htmlRows, rows);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 5);
        // The table prints the full name and the forms its first twenty characters, so the name is
        // cut the same way before the search.
        const QString shown = f[1].left(20).trimmed();
        // Rows are looked up by name because the table and the printed page may list the players
        // in different orders.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList& r) { return r[0] == shown; });
        QVERIFY2(row != rows.end(), qPrintable(shown));
        // The forms write the status with a capital: abc in the table is expected as Abc. Best and
        // worst must be the same text in both.
        QCOMPARE(row->mid(1), (QStringList{f[2].left(1).toUpper() + f[2].mid(1), f[3], f[4]}));
    }
}

void TestCliForms::escapedName()
{
    QTemporaryDir dir;
    QByteArray text = ReadText(Pool1999).toUtf8();
    // Without this name in the fixture the replacement below would do nothing, and the test would
    // look at an ordinary page.
    QVERIFY(text.contains("Name=Ann Arbor"));
    const QString evil = QStringLiteral("<script>alert(1)</script> & Co");
    const QString season = WriteSeason(dir, text.replace("Name=Ann Arbor", "Name=" + evil.toUtf8()));
    QVERIFY(!season.isEmpty());
    const CliRun html = RunCli({"--season", season, "standings", "--week", "3", "--format", "html"});
    QCOMPARE(html.exitCode, 0);
    QVERIFY(!html.out.contains(QLatin1String("<script")));
    // Twenty characters of the name are shown, escaped.
    QVERIFY2(html.out.contains(QLatin1String("&lt;script&gt;alert(1)")), qPrintable(html.out));
    bool found = false;
    // Reads the cell back through the HTML parser, so the escapes are undone. The first twenty
    // characters of the name are <script>alert(1)</sc, the cut falling inside the end tag.
    for (const QStringList& row : HtmlRows(html.out))
        found = found || (row.size() > 1 && row[1] == evil.left(20).trimmed());
    QVERIFY2(found, "the name, read back from the page, is the text of the file");

    const CliRun csv = RunCli({"--season", season, "standings", "--week", "3", "--format", "csv"});
    QCOMPARE(csv.exitCode, 0);
    // The shown name holds no comma, quote or line end, so it stands in the CSV between bare
    // commas, without quotes or HTML escapes.
    QVERIFY(csv.out.contains(QLatin1Char(',') + evil.left(20).trimmed() + QLatin1Char(',')));
}

void TestCliForms::validPage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("standings") << QStringList{"--season", Pool1999, "standings", "--week", "3", "--period", "to-date"};
    QTest::newRow("tables with the playoff picture") << QStringList{"--season", Modern, "tables", "--week", "2"};
    QTest::newRow("net results") << QStringList{"--season", Season1995, "net-results", "--week", "9"};
    QTest::newRow("pick summary") << QStringList{"--season", Season1995, "pick-summary", "--week", "5"};
}

void TestCliForms::validPage()
{
    QFETCH(QStringList, args);
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed (scripts/setup.sh test)");
    const CliRun html = RunCli(args + QStringList{"--format", "html"});
    QCOMPARE(html.exitCode, 0);
    // Each of these would have the page run a script or fetch something from elsewhere. The search
    // covers the whole output, so a report text with such a string would fail too.
    for (const char* outside : {"<script", "<link", "src=", "@import", "url(", "http:", "https:"})
        QVERIFY2(!html.out.contains(QLatin1String(outside)), outside);
    QVERIFY(html.out.contains(QLatin1String("@media print")));
    QVERIFY(html.out.contains(QLatin1String("name=\"viewport\"")));
    QVERIFY(html.out.contains(QLatin1String("<th scope=\"col\"")));
    QProcess p;
    p.start(tidy, {"-errors", "-q"});
    QVERIFY(p.waitForStarted());
    p.write(html.out.toUtf8());
    // Tidy reads its input to the end, so the channel must be closed before waiting, or it would
    // go on waiting for more.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished());
    const QString said = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    // Tidy ends with 1 for warnings and 2 for errors, so 0 asks for a page without either.
    QVERIFY2(p.exitCode() == 0, qPrintable(said));
}

void TestCliForms::pdfPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed (scripts/setup.sh test)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    // Two players with names: two sheets, one a page.
    const CliRun r = RunCli({"--season", Season1995, "pick-sheets", "--week", "19", "--one-for-each", "--format", "pdf",
                             "--output", pdf});
    QCOMPARE(r.exitCode, 0);
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // pdftotext puts a form feed after each page, the last one included; the empty piece behind
    // that one must not count as a page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    const QString golden = ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/pick_sheets_1995_week19_each.txt"));
    // The marker stands between sheets, so one marker means two sheets.
    const int sheets = static_cast<int>(golden.count(QLatin1String("[New Page]"))) + 1;
    QCOMPARE(pages.size(), sheets);
    // Each sheet's heading from the text document is on its own page.
    const QStringList goldenSheets = golden.split(QStringLiteral("[New Page]"));
    for (int i = 0; i < sheets; ++i) {
        // A sheet after a marker begins with a line end. Without the trim its first line would be
        // empty, and an empty heading is found on any page.
        const QString heading = goldenSheets[i].trimmed().section(QLatin1Char('\n'), 0, 0).simplified();
        QVERIFY2(pages[i].simplified().contains(heading), qPrintable(heading));
    }

    // The standings' pages carry the title and the lines of the text.
    const QString standings = dir.filePath(QStringLiteral("standings.pdf"));
    QCOMPARE(RunCli({"--season", Pool1999, "standings", "--week", "3", "--period", "to-date", "--format", "pdf",
                     "--output", standings})
                 .exitCode,
             0);
    info.start(QStringLiteral("pdftotext"), {"-layout", standings, "-"});
    QVERIFY(info.waitForFinished());
    // The whole print becomes one line with single blanks, so a line of the document is found
    // whatever column spacing the PDF has. Lines with the <date> mark are not searched for, and
    // blank lines match trivially.
    const QString printed = QString::fromUtf8(info.readAllStandardOutput()).simplified();
    for (const QString& line : ReadText(QStringLiteral(KESTREL_FIXTURES "/pool/standings_week3_to_date.txt")).split(QLatin1Char('\n')))
        if (!line.contains(QLatin1String("<date>")))
            QVERIFY2(printed.contains(line.simplified()), qPrintable(line));
}

void TestCliForms::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown format") << QStringList{"--season", Pool1999, "standings", "--week", "3", "--format", "xls"}
                                    << "unknown format \"xls\"";
    QTest::newRow("pick sheets as a table")
        << QStringList{"--season", Season1995, "pick-sheets", "--week", "3", "--format", "csv"}
        << "unknown format \"csv\"";
}

void TestCliForms::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());

    // A PDF to a terminal: "script" gives the program one.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        return;
    // The terminal case does not depend on the row's arguments, so it runs for one row.
    if (QTest::currentDataTag() != QLatin1String("unknown format"))
        return;
    QProcess p;
    // The shell prints the program's exit status into the terminal, where the test reads it
    // together with the message. stdout and stderr arrive there as one stream. The single quotes
    // keep a path with blanks in one piece.
    const QString command = QStringLiteral("'%1' --season '%2' standings --week 3 --format pdf; echo \"exit=$?\"")
                                .arg(QStringLiteral(KESTREL_CLI), Pool1999);
    p.start(QStringLiteral("script"), {"-qec", command, "/dev/null"});
    QVERIFY(p.waitForFinished(30000));
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(shown.contains(QLatin1String("exit=2")), qPrintable(shown));
    QVERIFY2(shown.contains(QLatin1String("--output")), qPrintable(shown));
    QVERIFY(!shown.contains(QLatin1String("%PDF")));
}

void TestCliForms::unwritableOutput()
{
    QTemporaryDir dir;
    // The parent folders do not exist, so the file cannot be created. Every format has to report
    // this with status 1, not just the one that writes a PDF.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out"));
    for (const char* format : {"pdf", "html", "csv"}) {
        const CliRun r = RunCli({"--season", Pool1999, "standings", "--week", "3", "--format", format, "--output",
                                 missing + QLatin1Char('.') + QLatin1String(format)});
        QVERIFY2(r.exitCode == 1, format);
        QVERIFY2(r.err.contains(QLatin1String("cannot write")), qPrintable(r.err));
    }
}

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestCliForms)
#include "test_cli_forms.moc"
