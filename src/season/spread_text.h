#pragma once

#include "season.h"

#include <QString>

namespace kestrel {

inline constexpr QChar Half = QChar(0x00BD);

QString SpreadText(int tenths);
QString SpreadText(const Season& s, int week, int slot);
QString HalvesToDecimal(const QString& text);

} // namespace kestrel
