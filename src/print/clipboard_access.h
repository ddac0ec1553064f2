#pragma once

#include <QString>

namespace kestrel {

// What the report output needs of a clipboard; the platform provides the real
// one, kestrel-cli one that writes the document to stdout.
class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;

protected:
    // Copied only as a whole, never sliced through this interface.
    ClipboardAccess() = default;
    ClipboardAccess(const ClipboardAccess&) = default;
    ClipboardAccess& operator=(const ClipboardAccess&) = default;
};

} // namespace kestrel
