#pragma once

// Printed documents read back with poppler's tools (pdfinfo, pdftotext,
// pdffonts).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kestrel::test {

// What program wrote to its standard output; when it failed, a line that
// says so and shows its error output, which no expected text contains.
inline QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of the document; -1 when pdfinfo cannot read it.
inline int PdfPageCount(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of the document laid out as printed; options go before the file
// (a page range, say).
inline QString PdfLayoutText(const QString& pdf, const QStringList& options = {})
{
    const QStringList file{QStringLiteral("-layout"), pdf, QStringLiteral("-")};
    return RunTool(QStringLiteral("pdftotext"), options + file);
}

} // namespace kestrel::test
