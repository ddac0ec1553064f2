#pragma once

namespace kestrel {

class frmKestrel;

// Hooks every window that exists to its menu command.
void RegisterWindows(frmKestrel& mainWindow);

} // namespace kestrel
