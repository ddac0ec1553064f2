#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// The numeric value of a text, read the one way every digit field and number
// box reads it. Blanks, tabs and line feeds are skipped wherever they stand;
// then comes an optional sign and a decimal number with an optional fraction
// and exponent ("E" or "D"), or "&H" / "&O" and hexadecimal / octal digits;
// whatever follows the number is ignored, and a text without one reads as 0.
// A hexadecimal or octal number up to FFFF is a 16-bit pattern (&HFFFF is -1),
// a wider one the 32-bit pattern of its low 32 bits.
struct NumberText {
    bool radix = false;       // written with "&H" or "&O"
    std::int32_t radixValue = 0;
    bool negative = false;    // decimal: a minus sign stood before it
    std::string digits;       // decimal: the digits, whole part and fraction, without the point
    int point = 0;            // decimal: how many of digits stand before the point, exponent applied
};

NumberText ReadNumberText(std::string_view text);
NumberText ReadNumberText(QStringView text);

// The value rounded to a whole number, halves to the even neighbour, as a
// digit field holds it; 0 when that does not fit in 16 bits.
int DigitFieldValue(const NumberText& number);

// The absolute value rounded to a whole number, halves away from zero, as
// decimal digits without leading zeros ("0" for none).
QString WholeMagnitudeText(const NumberText& number);

} // namespace kestrel
