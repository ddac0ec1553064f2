#pragma once

// Running the built kestrel-cli as a shell would, for the command tests.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestrel::test {

struct CliRun {
    int exitCode = -1; // -1: did not finish, or did not exit normally
    QString out;
    QString err;
};

// stdoutFile, when given, takes what the program writes to stdout (out stays empty).
inline CliRun RunCli(const QStringList& args, const QString& stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(KESTREL_CLI), args);
    CliRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace kestrel::test
