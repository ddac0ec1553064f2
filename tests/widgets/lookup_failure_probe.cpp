// A window test whose lookups miss, run by test_lookup_failure: each miss
// must fail its own function and leave the others to run.
#include "window_test_kit.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace kestrel::test;

// The misses stand between before(), which passes, and after(), whose lookup succeeds.
// RunWindowTest takes the functions to resume with from the order in which the slots are declared,
// so moving one changes what runs after a miss.
class LookupFailureProbe : public QObject {
    Q_OBJECT

private slots:
    void before() { QVERIFY(true); }
    void missingButton()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("probeWindow"));
        click(child<QPushButton>(window, "cmdMissing"));
        // Reached only when child() returns, so this line in the output means the miss did not
        // leave the function.
        qInfo("went on after the failed lookup");
    }
    void missingInModal()
    {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("probeDialog"));
        const NextModal script([](QWidget& modal) {
            click(child<QPushButton>(modal, "cmdAbsent"));
            qInfo("the script went on after the failed lookup");
        });
        dialog.exec();
        QVERIFY(script.ran());
        qInfo("the modal script's function went on");
    }
    void rows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "cmdNone";
    }
    void rows()
    {
        QFETCH(QString, name);
        QWidget window;
        // LookupFailed carries the function's name but not the data row, so a full run resumes
        // with after().
        child<QPushButton>(window, name);
    }
    void after()
    {
        QWidget window;
        auto* button = new QPushButton(&window);
        button->setObjectName(QStringLiteral("cmdHere"));
        QCOMPARE(child<QPushButton>(window, "cmdHere"), button);
    }
};

KESTREL_TEST_MAIN(LookupFailureProbe)

#include "lookup_failure_probe.moc"
