/*
 * Reads and writes typed values in INI documents. Reads end in the overloads taking an IniFile,
 * which fetch the text, cut it to the length limit and parse it; those taking a file name go
 * through the cached document. Writes and deletions all pass through writeOne, which commits a
 * batch of its own for each key. Missing, empty and malformed values are treated differently by
 * type, so the choice of reader matters.
 */
#include "season/settings_access.h"

#include "season/number_text.h"

#include <cmath>
#include <limits>

namespace kestrel {

namespace {

constexpr qsizetype MaxValueLength = 255;

QString cutValue(QString v)
{
    if (v.size() > MaxValueLength)
        v.truncate(MaxValueLength);
    return v;
}

// Trailing blanks and tabs are removed before the length cut, so they do not count towards the
// limit. Leading ones stay, and a value found in the document is not trimmed this way.
QString cutDefault(const QString& d)
{
    qsizetype n = d.size();
    while (n > 0 && (d[n - 1] == QLatin1Char(' ') || d[n - 1] == QLatin1Char('\t')))
        --n;
    return cutValue(d.left(n));
}

// No value removes the key, while an empty string is a value and is written as one.
IniResult writeOne(const QString& section, const QString& key, const std::optional<QString>& value, const QString& file)
{
    IniBatch batch(file);
    if (value)
        batch.write(section, key, *value);
    else
        batch.remove(section, key);
    return batch.commit();
}

} // namespace

// Reads as far as the digits go and ignores the rest; a text without digits gives 0, so a caller
// cannot tell it from a real zero.
std::int32_t ParseIniInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::uint32_t base = 10;
    // The prefix needs a character after the 0 and must be lower case: "0x1F" is 31, but "0X1F"
    // stops at the X and gives 0.
    if (i + 1 < text.size() && text[i] == QLatin1Char('0')) {
        const QChar p = text[i + 1];
        if (p == QLatin1Char('x')) base = 16;
        else if (p == QLatin1Char('o')) base = 8;
        else if (p == QLatin1Char('b')) base = 2;
        if (base != 10)
            i += 2;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // Letters are converted before the base is known to allow them, so this test is what ends
        // a decimal number at a letter: "12a" gives 12.
        if (digit >= base)
            break;
        value = value * base + digit; // wraps modulo 2^32 like the service does
    }
    // Negating in unsigned arithmetic cannot overflow: 5 becomes 2^32 - 5, which the cast turns
    // into -5.
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// The whole text has to match, in any case but without surrounding blanks. Anything else, such as
// "2" or an empty text, gives nullopt and leaves the decision to the caller.
std::optional<bool> ParseIniBool(QStringView text)
{
    const QString t = text.toString().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("YES") || t == QLatin1String("1") || t == QLatin1String("-1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("NO") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The short path stops at four characters because 9999 still fits in 16 bits, so it agrees with
// DigitFieldValue. "40000" takes the long path and gives 0, as do empty fields.
int ValField(std::string_view field)
{
    // Nearly every field is plain digits.
    if (!field.empty() && field.size() <= 4) {
        int v = 0;
        bool digits = true;
        for (char c : field) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits)
            return v;
    }
    return DigitFieldValue(ReadNumberText(field));
}

QString ReadIniString(const IniFile& doc, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto v = doc.value(section, key);
    // The default stands in only for a missing key; a key with an empty value returns the empty
    // text.
    return v ? cutValue(*v) : cutDefault(defaultValue);
}

std::int16_t ReadIniInt(const IniFile& doc, const QString& section, const QString& key, std::int16_t defaultValue)
{
    const auto v = doc.value(section, key);
    if (!v || v->isEmpty())
        return defaultValue;
    // Only the low 16 bits are kept, so "40000" becomes -25536 and "65536" becomes 0. Text that is
    // no number gives 0 and not the default, which is for missing or empty values.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(ParseIniInteger(cutValue(*v)))));
}

bool ReadIniBool(const IniFile& doc, const QString& section, const QString& key, bool defaultValue)
{
    // A missing key is read as empty text, which ParseIniBool does not recognize, so missing,
    // empty and unknown values all end at defaultValue.
    return ParseIniBool(ReadIniString(doc, section, key, QString())).value_or(defaultValue);
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    return ReadIniString(*CachedIniFile(file), section, key, defaultValue);
}

std::int16_t ReadIniInt(const QString& section, const QString& key, std::int16_t defaultValue, const QString& file)
{
    return ReadIniInt(*CachedIniFile(file), section, key, defaultValue);
}

bool ReadIniBool(const QString& section, const QString& key, bool defaultValue, const QString& file)
{
    return ReadIniBool(*CachedIniFile(file), section, key, defaultValue);
}

IniResult WriteIniString(const QString& section, const QString& key, const QString& text, const QString& file)
{
    return writeOne(section, key, text, file);
}

// Writes the full int, but ReadIniInt returns 16 bits, so only values from -32768 to 32767 read
// back unchanged.
IniResult WriteIniInt(const QString& section, const QString& key, int value, const QString& file)
{
    return writeOne(section, key, QString::number(value), file);
}

// Both texts are among those ParseIniBool accepts, so the flag reads back as written.
IniResult WriteIniBool(const QString& section, const QString& key, bool value, const QString& file)
{
    return writeOne(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}

IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file)
{
    return writeOne(section, key, std::nullopt, file);
}

} // namespace kestrel
