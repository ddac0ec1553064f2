#pragma once

// A clipboard of the tests' own, for the report code that copies to it.

#include "print/clipboard_access.h"

#include <QString>

namespace kestrel::test {

class FakeClipboard final : public ClipboardAccess {
public:
    QString text;
    int sets = 0;
    QString clipboardText() override { return text; }
    void setClipboardText(const QString& t) override
    {
        text = t;
        ++sets;
    }
};

} // namespace kestrel::test
