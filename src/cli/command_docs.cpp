/*
 * Turns the command table into documentation text: scdoc sections for a man page and a bash
 * completion script. Both are built as strings from the same table entries, so an option or
 * command added to the table shows up in both without an edit here. The small helpers render one
 * entry or list, the section functions join those pieces, and the two public functions put the
 * results into a template or a script. Nothing is written out or kept between calls; the caller
 * receives the finished string.
 */
#include "cli/command_docs.h"

#include "cli/command_line.h"
#include "cli/command_table.h"

#include <QStringList>

#include <set>

namespace kestrel::cli {

namespace {

// Plain text in scdoc: its markup characters taken literally.
QString Escaped(QString text)
{
    // Backslashes are doubled first. Done later, that step would also double the ones put before *
    // and _. For example, a_b* becomes a\_b\*.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('*'), QLatin1String("\\*"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
}

// Makes a help text into a sentence: "show the week" becomes "Show the week." An empty text
// returns early because s[0] needs a first character.
QString Sentence(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = Escaped(text);
    s[0] = s[0].toUpper();
    return s.endsWith(QLatin1Char('.')) ? s : s + QLatin1Char('.');
}

QString OptionSynopsis(const OptionEntry& o)
{
    // A value with fixed choices shows them as they are typed, as in *--format* text|csv; a free
    // value shows its underlined placeholder, as in *--week* _N_. A flag is its bold name alone.
    QString s = QLatin1Char('*') + o.name + QLatin1Char('*');
    if (!o.value.isEmpty())
        s += QLatin1Char(' ') + (o.choices.isEmpty() ? QLatin1Char('_') + Escaped(o.value) + QLatin1Char('_')
                                                      : Escaped(o.choices.join(QLatin1Char('|'))));
    return s;
}

QString CommandSynopsis(const CommandEntry& c)
{
    QString s = QLatin1Char('*') + c.name + QLatin1Char('*');
    for (const OptionEntry& o : c.options)
        s += o.required ? QLatin1Char(' ') + OptionSynopsis(o) : QStringLiteral(" [") + OptionSynopsis(o) + QLatin1Char(']');
    // An optional argument arrives with its brackets, and only the name inside is underlined:
    // mid(1) and chopped(1) strip them, so [FILE] becomes [_FILE_].
    for (const QString& a : c.argumentNames())
        s += QLatin1Char(' ') + (a.startsWith(QLatin1Char('[')) ? QStringLiteral("[_") + a.mid(1).chopped(1) + QStringLiteral("_]")
                                                                 : QLatin1Char('_') + a + QLatin1Char('_'));
    return s;
}

QString ExitList(const std::vector<ExitEntry>& exits)
{
    QStringList parts;
    for (const ExitEntry& e : exits)
        parts << QStringLiteral("*%1* %2").arg(e.status).arg(Escaped(e.meaning));
    return parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString GlobalOptionsSection()
{
    QString s;
    for (const OptionEntry& o : GlobalOptions())
        s += OptionSynopsis(o) + QStringLiteral("\n\t") + Sentence(o.help) + QStringLiteral("\n\n");
    return s;
}

QString CommandsSection()
{
    QString s;
    for (const CommandEntry& c : Commands()) {
        // The description goes in unescaped because it carries its own scdoc markup; the option
        // help is plain text and is escaped by Sentence. The extra tab on options and exit
        // statuses nests them under their command.
        s += CommandSynopsis(c) + QStringLiteral("\n\t") + c.description + QStringLiteral("\n\n");
        for (const OptionEntry& o : c.options)
            s += QLatin1Char('\t') + OptionSynopsis(o) + QStringLiteral("\n\t\t") + Sentence(o.help) + QStringLiteral("\n\n");
        s += QStringLiteral("\tExit status: ") + ExitList(c.exits) + QStringLiteral("\n\n");
    }
    return s;
}

QString ExitSection()
{
    QString s;
    for (const ExitEntry& e : CommonExits())
        s += QStringLiteral("*%1*\n\t").arg(e.status) + Sentence(e.meaning) + QStringLiteral("\n\n");
    return s + QStringLiteral("Each command's own statuses are listed with it under *COMMANDS*.\n\n");
}

// Files are underlined with their names escaped, since a path may hold underscores; other places
// are set in bold as they stand.
QString PlaceSection(const std::vector<PlaceEntry>& places, bool files)
{
    QString s;
    for (const PlaceEntry& p : places)
        s += (files ? QLatin1Char('_') + Escaped(p.name) + QLatin1Char('_') : QLatin1Char('*') + p.name + QLatin1Char('*'))
            + QStringLiteral("\n\t") + Escaped(p.meaning) + QStringLiteral("\n\n");
    return s;
}

QString Words(const QStringList& words)
{
    return words.join(QLatin1Char(' '));
}

// The case arm that completes the value after one of options, and the
// options themselves.
QString ValueArms(const std::vector<OptionEntry>& options, const QString& indent)
{
    QString s;
    for (const OptionEntry& o : options) {
        // A flag takes no value, so the word after it must complete as usual and it gets no arm.
        if (o.value.isEmpty())
            continue;
        s += indent + o.name + QStringLiteral(") ");
        switch (o.complete) {
        case Complete::Choices:
            // Each arm ends in return, which keeps the generated function from going on to offer
            // commands or options where a value belongs. With Complete::Nothing the reply
            // therefore stays empty.
            s += QStringLiteral("COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")); return ;;\n").arg(Words(o.choices));
            break;
        case Complete::File: s += QStringLiteral("_kestrel_cli_files -f; return ;;\n"); break;
        case Complete::Folder: s += QStringLiteral("_kestrel_cli_files -d; return ;;\n"); break;
        case Complete::Nothing: s += QStringLiteral("return ;;\n"); break;
        }
    }
    return s;
}

QStringList OptionNames(const std::vector<OptionEntry>& options)
{
    QStringList names;
    for (const OptionEntry& o : options)
        names << o.name;
    return names;
}

} // namespace

QString FillManPage(const QString& templateText)
{
    // Each marker is matched together with its newline, so its whole line gives way to the
    // section. A marker that the template lacks is skipped without notice.
    QString s = templateText;
    s.replace(QStringLiteral("@GLOBAL_OPTIONS@\n"), GlobalOptionsSection());
    s.replace(QStringLiteral("@COMMANDS@\n"), CommandsSection());
    s.replace(QStringLiteral("@EXIT_STATUS@\n"), ExitSection());
    s.replace(QStringLiteral("@FILES@\n"), PlaceSection(Files(), true));
    s.replace(QStringLiteral("@ENVIRONMENT@\n"), PlaceSection(Environment(), false));
    return s;
}

// Builds the script in three stages: the fixed head that handles global options and the command
// word, one block for each group that joins its verb to the command name, and one case arm for
// each command.
QString BashCompletion()
{
    QStringList firstWords;
    std::set<QString> groups;
    for (const CommandEntry& c : Commands()) {
        const QString first = c.name.section(QLatin1Char(' '), 0, 0);
        // Verbs of one group share their first word, which should be offered once. The list keeps
        // the table's order; the contained space marks a name such as "ini get" as belonging to
        // the group "ini".
        if (!firstWords.contains(first))
            firstWords << first;
        if (c.name.contains(QLatin1Char(' ')))
            groups.insert(first);
    }

    // In the file helper, IFS is a lone newline so that a file name with spaces stays one
    // suggestion. It reads cur from its caller, as bash functions see the local variables of the
    // function that called them.
    QString s = QStringLiteral(
        "# bash completion for kestrel-cli, made from its command table\n"
        "\n"
        "_kestrel_cli_files()\n"
        "{\n"
        "    local IFS=$'\\n'\n"
        "    compopt -o filenames 2>/dev/null\n"
        "    COMPREPLY=($(compgen %1 -- \"$cur\"))\n"
        "}\n"
        "\n"
        "_kestrel_cli()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev= cmd= opts= i=1\n"
        "    COMPREPLY=()\n"
        "    (( COMP_CWORD > 1 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    # --name=value: bash breaks the words at the equals sign.\n"
        "    [[ $prev == = ]] && (( COMP_CWORD > 2 )) && prev=${COMP_WORDS[COMP_CWORD-2]}\n"
        "    # The options before the command word.\n"
        "    while (( i < COMP_CWORD )); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "%2"
        "            -*) (( i++ )) ;;\n"
        "            *) break ;;\n"
        "        esac\n"
        "    done\n"
        "    if (( i >= COMP_CWORD )); then\n"
        "        case $prev in\n"
        "%3"
        "        esac\n"
        "        if [[ $cur == -* ]]; then\n"
        "            COMPREPLY=($(compgen -W \"%4\" -- \"$cur\"))\n"
        "        else\n"
        "            COMPREPLY=($(compgen -W \"%5\" -- \"$cur\"))\n"
        "        fi\n"
        "        return\n"
        "    fi\n"
        "    cmd=${COMP_WORDS[i]}\n"
        "    (( i++ ))\n")
        .arg(QStringLiteral("$1"));
    // %1 above stands for the compgen action; the rest is filled in below.
    QString globalsWithValue;
    // A global option with a value moves i by two words, a flag by one. These arms precede the
    // general -* arm in the script, because bash takes the first pattern that matches.
    for (const OptionEntry& o : GlobalOptions())
        if (!o.value.isEmpty())
            globalsWithValue += QStringLiteral("            %1) (( i += 2 )) ;;\n").arg(o.name);
    // The first arg() call used up %1, so these four texts fill %2 to %5. Passing them in one call
    // keeps a percent sign inside one text from being taken for a marker of the next.
    s = s.arg(globalsWithValue, ValueArms(GlobalOptions(), QStringLiteral("            ")), Words(OptionNames(GlobalOptions())),
              Words(firstWords));

    // While the verb itself is being typed, the block offers the group's verbs and returns.
    // Afterwards cmd holds the full name, such as "ini get", which is what the case arms below
    // compare with.
    for (const QString& group : groups) {
        QStringList verbs;
        for (const CommandEntry* v : GroupVerbs(group))
            verbs << v->name.section(QLatin1Char(' '), 1);
        s += QStringLiteral("    if [[ $cmd == %1 ]]; then\n"
                            "        if (( i >= COMP_CWORD )); then\n"
                            "            COMPREPLY=($(compgen -W \"%2\" -- \"$cur\"))\n"
                            "            return\n"
                            "        fi\n"
                            "        cmd=\"%1 ${COMP_WORDS[i]}\"\n"
                            "    fi\n")
                 .arg(group, Words(verbs));
    }
    s += QStringLiteral("    case $cmd in\n");
    for (const CommandEntry& c : Commands()) {
        QStringList names = OptionNames(c.options);
        names << HelpOption().name;
        // The pattern is quoted because a command name may contain a space.
        s += QStringLiteral("        \"%1\")\n").arg(c.name);
        const QString arms = ValueArms(c.options, QStringLiteral("                "));
        if (!arms.isEmpty())
            s += QStringLiteral("            case $prev in\n") + arms + QStringLiteral("            esac\n");
        // The help command takes a command name, so its first argument completes to the first
        // words of commands.
        if (c.name == QLatin1String("help"))
            s += QStringLiteral("            [[ $cur != -* ]] && (( i == COMP_CWORD )) && COMPREPLY=($(compgen -W \"%1\" -- \"$cur\")) && return\n")
                     .arg(Words(firstWords));
        s += QStringLiteral("            opts=\"%1\" ;;\n").arg(Words(names));
    }
    // Options are suggested only once the word starts with a dash. The closing return 0 hides the
    // failed status that the test leaves for other words.
    s += QStringLiteral("    esac\n"
                        "    [[ $cur == -* ]] && COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
                        "    return 0\n"
                        "}\n"
                        "complete -F _kestrel_cli kestrel-cli\n");
    return s;
}

} // namespace kestrel::cli
