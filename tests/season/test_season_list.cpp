// The seasons the season selection lists and the line it selects.
#include "season/season_list.h"

#include <QTest>

using namespace kestrel;

namespace {

const QString Folder = QStringLiteral("/seasons");
const QString Current = Folder + QStringLiteral("/KESTREL.INI");

// Turns each line into "text|year|file" so that whole lists compare at once and a failure prints
// readably. The folder and the slash after it, hence the + 1, are cut from the path.
QStringList Shown(const std::vector<SeasonLine>& lines)
{
    QStringList out;
    for (const SeasonLine& l : lines)
        out << QStringLiteral("%1|%2|%3").arg(l.text).arg(l.year).arg(l.file.mid(Folder.size() + 1));
    return out;
}

} // namespace

class TestSeasonList : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void selected_data();
    void selected();
};

void TestSeasonList::lines_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");

    // The files arrive unsorted. The current season carries year 0 and still has to come first.
    QTest::newRow("current first, then by year")
        << QStringList{"KES1996.INI", "KES1995.INI", "KESTREL.INI"}
        << QStringList{"[current]|0|KESTREL.INI", "1995|1995|KES1995.INI", "1996|1996|KES1996.INI"};
    // The current line shows the path handed in by the caller, while an archived one keeps the
    // spelling found in the folder.
    QTest::newRow("names without regard to case")
        << QStringList{"kes1994.ini", "Kestrel.Ini"} << QStringList{"[current]|0|KESTREL.INI", "1994|1994|kes1994.ini"};
    // A year needs four digits without a leading zero, and the extension must be INI. There is no
    // current line either, because KESTREL.INI is not among the files.
    QTest::newRow("names that are not a year left out")
        << QStringList{"KESTEST.INI", "KESOLD.INI", "KES.INI", "KES19X5.INI", "KES0995.INI", "KES1997.TXT",
                       "NOTES.INI", "KES1993.INI"}
        << QStringList{"1993|1993|KES1993.INI"};
    // The two names differ in case alone, and the first one found stays.
    QTest::newRow("a year listed once") << QStringList{"KES1995.INI", "kes1995.ini"} << QStringList{"1995|1995|KES1995.INI"};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestSeasonList::lines()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QCOMPARE(Shown(SeasonLines(Current, files)), lines);
}

// Rows count from 0 in the sorted list built by selected(): current, 1995, 1996. A season that is
// not listed gives -1.
void TestSeasonList::selected_data()
{
    QTest::addColumn<QString>("iniFile");
    QTest::addColumn<int>("row");
    QTest::newRow("current") << Current << 0;
    QTest::newRow("archived") << Folder + "/KES1996.INI" << 2;
    QTest::newRow("archived, other case") << Folder + "/kes1995.ini" << 1;
    QTest::newRow("not listed") << Folder + "/KES1990.INI" << -1;
}

void TestSeasonList::selected()
{
    QFETCH(QString, iniFile);
    QFETCH(int, row);
    // The same path serves as the listed current season and as the one LineOfSeason compares with.
    const auto lines = SeasonLines(Current, {"KESTREL.INI", "KES1995.INI", "KES1996.INI"});
    QCOMPARE(LineOfSeason(lines, iniFile, Current), row);
}

QTEST_GUILESS_MAIN(TestSeasonList)
#include "test_season_list.moc"
