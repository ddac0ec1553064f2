#pragma once

#include "widgets/platform.h"

#include <QString>

namespace kestrel {

// The user guide is a folder of HTML pages; the start-up finds its first
// page, and the other entry points sit beside it.
inline constexpr const char* HelpContentsPage = "index.html";
inline constexpr const char* HelpSearchPage = "topics.html";
inline constexpr const char* HelpHowToPage = "using-help.html";

// The page that opens for topic, in the folder of helpFile (the guide's first page).
QString HelpTopicFile(const QString& helpFile, HelpTopic topic);

} // namespace kestrel
