/*
 * Prints pick sheets for a week, either a number of plain copies or one sheet for each player,
 * with personal links if wanted. Options are checked first, then the season is loaded, the job is
 * read from it, and links are added before Write prints the job. Link secrets are touched only
 * once there are sheets to print.
 */
#include "cli/report_commands.h"

#include "pickpage/pick_secrets.h"
#include "print/pick_sheets.h"

namespace kestrel::cli {

int RunPickSheetsCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const std::optional<QString> copiesText = cmd.Option(QStringLiteral("--copies"));
    const bool links = cmd.Flag(QStringLiteral("--links"));
    // --links implies a sheet for each player, since a link belongs to one player.
    const bool oneForEach = cmd.Flag(QStringLiteral("--one-for-each")) || links;
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (copiesText && oneForEach)
        return cmd.Usage(links ? QStringLiteral("--copies and --links exclude each other")
                               : QStringLiteral("--copies and --one-for-each exclude each other"));
    const std::optional<int> week = cmd.Week(weekText);
    if (!week)
        return cmd.status();
    int copies = 1;
    if (copiesText) {
        bool ok = false;
        copies = copiesText->toInt(&ok);
        // Only the form is checked here; the upper limit comes from the season, which is not
        // loaded yet.
        if (!ok)
            return cmd.Fail(QStringLiteral("--copies needs a number, not \"%1\"").arg(*copiesText));
    }
    if (!cmd.LoadForWeek(ctx, *week))
        return cmd.status();
    const Season& s = cmd.season();
    // Skipped with a sheet for each player, where copies keeps its unused 1 and the job is asked
    // for with 0.
    if (!oneForEach && (copies < 1 || copies > s.MaxPlayers))
        return cmd.Fail(QStringLiteral("--copies %1 is outside 1 to %2").arg(copies).arg(s.MaxPlayers));

    // No copy count means one personalised sheet for each player.
    PickSheetJob job = ReadPickSheetJob(s, cmd.doc(), *week, oneForEach ? 0 : copies);
    if (job.SheetNames.empty())
        return cmd.Fail(NoPlayersForSheetsMessage());
    if (links) {
        const QString path = PickSecretsPath(cmd.doc().path());
        // Nothing is written for links that could not be printed.
        const SecretsResult before = ReadPickSecrets(path);
        if (!before.secrets)
            return cmd.Fail(before.error, ExitFailed);
        // Tested before the update, so a season without an address ends here with its secrets
        // unchanged.
        if (before.secrets->baseUrl.isEmpty())
            return cmd.Fail(QStringLiteral("the links have no address yet: start the pick page once (kestrel-cli "
                                           "serve, or Tools > Pick Page in kestrel)"),
                            ExitFailed);
        const SecretsResult secrets = UpdatePickSecrets(path, job.SheetPlayers);
        if (!secrets.secrets)
            return cmd.Fail(secrets.error, ExitFailed);
        // Links are added in the order of SheetPlayers, so the two lists match by index. at()
        // needs an entry for each of these players, which is why the update is given the same
        // list.
        for (int player : job.SheetPlayers)
            job.SheetLinks.push_back(PlayerLink(secrets.secrets->baseUrl, secrets.secrets->byPlayer.at(player)));
    }
    return cmd.Write([&](ReportOutput& out) { PrintPickSheets(out, s, job); });
}

} // namespace kestrel::cli
