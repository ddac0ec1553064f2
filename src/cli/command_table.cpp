/*
 * Builds the table of commands with their options and exit statuses, and answers lookups in it.
 * Small factory functions make the option entries and the shared exit lists, and MakeTable puts
 * them together into one vector. Commands() builds that vector on its first call and keeps it for
 * the life of the program, so the pointers handed out by FindCommand, GroupVerbs and
 * CommandEntry::option stay valid. A verb of a group is an ordinary entry with a space in its
 * name, so groups need no table of their own. The functions at the end hold what belongs to no
 * single command: global options, common statuses, files and environment variables.
 */
#include "cli/command_table.h"

#include "cli/cli.h"
#include "cli/history_command.h"
#include "cli/league_commands.h"
#include "cli/pick_page_commands.h"
#include "cli/report_commands.h"
#include "cli/standings_command.h"
#include "cli/still_alive_command.h"

namespace kestrel::cli {

// Declared here, outside the unnamed namespace: inside it the same line would declare a different
// function, private to this source file.
int RunHelpCommand(const Invocation& inv, const Context& ctx);

namespace {

// Decodes the literal as UTF-8 and makes a new string at each call. The cost is paid once, since
// the tables that use it are function-local statics.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The empty second field is what marks an option as a flag: it has no name for a value because it
// takes none. A flag is never required.
OptionEntry Flag(const char* name, const char* help)
{
    return {S(name), {}, S(help), {}, Complete::Nothing, false};
}

// The two defaults keep the common call at three arguments. Because required comes last, a
// required option without completion must still spell out Complete::Nothing, as Week() does.
OptionEntry Value(const char* name, const char* value, const char* help, Complete complete = Complete::Nothing,
                 bool required = false)
{
    return {S(name), S(value), S(help), {}, complete, required};
}

// The list serves as the set of allowed values and, through Complete::Choices, as what the
// completion offers. An option made here is never required, so its command has to have a meaning
// for its absence.
OptionEntry Choice(const char* name, const char* value, const char* help, const QStringList& choices)
{
    return {S(name), S(value), S(help), choices, Complete::Choices, false};
}

// Required, so a command that can do without a week must not use it: publish makes its own --week
// with Value for that reason. The parameter lets still-alive word the help to fit its question.
OptionEntry Week(const char* help = "the week of the report")
{
    return Value("--week", "N", help, Complete::Nothing, true);
}

// Shared by standings and still-alive, so a value added here appears in both commands at once and
// both runners have to know it.
OptionEntry Period()
{
    return Choice("--period", "PERIOD", "the week alone, the season to date, or the postseason (one-week when not given)",
                  {S("one-week"), S("to-date"), S("postseason")});
}

// Optional for every command that lists it. The help text promises a whole replacement of FILE and
// gives a lone dash the meaning of standard output, so a runner that takes this option has to keep
// both.
OptionEntry Output()
{
    return Value("--output", "FILE", "write to FILE, replaced whole once all is written; - is standard output",
                 Complete::File);
}

// One option for every report: the forms a report can take.
OptionEntry Format()
{
    // Three commands spell out a --format of their own: pick-sheets has no html or csv,
    // playoff-seeds adds tsv, and still-alive has the same four values but a different text form
    // to describe. A form added here does not reach them.
    return Choice("--format", "FORMAT",
                  "text (the clipboard document, when not given), pdf (the printed pages), html (one page) or csv",
                  {S("text"), S("pdf"), S("html"), S("csv")});
}

// Returned by value, so each command owns its copy of the list. A missing season file counts as
// bad usage here, unlike in the two lists below, where it is a failure.
std::vector<ExitEntry> ReportExits()
{
    return {{ExitOk, S("the document was written")},
            {ExitFailed, S("the season file could not be read, or the document could not be written")},
            {ExitUsage, S("bad arguments, no season file, or a week or choice the window would not offer")}};
}

// For the three ini commands that read. A key that is not there has no status in this list, since
// --default covers that case.
std::vector<ExitEntry> ReadExits()
{
    return {{ExitOk, S("the value was printed")},
            {ExitFailed, S("there is no season file, it cannot be read, or the value could not be written out")},
            {ExitUsage, S("bad arguments")}};
}

// For ini set and ini delete. A change that the file already held counts as success, so a script
// can repeat the command without a special case.
std::vector<ExitEntry> WriteExits()
{
    return {{ExitOk, S("the file holds the change (or held it already)")},
            {ExitFailed, S("there is no season file and --create was not given, or the file could not be read or written")},
            {ExitUsage, S("bad arguments")}};
}

// Goes with WriteExits(), whose failure text names --create. A command that uses the one without
// the other would document an option it does not take.
OptionEntry Create()
{
    return Flag("--create", "make the season file when there is none");
}

// The entries are filled by position, in the order of CommandEntry's fields: name, arguments,
// least and greatest argument count, verbatimFrom, summary, description, options, exits, runner
// and, where given, globalSeason. A field added in the middle of that struct shifts everything
// after it in each entry below.
std::vector<CommandEntry> MakeTable()
{
    std::vector<CommandEntry> t;
    // Up to two words are taken, because the name of a verb is two words: "help ini set" passes
    // "ini" and "set". The closing false keeps --season out of the usage line, as help needs no
    // season.
    t.push_back({S("help"), S("[COMMAND]"), 0, 2, -1, S("List the commands, or tell one command's options"),
                 S("Without a command, lists the commands with what each does; with one (*ini set* is one), prints "
                   "what its *--help* prints."),
                 {},
                 {{ExitOk, S("the help was printed")}, {ExitUsage, S("no such command")}},
                 RunHelpCommand, false});

    const OptionEntry defaultText = Value("--default", "D", "what to print when the key is not there (empty when not given)");
    // The space in the name makes this a verb of the group "ini"; nothing else registers the
    // group. Both counts are 2, so a missing key or a third word is outside the range.
    t.push_back({S("ini get"), S("SECTION KEY"), 2, 2, -1, S("Print a value as the program reads it"),
                 S("Prints the value of _KEY_ in _SECTION_ as the program reads it: names without regard to case, "
                   "the first of duplicates, the value trimmed and unquoted."),
                 {defaultText}, ReadExits(), RunIniGetCommand});
    // The default is a free number, so it is made with Value and nothing is offered for
    // completion, in contrast to ini get-bool below.
    t.push_back({S("ini get-int"), S("SECTION KEY"), 2, 2, -1, S("Print a value read as a 16-bit integer"),
                 S("Prints the value as the program reads a number: decimal or 0x hexadecimal digits, 0 for words."),
                 {Value("--default", "N", "the number to print when the key is not there (0 when not given)")},
                 ReadExits(), RunIniGetIntCommand});
    // The default is limited to the two forms the command itself prints, 0 and 1; the words that
    // the file may hold, such as YES, are not among the choices.
    t.push_back({S("ini get-bool"), S("SECTION KEY"), 2, 2, -1, S("Print a value read as a flag, 1 or 0"),
                 S("Prints 1 or 0: TRUE, YES, 1 and -1 are true; FALSE, NO and 0 are false."),
                 {Choice("--default", "0|1", "the flag to print when the key is not there (0 when not given)", {S("0"), S("1")})},
                 ReadExits(), RunIniGetBoolCommand});
    // verbatimFrom is 2, counted from zero: SECTION is 0, KEY is 1 and VALUE is 2. In "ini set
    // Pool Offset -3" the word -3 is therefore the value and not an option. If an argument were
    // put before VALUE, this number would have to move with it.
    t.push_back({S("ini set"), S("SECTION KEY VALUE"), 3, 3, 2, S("Write a value"),
                 S("Writes _VALUE_ as the value of _KEY_ in _SECTION_. The file is replaced by a new copy in one "
                   "rename; every other line stays as it was. _VALUE_ is taken as it stands, even when it begins "
                   "with a dash: give options before _SECTION_ or after _VALUE_."),
                 {Create()}, WriteExits(), RunIniSetCommand});
    // No argument is verbatim here (-1), as there is no value to protect. The options and statuses
    // are those of ini set, --create included.
    t.push_back({S("ini delete"), S("SECTION KEY"), 2, 2, -1, S("Remove a key"),
                 S("Removes _KEY_ from _SECTION_; the section's header stays."), {Create()}, WriteExits(),
                 RunIniDeleteCommand});

    // Has neither a week nor a format: the whole season is written, in one form. The exits are
    // listed in place because they speak of a season and not of a document, and there is no week
    // or choice to refuse.
    t.push_back({S("export"), {}, 0, 0, -1, S("Print the loaded season as JSON"),
                 S("Writes the season as the program loads it, as JSON: its settings, teams, divisions, each week's "
                   "schedule, scores, spreads and overtime flags, and each named player's picks."),
                 {Output()},
                 {{ExitOk, S("the season was written")},
                  {ExitFailed, S("the season file could not be read, or the output could not be written")},
                  {ExitUsage, S("bad arguments, or no season file")}},
                 RunExportCommand});

    // --period and --if are independent options: one picks the weeks that count, the other
    // supposes an outcome for the last game. "actual" is among the outcomes, so a script can
    // always pass --if and still ask for the real standings.
    t.push_back({S("standings"), {}, 0, 0, -1, S("Print the pool standings"),
                 S("Writes the pool standings document that the standings window's Print puts on the clipboard."),
                 {Week(), Period(),
                  Choice("--if", "OUTCOME", "the standings as they would be if the last game went this way",
                         {S("actual"), S("visitor"), S("home"), S("tie")}),
                  Format(), Output()},
                 ReportExits(), RunStandingsCommand});
    // The filter has "all" as an explicit value equal to leaving the option out, whereas
    // confidence points are shown unless the flag takes them away.
    t.push_back({S("pick-summary"), {}, 0, 0, -1, S("Print the week's picks of every player"),
                 S("Writes the Player Pick Matrix of the week."),
                 {Week(),
                  Choice("--filter", "FILTER", "every player, those still in, or those out (all when not given)",
                         {S("all"), S("in"), S("out")}),
                  Flag("--hide-confidence", "leave out the confidence points"), Format(), Output()},
                 ReportExits(), RunPickSummaryCommand});
    // Made wholly of shared parts, which makes it, with tables below, the simplest pattern to copy
    // for a new weekly report.
    t.push_back({S("net-results"), {}, 0, 0, -1, S("Print the week's results against the spread"),
                 S("Writes the week's games with their spreads and scores, and who covered."), {Week(), Format(), Output()},
                 ReportExits(), RunNetResultsCommand});
    // OptionEntry has no field for options that exclude each other, so the rule about --copies and
    // --one-for-each stands only in the description. Whatever is generated from the option list
    // shows both without a hint of it.
    t.push_back({S("pick-sheets"), {}, 0, 0, -1, S("Print the pick sheets of a week"),
                 S("Writes the week's pick sheets: copies of a blank sheet, or one sheet for each player with a "
                   "name. *--copies* and *--one-for-each* exclude each other."),
                 {Week(), Value("--copies", "N", "this many blank sheets (1 when not given)"),
                  Flag("--one-for-each", "one sheet with each player's name"),
                  Choice("--format", "FORMAT", "text (the clipboard document, when not given) or pdf (the printed sheets)",
                         {S("text"), S("pdf")}),
                  Output()},
                 ReportExits(), RunPickSheetsCommand});
    // The week is the last one counted, not a single week's tables, and there is no --period to
    // change that.
    t.push_back({S("tables"), {}, 0, 0, -1, S("Print the division tables"),
                 S("Writes the division tables after the week."), {Week(), Format(), Output()}, ReportExits(),
                 RunTablesCommand});
    // Works only for a 32-team season. That adds a reason to the usage status, which is why the
    // exits are not ReportExits(). The tsv form exists for this command alone, so the format list
    // is its own too.
    t.push_back({S("playoff-seeds"), {}, 0, 0, -1, S("Print the playoff picture of a 32-team season"),
                 S("Writes each conference's playoff seeds after the week (the page the NFL Tables window's Print "
                   "adds): the division winners, the wild cards and the first two clubs out. With --format tsv, one "
                   "line per seeded club: conference, seed, team, name, wins, losses, ties and how it got in."),
                 {Week(),
                  Choice("--format", "FORMAT", "text (the printed page), tsv, pdf, html or csv",
                         {S("text"), S("tsv"), S("pdf"), S("html"), S("csv")}),
                  Output()},
                 {{ExitOk, S("the document was written")},
                  {ExitFailed, S("the season file could not be read, or the document could not be written")},
                  {ExitUsage, S("bad arguments, no season file, a week the window would not offer, or a 30-team "
                                "season")}},
                 RunPlayoffSeedsCommand});

    // The category is a Value and not a Choice, so its range stands only in the placeholder 1..11.
    // If the number of categories changes, this text has to be changed by hand.
    t.push_back({S("league-stats"), {}, 0, 0, -1, S("Print the league's team statistics"),
                 S("Writes the teams ranked by one category of statistics after the week."),
                 {Week(), Value("--category", "1..11", "the category the teams are ranked by (1 when not given)"),
                  Choice("--conference", "CONFERENCE", "the whole league or one conference (nfl when not given)",
                         {S("nfl"), S("afc"), S("nfc")}),
                  Flag("--vs-spread", "count wins and losses against the spread"), Format(), Output()},
                 ReportExits(), RunLeagueStatsCommand});
    // The team takes the place of the week as the required option: the report runs over the season
    // week by week, so no week is asked for. The ID is the number in the season file, not a name.
    t.push_back({S("team-stats"), {}, 0, 0, -1, S("Print one team's season"),
                 S("Writes one team's games, scores and record, week by week."),
                 {Value("--team", "ID", "the team's number in the season file", Complete::Nothing, true),
                  Format(), Output()},
                 ReportExits(), RunTeamStatsCommand});
    const std::vector<ExitEntry> aliveExits = ReportExits();
    // A player left undecided has no exit status of his own in the list; the count goes to
    // standard error instead. A script that needs certainty has to read the status column or that
    // message.
    t.push_back({S("still-alive"), {}, 0, 0, -1, S("Print who can still win the pool"),
                 S("Who can still finish first over every outcome of the week's unplayed games: one tab-separated "
                   "line per player with the number, the name, the status (clinched, alive, out or undecided) and "
                   "the best and worst place. It always answers: where the exact answer for a player would take too "
                   "long, the status is undecided and a place is a proven range such as 2-7, and standard error says "
                   "how many players are undecided. A pool ranked by Tie Break is refused."),
                 {Week("the week the question is asked after"), Period(),
                  Choice("--format", "FORMAT",
                         "text (one tab-separated line a player, when not given), pdf (the printed page), html or csv",
                         {S("text"), S("pdf"), S("html"), S("csv")}),
                  Output()},
                 aliveExits,
                 RunStillAliveCommand});

    // Repeats --season-dir and --season as options of the command, with the same meaning as before
    // it. Exits differ from the reports in that one unreadable season is only listed in the
    // document, and the command fails when no season at all could be read.
    t.push_back({S("history"), {}, 0, 0, -1, S("Print the pool's history over the season folder"),
                 S("Writes the Pool History document that the Pool History window's Print puts on the clipboard: "
                   "every season of the season folder (the current KESTREL.INI and archived ones such as "
                   "KES1995.INI) with its number of players and its winners, ranked as the standings to date at the "
                   "last regular week rank them, then the players across the seasons. A season that cannot be read "
                   "is listed with the reason in the document and on standard error."),
                 {Value("--season-dir", "DIR", "the season folder (as before the command)", Complete::Folder),
                  Value("--season", "PATH", "a season file of the folder (as before the command)", Complete::File),
                  Output()},
                 {{ExitOk, S("the document was written")},
                  {ExitFailed, S("no season could be read, or the document could not be written")},
                  {ExitUsage, S("bad arguments")}},
                 RunHistoryCommand});

    // Week() cannot be used here because it is required, while this week falls back to the
    // season's current one. --out names a folder and is required, so it is not Output() either. A
    // FOLDER that is really a file is a failure, but one holding other files is bad usage, since
    // --force can answer it.
    t.push_back({S("publish"), {}, 0, 0, -1, S("Write the season as a small web site"),
                 S("Writes a static site into _FOLDER_: index.html with the standings to date and the week's, and "
                   "for every week to the one asked for (the season's current week when not given) its "
                   "standings, pick summary, net results and who can still win; the division tables, the playoff "
                   "picture of a 32-team season, the league statistics and the pool history. The pages are written in a new folder "
                   "and moved into place whole. Publishing again replaces the site and leaves every other file; a "
                   "folder that holds other files is refused without *--force*."),
                 {Value("--out", "FOLDER", "the folder of the site", Complete::Folder, true),
                  Value("--week", "N", "the last week of the site (the current week when not given)"),
                  Flag("--force", "publish into a folder that holds other files")},
                 {{ExitOk, S("the site was written")},
                  {ExitFailed, S("the season file could not be read, FOLDER is a file, or the site could not be "
                                 "written")},
                  {ExitUsage, S("bad arguments, no season file, or FOLDER holds other files and --force was not "
                                "given")}},
                 RunPublishCommand});

    // Status 3 belongs to this command and means partial success: the season file was saved, but
    // --skip-bad-rows left rows out. Without that flag a bad row gives the usage status and
    // nothing is written. --season is an option of the command here, so the last field is false
    // and the usage line does not name it a second time in front.
    t.push_back({S("import"), {}, 0, 0, -1, S("Import one year of a games table"),
                 S("Writes the schedule, spreads, results and overtime flags of one year of a games table into the "
                   "season file (the public nflverse games table, or the 30-team shape "
                   "_season,week,kickoff,home_team,home_score,visitors_score,visiting_team_ for a year before 2002). "
                   "A missing file is created as a 32-team season. Players, picks and options stay; a later run "
                   "updates only the results, spreads and kickoffs. A summary goes to standard error. A row that "
                   "cannot be imported (an unknown team, a score above 99, a spread beyond 99.9 points, a week after "
                   "MaxWeeks) refuses the table with its line number and nothing is written; --skip-bad-rows leaves "
                   "such rows out and lists them. A table cut short, an open quote or an impossible week is always "
                   "refused."),
                 {Value("--csv", "FILE", "the games table", Complete::File, true),
                  Value("--year", "YYYY", "the year of the season to import", Complete::Nothing, true),
                  Value("--season", "PATH", "the season file to write (the one named before the command when not given)",
                        Complete::File),
                  Flag("--no-spreads", "leave the spreads as they are"),
                  Flag("--no-results", "leave the results as they are"),
                  Flag("--skip-bad-rows", "import the rest of a table whose rows cannot all be imported")},
                 {{ExitOk, S("the season file holds the year")},
                  {ExitFailed, S("the games table is no regular file or cannot be read, or the season file could "
                                 "not be read or saved")},
                  {ExitUsage, S("bad arguments, or a table the import refuses (nothing is written)")},
                  {3, S("--skip-bad-rows left rows of the table out; they are listed on standard error")}},
                 RunImportCommand, false});

    // Runs until it is signalled, so being stopped by SIGINT or SIGTERM is its success. --cert and
    // --key belong together, which the table cannot express; a pair that does not match is listed
    // under the failure status. As with import, --season is the command's own option and
    // globalSeason is false.
    t.push_back({S("serve"), {}, 0, 0, -1, S("Serve the pick page, where players enter their own picks"),
                 S("Serves the pick page until Ctrl+C (SIGINT) or SIGTERM stops it, after the save in progress. Each "
                   "named player opens a personal link (see *pick-links*) to the open week's games and their stored "
                   "picks, and enters picks there; they are saved into the season file, beside the organiser's "
                   "changes, never over them. The page listens on 127.0.0.1:8080 unless told otherwise. Any other "
                   "address is served over TLS: with the certificate and key given, or else with a self-signed "
                   "certificate made once and kept in $XDG_STATE_HOME/kestrel/pick-page/, whose SHA-256 fingerprint "
                   "is printed for the players to compare with what their browser shows. Plain HTTP on such an "
                   "address is served only with *--insecure-http*, and warned about at every start. The address "
                   "(recorded for *pick-links*), the fingerprint and \"Press Ctrl+C to stop.\" go to standard "
                   "output, warnings to standard error; each submission is logged in "
                   "$XDG_STATE_HOME/kestrel/pick-page.log."),
                 {Value("--season", "PATH", "the season file to serve (the one named before the command when not given)",
                        Complete::File),
                  Value("--listen", "ADDR:PORT",
                        "the address and port: an IPv4 address, [IPv6] or a host name (127.0.0.1:8080 when not given); "
                        "0.0.0.0 is every address"),
                  Value("--cert", "FILE", "the TLS certificate, in PEM form, followed by its chain", Complete::File),
                  Value("--key", "FILE", "the certificate's private key, in PEM form, unencrypted", Complete::File),
                  Flag("--insecure-http", "serve plain HTTP on an address other than loopback"),
                  Flag("--publish-site", "also show anyone, at /site/, the published site of the weeks whose games "
                                         "have all kicked off")},
                 {{ExitOk, S("stopped by SIGINT or SIGTERM")},
                  {ExitFailed, S("the address is in use or not this machine's, the certificate or key cannot be read "
                                 "or do not belong together, no certificate could be made, the season file or the "
                                 "links file cannot be read, or the links file cannot be saved")},
                  {ExitUsage, S("bad arguments, or no season file")}},
                 RunServeCommand, false});
    // Leaving out --player widens the command to every named player, and that holds for
    // --regenerate too: given alone, it replaces all links and the old ones stop working. Plain
    // use may also write, since a player without a link is given one, which is why saving the
    // links file appears among the failures.
    t.push_back({S("pick-links"), {}, 0, 0, -1, S("Print each player's personal link to the pick page"),
                 S("Prints a line for each named player, or for the one given with *--player*: the number, the name "
                   "and the personal link, separated by tabs. A player without a link is given one. The links' "
                   "secrets are kept in a file beside the season, named after it with .pick-links added, that only "
                   "its owner may read: a file that others may read or write is refused. *--regenerate* makes the "
                   "player's link anew (every player's, without *--player*); the old link opens nothing from then "
                   "on. A link begins with *--url*, else with the address the last *serve* of the season was at, "
                   "else with http://127.0.0.1:8080."),
                 {Value("--season", "PATH", "the season file (the one named before the command when not given)",
                        Complete::File),
                  Value("--player", "N", "only this player"),
                  Flag("--regenerate", "make the link anew, so the old one no longer opens the page"),
                  Value("--url", "BASE", "what the links begin with, such as https://192.168.1.20:8443")},
                 {{ExitOk, S("the links were printed")},
                  {ExitFailed, S("the season file or the links file cannot be read, the links file is refused or "
                                 "cannot be saved, or the links could not be written out")},
                  {ExitUsage, S("bad arguments, no season file, or no such player")}},
                 RunPickLinksCommand, false});
    // The order of the calls above is the order in which users of Commands() and GroupVerbs() meet
    // the entries, as nothing sorts them later.
    return t;
}

} // namespace

// Compares the whole name, dashes and case included, so "--week" is found and "week" is not. Only
// the command's own options are searched: --help comes from HelpOption() and the options before
// the command word from GlobalOptions().
const OptionEntry* CommandEntry::option(const QString& optionName) const
{
    for (const OptionEntry& o : options)
        if (o.name == optionName)
            return &o;
    // Null means that this command does not list the option, even if another command or the global
    // list does. The caller has to test for it.
    return nullptr;
}

// The table is built at the first call rather than at program start, so it does not depend on the
// order in which globals of other sources are initialised. The language makes that first call run
// once even with several threads.
const std::vector<CommandEntry>& Commands()
{
    static const std::vector<CommandEntry> table = MakeTable();
    // Returned as a const reference to the one table. Callers may keep pointers to entries,
    // because the vector is never changed after it is built and so never moves them.
    return table;
}

// Needs the full name with a single space: "ini get" is found, while "ini" alone gives nullptr,
// because a group has no entry. Callers tell a group from an unknown word with IsCommandGroup.
const CommandEntry* FindCommand(const QString& name)
{
    for (const CommandEntry& c : Commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// A group exists only through its verbs, so this is true as soon as one entry begins with the name
// and a space. "ini" is a group; "ini get" is not, since "ini get-int" goes on with a dash. An
// empty name gives false, as no entry begins with a space.
bool IsCommandGroup(const QString& name)
{
    return !GroupVerbs(name).empty();
}

// Gives the verbs in table order, and an empty list when the name is no group. The entries keep
// their full names, such as "ini set", so a caller that wants the bare verb has to cut off the
// prefix.
std::vector<const CommandEntry*> GroupVerbs(const QString& group)
{
    std::vector<const CommandEntry*> verbs;
    // The space ends the word, so a mere common beginning does not make a group: "pick" becomes
    // "pick " and matches neither pick-summary nor pick-sheets.
    const QString prefix = group + QLatin1Char(' ');
    for (const CommandEntry& c : Commands())
        if (c.name.startsWith(prefix))
            verbs.push_back(&c);
    return verbs;
}

// Kept apart from the commands' lists because place matters: these are read before the command
// word. Some commands list a --season of their own as well, and that is a separate entry with its
// own help text.
const std::vector<OptionEntry>& GlobalOptions()
{
    static const std::vector<OptionEntry> options = {
        Value("--season", "PATH", "use the season file at PATH; it is the current season when its name is KESTREL.INI",
              Complete::File),
        Value("--season-dir", "DIR", "use the KESTREL.INI in DIR", Complete::Folder),
        Flag("--help", "list the commands and exit"),
        Flag("--version", "print the version and exit"),
    };
    return options;
}

// One shared entry, since every command takes it; it is not in any command's options, so code that
// walks those has to add it. The global --help is another entry, as it lists the commands instead
// of describing one.
const OptionEntry& HelpOption()
{
    static const OptionEntry help = Flag("--help", "print this help and exit");
    return help;
}

// Words each status in general terms, while the lists in the table say what it means for one
// command. Status 3 is described only as a command's own, so a new command that uses it must
// explain it in its entry and the text in brackets here needs a mention.
const std::vector<ExitEntry>& CommonExits()
{
    static const std::vector<ExitEntry> exits = {
        {ExitOk, S("success")},
        {ExitFailed, S("the operation failed: the season file could not be read or written, or the output could not "
                       "be written; the reason is on standard error")},
        {ExitUsage, S("bad input: an unknown command or option, an option given twice, a missing or extra argument, "
                      "a value the command does not take")},
        {3, S("a command's own status, told with it below (import: rows of the table were left out)")},
    };
    return exits;
}

// Descriptive text only: nothing here opens or makes these paths, and the variables in them are
// left unexpanded. A change to where the program keeps a file has to be repeated here by hand.
const std::vector<PlaceEntry>& Files()
{
    static const std::vector<PlaceEntry> files = {
        {S("KESTREL.INI"), S("The current season. Archived seasons lie beside it as KES*.INI, for example KES1995.INI.")},
        {S("$XDG_DATA_HOME/kestrel/KESTREL.INI"),
         S("Where the current season is looked for when there is none beside the program; an INIPath key in it may "
           "point to another folder.")},
        {S("$XDG_STATE_HOME/kestrel/backups/"),
         S("Copies of season files as they were before a save, in a folder of each season file (its folder, its "
           "name and a short code, such as poolA-KESTREL.INI-1f3a9c0e/), the newest thirty of each.")},
        {S("/usr/share/kestrel/default/KESTREL.INI"), S("The season a new 30-team season starts from.")},
        {S("/usr/share/kestrel/default-32/KESTREL.INI"), S("The season a new 32-team season starts from.")},
        {S("/usr/share/kestrel/sample-1995/KESTREL.INI"),
         S("A sample season: the 1995 schedule and scores with a pool of twelve.")},
        {S("/usr/share/kestrel/help/"), S("The user guide.")},
        {S("SEASON.pick-links"),
         S("Beside a season file (KESTREL.INI.pick-links beside KESTREL.INI): the secrets of the players' links to "
           "the pick page, and the address it was last served at. Only its owner may read or write it.")},
        {S("$XDG_STATE_HOME/kestrel/pick-page/"),
         S("The pick page's self-signed certificate (cert.pem) and its key (key.pem), made once and used again.")},
        {S("$XDG_STATE_HOME/kestrel/pick-page.log"),
         S("The pick page's log: each submission (time, player, week, what changed, address) and each slow-down of "
           "wrong links; never a link's secret.")},
    };
    return files;
}

// Names the variables with their fallbacks as text; no variable is read here. HOME comes last
// because the entries before it fall back to folders under it.
const std::vector<PlaceEntry>& Environment()
{
    static const std::vector<PlaceEntry> env = {
        {S("XDG_DATA_HOME"), S("The user's data folder, ~/.local/share when not set: the current season lives in its "
                               "kestrel folder unless one lies beside the program.")},
        {S("XDG_STATE_HOME"), S("The user's state folder, ~/.local/state when not set: the backups of seasons, and the "
                                "pick page's certificate and log.")},
        {S("XDG_CONFIG_HOME"), S("The user's settings folder, ~/.config when not set: what the desktop program "
                                 "remembers between runs.")},
        {S("HOME"), S("The user's home folder, the base of the folders above when they are not set.")},
    };
    return env;
}

} // namespace kestrel::cli
