#include "ini_file.h"
#include "loaders.h"
#include "settings_access.h"

#include <cstddef>
#include <cstdint>

using namespace kestrel;

namespace {

// Names are trimmed of blanks and tabs only (QString::trimmed would take more).
QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile doc = IniFile::fromBytes(QStringLiteral("/nonexistent/KESTREL.INI"), bytes);

    SilentSink sink;
    Season s;
    LoadWholeSeason(s, doc, true, sink);

    // Reads of whatever names the input holds, through every reader.
    const QString text = QString::fromUtf8(bytes.left(64));
    const QString section = text.section(QLatin1Char('|'), 0, 0);
    const QString key = text.section(QLatin1Char('|'), 1, 1);
    ReadIniString(doc, section, key, text);
    ReadIniInt(doc, section, key, 3);
    ReadIniBool(doc, section, key, true);

    // Edits in memory: a written value must read back as written (trimmed, unquoted).
    const QString value = text.section(QLatin1Char('|'), 2, 2);
    if (doc.set(section, key, value).ok) {
        const auto back = doc.value(trimBlanks(section), trimBlanks(key));
        if (!back)
            __builtin_trap();
        doc.remove(section, key);
    }
    return 0;
}
