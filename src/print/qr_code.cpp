/*
 * Turns a text into rows of '1' and '0' through libqrencode, which chooses the smallest symbol
 * that holds the bytes.
 */
#include "print/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace kestrel {

QStringList QrModules(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Case kept: a link's secret is case-sensitive.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    QStringList rows;
    for (int y = 0; y < code->width; ++y) {
        QString row(code->width, u'0');
        // Only the lowest bit tells dark from light; the higher ones describe the module's role.
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                row[x] = u'1';
        rows << row;
    }
    return rows;
}

} // namespace kestrel
