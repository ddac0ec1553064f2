#pragma once

#include "cli/command_line.h"
#include "storage/ini_file.h"
#include "season/message_sink.h"
#include "season/season.h"
#include "pool/standings.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

namespace kestrel::cli {

// Exit statuses of kestrel-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;  // the operation itself failed (e.g. a write)
inline constexpr int ExitUsage = 2;   // bad input: unknown command or option, missing arguments or file

struct Context {
    QString seasonFile;     // the season file the command works on
    QString defaultIniFile; // the current season's file, which names the season "Current"
    QString programDir;
};

// Loader messages go to stderr.
class StderrSink final : public MessageSink {
public:
    void showMessage(MsgIcon, const QString& text) override;
};

void PrintOut(const QString& text);  // UTF-8 to stdout, as is
void WriteOut(const QByteArray& bytes);
void PrintError(const QString& text); // UTF-8 to stderr plus a line end; LF line ends throughout
// What PrintOut and WriteOut write goes to this file instead of stdout: to a
// temporary file beside it, renamed over it when the command succeeds and
// everything was written, and removed otherwise.
void SetOutputFile(const QString& path);
// Whether what WriteOut writes goes to a terminal (no --output, stdout a tty).
bool OutputIsTerminal();
// The command's exit status once everything written has reached stdout or
// the output file: a failed write (a full disk, a closed pipe, a folder that
// cannot be written) is reported and gives ExitFailed.
int FinishOutput(int status);

// The season file as a report or export reads it, for reading only (see
// IniFile::loadReadOnly; it is not cached): nullptr, after the
// reason on stderr, when there is none (ExitUsage) or it cannot be read
// whole (ExitFailed); status tells which. command, when not empty, names
// the command in the message.
std::shared_ptr<const IniFile> ReadSeasonFile(const Context& ctx, const QString& command, int& status);

// What a command reads of the season: all of it, or the league's part
// (settings, teams, schedule, spreads and results) without the players' picks.
enum class SeasonPart { Whole, League };

// The value of "--name"; nullopt when absent. The parser has refused a
// missing value already, so error stays as it is.
std::optional<QString> TakeOption(const Invocation& args, const QString& name, bool& error);

// Whether the flag name was given.
bool TakeFlag(const Invocation& args, const QString& name);

// "kestrel-cli: " + command + ": " + text on stderr; the usage status.
int Refuse(const QString& command, const QString& text);
// Refuses an argument that is left over after the command's options.
int RefuseLeftOver(const QString& command, const QStringList& args, const QString& usage);
int RefuseLeftOver(const QString& command, const Invocation& args, const QString& usage);

// The number given with --week; nullopt after the refusal (status set)
// when it is missing (with the usage line) or not a number.
std::optional<int> WeekNumber(const QString& command, const std::optional<QString>& weekText, const QString& usage,
                              int& status);
// Whether the week lies within the season's weeks; otherwise the refusal.
bool WeekInSeason(const QString& command, int week, const Season& s, int& status);

// The command's season file, loaded with its settings as the program loads
// it; nullopt, the reason told on stderr and the exit status in status,
// when it is missing or unreadable.
struct LoadedSeason {
    std::shared_ptr<const IniFile> doc;
    Season season;
    QString name; // the season's display name
};
std::optional<LoadedSeason> LoadSeasonFile(const Context& ctx, const QString& command, MessageSink& sink, int& status,
                                           SeasonPart part = SeasonPart::Whole);

// A finished document on stdout (a failed write is reported by FinishOutput).
int WriteDocument(const QString& document);
// The same in pieces of UTF-8, for a long document.
void WriteDocumentPieces(QStringView document);

// The period named by --period ("one-week" when not given); nullopt for another name.
std::optional<StandingsPeriod> PeriodNamed(const std::optional<QString>& name);

// The commands, each with its entry in the command table.
int RunIniGetCommand(const Invocation& args, const Context& ctx);
int RunIniGetIntCommand(const Invocation& args, const Context& ctx);
int RunIniGetBoolCommand(const Invocation& args, const Context& ctx);
int RunIniSetCommand(const Invocation& args, const Context& ctx);
int RunIniDeleteCommand(const Invocation& args, const Context& ctx);
int RunExportCommand(const Invocation& args, const Context& ctx);
int RunImportCommand(const Invocation& args, const Context& ctx);

} // namespace kestrel::cli
