#pragma once

#include <QString>
#include <QStringList>

namespace kestrel {

// The modules of a QR code for text (its UTF-8 bytes, error correction M),
// one string a row, top to bottom: '1' dark, '0' light, without the quiet
// zone around it. Empty when the text cannot be encoded (too long).
QStringList QrModules(const QString& text);

} // namespace kestrel
