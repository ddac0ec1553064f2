#pragma once

// The one table of kestrel-cli's commands and their options. It drives the
// parsing of the command line, each command's --help, the man page and the
// bash completion, so that none of them can tell another story.
//
// Adding a command: write its runner, then add one CommandEntry to the table
// in command_table.cpp. Adding an option: one OptionEntry in its command's
// entry; the runner reads it with Option("--name") or Flag("--name").

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrel::cli {

struct Context;
class Invocation;

using Runner = int (*)(const Invocation&, const Context&);

// What the bash completion offers for an option's value.
enum class Complete { Nothing, File, Folder, Choices };

struct OptionEntry {
    QString name;        // "--week"
    QString value;       // what the value is called, "N"; empty for a flag
    QString help;        // one line
    QStringList choices; // the values there are, when they are few
    Complete complete = Complete::Nothing;
    bool required = false; // shown without brackets in the usage line
};

struct ExitEntry {
    int status;
    QString meaning;
};

struct CommandEntry {
    QString name;      // "standings"; a verb of ini is "ini get"
    QString arguments; // the words after the options in the usage line: "SECTION KEY VALUE"
    int minArguments = 0;
    int maxArguments = 0;
    // The first positional argument that is taken as it stands, even when it
    // begins with a dash (the value of ini set); -1 for none.
    int verbatimFrom = -1;
    QString summary;     // one line, for the list of commands
    QString description; // a paragraph, for the man page and --help
    std::vector<OptionEntry> options;
    std::vector<ExitEntry> exits;
    Runner run = nullptr;
    bool globalSeason = true; // the usage line names --season before the command

    QStringList argumentNames() const { return arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts); }
    const OptionEntry* option(const QString& optionName) const;
};

// A file or an environment variable the programs use.
struct PlaceEntry {
    QString name;
    QString meaning;
};

const std::vector<CommandEntry>& Commands();
// The entry of that name ("ini get"); nullptr when there is none.
const CommandEntry* FindCommand(const QString& name);
// Whether name is a group of verbs ("ini").
bool IsCommandGroup(const QString& name);
// The verbs of a group, as table entries.
std::vector<const CommandEntry*> GroupVerbs(const QString& group);

// The options that stand before the command word.
const std::vector<OptionEntry>& GlobalOptions();
// The option every command takes.
const OptionEntry& HelpOption();
// The exit statuses every command shares, for the man page.
const std::vector<ExitEntry>& CommonExits();

const std::vector<PlaceEntry>& Files();
const std::vector<PlaceEntry>& Environment();

} // namespace kestrel::cli
