#include "league_window_kit.h"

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
        auto* item = new QListWidgetItem(line.Text, &list);
        item->setData(TeamRole, line.Team);
    }
}

void OpenTeamStatsOf(QListWidgetItem* item, AppState& state, Platform& platform, const WindowLinks& links,
                     QWidget* parent)
{
    if (!item)
        return;
    state.SelectedTeam = item->data(TeamRole).toInt();
    if (links.OpenTeamStats)
        links.OpenTeamStats(state, platform, parent);
}

} // namespace kestrel
