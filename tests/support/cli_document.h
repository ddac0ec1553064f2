#pragma once

// The document kestrel-cli writes for a report, for a window test to hold
// its Print against: both are to come from the same builder.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kestrel::test {

// What kestrel-cli wrote to stdout for args on the season file season; empty
// when it failed. In line dateLine (when 0 or more) the date and time, the
// one thing that changes from run to run, reads "<date>".
inline QString CliDocument(const QString& season, const QStringList& args, int dateLine)
{
    QProcess cli;
    cli.start(QStringLiteral(KESTREL_CLI), QStringList{QStringLiteral("--season"), season} + args);
    if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return QString();
    QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n');
    if (dateLine >= 0 && dateLine < lines.size()) {
        // A date line, or the pick summary's matrix caption and its date.
        static const QRegularExpression date(
            QStringLiteral("(^|  Player Pick Matrix - )\\S+ \\S.* (1[0-2]|[1-9]):[0-5][0-9](am|pm)$"));
        lines[dateLine].replace(date, QStringLiteral("\\1<date>"));
    }
    return lines.join(u'\n');
}

} // namespace kestrel::test
