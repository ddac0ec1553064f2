#pragma once

#include <QtGlobal>

namespace kestrel {

// Whether index lies in first .. last. The accessors of the season's fixed
// tables call this before they index: their callers keep indexes in range
// (numbers read from a file are brought into range when they are loaded), so
// one outside is a fault of the program. A debug build stops on it; a release
// build gives the accessor's safe result instead of reading past the table.
inline bool CheckedIndex(int index, int first, int last, [[maybe_unused]] const char* accessor)
{
    const bool ok = index >= first && index <= last;
    Q_ASSERT_X(ok, accessor, "index out of range");
    return ok;
}

} // namespace kestrel
