/*
 * Keeps the pool's players in a sorted working list and works out what saving that list writes.
 * PlayerList holds the names stored at opening beside the live entries, so that a save can tell
 * removed, renamed and new players apart. PlanPlayerSave turns the difference into an ordered
 * batch of edits. MergePlayerSave first moves added players off numbers the file has since given
 * away, then plans from the moved list and gives the edits that count a base value to merge
 * against. ResetPlayerPicks touches only the season in memory.
 */
#include "entry/players.h"

#include "season/season_keys.h"
#include "season/settings_access.h"

#include <QHash>

#include <algorithm>

namespace kestrel {

namespace {

// Names that differ only in case are ordered case-sensitively, and identical names by number, so
// two players with different numbers never compare equal. "Pat" (5) comes before "pat" (2), but
// "Pat" (2) before "Pat" (5).
bool SortsBefore(const PlayerEntry& a, const PlayerEntry& b)
{
    if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive); c != 0)
        return c < 0;
    if (const int c = QString::compare(a.name, b.name, Qt::CaseSensitive); c != 0)
        return c < 0;
    return a.number < b.number;
}

} // namespace

// A negative maxPlayers counts as 0. The arrays have one slot more than maxPlayers_, so a player
// number is its own index. When storedNames is shorter, the remaining numbers stay without a name.
PlayerList::PlayerList(const std::vector<QString>& storedNames, int maxPlayers)
    : maxPlayers_(std::max(maxPlayers, 0)), WorkingMaxIndex_(std::max(maxPlayers, 0))
{
    stored_.assign(static_cast<std::size_t>(maxPlayers_) + 1, QString());
    NumberReused_.assign(static_cast<std::size_t>(maxPlayers_) + 1, false);
    for (int p = FirstPlayer; p <= maxPlayers_ && p < static_cast<int>(storedNames.size()); ++p) {
        stored_[static_cast<std::size_t>(p)] = storedNames[static_cast<std::size_t>(p)].trimmed();
        if (!stored_[static_cast<std::size_t>(p)].isEmpty())
            Insert({stored_[static_cast<std::size_t>(p)], p});
    }
}

bool PlayerList::NumberReused(int number) const
{
    return number >= FirstPlayer && number <= maxPlayers_ && NumberReused_[static_cast<std::size_t>(number)];
}

QString PlayerList::StoredName(int number) const
{
    return number >= FirstPlayer && number <= maxPlayers_ ? stored_[static_cast<std::size_t>(number)] : QString();
}

// The pointer goes into entries_, so Insert, Remove or Rename can invalidate it. Copy what is
// needed before such a call, as MoveAdded does.
const PlayerEntry* PlayerList::Find(int number) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [number](const PlayerEntry& e) { return e.number == number; });
    return it == entries_.end() ? nullptr : &*it;
}

const PlayerEntry* PlayerList::SameName(const QString& name, int exceptNumber) const
{
    const QString wanted = name.trimmed();
    for (const PlayerEntry& e : entries_)
        if (e.number != exceptNumber && QString::compare(e.name, wanted, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

std::vector<QString> ChooserNames(const std::vector<PlayerEntry>& players)
{
    // Counted by the name's case-folded form: a pool of thousands must not
    // compare every name with every other.
    QHash<QString, int> uses;
    uses.reserve(static_cast<qsizetype>(players.size()));
    for (const PlayerEntry& e : players)
        ++uses[e.name.toCaseFolded()];
    std::vector<QString> names;
    names.reserve(players.size());
    for (const PlayerEntry& e : players) {
        const bool shared = uses.value(e.name.toCaseFolded()) > 1;
        // Both values go in with one arg call, so a "%2" inside a name stays text and is not
        // replaced by the number.
        names.push_back(shared ? QStringLiteral("%1 (%2)").arg(e.name, QString::number(e.number)) : e.name);
    }
    return names;
}

// Growing WorkingMaxIndex_ is a lasting side effect. With 1, 2 and 4 taken and a limit of 4 this
// gives 3; with 1 to 4 taken it gives 5, and 5 becomes the limit.
int PlayerList::NextFreeNumber()
{
    for (int p = FirstPlayer; p <= WorkingMaxIndex_; ++p)
        if (!Find(p))
            return p;
    return ++WorkingMaxIndex_;
}

int PlayerList::Add(const QString& name)
{
    const int p = NextFreeNumber();
    // Marked whether or not the number had a stored name, because PlanPlayerSave uses the mark to
    // delete records left under it. Numbers above maxPlayers_ have no slot here and are marked in
    // added_ alone.
    if (p >= FirstPlayer && p <= maxPlayers_)
        NumberReused_[static_cast<std::size_t>(p)] = true;
    if (static_cast<int>(added_.size()) <= p)
        added_.resize(static_cast<std::size_t>(p) + 1, false);
    added_[static_cast<std::size_t>(p)] = true;
    Insert({name.trimmed(), p});
    return p;
}

bool PlayerList::IsAdded(int number) const
{
    return number >= 0 && number < static_cast<int>(added_.size()) && added_[static_cast<std::size_t>(number)];
}

// Does nothing when from does not belong to an added player or when to is taken.
void PlayerList::MoveAdded(int from, int to)
{
    const PlayerEntry* entry = Find(from);
    if (!entry || !IsAdded(from) || Find(to))
        return;
    // Copied, because Remove invalidates entry.
    const QString name = entry->name;
    Remove(from);
    added_[static_cast<std::size_t>(from)] = false;
    if (static_cast<int>(added_.size()) <= to)
        added_.resize(static_cast<std::size_t>(to) + 1, false);
    added_[static_cast<std::size_t>(to)] = true;
    if (to >= FirstPlayer && to <= maxPlayers_)
        NumberReused_[static_cast<std::size_t>(to)] = true;
    // Keeps the new number within the range that NextFreeNumber searches and that PlanPlayerSave
    // starts from for MaxPlayers.
    WorkingMaxIndex_ = std::max(WorkingMaxIndex_, to);
    Insert({name, to});
}

// Taking the entry out and inserting it again puts it in its new sorted place. The number must
// have an entry already, or this would add one.
void PlayerList::Rename(int number, const QString& name)
{
    Remove(number);
    Insert({name.trimmed(), number});
}

// stored_ keeps the name: a stored name without an entry is how PlanPlayerSave recognises a
// removed player.
void PlayerList::Remove(int number)
{
    std::erase_if(entries_, [number](const PlayerEntry& e) { return e.number == number; });
}

// Keeps entries_ in SortsBefore order. Duplicate numbers are not checked for, so callers must pass
// a number no entry holds.
void PlayerList::Insert(PlayerEntry entry)
{
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, SortsBefore);
    entries_.insert(at, std::move(entry));
}

// The order of the edits matters, since an emptied name may be followed by a new one for the same
// key. With Ann, Bob and Cy as 1 to 3, removing Bob and adding Dee gives her number 2: the name is
// emptied, the records are deleted, then "Dee" is written, and MaxPlayers stays 3.
PlayerSave PlanPlayerSave(const PlayerList& list, int maxWeeks)
{
    PlayerSave save;
    const QString nameKey = QLatin1String(PlayerNameKey);
    auto clearRecords = [&](int p) {
        const QString section = PlayerSection(p);
        for (int w = FirstWeek; w <= maxWeeks; ++w) {
            save.edits.push_back(DeleteEdit(section, WeekKey(w)));
            save.edits.push_back(DeleteEdit(section, ConfidenceKey(w)));
        }
        save.cleanNumbers.push_back(p);
    };

    // Clearing pass: a removed player, or a stored player whose number went to a new one.
    std::vector<bool> cleared(static_cast<std::size_t>(list.MaxPlayers()) + 1, false);
    for (int p = FirstPlayer; p <= list.MaxPlayers(); ++p) {
        if (list.StoredName(p).isEmpty() || (list.Find(p) && !list.NumberReused(p)))
            continue;
        save.edits.push_back(WriteEdit(PlayerSection(p), nameKey, QString()));
        clearRecords(p);
        cleared[static_cast<std::size_t>(p)] = true;
    }
    // A number handed to a new player starts clean even where no name was stored.
    for (const PlayerEntry& e : list.Entries()) {
        const bool isNew = e.number > list.MaxPlayers() || list.NumberReused(e.number);
        // The range test must come first, as cleared has no slot for numbers above the opening
        // maximum. A number the first pass cleared is not listed twice.
        if (isNew && !(e.number <= list.MaxPlayers() && cleared[static_cast<std::size_t>(e.number)]))
            clearRecords(e.number);
    }

    // Writing pass, in list order.
    int highest = 0;
    for (const PlayerEntry& e : list.Entries()) {
        highest = std::max(highest, e.number);
        const bool wasCleared = e.number <= list.MaxPlayers() && cleared[static_cast<std::size_t>(e.number)];
        // A cleared number needs its name written even when it equals the stored one: Bob removed
        // and added again as number 2 would otherwise stay emptied.
        if (wasCleared || e.name != list.StoredName(e.number))
            save.edits.push_back(WriteEdit(PlayerSection(e.number), nameKey, e.name));
    }

    // The working maximum does not shrink when players are removed, so the highest number in use
    // caps it: 5 with a highest of 3 gives 3. An empty list gives 0 and so falls back to
    // DefaultMaxPlayers.
    int newMax = list.WorkingMaxIndex();
    if (highest < newMax)
        newMax = highest;
    if (newMax <= 0)
        newMax = DefaultMaxPlayers;
    save.newMaxPlayers = newMax;
    save.maxPlayersChanged = newMax != list.MaxPlayers();
    if (save.maxPlayersChanged)
        save.edits.push_back(WriteEdit(QLatin1String(GeneralSection), QStringLiteral("MaxPlayers"), QString::number(newMax)));
    std::sort(save.cleanNumbers.begin(), save.cleanNumbers.end());
    return save;
}

PlayerMerge MergePlayerSave(const PlayerList& list, int maxWeeks, const IniFile& now)
{
    const QString nameKey = QLatin1String(PlayerNameKey);
    const QString general = QLatin1String(GeneralSection);
    const QString maxKey = QStringLiteral("MaxPlayers");
    int stored = ReadIniInt(now, general, maxKey, DefaultMaxPlayers);
    if (stored <= 0)
        stored = DefaultMaxPlayers;
    // A name beyond MaxPlayers is no player: what a removed player left behind.
    auto fileName = [&](int p) {
        return p > stored ? QString() : now.value(PlayerSection(p), nameKey).value_or(QString()).trimmed();
    };

    // The merge works on a copy, so the caller's list keeps its numbers until it takes m.list
    // over.
    PlayerMerge m{list, {}, {}, {}};
    // New players, lowest number first, move off numbers the file gave away meanwhile.
    std::vector<int> added;
    for (const PlayerEntry& e : list.Entries())
        if (list.IsAdded(e.number))
            added.push_back(e.number);
    std::sort(added.begin(), added.end());
    for (int number : added) {
        const QString there = fileName(number);
        // If the file still has the opening name, this number was reused here after a removal, and
        // nobody else has taken it.
        if (there.isEmpty() || there == list.StoredName(number))
            continue;
        // Searching m.list makes earlier moves count. If Dee was added as 4 while the file gained
        // Sam as 4, and 1 to 3 are taken, she moves to 5. Numbers named at opening are passed over
        // even when their player is gone.
        int free = FirstPlayer;
        while (m.list.Find(free) || !fileName(free).isEmpty() || !m.list.StoredName(free).isEmpty())
            ++free;
        m.list.MoveAdded(number, free);
        m.moved.emplace_back(number, free);
    }

    m.save = PlanPlayerSave(m.list, maxWeeks);
    std::vector<int> emptied;
    for (std::size_t i = 0; i < m.save.edits.size(); ++i) {
        const Edit& e = m.save.edits[i];
        FieldChange c;
        c.section = e.section;
        c.key = e.key;
        c.mine = e.value;
        if (e.section == general && e.key == maxKey)
            continue; // worked out below, from both lists
        if (e.key == nameKey) {
            // Only a key's last name counts; it is merged with what the file holds.
            const bool later = std::any_of(m.save.edits.begin() + static_cast<std::ptrdiff_t>(i) + 1, m.save.edits.end(),
                                           [&](const Edit& o) { return o.section == e.section && o.key == e.key; });
            if (later)
                continue;
            // The number is read back from the section name, so PlayerSection must put it last,
            // after text without digits.
            QString digits = e.section;
            while (!digits.isEmpty() && !digits.front().isDigit())
                digits.remove(0, 1);
            const int number = digits.toInt();
            // A name beyond the file's MaxPlayers is a leftover nobody plays under.
            c.base = number > stored ? now.value(e.section, e.key) : std::optional<QString>(m.list.StoredName(number));
            c.name = QStringLiteral("Player %1 Name").arg(number);
            if (e.value && e.value->isEmpty())
                emptied.push_back(number);
        } else {
            // The records of a number that starts clean go, whatever they hold.
            c.base = now.value(e.section, e.key);
        }
        m.changes.push_back(std::move(c));
    }

    // MaxPlayers reaches the highest player of the file or of this list.
    const std::optional<QString> fileMax = now.value(general, maxKey);
    // Players the file gained count, those emptied here do not. After removing player 3 a plan of
    // 2 stays 2 though the file still names 3, while a new player 5 in the file raises it to 5.
    int highest = m.save.newMaxPlayers;
    for (int p = FirstPlayer; p <= stored; ++p)
        if (!fileName(p).isEmpty() && std::find(emptied.begin(), emptied.end(), p) == emptied.end()
            && p > highest)
            highest = p;
    m.save.newMaxPlayers = highest;
    // The flag compares with the count at opening, the written change with the file's own value.
    // Opening with 3 and finding 5 and a player 5 in the file sets the flag but adds no change.
    m.save.maxPlayersChanged = highest != list.MaxPlayers();
    if (stored != highest)
        m.changes.push_back({general, maxKey, fileMax, QString::number(highest), {}, {}, {}, false});
    return m;
}

// A number outside either array is ignored. Rows before FirstWeek and cells before FirstGame stay
// 0 even for a named player.
void ResetPlayerPicks(Season& s, int number, bool named)
{
    if (number < FirstPlayer || number >= static_cast<int>(s.Picks.size()) || number >= static_cast<int>(s.Confidence.size()))
        return;
    auto& picks = s.Picks[static_cast<std::size_t>(number)];
    auto& confidence = s.Confidence[static_cast<std::size_t>(number)];
    for (PickRow& week : picks)
        week.fill(0);
    for (std::size_t w = 0; w < confidence.size(); ++w) {
        confidence[w].fill(0);
        if (named && static_cast<int>(w) >= FirstWeek)
            std::fill(confidence[w].begin() + FirstGame, confidence[w].end(), std::int16_t{1});
    }
}

} // namespace kestrel
