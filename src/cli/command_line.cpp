/*
 * Parses the program's arguments against the command table, runs the chosen command and words the
 * help and refusals. RunCommandLine takes the global options off the front, settles the command
 * name, lets ParseCommand fill an Invocation, builds the Context with the season paths, and hands
 * both to the command's run function. Usage errors go to stderr through PrintError and end with
 * ExitUsage before a command has run. Help and command results pass through FinishOutput, which
 * gives the final status. The usage and help texts come from the same table entries that the
 * parser checks against.
 */
#include "cli/command_line.h"

#include "cli/cli.h"

#include "storage/backups.h"
#include "season/constants.h"
#include "season/season_files.h"

#include <QDir>
#include <QFileInfo>

namespace kestrel::cli {

// An option given with an empty value yields an empty string, not nullopt, so callers can tell
// "--name=" from an absent option.
std::optional<QString> Invocation::Option(const QString& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool Invocation::Flag(const QString& name) const
{
    return values_.count(name) > 0;
}

namespace {

const QString Program = QStringLiteral("kestrel-cli");

// Fixed choices replace the placeholder: text|csv is shown rather than the value's name.
QString ValueText(const OptionEntry& o)
{
    return o.choices.isEmpty() ? o.value : o.choices.join(QLatin1Char('|'));
}

QString OptionWithValue(const OptionEntry& o)
{
    return o.value.isEmpty() ? o.name : o.name + QLatin1Char(' ') + ValueText(o);
}

// text in lines of at most 79 characters, each after indent characters
// (the first line's indent being already written).
QString Wrapped(const QString& text, qsizetype indent)
{
    constexpr qsizetype Width = 79;
    QString out;
    qsizetype column = indent;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word: at column 70 a word of 8 characters still fits in
        // 79, and one of 9 moves to the next line. The test column > indent keeps a word longer
        // than the line from causing an empty line; it simply runs over.
        if (column > indent && column + 1 + word.size() > Width) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

// Lines of "  name  help", the help column lined up.
QString Columns(const std::vector<std::pair<QString, QString>>& rows)
{
    qsizetype width = 0;
    for (const auto& [left, right] : rows)
        width = std::max(width, left.size());
    // The cap keeps one long entry from pushing the help text far to the right. A longer entry
    // stands on its own line, with its help starting below it in the common column.
    width = std::min<qsizetype>(width, 28);
    QString text;
    for (const auto& [left, right] : rows) {
        text += QStringLiteral("  ") + left;
        if (left.size() > width)
            text += QLatin1Char('\n') + QString(width + 2, QLatin1Char(' '));
        else
            text += QString(width - left.size(), QLatin1Char(' '));
        // The help column starts at width + 4: two spaces before the name and two after the
        // padding. Wrapped needs that figure to line up its further lines; with a widest name of
        // 10 it is 14.
        text += QStringLiteral("  ") + Wrapped(right, width + 4) + QLatin1Char('\n');
    }
    return text;
}

QString ExitLines(const std::vector<ExitEntry>& exits)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const ExitEntry& e : exits)
        rows.emplace_back(QString::number(e.status), e.meaning);
    return Columns(rows);
}

// The table's *bold* and _underlined_ words, as plain text.
QString Plain(QString text)
{
    // Asterisks go everywhere, but an underscore goes only where it is not between two letters or
    // digits: _FILE_ becomes FILE, while home_team stays.
    text.remove(QLatin1Char('*'));
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An underscore within a word (home_team) is text.
        const bool inWord = i > 0 && i + 1 < text.size() && text[i - 1].isLetterOrNumber() && text[i + 1].isLetterOrNumber();
        if (text[i] != QLatin1Char('_') || inWord)
            plain += text[i];
    }
    return plain;
}

// Prints a refusal and returns ExitUsage, so that callers can refuse in a single return statement.
// An empty where or usage leaves out that part of the message.
int RefuseLine(const QString& where, const QString& text, const QString& usage)
{
    PrintError(Program + QStringLiteral(": ") + (where.isEmpty() ? QString() : where + QStringLiteral(": ")) + text
               + (usage.isEmpty() ? QString() : QStringLiteral("\nusage: ") + usage));
    return ExitUsage;
}

// Where the parsing of one command's words ends.
enum class Parsed { Run, Help, Refused };

// Reads the words after the command word into inv.
Parsed ParseCommand(const QStringList& words, Invocation& inv)
{
    const CommandEntry& c = inv.command();
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        const qsizetype given = inv.Arguments().size();
        // From argument number verbatimFrom (counted from 0) up to the maximum, words are taken as
        // they are, even "--help" or "--". With verbatimFrom 1 and a maximum of 2, "-5" after one
        // argument becomes the second. A negative verbatimFrom turns this off.
        const bool verbatim = c.verbatimFrom >= 0 && given >= c.verbatimFrom && given < c.maxArguments;
        // A lone "-" counts as an argument, not an option.
        if (optionsEnded || verbatim || w == QLatin1String("-") || !w.startsWith(QLatin1Char('-'))) {
            inv.addArgument(w);
            continue;
        }
        if (w == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help wins at once, so mistakes further along the line are not reported; those before it
        // have already been refused.
        if (w == QLatin1String("-h") || w == QLatin1String("--help"))
            return Parsed::Help;
        // Only a word with two dashes is split, and at its first equals sign: "--name=a=b" gives
        // the value "a=b".
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        const QString name = w.startsWith(QLatin1String("--")) && eq > 0 ? w.left(eq) : w;
        const OptionEntry* o = c.option(name);
        if (!o) {
            RefuseLine(c.name, QStringLiteral("unknown option %1").arg(name), UsageLine(c));
            return Parsed::Refused;
        }
        // set() would silently replace the earlier value, so a repetition is refused before it
        // gets there.
        if (inv.has(name)) {
            RefuseLine(c.name, QStringLiteral("option %1 given twice").arg(name), UsageLine(c));
            return Parsed::Refused;
        }
        if (o->value.isEmpty()) {
            if (eq > 0) {
                RefuseLine(c.name, QStringLiteral("option %1 takes no value").arg(name), UsageLine(c));
                return Parsed::Refused;
            }
            // The empty string only marks the flag as present; Flag() and has() look for the key,
            // not the value.
            inv.set(name, QString());
            continue;
        }
        if (eq > 0) {
            inv.set(name, w.mid(eq + 1));
            continue;
        }
        // The next word is the value, whatever it looks like (--default -5).
        if (i + 1 >= words.size()) {
            RefuseLine(c.name, QStringLiteral("option %1 needs a value").arg(name), UsageLine(c));
            return Parsed::Refused;
        }
        // Advancing i here keeps the value from being read again as an argument or option.
        inv.set(name, words[++i]);
    }
    // Counts are checked once the words are read, since options and arguments may be mixed. With a
    // minimum of 2 and one argument given, mid(1, 1) names just the second as missing.
    const QStringList names = c.argumentNames();
    const qsizetype given = inv.Arguments().size();
    if (given > c.maxArguments) {
        RefuseLine(c.name, QStringLiteral("unexpected argument %1").arg(inv.Arguments().at(c.maxArguments)), UsageLine(c));
        return Parsed::Refused;
    }
    if (given < c.minArguments) {
        RefuseLine(c.name, QStringLiteral("missing %1").arg(names.mid(given, c.minArguments - given).join(QLatin1Char(' '))),
                   UsageLine(c));
        return Parsed::Refused;
    }
    return Parsed::Run;
}

// The global option "--name VALUE" or "--name=VALUE" at args' front, taken
// out; false when args begin with another word.
bool TakeGlobal(QStringList& args, const QString& name, std::optional<QString>& value, bool& twice, bool& missing)
{
    // Requires a non-empty list. When the value is missing because the list ends, it returns true
    // with args unchanged, so the caller must refuse instead of looping again.
    const QString& w = args.first();
    QString v;
    if (w == name) {
        if (args.size() < 2) {
            missing = true;
            return true;
        }
        v = args.at(1);
        args.remove(0, 2);
    } else if (w.startsWith(name + QLatin1Char('='))) {
        // Asking for the name plus "=" keeps "--season" from matching "--season-dir".
        v = w.mid(name.size() + 1);
        args.removeFirst();
    } else {
        return false;
    }
    // Must be read before value is overwritten below, or each option would count as repeated.
    twice = value.has_value();
    // An empty value, as in "--season=", is treated like none at all.
    missing = v.isEmpty();
    value = v;
    return true;
}

// Settles the season file and the default INI file beside it. Without --season both are the file
// that FindSeasonFiles reports. With it, /pool/old.ini is read as the season while the default is
// the DefaultIniName file in /pool. The file's existence is not checked here.
Context MakeContext(const std::optional<QString>& season, const std::optional<QString>& seasonDir,
                    const QString& programDir)
{
    Context ctx;
    ctx.programDir = programDir;
    if (!season) {
        ctx.seasonFile = ctx.defaultIniFile = FindSeasonFiles(seasonDir.value_or(QString()), ctx.programDir).DefaultIniFile;
    } else {
        // A file named on the command line is current when it is its folder's KESTREL.INI.
        const QFileInfo info(*season);
        ctx.seasonFile = info.absoluteFilePath();
        // The name is compared without regard to case, and on a match the given spelling is kept
        // for both paths, so they stay equal as strings.
        ctx.defaultIniFile = info.fileName().compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0
            ? ctx.seasonFile
            : info.absoluteDir().filePath(QLatin1String(DefaultIniName));
    }
    return ctx;
}

} // namespace

// The season options appear only for commands whose entry has globalSeason set. Optional options
// are put in brackets; the arguments text is used as the table writes it.
QString UsageLine(const CommandEntry& c)
{
    QString line = Program + (c.globalSeason ? QStringLiteral(" [--season PATH | --season-dir DIR] ") : QStringLiteral(" "))
        + c.name;
    for (const OptionEntry& o : c.options)
        line += o.required ? QLatin1Char(' ') + OptionWithValue(o) : QStringLiteral(" [") + OptionWithValue(o) + QLatin1Char(']');
    if (!c.arguments.isEmpty())
        line += QLatin1Char(' ') + c.arguments;
    return line;
}

QString CommandHelp(const CommandEntry& c)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const OptionEntry& o : c.options)
        rows.emplace_back(OptionWithValue(o), o.help);
    // The help option is not among the command's own options, as ParseCommand handles it itself,
    // so its row is added here.
    rows.emplace_back(QStringLiteral("-h, ") + HelpOption().name, HelpOption().help);
    return QStringLiteral("usage: ") + UsageLine(c) + QStringLiteral("\n\n") + c.summary + QStringLiteral(".\n")
        + Wrapped(Plain(c.description), 0) + QStringLiteral("\n\noptions:\n") + Columns(rows) + QStringLiteral("\nexit status:\n")
        + ExitLines(c.exits);
}

QString GroupUsage(const QString& group)
{
    return QStringLiteral("%1 [--season PATH | --season-dir DIR] %2 VERB ARGS").arg(Program, group);
}

QString GroupHelp(const QString& group)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const CommandEntry* c : GroupVerbs(group))
        rows.emplace_back(c->name + QLatin1Char(' ') + c->arguments, c->summary);
    // The last arg() applies only to the closing literal, so a percent sign in the table's texts
    // is left alone.
    return QStringLiteral("usage: ") + GroupUsage(group) + QStringLiteral("\n\nverbs:\n") + Columns(rows) + QStringLiteral("\n\"%1 %2 VERB --help\" tells a verb's options.\n").arg(Program, group);
}

QString ProgramUsage()
{
    return QStringLiteral("usage: %1 [--season PATH | --season-dir DIR] COMMAND [ARGS]\n"
                          "       %1 help [COMMAND]\n"
                          "       %1 --help | --version")
        .arg(Program);
}

QString ProgramHelp()
{
    std::vector<std::pair<QString, QString>> options;
    for (const OptionEntry& o : GlobalOptions())
        options.emplace_back(OptionWithValue(o), o.help);
    std::vector<std::pair<QString, QString>> commands;
    for (const CommandEntry& c : Commands())
        commands.emplace_back(c.name, c.summary);
    return ProgramUsage()
        + QStringLiteral("\n\nReads, changes and reports on the season files of Kestrel, an office NFL\n"
                         "football pool.\n\noptions:\n")
        + Columns(options) + QStringLiteral("\ncommands:\n") + Columns(commands)
        + QStringLiteral("\n\"%1 COMMAND --help\" tells a command's options and exit statuses.\n").arg(Program);
}

// Joining the arguments lets "help ini get" find the command "ini get", while "help ini" falls
// through to the group. FinishOutput is not called here, because RunCommandLine applies it to the
// status a command returns.
int RunHelpCommand(const Invocation& inv, const Context&)
{
    const QString name = inv.Arguments().join(QLatin1Char(' '));
    if (name.isEmpty()) {
        PrintOut(ProgramHelp());
        return ExitOk;
    }
    if (const CommandEntry* c = FindCommand(name)) {
        PrintOut(CommandHelp(*c));
        return ExitOk;
    }
    if (IsCommandGroup(name)) {
        PrintOut(GroupHelp(name));
        return ExitOk;
    }
    return RefuseLine(QStringLiteral("help"), QStringLiteral("unknown command %1").arg(name), {});
}

int RunCommandLine(QStringList args, const QString& programDir)
{
    // Global options stand before the command word.
    std::optional<QString> season, seasonDir;
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
        const QString& w = args.first();
        // The word after "--" is taken as the command name even if it begins with a dash.
        if (w == QLatin1String("--")) {
            args.removeFirst();
            break;
        }
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            PrintOut(ProgramHelp());
            return FinishOutput(ExitOk);
        }
        if (w == QLatin1String("--version")) {
            PrintOut(QStringLiteral("kestrel-cli %1\n").arg(QLatin1String(ApplicationVersion)));
            return FinishOutput(ExitOk);
        }
        bool twice = false, missing = false;
        // Copied before TakeGlobal, which removes words from args and so leaves w dangling when it
        // succeeds.
        const QString option = w.section(QLatin1Char('='), 0, 0);
        if (TakeGlobal(args, QStringLiteral("--season"), season, twice, missing)
            || TakeGlobal(args, QStringLiteral("--season-dir"), seasonDir, twice, missing)) {
            // Tested first because a missing value may return before twice is set.
            if (missing)
                return RefuseLine({}, QStringLiteral("option %1 needs a value").arg(option), ProgramUsage());
            if (twice)
                return RefuseLine({}, QStringLiteral("option %1 given twice").arg(option), ProgramUsage());
            continue;
        }
        return RefuseLine({}, QStringLiteral("unknown option or missing value: %1").arg(w), ProgramUsage());
    }
    if (season && seasonDir)
        return RefuseLine({}, QStringLiteral("--season and --season-dir exclude each other"), ProgramUsage());
    if (args.isEmpty()) {
        PrintError(ProgramUsage());
        return ExitUsage;
    }

    QString name = args.takeFirst();
    // A group name needs a verb. Both are joined with a space into the name under which the table
    // lists the command, "ini" and "get" becoming "ini get", so that the lookup below serves both
    // kinds.
    if (IsCommandGroup(name)) {
        if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
            PrintOut(GroupHelp(name));
            return FinishOutput(ExitOk);
        }
        // With no verb, or an option in its place, the group's help goes to stderr and the status
        // is ExitUsage; when asked for with --help it is ordinary output.
        if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
            PrintError(GroupHelp(name).trimmed());
            return ExitUsage;
        }
        const QString verb = args.takeFirst();
        // Checked here as well as below so that the refusal can show the group's usage instead of
        // the program's.
        if (!FindCommand(name + QLatin1Char(' ') + verb))
            return RefuseLine({}, QStringLiteral("unknown %1 command %2").arg(name, verb), GroupUsage(name));
        name += QLatin1Char(' ') + verb;
    }
    const CommandEntry* command = FindCommand(name);
    if (!command) {
        PrintError(QStringLiteral("%1: unknown command %2\n").arg(Program, name) + ProgramUsage());
        return ExitUsage;
    }
    Invocation inv(*command);
    switch (ParseCommand(args, inv)) {
    case Parsed::Help:
        PrintOut(CommandHelp(*command));
        return FinishOutput(ExitOk);
    case Parsed::Refused:
        return ExitUsage;
    case Parsed::Run:
        break;
    }
    // Built only after the words have passed, so help and refusals never search for season files.
    const Context ctx = MakeContext(season, seasonDir, programDir);
    if (const std::optional<QString> output = inv.Option(QStringLiteral("--output")); output && *output != QLatin1String("-")) {
        if (output->isEmpty())
            return RefuseLine(command->name, QStringLiteral("--output needs a file name"), UsageLine(*command));
        // A report written over the season it reads would lose the season.
        const QFileInfo out(*output), in(ctx.seasonFile);
        // The absolute paths catch the same name even if the file does not exist yet. The
        // canonical paths also see through symbolic links, but they are empty for a missing file,
        // so both must exist or two missing files would seem equal.
        if (out.absoluteFilePath() == in.absoluteFilePath()
            || (out.exists() && in.exists() && out.canonicalFilePath() == in.canonicalFilePath()))
            return RefuseLine(command->name, QStringLiteral("--output %1 is the season file").arg(*output), {});
        // Set before the command runs, so that its output goes to the file. Without --output, or
        // with "-", the output is left as it was.
        SetOutputFile(*output);
    }
    return FinishOutput(command->run(inv, ctx));
}

} // namespace kestrel::cli
