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
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable("cannot write " + path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Season files end their lines in CR LF; tests write them with "\n".
inline QByteArray Crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// A season file written with "\n" for its CR LF line ends.
inline void WriteCrlf(const QString& path, const QString& text)
{
    WriteAll(path, Crlf(text.toUtf8()));
}

} // namespace kestrel::test
