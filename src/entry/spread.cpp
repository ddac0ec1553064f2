#include "entry/spread.h"

#include "season/season_keys.h"

#include <cstdlib>

namespace kestrel {

namespace {

// A decimal number as the boxes read it: blanks anywhere are ignored, an
// optional sign, digits, a point and digits; reading stops at anything else.
struct Decimal {
    bool negative = false;
    long long whole = 0;
    int tenth = 0;        // first digit after the point
    bool finer = false;   // a non-zero digit after that
};

Decimal ReadDecimal(const QString& text)
{
    QString compact;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            compact += c;
    Decimal d;
    int i = 0;
    if (i < compact.size() && (compact[i] == u'-' || compact[i] == u'+'))
        d.negative = compact[i++] == u'-';
    auto isDigit = [&compact](int at) { return at < compact.size() && compact[at] >= u'0' && compact[at] <= u'9'; };
    // Far beyond any value a box can hold; only keeps the number in range.
    constexpr long long Cap = 100000000;
    for (; isDigit(i); ++i)
        d.whole = std::min(Cap, d.whole * 10 + (compact[i].unicode() - u'0'));
    if (i < compact.size() && compact[i] == u'.') {
        ++i;
        if (isDigit(i))
            d.tenth = compact[i++].unicode() - u'0';
        for (; isDigit(i); ++i)
            d.finer = d.finer || compact[i] != u'0';
    }
    return d;
}

} // namespace

NormalisedSpread NormaliseSpreadText(const QString& input)
{
    NormalisedSpread result{input, false};
    QString& text = result.text;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        if (text.size() - point - 1 > 1) {
            text.truncate(point + 2);
            result.beep = true;
        }
        if (text.size() - point - 1 == 1 && text[point + 1] != u'5') {
            text.truncate(point + 1);
            result.beep = true;
        }
        if (point > 2) {
            // The last two characters before the point, the point and what follows.
            text = text.mid(point - 2);
            result.beep = true;
        }
        const Decimal d = ReadDecimal(text);
        text = QString::number(d.whole) + u'.' + (d.tenth >= 5 ? QStringLiteral("5") : QString());
    } else {
        if (text.size() > 2) {
            text = text.right(2);
            result.beep = true;
        }
        const Decimal d = ReadDecimal(text);
        text = d.whole == 0 ? QString() : QString::number(d.whole);
    }
    return result;
}

int SpreadTenths(const QString& text)
{
    const Decimal d = ReadDecimal(text);
    const long long tenths = d.whole * 10 + d.tenth;
    return static_cast<int>(d.negative ? -tenths - (d.finer ? 1 : 0) : tenths);
}

QString SpreadBoxText(int tenths)
{
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const int magnitude = std::abs(tenths);
    if (magnitude % 10 != 0)
        return sign + QString::number(magnitude / 10) + u'.' + QString::number(magnitude % 10);
    return magnitude == 0 ? QString() : sign + QString::number(magnitude / 10);
}

QString SpreadInstructions(int spreadEntry)
{
    return spreadEntry == SpreadEntryUnderdog ? QStringLiteral("Enter Point Spread value next to Underdog:")
                                              : QStringLiteral("Enter Point Spread value next to Favorite:");
}

std::vector<int> DoubledSpreadGames(const SlotRow& spread, int maxGames)
{
    std::vector<int> games;
    for (int game = FirstGame; game <= maxGames; ++game) {
        const auto [visitor, home] = GameSlots(game);
        if (spread[visitor] != 0 && spread[home] != 0)
            games.push_back(game);
    }
    return games;
}

QString EncodeSpreadRecord(const SlotRow& spread, int maxGames)
{
    QString record;
    for (int slot = FirstSlot; slot < 2 * maxGames; ++slot)
        record += DigitField(spread[slot], 3);
    return record;
}

std::vector<FieldChange> ChangedSpreadRecords(int maxWeeks, const std::vector<SlotRow>& before,
                                              const std::vector<SlotRow>& after, int maxGames)
{
    // A game's spread stands next to one of its two teams: both slots are one field.
    return ChangedWeekRecords(
        SpreadSection, maxWeeks, before, after, [maxGames](const SlotRow& r) { return EncodeSpreadRecord(r, maxGames); },
        [maxGames](int week) { return GameFields(week, maxGames, 6, QStringLiteral("spread")); });
}

} // namespace kestrel
