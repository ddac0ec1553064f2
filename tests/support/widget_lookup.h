#pragma once

// Finding a window's controls by object name; a control that is not there
// fails the test instead of handing it a null pointer.

#include <QObject>
#include <QString>
#include <QtTest>

#include <stdexcept>

namespace kestrel::test {

template <class W>
W* child(QObject& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    if (!w) {
        QTest::qFail(qPrintable(QStringLiteral("no control named ") + name), __FILE__, __LINE__);
        throw std::runtime_error("missing control");
    }
    return w;
}

template <class W>
W* child(QObject& parent, const char* name)
{
    return child<W>(parent, QString::fromLatin1(name));
}

} // namespace kestrel::test
