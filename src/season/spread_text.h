#pragma once

#include "season/season.h"

#include <QString>

namespace kestrel {

inline constexpr QChar Half = QChar(0x00BD);

QString SpreadText(int tenths);
// The spread of a slot of a week; empty for a week or slot outside the season.
QString SpreadText(const Season& s, int week, int slot);
QString HalvesToDecimal(const QString& text);

} // namespace kestrel
