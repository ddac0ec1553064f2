#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace kestrel {

// A published site: its files by path relative to the folder ("index.html",
// "week-3/standings.html").
using SitePages = std::map<QString, QByteArray>;

// The file in a folder that lists what the last publish wrote there.
inline constexpr const char* SiteListName = ".kestrel-site";

// Why a folder may not take a site: a file of that name, a folder that holds
// files no publish wrote (unless force), a folder that cannot be written.
// Empty when it may.
QString SiteFolderRefusal(const QString& folder, bool force);

// Writes the pages into a new folder beside or inside folder and moves them
// into place whole, file by file, so a reader never sees a half-written
// page; then removes what the last publish wrote and this one did not, and
// leaves every other file alone. Empty on success, else the reason; on a
// failure the site that was there stays as it was.
QString PublishSite(const QString& folder, const SitePages& pages);

} // namespace kestrel
