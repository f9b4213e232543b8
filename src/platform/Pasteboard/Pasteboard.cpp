/*
 * Picks the clipboard at run time: X11 when Qt runs on xcb and the pasteboard's own connection can
 * be set up, otherwise the write-only one, so the caller gets an object either way.
 */
#include "platform/Pasteboard/Pasteboard.h"

#include "core/Log.h"
#include "platform/Pasteboard/WriteOnlyPasteboard.h"
#include "platform/Pasteboard/X11Pasteboard.h"

#include <QGuiApplication>

namespace brindlet {

std::unique_ptr<Pasteboard> Pasteboard::make() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto pasteboard = X11Pasteboard::make())
            return pasteboard;
    }
    qCInfo(Log::clipboard) << "No X11 display: other applications' copies are not seen, the clipboard "
                              "history keeps nothing";
    return std::make_unique<WriteOnlyPasteboard>();
}

} // namespace brindlet
