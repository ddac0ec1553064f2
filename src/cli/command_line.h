#pragma once

// The command line read against the command table: the options of the
// command, its positional arguments, and the help that the table prints.

#include "cli/command_table.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace kestrel::cli {

// One command as given: each option at most once, checked against the
// command's entry in the table.
class Invocation {
public:
    explicit Invocation(const CommandEntry& command) : command_(&command) {}

    const CommandEntry& command() const { return *command_; }
    // The value of "--name"; nullopt when it was not given.
    std::optional<QString> Option(const QString& name) const;
    // Whether the flag "--name" was given.
    bool Flag(const QString& name) const;
    const QStringList& Arguments() const { return arguments_; }
    bool isEmpty() const { return arguments_.isEmpty(); }

    // The parser's side.
    void set(const QString& name, const QString& value) { values_[name] = value; }
    bool has(const QString& name) const { return values_.count(name) > 0; }
    void addArgument(const QString& a) { arguments_.append(a); }

private:
    const CommandEntry* command_;
    std::map<QString, QString> values_;
    QStringList arguments_;
};

// "kestrel-cli [--season PATH] standings --week N [--period ...]".
QString UsageLine(const CommandEntry& c);
// What --help of a command prints.
QString CommandHelp(const CommandEntry& c);
// "kestrel-cli [--season PATH | --season-dir DIR] ini VERB ARGS".
QString GroupUsage(const QString& group);
// What --help of a group of verbs ("ini") prints.
QString GroupHelp(const QString& group);
// What "kestrel-cli --help" and "kestrel-cli help" print.
QString ProgramHelp();
// The short usage that goes to stderr with a refusal.
QString ProgramUsage();

// Runs the command line (the program's arguments without its name); the
// exit status.
int RunCommandLine(QStringList args, const QString& programDir);

} // namespace kestrel::cli
