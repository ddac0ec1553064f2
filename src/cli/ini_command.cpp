/*
 * Reads or changes one setting of the season file per command. The readers go through
 * ReadableSeason and print the value with a line end; the writers go through MayWrite and leave
 * message and status to report. The handlers index the argument list directly, so section and key,
 * and for a set the value too, must be present before they run.
 */
#include "cli/cli.h"

#include "season/settings_access.h"

#include <QFileInfo>

namespace kestrel::cli {

namespace {

// Success gives ExitOk even with a warning, whose line ends are reduced to a plain newline for the
// terminal. A failure names the command and gives ExitFailed.
int report(const QString& command, const IniResult& r)
{
    if (r) {
        if (!r.warning.isEmpty()) // saved: the warning does not change the exit status
            PrintError(QStringLiteral("kestrel-cli: ") + QString(r.warning).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return ExitOk;
    }
    PrintError(QStringLiteral("kestrel-cli: %1: ").arg(command) + r.error);
    return ExitFailed;
}

// The season file a reading is answered from: false, with the reason, when
// there is none or it cannot be read. A mistyped path is no season with
// every value at its default.
bool ReadableSeason(const Invocation& inv, const Context& ctx)
{
    const auto doc = CachedIniFile(ctx.seasonFile);
    switch (doc->loadState()) {
    case IniFile::LoadState::Read: return true;
    case IniFile::LoadState::Missing:
        PrintError(QStringLiteral("kestrel-cli: %1: no season file at %2").arg(inv.command().name, ctx.seasonFile));
        return false;
    // Leaves the switch for the message below, which gives the load error as the reason.
    case IniFile::LoadState::Unreadable: break;
    }
    PrintError(QStringLiteral("kestrel-cli: %1: ").arg(inv.command().name) + doc->loadError());
    return false;
}

// A change is made to a season file that is there, or to a new one when
// asked for with --create.
bool MayWrite(const Invocation& inv, const Context& ctx)
{
    // exists() follows links and is false for one whose target is gone. The isSymLink test lets
    // such a link count as a season file that is there, without --create.
    if (inv.Flag(QStringLiteral("--create")) || QFileInfo::exists(ctx.seasonFile) || QFileInfo(ctx.seasonFile).isSymLink())
        return true;
    PrintError(QStringLiteral("kestrel-cli: %1: no season file at %2; give --create to make one")
                   .arg(inv.command().name, ctx.seasonFile));
    return false;
}

// The text in what completes the sentence, as in "--default must be 0 or 1".
int refuseDefault(const Invocation& inv, const char* what)
{
    return Refuse(inv.command().name, QStringLiteral("--default must be %1").arg(QLatin1String(what)));
}

} // namespace

int RunIniGetCommand(const Invocation& inv, const Context& ctx)
{
    if (!ReadableSeason(inv, ctx))
        return ExitFailed;
    const QStringList& a = inv.Arguments();
    // Without --default the fallback handed over is an empty string.
    PrintOut(ReadIniString(a[0], a[1], inv.Option(QStringLiteral("--default")).value_or(QString()), ctx.seasonFile)
             + QLatin1Char('\n'));
    return ExitOk;
}

int RunIniGetIntCommand(const Invocation& inv, const Context& ctx)
{
    const std::optional<QString> def = inv.Option(QStringLiteral("--default"));
    // Starts true so that a missing --default passes the check below with 0.
    bool ok = true;
    const int d = def ? def->toInt(&ok) : 0;
    // The range keeps the later cast to 16 bits exact: 32767 passes, while 32768 would turn into
    // -32768 and is refused.
    if (!ok || d < -32768 || d > 32767)
        return refuseDefault(inv, "a 16-bit integer");
    // Comes after the check of --default, so a bad default is refused whatever state the season
    // file is in.
    if (!ReadableSeason(inv, ctx))
        return ExitFailed;
    const QStringList& a = inv.Arguments();
    PrintOut(QString::number(ReadIniInt(a[0], a[1], static_cast<std::int16_t>(d), ctx.seasonFile)) + QLatin1Char('\n'));
    return ExitOk;
}

int RunIniGetBoolCommand(const Invocation& inv, const Context& ctx)
{
    const std::optional<QString> def = inv.Option(QStringLiteral("--default"));
    // Only these exact texts pass; "true" or "01" is refused.
    if (def && *def != QLatin1String("0") && *def != QLatin1String("1"))
        return refuseDefault(inv, "0 or 1");
    if (!ReadableSeason(inv, ctx))
        return ExitFailed;
    const QStringList& a = inv.Arguments();
    const bool d = def && *def == QLatin1String("1");
    // Printed as 1 or 0, the same form --default takes.
    PrintOut(QString::number(ReadIniBool(a[0], a[1], d, ctx.seasonFile) ? 1 : 0) + QLatin1Char('\n'));
    return ExitOk;
}

int RunIniSetCommand(const Invocation& inv, const Context& ctx)
{
    if (!MayWrite(inv, ctx))
        return ExitFailed;
    const QStringList& a = inv.Arguments();
    return report(inv.command().name, WriteIniString(a[0], a[1], a[2], ctx.seasonFile));
}

int RunIniDeleteCommand(const Invocation& inv, const Context& ctx)
{
    if (!MayWrite(inv, ctx))
        return ExitFailed;
    const QStringList& a = inv.Arguments();
    return report(inv.command().name, DeleteIniKey(a[0], a[1], ctx.seasonFile));
}

} // namespace kestrel::cli
