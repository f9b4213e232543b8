#pragma once

// The X server as the user and other clients use it: XTest clicks and keys, the windows and their
// properties, screenshots, the clipboard through xclip, a window manager.

#include "TestRegistry.h"
#include "app/x11/XProperties.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"

#include <QByteArray>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Xlib's macros (Bool, None) last, after every header that uses those names.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brindlet::e2e {

// What the clipboard holds now as the type given (text when none), as another client reads it.
inline QByteArray pasted(const QString& type = {}) {
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")};
    if (!type.isEmpty())
        arguments << QStringLiteral("-t") << type;
    QProcess paste;
    paste.start(QStandardPaths::findExecutable(QStringLiteral("xclip")), arguments);
    paste.waitForFinished(10000);
    return paste.readAllStandardOutput();
}

// Copies the text with xclip on the CLIPBOARD selection, as the type given; it serves it until
// killed. Made once the copy is there to paste: xclip takes the selection a while after it starts.
class XclipCopy {
public:
    explicit XclipCopy(const QByteArray& text, const QString& type = {}) {
        QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"),
                              QStringLiteral("-quiet")};
        if (!type.isEmpty())
            arguments << QStringLiteral("-t") << type;
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("xclip")), arguments);
        m_process.waitForStarted();
        m_process.write(text);
        m_process.closeWriteChannel();
        if (!QTest::qWaitFor([&] { return pasted(type) == text; }, 10000))
            qWarning("xclip does not serve the copy");
    }
    ~XclipCopy() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

inline void click(Display* display, const QPoint& at) {
    XTestFakeMotionEvent(display, 0, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// The first mapped top-level window of this size, with its place on the screen.
inline std::optional<QRect> mappedWindow(Display* display, const QSize& size) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<QRect> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            QSize(attributes.width, attributes.height) != size)
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
        found = QRect(x, y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    return found;
}

inline Window inputFocus(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// How many top-level windows of this width are mapped.
inline int mappedWindows(Display* display, int width) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == width)
            ++found;
    }
    if (children)
        XFree(children);
    return found;
}

// The titles of the mapped top-level windows, as a window manager reads them.
inline QStringList windowTitles(Display* display) {
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QStringList titles;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return titles;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type, &format, &items,
                               &remaining, &data) == Success &&
            data) {
            titles.append(QString::fromUtf8(reinterpret_cast<const char*>(data), int(items)));
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return titles;
}

// The frame of the largest mapped top-level window (the panel), in root coordinates.
inline QRect largestWindow(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QRect found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width * attributes.height > found.width() * found.height())
            found = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    return found;
}

// Keys typed through XTest, as by the user.
inline void type(Display* display, const char* text) {
    for (const char* c = text; *c; ++c) {
        const char name[2] = {*c, 0};
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(*c == '\n' ? "Return" : name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
}

inline QImage screenshot(Display* display, const QRect& area) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage copy(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                image->bytes_per_line, QImage::Format_RGB32);
    QImage kept = copy.copy();
    XDestroyImage(image);
    return kept;
}

// The area once it looks the same for half a second (the views have painted); null if it never
// settled.
inline QImage settledShot(Display* display, const QRect& area) {
    QImage shot;
    QElapsedTimer unchanged;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QImage now = screenshot(display, area);
            if (now != shot || !unchanged.isValid()) {
                shot = now;
                unchanged.start();
            }
            return unchanged.elapsed() >= 500;
        },
        10000 * BRINDLET_SLOWDOWN);
    return settled ? shot : QImage();
}

// Another application's window that drags a file out when pressed, as a file manager does.
class FileDragSource : public QWidget {
public:
    explicit FileDragSource(const QString& path) : m_path(path) {
        setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("background: #336699"));
    }
    std::optional<Qt::DropAction> result;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_path)});
        // On the heap: the X server's drop asks for the data after exec() returns, and Qt ends the
        // drag object itself once the target has finished.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }

private:
    QString m_path;
};

// The window a root window property names (_NET_ACTIVE_WINDOW, _NET_SUPPORTING_WM_CHECK); 0 for none.
inline Window rootWindowProperty(Display* display, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (items == 1 && format == 32)
            window = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return window;
}

// A window's one CARDINAL property (_NET_WM_DESKTOP, _NET_CURRENT_DESKTOP); nothing when unset.
inline std::optional<unsigned long> cardinal(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (window &&
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (items == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// A client window's ICCCM state: 1 normal, 3 iconic (minimised); nothing when unset.
inline std::optional<unsigned long> wmState(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    if (window &&
        XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &items, &remaining,
                           &data) == Success &&
        data) {
        if (items >= 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// Minimises the window as its title bar's button does (the ICCCM request to the window manager).
inline void minimise(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_CHANGE_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = IconicState;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

// Asks the window manager to show another desktop, as a pager does.
inline void switchDesktop(Display* display, unsigned long desktop) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(desktop);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

// Back on the first desktop. Openbox keeps the desktop an earlier test left on the X server, and
// hears requests only once it has started, so the request stands until it answers.
inline bool toFirstDesktop(Display* display) {
    return QTest::qWaitFor(
        [display] {
            switchDesktop(display, 0);
            return cardinal(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP") == 0ul;
        },
        20000);
}

// A client window's _NET_WM_NAME.
inline QString windowName(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QString name;
    if (window &&
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &remaining,
                           &data) == Success &&
        data) {
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
        XFree(data);
    }
    return name;
}

// How many viewable windows of this width the tree under `window` holds (frames of a window
// manager included).
inline int viewableOfWidth(Display* display, Window window, int width) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (attributes.width == width)
            ++found;
        found += viewableOfWidth(display, children[i], width);
    }
    if (children)
        XFree(children);
    return found;
}

// The mapped top-level windows (a menu that pops up adds one).
inline int viewableWindows(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            ++found;
    }
    if (children)
        XFree(children);
    return found;
}

// Whether the window that has the keyboard focus lies exactly at `rect` (root coordinates).
inline bool focusedAt(Display* display, const QRect& rect) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XWindowAttributes attributes{};
    if (focus == None || focus == PointerRoot || !XGetWindowAttributes(display, focus, &attributes))
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, focus, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height) == rect;
}

// Chooses the item `downs` steps down the menu of the sidebar's button, by keys.
inline bool chooseFromSidebarMenu(Display* display, brindlet::LineChannel& channel, std::int64_t& id,
                                  const char* button, int downs) {
    std::optional<QPoint> at;
    if (!QTest::qWaitFor([&] { return bool(at = widgetCentre(channel, id++, button)); }, 10000))
        return false;
    const int windows = viewableWindows(display);
    XTestFakeMotionEvent(display, 0, at->x(), at->y(), CurrentTime);
    XTestFakeButtonEvent(display, 3, True, CurrentTime);
    XTestFakeButtonEvent(display, 3, False, CurrentTime);
    XSync(display, False);
    if (!QTest::qWaitFor([&] { return viewableWindows(display) > windows; }, 10000))
        return false;
    const KeyCode down = XKeysymToKeycode(display, XK_Down);
    for (int item = 0; item < downs; ++item) {
        XTestFakeKeyEvent(display, down, True, CurrentTime);
        XTestFakeKeyEvent(display, down, False, CurrentTime);
    }
    XSync(display, False);
    type(display, "\n");
    return true;
}

// Signs out through the sidebar button's menu, its fourth item "Sign Out of …", and the question's
// default button, as the user does; `asked` runs while the question shows. False when a step did
// not show.
inline bool signOutFromSidebar(Display* display, brindlet::LineChannel& channel, std::int64_t& id,
                               const char* button, const std::function<void()>& asked = {}) {
    if (!chooseFromSidebarMenu(display, channel, id, button, 4))
        return false;
    std::optional<QRect> question;
    if (!QTest::qWaitFor(
            [&] {
                return (question = widgetRect(channel, id++, "dialog.alert")) &&
                       focusedAt(display, *question);
            },
            10000))
        return false;
    if (asked)
        asked();
    type(display, "\n");
    return true;
}

// The client windows from the bottom of the stack to its top, as the window manager keeps them.
inline QList<Window> stackedClients(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QList<Window> clients;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < items; ++i)
                clients.append(reinterpret_cast<Window*>(data)[i]);
        XFree(data);
    }
    return clients;
}

// A client window's own rectangle on the root.
inline QRect clientRect(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

// A client window's frame on the root: its rectangle grown by the _NET_FRAME_EXTENTS the window
// manager gives it; nothing until it gives them.
inline std::optional<QRect> frameOnRoot(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> extents;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        const auto* e = reinterpret_cast<const unsigned long*>(data);
        if (format == 32 && items == 4)
            extents = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        XFree(data);
    }
    if (!extents)
        return std::nullopt;
    return clientRect(display, window).marginsAdded(*extents);
}

// The whole screen.
inline QImage rootImage(Display* display) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return screenshot(display, QRect(0, 0, attributes.width, attributes.height));
}

// Keeps what the screen showed when the test failed, in the artifacts as failed-<function>.png, and
// prints which window has the keyboard, what the application says it shows and which questions it
// asked. Made after the application it shows, so that it goes first; the first one to go keeps its
// shot.
inline auto stateOnFailure(Display* display, const std::unique_ptr<brindlet::LineChannel>& channel) {
    return qScopeGuard([display, &channel] {
        static QString kept;
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        if (!QTest::currentTestFailed() || kept == function)
            return;
        kept = function;
        rootImage(display).save(brindlet::test::artifactsPath(QStringLiteral("failed-%1.png").arg(function)));
        const Window focus = inputFocus(display);
        qWarning().noquote() << "keyboard focus" << focus << windowName(display, focus);
        if (!channel)
            return;
        for (const char* command : {"dialogs.record", "ui.texts"})
            qWarning().noquote() << command << QString::fromStdString(ask(*channel, -1, command).line());
    });
}

// A window manager has taken the screen. Its check window must still be there: one that ended
// leaves the property behind on the root window.
inline bool managed(Display* display) {
    const Window check = rootWindowProperty(display, "_NET_SUPPORTING_WM_CHECK");
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (check == 0 || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    const bool alive = std::find(children, children + count, check) != children + count;
    if (children)
        XFree(children);
    return alive;
}

// openbox on the test's display for one test. Ended as a session ends it; then the screen is left
// as one without a window manager for the tests after it: an ended manager leaves its properties on
// the root window, and applications that read them ask it for the keyboard focus instead of taking
// it, so nobody would give it; and one that had to be killed gives the focus back to nobody.
class WindowManagerSession {
public:
    // Once it runs and has finished starting.
    bool start(const QString& program) {
        m_process.start(program, {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted())
            return false;
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        // Until it has finished starting it may take the keyboard from a window shown meanwhile
        // (openbox gives it to a window of its own as its start ends); it names its check window early.
        return display && QTest::qWaitFor([&] { return managed(display.get()); }, 10000) &&
               brindlet::test::windowManagerCaughtUp();
    }
    ~WindowManagerSession() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        const Window root = DefaultRootWindow(display);
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"})
            XDeleteProperty(display, root, XInternAtom(display, name, False));
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(display);
    }

    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// A double click as the user makes it: its first press comes later than the double-click time
// after any click before, or the two would pair. (A move away and back does not part them: the
// application may read both moves at once and merge them.) The server holds the press back, so
// the pause is measured on the events' own times, however busy the machine is.
inline void doubleClick(Display* display, const QPoint& at) {
    XTestFakeMotionEvent(display, 0, at.x(), at.y(), CurrentTime);
    const unsigned long pause = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    for (int press = 0; press < 2; ++press) {
        XTestFakeButtonEvent(display, 1, True, press == 0 ? pause : CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
}

} // namespace brindlet::e2e
