#include "report_commands.h"

#include "pick_sheets.h"

namespace kestrel::cli {

int RunPickSheetsCommand(const QStringList& argsIn, const Context& ctx)
{
    ReportCommand cmd(QStringLiteral("pick-sheets"),
                      QStringLiteral("pick-sheets --week N [--copies N | --one-for-each]"));
    QStringList args = argsIn;
    bool error = false;
    const std::optional<QString> weekText = TakeOption(args, QStringLiteral("--week"), error);
    const std::optional<QString> copiesText = TakeOption(args, QStringLiteral("--copies"), error);
    const bool oneForEach = ReportCommand::TakeFlag(args, QStringLiteral("--one-for-each"));
    if (error)
        return ExitUsage;
    if (const auto refused = cmd.RefuseLeftovers(args))
        return *refused;
    if (copiesText && oneForEach)
        return cmd.Usage(QStringLiteral("--copies and --one-for-each exclude each other"));
    int exitCode = ExitUsage;
    const std::optional<int> week = cmd.Week(weekText, exitCode);
    if (!week)
        return exitCode;
    int copies = 1;
    if (copiesText) {
        bool ok = false;
        copies = copiesText->toInt(&ok);
        if (!ok)
            return cmd.Fail(QStringLiteral("--copies needs a number, not \"%1\"").arg(*copiesText));
    }
    if (!cmd.Load(ctx, exitCode))
        return exitCode;
    if (const auto refused = cmd.RefuseWeek(*week))
        return *refused;
    const Season& s = cmd.season();
    if (!oneForEach && (copies < 1 || copies > s.MaxPlayers))
        return cmd.Fail(QStringLiteral("--copies %1 is outside 1 to %2").arg(copies).arg(s.MaxPlayers));

    // No copy count means one personalised sheet for each player.
    const PickSheetJob job = ReadPickSheetJob(s, cmd.doc(), *week, oneForEach ? 0 : copies);
    if (job.SheetNames.empty())
        return cmd.Fail(NoPlayersForSheetsMessage());
    return cmd.Write([&](ReportOutput& out) { PrintPickSheets(out, s, job); });
}

} // namespace kestrel::cli
