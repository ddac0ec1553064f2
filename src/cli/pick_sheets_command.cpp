#include "cli/report_commands.h"

#include "print/pick_sheets.h"

namespace kestrel::cli {

int RunPickSheetsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> copiesText = cmd.Option(QStringLiteral("--copies"));
    const bool oneForEach = cmd.Flag(QStringLiteral("--one-for-each"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (copiesText && oneForEach)
        return cmd.Usage(QStringLiteral("--copies and --one-for-each exclude each other"));
    const std::optional<int> week = cmd.Week(weekText);
    if (!week)
        return cmd.status();
    int copies = 1;
    if (copiesText) {
        bool ok = false;
        copies = copiesText->toInt(&ok);
        if (!ok)
            return cmd.Fail(QStringLiteral("--copies needs a number, not \"%1\"").arg(*copiesText));
    }
    if (!cmd.LoadForWeek(ctx, *week))
        return cmd.status();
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
