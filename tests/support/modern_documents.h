#pragma once

// The documents checked in beside the 32-team fixture season, which window
// tests hold their lists and prints against.

#include "window_test_kit.h"

#include <QString>
#include <QStringList>

namespace kestrel::test {

// A document checked in beside the 32-team fixture season.
inline QString ModernDocument(const QString& name)
{
    return ReadText(QStringLiteral(KESTREL_FIXTURES "/modern/") + name);
}

// A document's lines after its line header, up to an empty line, less the
// print's indent: what a window lists of the same report.
inline QStringList LinesAfter(const QString& document, const QString& header, int indent)
{
    QStringList lines = document.split(u'\n');
    const qsizetype at = lines.indexOf(header);
    if (at < 0)
        return {QStringLiteral("no header in the document")};
    lines = lines.mid(at + 1);
    QStringList listed;
    for (const QString& line : lines.mid(0, lines.indexOf(QString())))
        listed << line.mid(indent);
    return listed;
}

} // namespace kestrel::test
