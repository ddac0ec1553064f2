#pragma once

// What the league window tests share besides the window kit: the documents
// kestrel-cli prints.

#include "season_window_kit.h"

namespace kestrel::test {

// The checked-in document of kestrel-cli for the same choices.
inline QString Golden(const QString& name)
{
    return ReadText(QStringLiteral(KESTREL_FIXTURES "/league/") + name);
}

} // namespace kestrel::test
