/*
 * Works out what the picks dialog shows and writes, as free functions without state: their results
 * depend on the arguments alone, the random source of a fill included. SetUpWeek comes first,
 * since the shown flags and game count it returns are what the confidence checks and the fills
 * work from. The checks judge numbers already read from the boxes. At the end ChangedRecords
 * compares working rows with opening rows and uses the Encode and Default functions to turn the
 * differences into record changes for the merging save.
 */
#include "entry/picks.h"

#include "season/loaders.h"
#include "season/settings_access.h"
#include "season/spread_text.h"
#include "season/teams.h"

#include <algorithm>

namespace kestrel {

// A week outside the schedule is no error: its "None" captions are still filled, the team captions
// stay empty, no game is shown and numGames is 0.
WeekSetup SetUpWeek(const Season& s, int week)
{
    WeekSetup setup;
    const bool known = week >= FirstWeek && week < static_cast<int>(s.Schedule.size());
    for (int option = 0; option <= s.League.LastOption; ++option) {
        if (option % 3 == 2) {
            setup.captions[option] = QStringLiteral("None");
            continue;
        }
        if (!known)
            continue;
        // The product is taken before the division, which maps the two team options of a game onto
        // neighbouring slots: options 0 and 1 give slots 0 and 1, options 3 and 4 give 8 / 3 = 2
        // and 10 / 3 = 3.
        const int slot = 2 * (option + 1) / 3;
        // The spread table can hold fewer weeks than the schedule; a week beyond it shows bare
        // team names instead of reading past its end.
        const bool hasSpread = week < static_cast<int>(s.Spread.size());
        setup.captions[option] = TeamName(s, s.Schedule[week][slot])
                                 + (hasSpread ? SpreadText(s, week, slot) : QString());
    }
    if (!known)
        return setup;
    for (int game = FirstGame; game <= s.League.MaxGames; ++game) {
        const auto [visitor, home] = GameSlots(game);
        setup.shown[game] = !TeamName(s, s.Schedule[week][visitor]).isEmpty()
                            && !TeamName(s, s.Schedule[week][home]).isEmpty();
        if (setup.shown[game])
            ++setup.numGames;
    }
    return setup;
}

QString ConfidencePrompt(int numGames)
{
    if (numGames <= 0)
        return {};
    return QStringLiteral("&Confidence Entry (1 to %1):").arg(numGames);
}

QString InvalidVerdict(int numGames)
{
    return QStringLiteral("Invalid (use 1 to %1)").arg(numGames);
}

// One pass counts the values and gives the verdicts. With three shown games holding 3, 1, 3 the
// first two start as OK; the third raises count[3] to 2, so games 1 and 3 both become Duplicate
// and value 2 is left unused. numGames must not exceed MostGames, the last index of count.
ConfidenceVerdicts ValidateConfidence(std::span<const int> values, const GameFlags& shown, int numGames)
{
    ConfidenceVerdicts result;
    std::array<int, MostGames + 1> count{};
    const int lastGame = std::min(static_cast<int>(values.size()) - 1, MostGames);
    for (int game = FirstGame; game <= lastGame; ++game) {
        if (!shown[game])
            continue;
        const int v = values[game];
        // The range test stands before the count because v is its index. A value turned away here
        // is not counted, so it neither makes a duplicate nor uses anything up.
        if (v < 1 || v > numGames) {
            result.verdict[game] = InvalidVerdict(numGames);
            result.allValid = false;
            continue;
        }
        if (++count[v] > 1) {
            result.verdict[game] = QLatin1String(VerdictDuplicate);
            // The earlier holder is looked for among the shown games only: a
            // hidden box keeps a value of its own that nobody can see.
            for (int earlier = FirstGame; earlier < game; ++earlier) {
                if (shown[earlier] && values[earlier] == v) {
                    result.verdict[earlier] = QLatin1String(VerdictDuplicate);
                    // The first holder is enough: with three equal values the second one was
                    // marked when its own turn came.
                    break;
                }
            }
            result.allValid = false;
        } else {
            result.verdict[game] = QLatin1String(VerdictOk);
        }
    }
    for (int value = 1; value <= numGames && value <= MostGames; ++value)
        result.unused[value] = count[value] == 0;
    return result;
}

// The picks of hidden games are looked at too, so a pick left on one means something was entered;
// confidence is judged on shown games alone. The guess sits one past the last game, at maxGames +
// 1. A week showing no game gives false.
bool ConfidenceNotEntered(const PickRow& picks, const ConfidenceRow& confidence, const GameFlags& shown,
                          int maxGames)
{
    bool anyShown = false;
    for (int game = FirstGame; game <= maxGames; ++game) {
        if (picks[game] != PickNone)
            return false;
        if (!shown[game])
            continue;
        anyShown = true;
        if (confidence[game] != 1)
            return false;
    }
    return anyShown && picks[static_cast<std::size_t>(maxGames + 1)] == 0;
}

bool ConfidenceNeverStored(bool recordStored, const ConfidenceRow& confidence, const GameFlags& shown, int maxGames)
{
    if (recordStored)
        return false;
    bool anyShown = false;
    for (int game = FirstGame; game <= maxGames; ++game) {
        if (!shown[game])
            continue;
        anyShown = true;
        if (confidence[game] != 1)
            return false;
    }
    return anyShown;
}

// V and H are answered before the week, the game or the names are looked at. H therefore means the
// home team even when the visitor's name begins with H.
int PickOfKey(const Season& s, int week, int game, QChar key)
{
    const QChar k = key.toUpper();
    if (k == u'V')
        return PickVisitor;
    if (k == u'H')
        return PickHome;
    if (!k.isLetter() || week < FirstWeek || week >= static_cast<int>(s.Schedule.size()) || game < FirstGame
        || game > s.League.MaxGames)
        return -1;
    const auto [visitorSlot, homeSlot] = GameSlots(game);
    auto begins = [&](int slot) {
        const QString name = TeamName(s, s.Schedule[week][slot]).trimmed();
        return !name.isEmpty() && name.at(0).toUpper() == k;
    };
    const bool visitor = begins(visitorSlot);
    const bool home = begins(homeSlot);
    // Equal flags cover both failures at once: neither name begins with the letter, or both do, as
    // D would for Dallas at Denver.
    if (visitor == home)
        return -1;
    return visitor ? PickVisitor : PickHome;
}

std::vector<int> FillConfidence(ConfidenceFill kind, int numGames,
                                const std::function<std::uint32_t(std::uint32_t)>& random)
{
    std::vector<int> values;
    if (numGames <= 0)
        return values;
    values.reserve(numGames);
    switch (kind) {
    case ConfidenceFill::Ascend:
        for (int v = 1; v <= numGames; ++v)
            values.push_back(v);
        break;
    case ConfidenceFill::Descend:
        for (int v = numGames; v >= 1; --v)
            values.push_back(v);
        break;
    case ConfidenceFill::Random: {
        // Indexed by value, hence one entry more than there are games. The range test in the loop
        // below comes before given[v] is read. For three games the draws 0, 0, 2, 1 give 1, a
        // rejected 1, then 3 and 2. The loop ends only if random can still reach the values not
        // yet given.
        std::vector<bool> given(numGames + 1, false);
        for (int i = 0; i < numGames; ++i) {
            int v = 0;
            do
                v = static_cast<int>(random(static_cast<std::uint32_t>(numGames))) + 1;
            while (v < 1 || v > numGames || given[v]);
            given[v] = true;
            values.push_back(v);
        }
        break;
    }
    }
    return values;
}

// Picks 2, 0, 1 with a guess of 7 become "20107". The padding does not shorten a longer number, so
// the guess has to stay below 100 for the record to keep its length.
QString EncodePickRecord(const PickRow& picks, int maxGames)
{
    QString record;
    for (int game = FirstGame; game <= maxGames; ++game)
        record += QString::number(picks[game]);
    // The guess follows the league's last game.
    record += QString::number(picks[static_cast<std::size_t>(maxGames + 1)]).rightJustified(2, u'0');
    return record;
}

QString EncodeConfidenceRecord(const ConfidenceRow& confidence, int maxGames)
{
    QString record;
    for (int game = FirstGame; game <= maxGames; ++game)
        record += ConfidenceToChar(confidence[game]);
    return record;
}

// Equal to what EncodePickRecord gives for a row of PickNone with a guess of 0: "00000" for three
// games.
QString DefaultPickRecord(int maxGames)
{
    return QString(maxGames, u'0') + QStringLiteral("00");
}

QString DefaultConfidenceRecord(int maxGames)
{
    return QString(maxGames, u'1');
}

std::vector<FieldChange> ChangedRecords(const std::vector<int>& players, int maxWeeks, const PicksArray& openingPicks,
                                        const ConfidenceArray& openingConfidence, const PicksArray& picks,
                                        const ConfidenceArray& confidence, int maxGames)
{
    std::vector<FieldChange> writes;
    auto change = [](const QString& section, const QString& key, QString base, QString mine,
                     std::vector<RecordField> fields, QString missing) {
        FieldChange c;
        c.section = section;
        c.key = key;
        c.base = std::move(base);
        c.mine = std::move(mine);
        c.fields = std::move(fields);
        c.missing = std::move(missing);
        return c;
    };
    // Index 0 of a player's weeks is not used, so the last week is the size less one. A player
    // outside the array counts as having no weeks.
    auto weeksOf = [](const auto& array, int player) {
        return player >= FirstPlayer && player < static_cast<int>(array.size())
                   ? static_cast<int>(array[static_cast<std::size_t>(player)].size()) - 1
                   : 0;
    };
    for (int player : players) {
        // The shortest of the four arrays sets the limit, so the loop below can index all of them
        // without further tests.
        const int weeks = std::min({maxWeeks, weeksOf(picks, player), weeksOf(confidence, player),
                                    weeksOf(openingPicks, player), weeksOf(openingConfidence, player)});
        if (weeks < FirstWeek)
            continue;
        const auto p = static_cast<std::size_t>(player);
        const QString section = PlayerSection(player);
        for (int week = FirstWeek; week <= weeks; ++week) {
            const auto w = static_cast<std::size_t>(week);
            const QString where = QStringLiteral("Player %1, week %2").arg(player).arg(week);
            // Whole rows are compared, but the change carries a field for each pick, so the merge
            // can tell one game's edit from another's.
            if (picks[p][w] != openingPicks[p][w]) {
                std::vector<RecordField> fields = EvenFields(maxGames, 1, [&where](int game) {
                    return where + QStringLiteral(", game %1 pick").arg(game);
                });
                // The guess begins right after the last pick digit and is two characters wide:
                // with 16 games the picks are characters 0 to 15 and the guess 16 to 17.
                fields.push_back({maxGames, 2, where + QStringLiteral(" tie-break guess")});
                writes.push_back(change(section, WeekKey(week), EncodePickRecord(openingPicks[p][w], maxGames),
                                        EncodePickRecord(picks[p][w], maxGames), std::move(fields),
                                        DefaultPickRecord(maxGames)));
            }
            // Picks and confidence lie under separate keys, so a week with only one of them edited
            // yields one change and leaves the other record alone.
            if (confidence[p][w] != openingConfidence[p][w])
                writes.push_back(change(section, ConfidenceKey(week),
                                        EncodeConfidenceRecord(openingConfidence[p][w], maxGames),
                                        EncodeConfidenceRecord(confidence[p][w], maxGames),
                                        EvenFields(maxGames, 1, [&where](int game) {
                                            return where + QStringLiteral(", game %1 confidence").arg(game);
                                        }),
                                        DefaultConfidenceRecord(maxGames)));
        }
    }
    return writes;
}

} // namespace kestrel
