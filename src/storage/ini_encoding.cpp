/*
 * Tells which encoding a file's bytes are in and converts between those bytes and text. Detection
 * rests on a strict UTF-8 check, with Windows-1252 as the fallback because each of its bytes
 * decodes to some character. One table serves both directions of the Windows-1252 conversion,
 * which is what lets its bytes survive decoding and encoding unchanged.
 */
#include "storage/ini_encoding.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace kestrel {

namespace {

// Windows-1252 codes 0x80 .. 0x9F; the five undefined codes map to the C1
// controls of the same number so every byte survives a round trip.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte for one UTF-16 unit, or -1 when there is none. U+20AC is found at index 0 and gives
// 0x80; U+0080 itself is not in the table and gives -1.
int cp1252Code(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

QString fromCp1252(std::string_view bytes)
{
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside the table.
        const auto c = static_cast<unsigned char>(ch);
        *d++ = QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c));
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // 32 and then eight ASCII bytes at a time: season files are nearly all ASCII.
        if (end - p >= 32) {
            std::uint64_t w[4];
            std::memcpy(w, p, 32);
            // A byte below 0x80 has its top bit clear, so one mask over the combined words clears
            // all 32 bytes at once.
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) == 0) {
                p += 32;
                continue;
            }
        }
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        std::uint32_t cp;
        // The lead byte gives n, the continuation bytes to follow, and the top bits of the code
        // point. A stray continuation byte (0x80 to 0xBF) matches none of these and fails.
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        // The sequence needs n + 1 bytes; one cut off by the end of the input is invalid, and the
        // loop below must not read past it.
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below
        // the two-byte minimum of 0x80.
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool HasNonAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

TextEncoding DetectEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 3) == ByteOrderMark)
        return TextEncoding::Utf8Bom;
    // Empty and pure ASCII input count as Utf8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QByteArray EncodeText(QStringView text, TextEncoding encoding)
{
    // No byte-order mark is added for Utf8Bom; the caller puts it in front.
    if (encoding != TextEncoding::Windows1252)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = cp1252Code(c.unicode());
        out.append(char(code < 0 ? '?' : code));
    }
    return out;
}

QString DecodeText(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return fromCp1252(bytes);
    // The plain UTF-8 reader drops EF BB BF at the start as a byte-order mark;
    // inside the file those bytes are the character U+FEFF and are kept.
    if (bytes.substr(0, 3) == ByteOrderMark) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool IsEncodable(QStringView text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252)
        return true;
    for (QChar c : text)
        if (cp1252Code(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace kestrel
