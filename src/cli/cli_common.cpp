#include "cli.h"

#include <QByteArray>

namespace kestrel::cli {

void StderrSink::showMessage(MsgIcon, const QString& text)
{
    PrintError(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void PrintOut(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stdout);
}

void PrintError(const QString& text)
{
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<std::size_t>(b.size()), stderr);
}

std::optional<QString> TakeOption(QStringList& args, const QString& name, bool& error)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        PrintError(QStringLiteral("kestrel-cli: option %1 needs a value").arg(name));
        error = true;
        args.removeAt(i);
        return std::nullopt;
    }
    QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

} // namespace kestrel::cli
