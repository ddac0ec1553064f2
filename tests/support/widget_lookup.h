#pragma once

// Finding the controls a window test drives, by object name.

#include <QApplication>
#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <exception>
#include <utility>

namespace kestrel::test {

// Where a kit helper was called from: the file and line a failure names.
// Built-ins rather than std::source_location, which clang 14 cannot compile
// with Debian's standard library.
#define KESTREL_CALLER_FILE __builtin_FILE()
#define KESTREL_CALLER_LINE __builtin_LINE()

// Thrown after a lookup failed the current test function: it leaves the
// function (and anything that would use the missing control) at once, and
// the test program's main goes on with the functions after it.
struct LookupFailed : std::exception {
    explicit LookupFailed(QByteArray failedFunction) : function(std::move(failedFunction)) {}
    const char* what() const noexcept override { return "a control the test drives is missing"; }
    QByteArray function; // the test function it failed
};

// The application of a window test: it counts how deep in event delivery a
// lookup runs, since a failure may not unwind through Qt's event loop.
class TestApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        return QApplication::notify(receiver, event);
    }
    int depth() const { return depth_; }
    // The delivery depth of a script that catches LookupFailed itself, while
    // it runs; -1 when none does. A handler run deeper down (in an event loop
    // the script waits in) still may not throw.
    int catchingAt = -1;

private:
    int depth_ = 0;
};

inline TestApplication* TestApp()
{
    return dynamic_cast<TestApplication*>(QCoreApplication::instance());
}

// Records the failure at the caller's line, then leaves the test function
// when that is safe; inside an event handler nobody catches, the test
// program stops there as before, rather than unwind through the event loop.
[[noreturn]] inline void FailLookup(const QByteArray& what, const char* file, int line)
{
    QTest::qFail(what.constData(), file, line);
    const TestApplication* app = TestApp();
    if (app && (app->depth() == 0 || app->depth() == app->catchingAt))
        throw LookupFailed(QTest::currentTestFunction() ? QByteArray(QTest::currentTestFunction()) : QByteArray());
    qFatal("%s", what.constData());
}

// The child of parent named name. A lookup that finds nothing fails the test
// function at the line that asked; no test goes on with a null pointer.
template <class T>
T* child(const QObject& parent, const QString& name, const char* file = KESTREL_CALLER_FILE,
         int line = KESTREL_CALLER_LINE)
{
    if (T* found = parent.findChild<T*>(name))
        return found;
    FailLookup("no " + QByteArray(T::staticMetaObject.className()) + " named \"" + name.toUtf8() + "\" in "
                   + QByteArray(parent.metaObject()->className()) + " \"" + parent.objectName().toUtf8() + "\"",
               file, line);
}

template <class T>
T* child(const QObject* parent, const QString& name, const char* file = KESTREL_CALLER_FILE,
         int line = KESTREL_CALLER_LINE)
{
    if (!parent)
        FailLookup("no window to look " + name.toUtf8() + " up in", file, line);
    return child<T>(*parent, name, file, line);
}

// The test functions of test that come after function, in the order the
// test runs them.
inline QStringList TestFunctionsAfter(const QObject& test, const QByteArray& function)
{
    QStringList after;
    bool seen = false;
    const QMetaObject* meta = test.metaObject();
    for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || name.endsWith("_data") || name == "initTestCase"
            || name == "cleanupTestCase" || name == "init" || name == "cleanup")
            continue;
        if (seen)
            after << QString::fromLatin1(name);
        seen = seen || name == function;
    }
    return after;
}

// Runs test as QTEST_MAIN does; a function a lookup failed ends there and
// the functions after it still run. The status counts that function too.
inline int RunWindowTest(QObject& test, const QStringList& arguments)
{
    int failed = 0;
    QStringList args = arguments;
    for (;;) {
        try {
            return failed + QTest::qExec(&test, args);
        } catch (const LookupFailed& lost) {
            ++failed;
            // A run limited to chosen functions, or a failure outside any,
            // ends here.
            if (arguments.size() > 1 || lost.function.isEmpty())
                return failed;
            const QStringList rest = TestFunctionsAfter(test, lost.function);
            if (rest.isEmpty())
                return failed;
            args = QStringList{arguments.value(0)} + rest;
        }
    }
}

} // namespace kestrel::test

// QTEST_MAIN for the tests that drive windows through the lookups above.
#define KESTREL_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char** argv)                                                                    \
    {                                                                                                  \
        kestrel::test::TestApplication app(argc, argv);                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
        TestObject tc;                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                     \
        return kestrel::test::RunWindowTest(tc, app.arguments());                                      \
    }
