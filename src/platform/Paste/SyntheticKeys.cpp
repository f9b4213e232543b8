/*
 * Posts key chords by finding Qt's X display, testing it for XTest and translating keysyms to key
 * codes. The display is looked up again on each call, so nothing is cached.
 */
#include "platform/Paste/SyntheticKeys.h"

#include <QGuiApplication>

// Xlib last: its macros (KeyPress, None, Bool) clash with names used elsewhere.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace brindlet::SyntheticKeys {
namespace {

Display* display() {
    // Null before the application object exists or when Qt does not run on X11; both end as "not
    // available".
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool hasXTest(Display* dpy) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return dpy && XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor);
}

} // namespace

bool isAvailable() {
    return hasXTest(display());
}

bool chord(const QList<quint32>& keySyms) {
    Display* dpy = display();
    if (!hasXTest(dpy))
        return false;
    // All keys are translated before the first event is posted, so a missing key cannot leave an
    // earlier one held down.
    QList<KeyCode> codes;
    for (quint32 sym : keySyms) {
        const KeyCode code = XKeysymToKeycode(dpy, KeySym(sym));
        if (code == 0)
            return false;
        codes.append(code);
    }
    for (KeyCode code : codes)
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    for (auto it = codes.crbegin(); it != codes.crend(); ++it)
        XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
    // Xlib buffers requests, and without the flush the events could wait there.
    XFlush(dpy);
    return true;
}

} // namespace brindlet::SyntheticKeys
