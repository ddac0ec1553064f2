#pragma once

#include "storage/ini_file.h"

#include <QString>

#include <cstdint>

namespace kestrel {

// The season's settings operations. Reads never create a file and give the
// default for a missing file, section or key; texts are cut to 255 characters.
QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
std::int16_t ReadIniInt(const QString& section, const QString& key, std::int16_t defaultValue, const QString& file);
bool ReadIniBool(const QString& section, const QString& key, bool defaultValue, const QString& file);

IniResult WriteIniString(const QString& section, const QString& key, const QString& text, const QString& file);
IniResult WriteIniInt(const QString& section, const QString& key, int value, const QString& file);
IniResult WriteIniBool(const QString& section, const QString& key, bool value, const QString& file);
IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file);

// The same readers on a parsed document, for loaders that read many keys.
QString ReadIniString(const IniFile& doc, const QString& section, const QString& key, const QString& defaultValue);
std::int16_t ReadIniInt(const IniFile& doc, const QString& section, const QString& key, std::int16_t defaultValue);
bool ReadIniBool(const IniFile& doc, const QString& section, const QString& key, bool defaultValue);

// How the settings service turns a value into an integer: optional sign,
// optional "0x"/"0o"/"0b", then the digits that follow; wraps modulo 2^32.
std::int32_t ParseIniInteger(QStringView text);
// Text to boolean as ReadIniBool decides it; nullopt when it is neither.
std::optional<bool> ParseIniBool(QStringView text);
// A digit field's value: its leading number, blanks skipped, rounded to a
// whole number (ReadNumberText and DigitFieldValue; plain digits take a short cut).
int ValField(std::string_view field);

} // namespace kestrel
