/*
 * Turns the text of a week's picks grid into pick and confidence values, and back.
 * ParsePastedBlock splits a pasted block into rows and finds each row's player by label;
 * CheckGridRow reads a row's cells with ParseGridCell and either fills in the picks or names the
 * first problem it meets. GridGames sets the order of the games, and a row's cells must follow it,
 * with the guess after the last game. The season is only read here: results go back to the caller.
 */
#include "entry/week_grid.h"

#include "entry/picks.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace kestrel {

namespace {

// A team number outside the league gives an empty text, so captions can be built for a game
// without teams. Where the short name is blank, the location's first three letters stand in:
// "Atlanta" gives "Atl".
QString ShortNameOf(const Season& s, int team)
{
    if (team <= NoTeam || team > s.League.LastTeam)
        return {};
    const QString shortName = s.TeamShortName[team].trimmed();
    return shortName.isEmpty() ? s.TeamLocation[team].trimmed().left(3) : shortName;
}

// The week is checked against the schedule but the slot is not, so it has to come from GameSlots.
int TeamInSlot(const Season& s, int week, int slot)
{
    if (week < FirstWeek || week >= static_cast<int>(s.Schedule.size()))
        return NoTeam;
    return s.Schedule[week][slot];
}

// The team number is checked here as well because the location is read by index. Since ShortNameOf
// falls back on the location, a team without a short name also answers to its first three letters.
bool Names(const Season& s, int team, const QString& word)
{
    if (team <= NoTeam || team > s.League.LastTeam)
        return false;
    return word.compare(ShortNameOf(s, team), Qt::CaseInsensitive) == 0
           || word.compare(s.TeamLocation[team].trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<int> GridGames(const Season& s, int week)
{
    std::vector<int> games;
    const WeekSetup setup = SetUpWeek(s, week);
    for (int game = FirstGame; game <= s.League.MaxGames; ++game)
        if (setup.shown[game])
            games.push_back(game);
    return games;
}

QString GridGameCaption(const Season& s, int week, int game)
{
    const auto [visitor, home] = GameSlots(game);
    return ShortNameOf(s, TeamInSlot(s, week, visitor)) + u'@' + ShortNameOf(s, TeamInSlot(s, week, home));
}

// Names are counted trimmed and case-folded, and one used more than once gets its index as a
// number. "Bob" at 3 and "bob" at 7 become "Bob (3)" and "bob (7)". There is one label for each
// name passed in, so a label's index is still the player's number.
std::vector<QString> PlayerLabels(const std::vector<QString>& names)
{
    std::map<QString, int> uses;
    for (const QString& name : names)
        if (!name.trimmed().isEmpty())
            ++uses[name.trimmed().toCaseFolded()];
    std::vector<QString> labels(names.size());
    for (std::size_t player = 0; player < names.size(); ++player) {
        const QString name = names[player].trimmed();
        if (name.isEmpty())
            continue;
        labels[player] = uses[name.toCaseFolded()] > 1 ? QStringLiteral("%1 (%2)").arg(name).arg(player) : name;
    }
    return labels;
}

std::optional<WeekGridCell> ParseGridCell(const Season& s, int week, int game, const QString& text)
{
    // The word is matched lazily, so all trailing digits fall to the second group: "V7" gives "V"
    // and "7", and "49ers 5" gives "49ers" and "5".
    static const QRegularExpression form(QStringLiteral("^\\s*(.*?)\\s*(\\d*)\\s*$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    const QString word = m.captured(1);
    const QString digits = m.captured(2);
    // Two digits keep the value within 99; the limit set by the number of games is left to
    // CheckGridRow.
    if (digits.size() > 2)
        return std::nullopt;
    WeekGridCell cell;
    cell.confidence = digits.isEmpty() ? 0 : digits.toInt();
    // Digits without a team are a valid cell: no pick, but a confidence value.
    if (word.isEmpty())
        return cell;
    const auto [visitorSlot, homeSlot] = GameSlots(game);
    const bool visitor = word.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0
                         || Names(s, TeamInSlot(s, week, visitorSlot), word);
    const bool home = word.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0
                      || Names(s, TeamInSlot(s, week, homeSlot), word);
    // Equal flags mean that neither side matched or that both did. Where the two teams share a
    // location, typing it matches both and is refused, while V or H still decides.
    if (visitor == home)
        return std::nullopt;
    cell.pick = visitor ? PickVisitor : PickHome;
    return cell;
}

QString GridCellText(int pick, int confidence, bool useConfidence)
{
    QString text = pick == PickVisitor ? QStringLiteral("V") : pick == PickHome ? QStringLiteral("H") : QString();
    if (useConfidence && confidence > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(confidence);
    return text;
}

PastedRows ParsePastedBlock(const QString& text, const std::vector<QString>& labels, int columns,
                            const QStringList& headings)
{
    PastedRows result;
    QString block = text;
    block.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString& line : block.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList cells = line.split(u'\t');
        // A heading line needs one cell more than headings has, for the name column, hence the i +
        // 1 below. Cells beyond the headings are not compared.
        if (!headings.isEmpty() && cells.size() > headings.size()) {
            bool heading = true;
            for (int i = 0; i < headings.size() && heading; ++i)
                heading = cells[i + 1].trimmed().compare(headings[i], Qt::CaseInsensitive) == 0;
            if (heading)
                continue;
        }
        WeekGridRow row;
        // With the name taken off, index 0 of cells is the first game.
        row.name = cells.takeFirst().trimmed();
        int matches = 0;
        // An exact label decides at once, whatever was counted before; a bare name is only
        // counted. With the labels "Bob (3)" and "Bob (7)", "bob (7)" finds player 7, while "Bob"
        // counts two, leaves player at 0 and is marked shared.
        for (std::size_t player = 0; player < labels.size(); ++player) {
            if (labels[player].isEmpty())
                continue;
            if (row.name.compare(labels[player], Qt::CaseInsensitive) == 0) {
                row.player = static_cast<int>(player);
                matches = 1;
                break;
            }
            // A label with a number is also its name, but only if one player has it.
            const QString bare = labels[player].section(QStringLiteral(" ("), 0, 0);
            if (bare != labels[player] && row.name.compare(bare, Qt::CaseInsensitive) == 0)
                ++matches;
        }
        row.shared = row.player == 0 && matches > 1;
        // Every row leaves with exactly the given number of cells: short lines are filled up, and
        // anything further right is dropped.
        while (cells.size() < columns)
            cells << QString();
        cells = cells.mid(0, columns);
        for (QString& c : cells)
            c = c.trimmed();
        row.cells = cells;
        result.rows.push_back(row);
    }
    return result;
}

CheckedRow CheckGridRow(const Season& s, int week, const WeekGridRow& row, bool useConfidence, const PickRow& stored,
                        const ConfidenceRow& storedConfidence)
{
    CheckedRow checked;
    // The stored values go in first and are overwritten only after the checks, so a row with a
    // problem is returned with them untouched.
    checked.picks = stored;
    checked.confidence = storedConfidence;
    if (row.player == 0) {
        checked.problem = row.shared ? QStringLiteral("More than one player is named \"%1\": add the number").arg(row.name)
                                     : QStringLiteral("No player is named \"%1\"").arg(row.name);
        return checked;
    }
    const std::vector<int> games = GridGames(s, week);
    const int numGames = static_cast<int>(games.size());
    std::vector<WeekGridCell> cells;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const QString text = static_cast<int>(i) < row.cells.size() ? row.cells[static_cast<int>(i)] : QString();
        const std::optional<WeekGridCell> cell = ParseGridCell(s, week, games[i], text);
        if (!cell) {
            checked.problem = QStringLiteral("%1: \"%2\" is neither team").arg(GridGameCaption(s, week, games[i]), text);
            return checked;
        }
        cells.push_back(*cell);
    }
    const QString guessText = row.cells.size() > numGames ? row.cells[numGames].trimmed() : QString();
    static const QRegularExpression twoDigits(QStringLiteral("^\\d{0,2}$"));
    if (!twoDigits.match(guessText).hasMatch()) {
        checked.problem = QStringLiteral("The guess \"%1\" is not a number from 0 to 99").arg(guessText);
        return checked;
    }
    if (useConfidence) {
        // Confidence is all or nothing: a row without a single value passes and keeps the stored
        // ones, but one value given makes every game need one.
        const bool anyGiven = std::any_of(cells.begin(), cells.end(), [](const WeekGridCell& c) { return c.confidence > 0; });
        // holder[v] is the game that has taken value v, or 0 while v is free; the extra element
        // lets v serve as the index. With 3 games and the values 3, 1, 3, the third game finds
        // holder[3] taken.
        std::vector<int> holder(static_cast<std::size_t>(numGames) + 1, 0);
        for (std::size_t i = 0; i < cells.size() && anyGiven; ++i) {
            const int v = cells[i].confidence;
            const QString game = GridGameCaption(s, week, games[i]);
            if (v == 0) {
                checked.problem = QStringLiteral("%1 has no confidence value").arg(game);
                return checked;
            }
            // This has to come before the lookup in holder, whose last index is numGames.
            if (v > numGames) {
                checked.problem = QStringLiteral("%1: confidence %2 is not within 1 to %3").arg(game).arg(v).arg(numGames);
                return checked;
            }
            if (holder[static_cast<std::size_t>(v)] != 0) {
                checked.problem = QStringLiteral("Confidence %1 is used twice").arg(v);
                return checked;
            }
            holder[static_cast<std::size_t>(v)] = games[i];
        }
        for (std::size_t i = 0; i < cells.size() && anyGiven; ++i)
            checked.confidence[games[i]] = static_cast<std::int16_t>(cells[i].confidence);
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        checked.picks[games[i]] = static_cast<std::int16_t>(cells[i].pick);
    // An empty guess converts to 0 and is stored just like a typed 0.
    checked.picks[static_cast<std::size_t>(s.League.TieBreakIndex)] = static_cast<std::int16_t>(guessText.toInt());
    return checked;
}

} // namespace kestrel
