/*
 * Works out each conference's seeds and the first clubs out. ComputePlayoffPicture ranks the
 * divisions through one ClubStandings, splits the clubs into winners and others, then repeatedly
 * moves the best club from a pool into the picture. The order of those draws is what gives the
 * seeds.
 */
#include "league/playoff_seeds.h"

#include <algorithm>

namespace kestrel {

bool PlayoffPicture::AnyCoinToss() const
{
    for (const ConferencePicture& c : Conferences) {
        for (const PlayoffClub& club : c.Seeds)
            if (club.CoinToss)
                return true;
        for (const PlayoffClub& club : c.FirstOut)
            if (club.CoinToss)
                return true;
    }
    return false;
}

int PlayoffWeek(const Season& s, int week)
{
    return std::min(week, s.LastRegularWeek);
}

PlayoffPicture ComputePlayoffPicture(const Season& s, int week)
{
    PlayoffPicture picture;
    picture.Week = PlayoffWeek(s, week);
    picture.Conferences[0].Name = QStringLiteral("AFC");
    picture.Conferences[1].Name = QStringLiteral("NFC");
    // Returns with the week and conference names set but no clubs.
    if (!s.League.Modern())
        return picture;

    const ClubStandings standings(s, picture.Week);
    // With 7 playoff teams this leaves 3 wild cards; at 4 or fewer the wild-card loop doesn't run.
    const int wildCards = s.PlayoffTeams - DivisionSeeds;
    for (int c = 0; c < 2; ++c) {
        ConferencePicture& conference = picture.Conferences[c];
        // The AFC's divisions are numbered first and the NFC's follow directly.
        const int first = c == 0 ? FirstDivision : s.League.LastAfcDivision + 1;
        const int last = c == 0 ? s.League.LastAfcDivision : s.League.LastDivision;

        std::vector<int> winners, others;
        std::array<bool, MostTeams + 1> divisionCoin{};
        for (int d = first; d <= last; ++d) {
            const std::vector<RankedClub> ranked = standings.RankDivision(d);
            for (std::size_t i = 0; i < ranked.size(); ++i) {
                (i == 0 ? winners : others).push_back(ranked[i].Team);
                divisionCoin[ranked[i].Team] = ranked[i].CoinToss;
            }
        }

        // Needs a pool that isn't empty. Removing the chosen club lets the next call find the next
        // best.
        auto take = [&](std::vector<int>& pool, Berth how, std::vector<PlayoffClub>& into, int seed) {
            const RankedClub best = standings.Best(pool, TieProcedure::WildCard);
            pool.erase(std::find(pool.begin(), pool.end(), best.Team));
            // A division winner placed by the toss in its division owes its berth to it too.
            const bool coin = best.CoinToss || (how == Berth::Division && divisionCoin[best.Team]);
            into.push_back({seed, best.Team, how, coin, standings.Record(best.Team)});
        };
        // The count runs on from winners to wild cards: after four winners the first wild card is
        // seed 5.
        int seed = 1;
        while (!winners.empty())
            take(winners, Berth::Division, conference.Seeds, seed++);
        for (int k = 0; k < wildCards && !others.empty(); ++k)
            take(others, Berth::WildCard, conference.Seeds, seed++);
        // Must come after the wild cards, since it draws from what they leave in others.
        for (int k = 0; k < ClubsOutShown && !others.empty(); ++k)
            take(others, Berth::Out, conference.FirstOut, 0);
    }
    return picture;
}

} // namespace kestrel
