// The main window on a season of the 32-team league: eight division columns
// of four helmets, the window widened until every column fits.
#include "widgets/helmet.h"
#include "app/main_window.h"
#include "scripted_platform.h"
#include "widget_lookup.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;

namespace {

// The main window on a copy of the 32-team fixture season.
struct ModernWindow {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    AppState state;
    frmKestrel window{state, platform};

    bool start()
    {
        const QString file = dir.filePath(QStringLiteral("KESTREL.INI"));
        if (!QFile::copy(QStringLiteral(KESTREL_FIXTURES "/modern/KESTREL.INI"), file))
            return false;
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        window.Startup(dir.path(), dir.path());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestMainWindowModern : public QObject {
    Q_OBJECT

private slots:
    void eightColumnsOfFour()
    {
        ModernWindow m;
        QVERIFY(m.start());
        frmKestrel& window = m.window;
        QCoreApplication::processEvents();

        const QStringList names{"AFC East", "AFC North", "AFC South", "AFC West",
                                "NFC East", "NFC North", "NFC South", "NFC West"};
        // Teams by column, each column sorted by location as the window sorts it.
        const QStringList columns{"3 16 21 18", "31 5 6 23", "32 12 29 11", "8 13 24 14",
                                  "7 20 22 28", "4 9 10 17", "2 30 19 27", "1 15 25 26"};
        std::map<int, std::map<int, int>> byColumn; // x -> y -> team
        for (int t = 1; t <= 32; ++t) {
            auto* helmet = kestrel::test::child<HelmetView>(window, QStringLiteral("imgHelmet_%1").arg(t));
            auto* label = kestrel::test::child<QLabel>(window, QStringLiteral("lblHelmet_%1").arg(t));
            QVERIFY2(!helmet->isHidden(), qPrintable(QString::number(t)));
            QCOMPARE(label->y(), helmet->y() + helmet->height());
            // Every label fits in the window.
            QVERIFY(label->x() >= 0 && label->x() + label->width() <= window.width());
            byColumn[helmet->x() + helmet->width() / 2][helmet->y()] = t;
        }
        QCOMPARE(int(byColumn.size()), 8);
        int d = 0;
        for (const auto& [x, rows] : byColumn) {
            QStringList teams;
            for (const auto& [y, team] : rows)
                teams << QString::number(team);
            QCOMPARE(teams.join(u' '), columns[d]);
            auto* heading = kestrel::test::child<QLabel>(window, QStringLiteral("lblDivision_%1").arg(d));
            QCOMPARE(heading->text(), names[d]);
            QVERIFY(heading->isVisible());
            ++d;
        }
        QCOMPARE(window.HelmetPictureShown(31), 31);
        QCOMPARE(window.HelmetPictureShown(32), 32);
        QVERIFY(HelmetPictureColours(31).shell != HelmetPictureColours(0).shell);
        QVERIFY(HelmetPictureColours(32).shell != HelmetPictureColours(11).shell);
    }

    // A window narrower than eight columns (a small or magnified screen)
    // shows the AFC's four divisions above the NFC's, every label whole.
    void narrowWindowStacksTheConferences()
    {
        ModernWindow m;
        QVERIFY(m.start());
        frmKestrel& window = m.window;
        auto* label1 = kestrel::test::child<QLabel>(window, QStringLiteral("lblHelmet_1"));
        window.resize(label1->width() * 5, 700);
        QTRY_COMPARE(window.width(), label1->width() * 5);
        QCoreApplication::processEvents();

        std::map<int, std::map<int, int>> byColumn; // x -> y -> team
        for (int t = 1; t <= 32; ++t) {
            auto* helmet = kestrel::test::child<HelmetView>(window, QStringLiteral("imgHelmet_%1").arg(t));
            auto* label = kestrel::test::child<QLabel>(window, QStringLiteral("lblHelmet_%1").arg(t));
            QVERIFY(label->x() >= 0 && label->x() + label->width() <= window.width());
            byColumn[helmet->x() + helmet->width() / 2][helmet->y()] = t;
        }
        // Four columns: AFC East above NFC East, and so on, sorted by location within each.
        const QStringList columns{"3 16 21 18 7 20 22 28", "31 5 6 23 4 9 10 17", "32 12 29 11 2 30 19 27",
                                  "8 13 24 14 1 15 25 26"};
        QCOMPARE(int(byColumn.size()), 4);
        int c = 0;
        for (const auto& [x, rows] : byColumn) {
            QStringList teams;
            for (const auto& [y, team] : rows)
                teams << QString::number(team);
            QCOMPARE(teams.join(u' '), columns[c]);
            auto* afc = kestrel::test::child<QLabel>(window, QStringLiteral("lblDivision_%1").arg(c));
            auto* nfc = kestrel::test::child<QLabel>(window, QStringLiteral("lblDivision_%1").arg(c + 4));
            QCOMPARE(afc->x(), nfc->x());
            QVERIFY(nfc->y() > rows.begin()->first); // below the AFC's helmets
            ++c;
        }
    }
};

KESTREL_TEST_MAIN(TestMainWindowModern)
#include "test_main_window_modern.moc"
