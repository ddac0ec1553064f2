#pragma once

#include "cli.h"
#include "ini_file.h"
#include "season.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrel {
class ReportOutput;
}

namespace kestrel::cli {

// kestrel-cli pick-summary --week N [--filter all|in|out] [--hide-confidence]
int RunPickSummaryCommand(const QStringList& args, const Context& ctx);
// kestrel-cli net-results --week N
int RunNetResultsCommand(const QStringList& args, const Context& ctx);
// kestrel-cli pick-sheets --week N [--copies N | --one-for-each]
int RunPickSheetsCommand(const QStringList& args, const Context& ctx);

// What the report commands share: their refusals, the season they read
// and the document they write to stdout.
class ReportCommand {
public:
    ReportCommand(QString name, QString usage) : name_(std::move(name)), usage_(std::move(usage)) {}

    // Exit status 2 with "kestrel-cli: <name>: " + text on stderr.
    int Fail(const QString& text) const;
    // The same, followed by the usage line.
    int Usage(const QString& text) const;
    // Takes "--flag" out of args.
    static bool TakeFlag(QStringList& args, const QString& flag);
    // After the options are taken: an argument left over is refused.
    std::optional<int> RefuseLeftovers(const QStringList& args) const;
    // The week number given with --week, checked later against the season.
    std::optional<int> Week(const std::optional<QString>& text, int& exitCode) const;

    // Loads the season file of ctx; false after saying why.
    bool Load(const Context& ctx, int& exitCode);
    // The week lies within the season's weeks; otherwise the refusal.
    std::optional<int> RefuseWeek(int week) const;

    const Season& season() const { return season_; }
    const IniFile& doc() const { return *doc_; }
    const QString& seasonName() const { return seasonName_; }

    // Writes the document print issues to stdout; exit 1 when it cannot be written.
    int Write(const std::function<void(ReportOutput&)>& print) const;

private:
    QString name_;
    QString usage_;
    Season season_;
    std::shared_ptr<const IniFile> doc_;
    QString seasonName_;
};

} // namespace kestrel::cli
