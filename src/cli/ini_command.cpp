#include "cli.h"

#include "settings_access.h"

namespace kestrel::cli {

namespace {

int usage()
{
    PrintError(QStringLiteral("usage: kestrel-cli [--season PATH] ini get|get-int|get-bool SECTION KEY [--default D]\n"
                              "       kestrel-cli [--season PATH] ini set SECTION KEY VALUE\n"
                              "       kestrel-cli [--season PATH] ini delete SECTION KEY"));
    return ExitUsage;
}

int report(const IniResult& r)
{
    if (r) {
        if (!r.warning.isEmpty()) // saved: the warning does not change the exit status
            PrintError(QStringLiteral("kestrel-cli: ") + QString(r.warning).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return ExitOk;
    }
    PrintError(QStringLiteral("kestrel-cli: ") + r.error);
    return ExitFailed;
}

} // namespace

int RunIniCommand(const QStringList& argsIn, const Context& ctx)
{
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> def = TakeOption(args, QStringLiteral("--default"), error);
    if (error || args.isEmpty())
        return usage();
    const QString verb = args.takeFirst();
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--"))) {
            PrintError(QStringLiteral("kestrel-cli: unknown option %1").arg(a));
            return ExitUsage;
        }

    if (verb == QLatin1String("get") || verb == QLatin1String("get-int") || verb == QLatin1String("get-bool")) {
        if (args.size() != 2)
            return usage();
        // A missing file gives the default, as the program reads it; one that
        // cannot be read is no answer at all.
        if (const auto doc = CachedIniFile(ctx.seasonFile); doc->loadState() == IniFile::LoadState::Unreadable) {
            PrintError(QStringLiteral("kestrel-cli: ") + doc->loadError());
            return ExitFailed;
        }
        if (verb == QLatin1String("get")) {
            PrintOut(ReadIniString(args[0], args[1], def.value_or(QString()), ctx.seasonFile) + QLatin1Char('\n'));
            return ExitOk;
        }
        if (verb == QLatin1String("get-int")) {
            bool ok = true;
            const int d = def ? def->toInt(&ok) : 0;
            if (!ok || d < -32768 || d > 32767) {
                PrintError(QStringLiteral("kestrel-cli: --default must be a 16-bit integer"));
                return ExitUsage;
            }
            PrintOut(QString::number(ReadIniInt(args[0], args[1], static_cast<std::int16_t>(d), ctx.seasonFile)) + QLatin1Char('\n'));
            return ExitOk;
        }
        if (def && *def != QLatin1String("0") && *def != QLatin1String("1")) {
            PrintError(QStringLiteral("kestrel-cli: --default must be 0 or 1"));
            return ExitUsage;
        }
        const bool d = def && *def == QLatin1String("1");
        PrintOut(QString::number(ReadIniBool(args[0], args[1], d, ctx.seasonFile) ? 1 : 0) + QLatin1Char('\n'));
        return ExitOk;
    }
    if (def)
        return usage();
    if (verb == QLatin1String("set")) {
        if (args.size() != 3)
            return usage();
        return report(WriteIniString(args[0], args[1], args[2], ctx.seasonFile));
    }
    if (verb == QLatin1String("delete")) {
        if (args.size() != 2)
            return usage();
        return report(DeleteIniKey(args[0], args[1], ctx.seasonFile));
    }
    PrintError(QStringLiteral("kestrel-cli: unknown ini command %1").arg(verb));
    return ExitUsage;
}

} // namespace kestrel::cli
