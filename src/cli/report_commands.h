#pragma once

#include "cli/cli.h"
#include "storage/ini_file.h"
#include "print/report_forms.h"
#include "season/season.h"
#include "pool/standings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrel {
class ReportOutput;
}

namespace kestrel::cli {

// Their options are in the command table.
int RunPickSummaryCommand(const Invocation& args, const Context& ctx);
int RunNetResultsCommand(const Invocation& args, const Context& ctx);
int RunPickSheetsCommand(const Invocation& args, const Context& ctx);
int RunPublishCommand(const Invocation& args, const Context& ctx);

// What the report commands share: their arguments and refusals, the
// season they read and the document they write to stdout. A step that
// refuses says why on stderr and leaves the exit status in status().
class ReportCommand {
public:
    // args: the command line as read against the command's entry in the table.
    explicit ReportCommand(const Invocation& args)
        : name_(args.command().name), usage_(UsageLine(args.command())), args_(args)
    {
    }

    // The value of "--name"; nullopt when absent.
    std::optional<QString> Option(const QString& name) const { return args_.Option(name); }
    // Whether "--name" was given.
    bool Flag(const QString& name) const { return args_.Flag(name); }
    // After the options are read: false, with the refusal, when an argument is left over.
    bool ArgumentsTaken();
    // The week number given with --week, checked later against the season.
    std::optional<int> Week(const std::optional<QString>& text);
    // The week and the period of a question about the standings, once the
    // arguments are taken: --week, and --period ("one-week" when not given).
    std::optional<int> StandingsWeek(const std::optional<QString>& weekText, const std::optional<QString>& periodText,
                                     StandingsPeriod& period);

    // Loads the season file of the context (part: all of it, or the league's part alone).
    bool Load(const Context& ctx, SeasonPart part = SeasonPart::Whole);
    // Load, then the refusal of a week outside the season's weeks.
    bool LoadForWeek(const Context& ctx, int week, SeasonPart part = SeasonPart::Whole);
    // For a command whose only option is --week: the week, once the
    // arguments are taken and the season is loaded.
    std::optional<int> LoadWeekOnly(const Context& ctx, SeasonPart part = SeasonPart::Whole);

    // The exit status of the step that refused.
    int status() const { return status_; }
    // "kestrel-cli: <name>: " + text on stderr; status (the usage status unless told).
    int Fail(const QString& text, int status = ExitUsage) const;
    // The same, followed by the usage line.
    int Usage(const QString& text) const;

    const Season& season() const { return season_; }
    const IniFile& doc() const { return *doc_; }
    const QString& seasonName() const { return seasonName_; }
    // The players' names as the file holds them now.
    std::vector<QString> PlayerNames() const;
    // Frees the file's bytes once everything is read from them, so that a
    // large report is built without them; doc() is gone afterwards.
    void ReleaseDocument() { doc_.reset(); }
    // Where the engines' messages go: stderr.
    MessageSink& sink() const { return sink_; }

    // The --format asked for (text when not given), once the arguments are
    // taken; nullopt, with the refusal, for a format the command does not
    // offer, and for a PDF to a terminal.
    std::optional<ReportFormat> Format();
    // Writes the document print issues to stdout (or --output) in the
    // --format asked for; exit 1 when it cannot be written.
    int Write(const std::function<void(ReportOutput&)>& print);

private:
    QString FullUsage() const;

    QString name_;
    QString usage_;
    const Invocation& args_;
    int status_ = ExitOk;
    Season season_;
    std::shared_ptr<const IniFile> doc_;
    QString seasonName_;
    mutable StderrSink sink_;
};

} // namespace kestrel::cli
