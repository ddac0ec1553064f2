/*
 * Decides from a season, the organiser's closed weeks and a given time whether games still take
 * picks, and from that which week is open and up to which week everything is closed. GameClosed
 * holds the rule for a single game, and the week searches ask it about scheduled games. Nothing
 * here reads the clock or keeps state, so a caller that passes the same time throughout gets
 * answers that agree.
 */
#include "pickpage/pick_closing.h"

#include "season/constants.h"
#include "season/settings_access.h"

#include <algorithm>

namespace kestrel {

namespace {

bool WeekHasGame(const Season& s, int week)
{
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        if (IsScheduled(s, week, g))
            return true;
    }
    return false;
}

// True also for a week without scheduled games, which is why LastClosedWeek asks WeekHasGame
// first.
bool WeekAllClosed(const Season& s, const ClosedWeeks& closed, int week, const QDateTime& now)
{
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        if (IsScheduled(s, week, g) && !GameClosed(s, closed, week, g, now))
            return false;
    }
    return true;
}

// The schedule may hold fewer weeks than the season claims. Row 0 is unused, so a schedule of 19
// rows ends at week 18, and an empty one gives -1, which no loop from FirstWeek enters.
int LastWeek(const Season& s)
{
    return std::min<int>(s.MaxWeeks, static_cast<int>(s.Schedule.size()) - 1);
}

} // namespace

QString ClosedWeekKey(int week) { return QStringLiteral("Closed%1").arg(week); }

ClosedWeeks ReadClosedWeeks(const IniFile& doc, int maxWeeks)
{
    // One more than the weeks, so that a week number is its own index; a negative maxWeeks still
    // gives one element.
    ClosedWeeks closed(static_cast<std::size_t>(std::max(maxWeeks, 0) + 1), false);
    const QString section = QString::fromLatin1(PickPageSection);
    for (int w = FirstWeek; w <= maxWeeks; ++w)
        closed[static_cast<std::size_t>(w)] = ReadIniBool(doc, section, ClosedWeekKey(w), false);
    return closed;
}

Edit CloseWeekEdit(int week, bool closed)
{
    const QString section = QString::fromLatin1(PickPageSection);
    // Opening a week removes the key, since ReadClosedWeeks takes a missing key as open.
    return closed ? WriteEdit(section, ClosedWeekKey(week), QStringLiteral("1")) : DeleteEdit(section, ClosedWeekKey(week));
}

bool GameClosed(const Season& s, const ClosedWeeks& closed, int week, int game, const QDateTime& now)
{
    // Out of range counts as closed, so a bad number is refused and the lookups below stay inside
    // the schedule.
    if (week < FirstWeek || week > LastWeek(s) || game < FirstGame || game > s.League.MaxGames)
        return true;
    if (static_cast<std::size_t>(week) < closed.size() && closed[static_cast<std::size_t>(week)])
        return true;
    // A game without both teams takes no picks at all.
    if (!IsScheduled(s, week, game) || IsPlayed(s, week, game))
        return true;
    const auto kickoff = GameKickoff(s, week, game);
    // Closed from the very second of kickoff. Without a stored kickoff the game stays open until
    // it is played or its week is closed.
    return kickoff && now >= *kickoff;
}

int OpenWeek(const Season& s, const ClosedWeeks& closed, const QDateTime& now)
{
    for (int w = FirstWeek; w <= LastWeek(s); ++w) {
        for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
            if (IsScheduled(s, w, g) && !GameClosed(s, closed, w, g, now))
                return w;
        }
    }
    return 0;
}

int LastClosedWeek(const Season& s, const ClosedWeeks& closed, const QDateTime& now)
{
    // Weeks count from the first on: a closed week after one still open
    // would show the open week's picks with it, so it does not count.
    int last = 0;
    for (int w = FirstWeek; w <= LastWeek(s); ++w) {
        if (!WeekHasGame(s, w))
            continue;
        // With weeks 1 and 3 closed and week 2 open, the search stops here at week 2 and the
        // answer is 1.
        if (!WeekAllClosed(s, closed, w, now))
            break;
        last = w;
    }
    return last;
}

} // namespace kestrel
