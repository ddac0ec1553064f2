/*
 * Parses a number typed as text into sign, digits and the position of the decimal point, or into
 * an integer for hexadecimal and octal input, and then rounds it to a whole number. One template
 * reads both narrow and UTF-16 text, so the two public readers follow the same rules. Decimals
 * stay strings of digits throughout, which keeps binary floating point out of the rounding. The
 * two conversions share the split at the point but round halves differently.
 */
#include "season/number_text.h"

#include <algorithm>
#include <limits>

namespace kestrel {

namespace {

// Far beyond any field or box width; only bounds the work of a long exponent.
constexpr int ExponentLimit = 1000;

template <typename Char>
bool isBlank(Char c)
{
    return c == Char(' ') || c == Char('\t') || c == Char('\n');
}

// The 99 lies above both bases in use, so a character that is no digit ends the radix loop just as
// a digit too large for the base does.
template <typename Char>
int digitValue(Char c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u >= '0' && u <= '9')
        return static_cast<int>(u - '0');
    if (u >= 'a' && u <= 'f')
        return static_cast<int>(u - 'a' + 10);
    if (u >= 'A' && u <= 'F')
        return static_cast<int>(u - 'A' + 10);
    return 99;
}

// A negative char becomes a huge unsigned value here and so falls outside the range.
template <typename Char>
bool isDecimalDigit(Char c)
{
    return static_cast<std::uint32_t>(c) >= '0' && static_cast<std::uint32_t>(c) <= '9';
}

// Walks a text, skipping blanks.
template <typename Char>
struct Cursor {
    const Char* p;
    const Char* end;
    void skipBlanks()
    {
        while (p != end && isBlank(*p))
            ++p;
    }
    bool atEnd()
    {
        skipBlanks();
        return p == end;
    }
    // Moves p past blanks first, so blanks inside a number vanish: "1 2" reads as 12. The 0 given
    // at the end matches no digit, sign or letter, so callers need no separate end check.
    Char peek() { return atEnd() ? Char(0) : *p; }
    // Call only after peek or atEnd has found a character; there is no check against end.
    void next() { ++p; }
};

template <typename Char>
NumberText read(const Char* begin, const Char* end)
{
    NumberText n;
    Cursor<Char> c{begin, end};
    if (c.peek() == Char('&')) {
        c.next();
        const Char prefix = c.peek();
        int base = 0;
        if (prefix == Char('H') || prefix == Char('h'))
            base = 16;
        else if (prefix == Char('O') || prefix == Char('o'))
            base = 8;
        // An ampersand without a known prefix leaves digits empty and radix unset, which later
        // converts to 0.
        if (base == 0)
            return n;
        c.next();
        n.radix = true;
        std::uint32_t low = 0;
        bool wide = false;
        for (int d; !c.atEnd() && (d = digitValue(c.peek())) < base; c.next()) {
            // Tests before multiplying whether the value passes 0xFFFF, and stays set from then
            // on. For &H10000, low is 4096 at the last digit, above 65535 / 16 = 4095.
            wide = wide || low > (0xFFFFu - static_cast<std::uint32_t>(d)) / static_cast<std::uint32_t>(base);
            low = low * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        }
        // Up to 0xFFFF the value is taken as signed 16-bit, so &HFFFF gives -1 while &H10000 gives
        // 65536.
        n.radixValue = wide ? static_cast<std::int32_t>(low) : static_cast<std::int16_t>(static_cast<std::uint16_t>(low));
        return n;
    }

    if (c.peek() == Char('+') || c.peek() == Char('-')) {
        n.negative = c.peek() == Char('-');
        c.next();
    }
    for (; isDecimalDigit(c.peek()); c.next())
        n.digits += static_cast<char>(c.peek());
    n.point = static_cast<int>(n.digits.size());
    if (c.peek() == Char('.'))
        for (c.next(); isDecimalDigit(c.peek()); c.next())
            n.digits += static_cast<char>(c.peek());
    if (n.digits.empty())
        return n;

    const Char e = c.peek();
    if (e == Char('e') || e == Char('E') || e == Char('d') || e == Char('D')) {
        c.next();
        int sign = 1;
        if (c.peek() == Char('+') || c.peek() == Char('-')) {
            sign = c.peek() == Char('-') ? -1 : 1;
            c.next();
        }
        int exponent = 0;
        // Capped at every step, so a long run of exponent digits cannot overflow the int.
        for (; isDecimalDigit(c.peek()); c.next())
            exponent = std::min(ExponentLimit, exponent * 10 + digitValue(c.peek()));
        // Only the point moves: "1.25e1" keeps digits "125" and goes from point 1 to 2, meaning
        // 12.5.
        n.point += sign * exponent;
    }
    return n;
}

// The decimal's whole part and how its first dropped digits round it.
struct Whole {
    std::string digits;   // without leading zeros, "0" for none
    int firstDropped = 0; // the first digit after the point
    bool restDropped = false; // a digit other than 0 after that one
};

Whole wholePart(const NumberText& n)
{
    Whole w;
    const int size = static_cast<int>(n.digits.size());
    // An exponent can put the point before the first digit or past the last one.
    const int kept = std::clamp(n.point, 0, size);
    int first = 0;
    while (first < kept && n.digits[static_cast<std::size_t>(first)] == '0')
        ++first;
    w.digits.assign(n.digits, static_cast<std::size_t>(first), static_cast<std::size_t>(kept - first));
    // "12e3" has two digits and point 5, so three zeros follow: 12000. A zero gets none and stays
    // "0".
    if (n.point > size && !w.digits.empty())
        w.digits.append(static_cast<std::size_t>(n.point - size), '0');
    if (w.digits.empty())
        w.digits = "0";
    // Digits between the point and the first digit written (a negative point) are zeros.
    const int dropped = n.point < 0 ? n.point : kept;
    // For 0.05 written as "5e-2" the point is -1: firstDropped stays 0 and the 5 counts in
    // restDropped.
    if (dropped >= 0 && dropped < size)
        w.firstDropped = n.digits[static_cast<std::size_t>(dropped)] - '0';
    for (int i = std::max(dropped + 1, 0); i < size && !w.restDropped; ++i)
        w.restDropped = n.digits[static_cast<std::size_t>(i)] != '0';
    if (dropped < 0)
        w.restDropped = w.restDropped || std::any_of(n.digits.begin(), n.digits.end(), [](char d) { return d != '0'; });
    return w;
}

// digits + 1, digits being a decimal number without sign.
std::string increment(std::string digits)
{
    // Trailing nines turn to 0 and the digit before them goes up: "199" becomes "200". If all were
    // nines, a 1 goes in front: "999" becomes "1000".
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    return digits;
}

} // namespace

NumberText ReadNumberText(std::string_view text)
{
    return read(text.data(), text.data() + text.size());
}

NumberText ReadNumberText(QStringView text)
{
    return read(text.utf16(), text.utf16() + text.size());
}

int DigitFieldValue(const NumberText& n)
{
    constexpr int lowest = std::numeric_limits<std::int16_t>::min();
    constexpr int highest = std::numeric_limits<std::int16_t>::max();
    if (n.radix)
        return n.radixValue >= lowest && n.radixValue <= highest ? n.radixValue : 0;
    const Whole w = wholePart(n);
    // Five digits are enough for the 16-bit range, and the limit also keeps stoi from overflowing.
    if (w.digits.size() > 5)
        return 0;
    int value = std::stoi(w.digits);
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, but 2.51 gives 3.
    if (w.firstDropped > 5 || (w.firstDropped == 5 && (w.restDropped || value % 2 == 1)))
        ++value;
    if (n.negative)
        value = -value;
    // Tested after rounding and sign, so -32768 passes, while 32768 and 32767.5 give 0.
    return value >= lowest && value <= highest ? value : 0;
}

QString WholeMagnitudeText(const NumberText& n)
{
    if (n.radix) {
        // Widened to 64 bits so that the lowest 32-bit value can be negated.
        const std::int64_t v = n.radixValue;
        return QString::number(v < 0 ? -v : v);
    }
    const Whole w = wholePart(n);
    // Halves go up here, 2.5 to 3, and the sign is dropped. Working on text leaves the length free
    // of integer limits.
    return QString::fromLatin1(w.firstDropped >= 5 ? increment(w.digits) : w.digits);
}

} // namespace kestrel
