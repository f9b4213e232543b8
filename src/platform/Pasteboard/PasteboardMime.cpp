/*
 * Builds a new QMimeData from the pairs; the caller owns it until QClipboard takes it over.
 */
#include "platform/Pasteboard/PasteboardMime.h"

#include <QColor>
#include <QMimeData>
#include <cstring>

namespace brindlet {

QMimeData* mimeDataOf(const Pasteboard::Contents& contents) {
    auto* mime = new QMimeData;
    for (const auto& [format, data] : contents) {
        // Four 16-bit channels, red, green, blue and alpha, make 8 bytes; data of another size
        // goes in unchanged.
        if (format == QLatin1String("application/x-color") && data.size() == 4 * int(sizeof(quint16))) {
            quint16 rgba[4];
            std::memcpy(rgba, data.constData(), sizeof rgba);
            mime->setColorData(QColor::fromRgba64(rgba[0], rgba[1], rgba[2], rgba[3]));
            continue;
        }
        mime->setData(format, data);
    }
    return mime;
}

} // namespace brindlet
