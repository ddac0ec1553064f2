/*
 * Fills list widgets with lines that remember their team, and opens a team's statistics from such
 * a line. The team number travels in each item's TeamRole data.
 */
#include "league/league_window_kit.h"

#include <QListWidget>

namespace kestrel {

std::array<QString, 3> DivTypeCaptions()
{
    return {QStringLiteral("NF&L"), QStringLiteral("&AFC"), QStringLiteral("&NFC")};
}

void ShowTeamLines(QListWidget& list, const std::vector<TeamLine>& lines)
{
    list.clear();
    for (const TeamLine& line : lines) {
        // Constructing with the list as parent appends the item and gives the list ownership;
        // clear() deletes it.
        auto* item = new QListWidgetItem(line.Text, &list);
        item->setData(TeamRole, line.Team);
    }
}

void ShowTeamLines(QListWidget& list, const std::vector<QString>& texts, const std::vector<int>& teams)
{
    list.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], &list);
        // A text without a matching team gets NoTeam.
        item->setData(TeamRole, i < teams.size() ? teams[i] : NoTeam);
    }
}

void OpenTeamStatsOf(QListWidgetItem* item, AppState& state, Platform& platform, const WindowLinks& links,
                     QWidget* parent)
{
    if (!item)
        return;
    // Set before the link runs, which receives the team through state alone.
    state.SelectedTeam = item->data(TeamRole).toInt();
    if (links.OpenTeamStats)
        links.OpenTeamStats(state, platform, parent);
}

} // namespace kestrel
