// The values the Options dialog shows and the keys its save writes.
#include "season/option_values.h"

#include <QTest>

using namespace kestrel;

// Reading takes its values from two sources, the season in memory and the file. The save is
// checked through the list of writes it would make, and applying through the season's fields.
class TestOptionValues : public QObject {
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void changed_data();
    void changed();
    void apply_setsTheRulesHeldInMemory();
};

void TestOptionValues::reading_data()
{
    QTest::addColumn<QString>("general");
    QTest::addColumn<int>("minGames");
    QTest::addColumn<int>("minWeeks");
    QTest::addColumn<bool>("tearoff");
    QTest::addColumn<bool>("confidenceAlways");

    QTest::newRow("missing keys") << "" << 0 << 0 << false << false;
    QTest::newRow("values") << "MinPoolGames=120\nMinPoolWeeks=8\nTearoff=yes\nConfidenceAlways=1\n" << 120 << 8 << true << true;
    // A negative number and a text without digits both end as 0, and an unknown word for a switch
    // reads as false.
    QTest::newRow("minimums not above 0") << "MinPoolGames=-4\nMinPoolWeeks=abc\nTearoff=maybe\n" << 0 << 0 << false << false;
}

void TestOptionValues::reading()
{
    QFETCH(QString, general);
    QFETCH(int, minGames);
    QFETCH(int, minWeeks);
    QFETCH(bool, tearoff);
    QFETCH(bool, confidenceAlways);

    // These six rules are set to values that differ from the ones expected when nothing is read,
    // and PoolSort and TieBreak also differ from the file below. The remaining four options come
    // from the row's lines.
    Season s;
    s.PoolSort = 2;
    s.TieBreak = 1;
    s.TieBust = true;
    s.SpreadEntry = 1;
    s.IgnoreSpread = true;
    s.ConvertHalves = true;
    // The rules held in memory win over what the file says.
    const IniFile doc = IniFile::fromBytes(QStringLiteral("k.ini"), ("[GENERAL]\nPoolSort=0\nTieBreak=0\n" + general).toUtf8());
    const OptionValues v = ReadOptionValues(s, doc);
    QCOMPARE(v.PoolSort, 2);
    QCOMPARE(v.TieBreak, 1);
    QVERIFY(v.TieBust && v.IgnoreSpread && v.ConvertHalves);
    QCOMPARE(v.SpreadEntry, 1);
    QCOMPARE(v.MinPoolGames, minGames);
    QCOMPARE(v.MinPoolWeeks, minWeeks);
    QCOMPARE(v.Tearoff, tearoff);
    QCOMPARE(v.ConfidenceAlways, confidenceAlways);
}

// The number in "what" merely selects an edit in changed(): -1 makes none, 8 sets the tear-off and
// 99 fills in a whole set of values.
void TestOptionValues::changed_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("nothing") << -1 << QStringList{};
    QTest::newRow("tear-off only") << 8 << QStringList{"Tearoff=1"};
    // The lists are compared in order, so a changed order of writes fails here too. Switches are
    // written as 1, not as the words that reading also accepts.
    QTest::newRow("every rule, in the save's order") << 99
        << QStringList{"PoolSort=3", "MinPoolGames=150", "MinPoolWeeks=12", "TieBreak=1", "TieBust=1",
                       "SpreadEntry=1", "IgnoreSpread=1", "ConvertHalves=1", "Tearoff=1", "ConfidenceAlways=1"};
}

void TestOptionValues::changed()
{
    QFETCH(int, what);
    QFETCH(QStringList, writes);
    const OptionValues opened;
    OptionValues edited = opened;
    if (what == 8)
        edited.Tearoff = true;
    // The braces fill the fields in the order of their declaration, so moving a field in
    // OptionValues shifts these values without a compile error where the types allow it. A value
    // equal to its default would produce no write and break the row.
    if (what == 99)
        edited = {3, 150, 12, 1, true, 1, true, true, true, true};
    QStringList shown;
    for (const OptionWrite& w : ChangedOptions(opened, edited))
        shown << w.key + u'=' + w.value;
    QCOMPARE(shown, writes);
}

// Of the ten values passed, the six that reading takes from the season are checked here.
void TestOptionValues::apply_setsTheRulesHeldInMemory()
{
    Season s;
    ApplyOptions(s, {3, 150, 12, 1, true, 1, true, true, true, true});
    QCOMPARE(s.PoolSort, 3);
    QCOMPARE(s.TieBreak, 1);
    QVERIFY(s.TieBust && s.IgnoreSpread && s.ConvertHalves);
    QCOMPARE(s.SpreadEntry, 1);
}

QTEST_GUILESS_MAIN(TestOptionValues)
#include "test_option_values.moc"
