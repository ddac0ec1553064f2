// kestrel-cli import: one year of a games table into a season file.

#include "cli/cli.h"

#include "import/season_import.h"

#include <QFileInfo>

namespace kestrel::cli {

namespace {

const QString Command = QStringLiteral("import");
const QString Usage = QStringLiteral("kestrel-cli import --csv FILE --year YYYY [--season PATH] [--no-spreads] [--no-results] [--skip-bad-rows]");
// Some rows of the table were left out at the user's request.
constexpr int ExitRowsSkipped = 3;

} // namespace

// Runs in order from argument checks through loading and planning to the write. CommitImport is
// reached only with a plan that carries no error.
int RunImportCommand(const Invocation& args, const Context& ctx)
{
    bool error = false;
    const std::optional<QString> csv = TakeOption(args, QStringLiteral("--csv"), error);
    const std::optional<QString> yearText = TakeOption(args, QStringLiteral("--year"), error);
    const std::optional<QString> season = TakeOption(args, QStringLiteral("--season"), error);
    ImportOptions options;
    options.spreads = !TakeFlag(args, QStringLiteral("--no-spreads"));
    options.results = !TakeFlag(args, QStringLiteral("--no-results"));
    options.skipBadRows = TakeFlag(args, QStringLiteral("--skip-bad-rows"));
    // The three TakeOption calls share one error flag, so it is tested once after them.
    if (error)
        return ExitUsage;
    if (!args.isEmpty())
        return RefuseLeftOver(Command, args, Usage);
    if (!csv || !yearText)
        return Refuse(Command, QStringLiteral("--csv and --year are required\nusage: ") + Usage);
    bool ok = false;
    options.year = yearText->toInt(&ok);
    // Text that is no number leaves ok false. 1919 and 10000 are refused, 1920 and 9999 pass.
    if (!ok || options.year < 1920 || options.year > 9999)
        return Refuse(Command, QStringLiteral("--year needs a year, not \"%1\"").arg(*yearText));

    const QString seasonFile = season ? QFileInfo(*season).absoluteFilePath() : ctx.seasonFile;
    const IniFile doc = IniFile::load(seasonFile);
    // Only an unreadable file stops here; a missing one goes on to the planner.
    if (doc.loadState() == IniFile::LoadState::Unreadable) {
        PrintError(QStringLiteral("kestrel-cli: import: ") + doc.loadError());
        return ExitFailed;
    }
    const ImportPlan plan = PlanImportFromFile(*csv, doc, options);
    for (const QString& note : plan.notes)
        PrintError(QStringLiteral("kestrel-cli: import: ") + note);
    if (!plan.error.isEmpty()) {
        // Refuse is called for its message in both cases, but its status is dropped when the plan
        // is marked unreadable.
        const int status = Refuse(Command, plan.error + QStringLiteral("; nothing was written"));
        return plan.unreadable ? ExitFailed : status;
    }
    // Told before the commit, so the skipped rows are listed even when saving fails.
    for (const BadRow& row : plan.skipped)
        PrintError(QStringLiteral("kestrel-cli: import: skipped ") + row.Text());
    const IniResult r = CommitImport(plan, seasonFile);
    if (!r) {
        PrintError(QStringLiteral("kestrel-cli: import: cannot save %1: %2").arg(seasonFile, r.error));
        return ExitFailed;
    }
    if (!r.warning.isEmpty())
        PrintError(QStringLiteral("kestrel-cli: import: ") + QString(r.warning).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // The last three texts go in through one arg call, so a %3 inside the path is not taken for a
    // placeholder. The new file note needs at least one edit as well.
    PrintError(QStringLiteral("kestrel-cli: import: %1 into %2%3: %4")
                   .arg(options.year)
                   .arg(seasonFile, plan.newFile && !plan.edits.empty() ? QStringLiteral(" (new file)") : QString(), plan.Summary()));
    // Skipped rows change the status although the other rows were saved, so a script can tell a
    // partial import from a full one.
    return plan.skipped.empty() ? ExitOk : ExitRowsSkipped;
}

} // namespace kestrel::cli
