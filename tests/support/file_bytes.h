#pragma once

// Whole files as bytes, for tests that compare what landed on disk.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace kestrel::test {

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace kestrel::test
