#pragma once

#include "season/season.h"
#include "season/season_keys.h"
#include "print/site_folder.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace kestrel {

class MessageSink;

// The pages of a season's published site up to week: index.html with the
// standings to date and the week's; week-N/ for every week with its
// standings, pick summary, net results and who can still win; the division
// tables, the playoff picture of a 32-team season and the league statistics.
// history.html holds the pool's history over the season folder of
// defaultIniFile. Every page is its report's HTML form with the site's
// navigation.
SitePages BuildSeasonSite(const Season& s, const FileSettings& settings, const std::vector<QString>& names, int week,
                          const QString& seasonName, const QDateTime& when, MessageSink& sink,
                          const QString& defaultIniFile);

} // namespace kestrel
