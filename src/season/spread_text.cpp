/*
 * Turns spreads kept in tenths of a point into display text, and halves in such text into
 * decimals. The season lookup checks week and slot before it formats the stored number; zero gives
 * empty text.
 */
#include "season/spread_text.h"

#include "season/checked_index.h"

namespace kestrel {

QString SpreadText(int tenths)
{
    if (tenths == 0)
        return {};
    // Any remainder shows as a half: 35 gives whole 3, and -35 gives -((35 + 9) / 10) = -4, which
    // plus a half is -3.5 again.
    if (tenths % 10 != 0) {
        // Whole points rounded down, also for a (hand-edited) negative value.
        const int whole = tenths >= 0 ? tenths / 10 : -((-tenths + 9) / 10);
        return QStringLiteral("+") + QString::number(whole) + Half;
    }
    return QStringLiteral("+") + QString::number(tenths / 10);
}

QString SpreadText(const Season& s, int week, int slot)
{
    if (!CheckedIndex(week, FirstWeek, static_cast<int>(s.Spread.size()) - 1, "SpreadText")
        || !CheckedIndex(slot, FirstSlot, s.League.LastSlot, "SpreadText"))
        return {};
    return SpreadText(s.Spread[week][slot]);
}

QString HalvesToDecimal(const QString& text)
{
    QString out;
    // A half with no blank after it makes the text one character longer.
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != Half) {
            out += text[i];
            continue;
        }
        out += QStringLiteral(".5");
        // "½ " becomes ".5" in place so fixed-width columns stay aligned.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char(' '))
            ++i;
    }
    return out;
}

} // namespace kestrel
