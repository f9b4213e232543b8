#pragma once

#include <QtGlobal>

namespace brindlet {

// The size of a picture in pixels.
struct PixelSize {
    qint64 width = 0;
    qint64 height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace brindlet
