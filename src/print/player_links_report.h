#pragma once

#include <QString>

#include <vector>

namespace kestrel {

class ReportOutput;

// The players' personal links to the pick page: the Player Links window's
// Copy and Print, and what a command-line report of them prints.

struct PlayerLinkLine {
    int player = 0;
    QString name;
    QString link;
};

// "player\tname\tlink" lines, each ending in LF: for scripts and mail merges.
QString PlayerLinksText(const std::vector<PlayerLinkLine>& lines);

// The printed list: a heading, then one line per player (number, name,
// link); subtitle (the season's name) and dateLine under the heading.
void PrintPlayerLinks(ReportOutput& out, const std::vector<PlayerLinkLine>& lines, const QString& subtitle,
                      const QString& dateLine);

} // namespace kestrel
