/*
 * Builds the pages of a season's site and puts them in the folder given with --out. The folder is
 * examined before the season is loaded, so a refusal costs no work. The week is either the one
 * asked for or the file's own current week, and is settled before the pages are built.
 */
#include "cli/report_commands.h"

#include "season/app_state.h"
#include "season/season_keys.h"
#include "site/season_site.h"
#include "print/site_folder.h"

#include <QDateTime>

namespace kestrel::cli {

int RunPublishCommand(const Invocation& args, const Context& ctx)
{
    ReportCommand cmd(args);
    const std::optional<QString> out = cmd.Option(QStringLiteral("--out"));
    const std::optional<QString> weekText = cmd.Option(QStringLiteral("--week"));
    const bool force = cmd.Flag(QStringLiteral("--force"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (!out || out->isEmpty())
        return cmd.Usage(QStringLiteral("--out needs a folder"));
    std::optional<int> week;
    if (weekText) {
        week = cmd.Week(weekText);
        if (!week)
            return cmd.status();
    }
    if (const QString refusal = SiteFolderRefusal(*out, force); !refusal.isEmpty()) {
        // Only the other files are a matter of asking; --force answers it.
        const bool othersOnly = SiteFolderRefusal(*out, true).isEmpty();
        // A refusal that --force would lift is a usage error; one that remains even with force is
        // a failure.
        return cmd.Fail(refusal, othersOnly ? ExitUsage : ExitFailed);
    }
    // Without --week there is nothing to check against the season yet, so a plain load is enough.
    if (week ? !cmd.LoadForWeek(ctx, *week) : !cmd.Load(ctx))
        return cmd.status();
    const Season& s = cmd.season();
    if (!week) {
        const std::optional<QString> current = cmd.doc().value(QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"));
        // A missing CurrentWeek counts as FirstWeek. Text that is not a number becomes 0 through
        // toInt, and CapCurrentWeek receives that value with the season's last week.
        week = CapCurrentWeek(current ? current->toInt() : FirstWeek, s.MaxWeeks);
    }

    const SitePages pages = BuildSeasonSite(s, ReadFileSettings(cmd.doc()), cmd.PlayerNames(), *week,
                                            cmd.seasonName(), QDateTime::currentDateTime(), cmd.sink(),
                                            ctx.defaultIniFile);
    if (const QString why = PublishSite(*out, pages); !why.isEmpty())
        return cmd.Fail(why, ExitFailed);
    return ExitOk;
}

} // namespace kestrel::cli
