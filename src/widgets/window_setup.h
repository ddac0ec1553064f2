#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrel {

class Platform;

// What every window of the desktop program gets once, from the shared
// opening (CenterForm, BeginOpening) or the main window: an accessible name
// on each entry control, its help page, and its size and place remembered
// from the last time it closed.
void SetUpWindow(QWidget& window);

// Gives every line edit, combo box, check box and spin box of window that
// has no accessible name one: its buddy label's text, its own caption, the
// label beside it in its layout, its frame's caption, its tool tip or
// placeholder, in that order. Mnemonic marks and a trailing colon are left out.
void NameEntryControls(QWidget& window);

// The guide's page (file name, optional #anchor) that F1 opens for window,
// looked for up the chain of parents; "index.html" when none is set.
void SetHelpPage(QWidget& window, const QString& page);
QString HelpPageFor(const QWidget* widget);
// F1 anywhere in the program opens the help page of the window in front.
void InstallHelpKey(Platform& platform);

// Where windows keep their size and place (an INI file, normally under
// $XDG_CONFIG_HOME/kestrel). Until it is set nothing is remembered, so
// tests and tools leave no trace.
void SetWindowMemoryFile(const QString& file);
QString WindowMemoryFile();
// Restores window's saved geometry now and saves it whenever it is hidden.
void RememberGeometry(QWidget& window);

// The size window may take on its screen: the screen's work area less
// room for the window manager's title bar and borders.
QSize RoomOnScreen(const QWidget& window);

// The season files opened most recently, newest first, at most RecentSeasonsKept.
inline constexpr int RecentSeasonsKept = 6;
QStringList RecentSeasons();
void AddRecentSeason(const QString& file);
void RemoveRecentSeason(const QString& file);

} // namespace kestrel
