#pragma once

// Finding the controls a window test drives, by object name.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>

#include <source_location>

namespace kestrel::test {

// The child of parent named name. A lookup that finds nothing fails the test
// at the line that asked, and stops the test program there: no test goes on
// with a null pointer, also where a lookup runs in a script answering a modal
// window and a test function could not simply return.
template <class T>
T* child(const QObject& parent, const QString& name, std::source_location where = std::source_location::current())
{
    if (T* found = parent.findChild<T*>(name))
        return found;
    const QByteArray what = "no " + QByteArray(T::staticMetaObject.className()) + " named \"" + name.toUtf8()
                            + "\" in " + QByteArray(parent.metaObject()->className()) + " \""
                            + parent.objectName().toUtf8() + "\"";
    QTest::qFail(what.constData(), where.file_name(), static_cast<int>(where.line()));
    qFatal("%s", what.constData());
}

template <class T>
T* child(const QObject* parent, const QString& name, std::source_location where = std::source_location::current())
{
    if (!parent) {
        QTest::qFail("no window to look in", where.file_name(), static_cast<int>(where.line()));
        qFatal("no window to look %s up in", qPrintable(name));
    }
    return child<T>(*parent, name, where);
}

} // namespace kestrel::test
