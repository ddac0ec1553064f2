#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

namespace kestrel {

// The text encodings a season file comes in. Windows-1252 is what the files
// were first written in; UTF-8 with a byte-order mark is what a file becomes
// when it must hold text the old encoding cannot.
enum class TextEncoding { Utf8, Utf8Bom, Windows1252 };

inline constexpr std::string_view ByteOrderMark("\xEF\xBB\xBF", 3);

// The encoding of a file's bytes: a leading byte-order mark, else UTF-8 when
// the bytes are valid UTF-8, else Windows-1252.
TextEncoding DetectEncoding(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
bool IsAscii(std::string_view bytes);
bool HasNonAscii(QStringView text);

// Text as bytes of a file in that encoding; a character Windows-1252 lacks becomes "?".
QByteArray EncodeText(QStringView text, TextEncoding encoding);
// Bytes of a file in that encoding as text; every Windows-1252 byte comes back on encoding.
QString DecodeText(std::string_view bytes, TextEncoding encoding);
// Whether every character of text has a code in that encoding.
bool IsEncodable(QStringView text, TextEncoding encoding);

} // namespace kestrel
