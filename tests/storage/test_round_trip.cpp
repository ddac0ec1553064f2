// A season saved without a change keeps every byte: each key of the file
// written back with the value it has, through one batch and through the
// document's own edits, leaves the file exactly as it was.
#include "file_bytes.h"
#include "storage/ini_file.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kestrel;

namespace kestrel::test {
namespace {

struct Key {
    QString section, key;
};

// The section and key names of every key line, as a reader of the file
// would list them: lines before the first header and lines without "=" are
// no keys.
std::vector<Key> KeysOf(const QByteArray& bytes)
{
    std::vector<Key> keys;
    QString section;
    bool inSection = false;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.contains(']')) {
            section = QString::fromUtf8(line.mid(1, line.lastIndexOf(']') - 1)).trimmed();
            inSection = true;
        } else if (inSection && line.contains('=')) {
            keys.push_back({section, QString::fromUtf8(line.left(line.indexOf('='))).trimmed()});
        }
    }
    return keys;
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void unchangedSaveKeepsEveryByte_data()
    {
        QTest::addColumn<QString>("season");
        QTest::newRow("the 1995 sample season") << QStringLiteral(KESTREL_EXAMPLES "/season-1995/KESTREL.INI");
        QTest::newRow("the 1999 pool fixture") << QStringLiteral(KESTREL_FIXTURES "/pool/KES1999.INI");
    }
    void unchangedSaveKeepsEveryByte()
    {
        QFETCH(QString, season);
        const QByteArray original = ReadAll(season);
        QVERIFY(original.size() > 1000);
        const std::vector<Key> keys = KeysOf(original);
        QVERIFY(keys.size() > 30);
        const QString path = dir_.filePath(QStringLiteral("KESTREL.INI"));
        WriteAll(path, original);

        // One batch, the dialogs' way of saving.
        const IniFile doc = IniFile::load(path);
        IniBatch batch(path);
        for (const Key& k : keys) {
            const auto value = doc.value(k.section, k.key);
            QVERIFY2(value, qPrintable(k.section + "/" + k.key));
            batch.write(k.section, k.key, *value);
        }
        QVERIFY(batch.commit());
        QCOMPARE(ReadAll(path), original);

        // The document's own edits: no byte changes, so there is nothing to save.
        IniFile edited = IniFile::load(path);
        for (const Key& k : keys)
            QVERIFY(edited.set(k.section, k.key, *doc.value(k.section, k.key)));
        QCOMPARE(edited.bytes(), original);
        QVERIFY(!edited.modified());

        // A batch without edits.
        QVERIFY(IniBatch(path).commit());
        QCOMPARE(ReadAll(path), original);
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestRoundTrip)
#include "test_round_trip.moc"
