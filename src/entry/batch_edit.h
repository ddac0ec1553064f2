#pragma once

#include "ini_file.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrel {

// One edit of a dialog's save: a key written, or deleted when value is empty.
struct BatchEdit {
    QString section, key;
    std::optional<QString> value;

    bool operator==(const BatchEdit&) const = default;
};

inline BatchEdit WriteEdit(const QString& section, const QString& key, const QString& value)
{
    return {section, key, value};
}
inline BatchEdit DeleteEdit(const QString& section, const QString& key)
{
    return {section, key, std::nullopt};
}

// Puts the edits into batch in order.
inline void AddToBatch(IniBatch& batch, const std::vector<BatchEdit>& edits)
{
    for (const BatchEdit& e : edits) {
        if (e.value)
            batch.write(e.section, e.key, *e.value);
        else
            batch.remove(e.section, e.key);
    }
}

} // namespace kestrel
