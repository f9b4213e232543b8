#include "platform/EdgeInput/X11WheelBand.h"

#include "core/Log.h"
#include "platform/EdgeInput/X11RawButtons.h"

#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace brindlet {
namespace {

bool isWheel(quint32 button) {
    return button >= 4 && button <= 7;
}

// How often one window may go on top of the bands in a row, with no click between, before they
// stop following it: two programs that both insist on the top would otherwise trade places for
// ever.
constexpr int mostRaisesForOneWindow = 8;

// Where a lifted band waits: above every screen.
constexpr qint32 offScreen = -10000;

} // namespace

struct X11WheelBand::Worker {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    quint8 inputOpcode = 0;
    QVector<quint8> buttonMap;
    int wake = -1;
    QThread* thread = nullptr;

    std::mutex mutex;
    std::optional<QList<QRect>> pending; // guarded by mutex
    bool stopping = false;               // guarded by mutex

    // The thread's own.
    QList<QRect> laid;
    std::vector<xcb_window_t> windows;
    bool lifted = false;
    xcb_window_t lastRaiser = 0;
    int raisesInARow = 0;

    ~Worker() {
        if (thread) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            const quint64 one = 1;
            [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
            thread->wait();
            delete thread;
        }
        if (wake >= 0)
            ::close(wake);
        // The server destroys the bands and ends any grab of theirs with the connection.
        if (c)
            xcb_disconnect(c);
    }

    bool open() {
        int screen = 0;
        c = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(c))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
        inputOpcode = x11::selectRawButtons(c, root);
        if (inputOpcode == 0)
            return false;
        buttonMap = x11::pointerMapping(c);
        // Windows that come up or move above the bands.
        const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (!x11::accepted(c,
                           xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask).sequence))
            return false;
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wake >= 0;
    }

    void post(const QList<QRect>& strips) {
        {
            std::lock_guard lock(mutex);
            pending = strips;
        }
        const quint64 one = 1;
        [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    }

    void run() {
        pollfd watched[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                handle(event);
                std::free(event);
            }
            std::optional<QList<QRect>> strips;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    return;
                strips = std::exchange(pending, std::nullopt);
            }
            if (strips) {
                lay(*strips);
                continue;
            }
            xcb_flush(c);
            if (xcb_connection_has_error(c)) {
                qCWarning(Log::sensor()) << "wheel band off: the X11 connection broke";
                return;
            }
            ::poll(watched, 2, -1);
            quint64 count = 0;
            [[maybe_unused]] const auto read = ::read(wake, &count, sizeof count);
        }
    }

    bool isBand(xcb_window_t window) const {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    void lay(const QList<QRect>& strips) {
        if (strips == laid)
            return;
        laid = strips;
        for (xcb_window_t window : windows)
            xcb_destroy_window(c, window);
        windows.clear();
        for (const QRect& strip : strips) {
            const xcb_window_t window = xcb_generate_id(c);
            const quint32 unmanaged = 1;
            xcb_create_window(c, 0, window, root, qint16(strip.x()), qint16(strip.y()),
                              quint16(std::max(1, strip.width())), quint16(std::max(1, strip.height())), 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                              &unmanaged);
            // Every button, so that a press is either dropped or handed on, never left to the
            // root window (where window managers switch desktops or open menus).
            xcb_grab_button(c, 0, window, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                            XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_BUTTON_INDEX_ANY,
                            XCB_MOD_MASK_ANY);
            windows.push_back(window);
        }
        if (!lifted)
            show();
        xcb_flush(c);
    }

    void show() {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const quint32 place[] = {quint32(laid[int(i)].x()), quint32(laid[int(i)].y())};
            xcb_configure_window(c, windows[i], XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            xcb_map_window(c, windows[i]);
        }
        raise();
    }

    void raise() {
        const quint32 above = XCB_STACK_MODE_ABOVE;
        for (xcb_window_t window : windows)
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }

    // Out of the way while a button is held: moved off the screen, not unmapped, since a grab
    // ends when its window goes and the press it holds would be lost.
    void lift() {
        if (lifted)
            return;
        lifted = true;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const quint32 place[] = {quint32(laid[int(i)].x()), quint32(offScreen)};
            xcb_configure_window(c, windows[i], XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        }
    }

    void settle() {
        if (!lifted)
            return;
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        const bool held =
            pointer && (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
        std::free(pointer);
        if (held)
            return;
        lifted = false;
        show();
    }

    void handle(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
        case 0: {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            qCWarning(Log::sensor()) << "wheel band: X11 error" << error->error_code << "for request"
                                     << error->major_code;
            return;
        }
        case XCB_BUTTON_PRESS: {
            // The pointer is frozen until this is answered. A wheel step ends here; any other
            // press goes, with the bands out of its way, to the window below.
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            if (isWheel(press->detail)) {
                xcb_allow_events(c, XCB_ALLOW_ASYNC_POINTER, XCB_CURRENT_TIME);
            } else {
                lift();
                xcb_allow_events(c, XCB_ALLOW_REPLAY_POINTER, XCB_CURRENT_TIME);
            }
            xcb_flush(c);
            return;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (!isBand(map->window)) {
                lastRaiser = 0;
                raise();
            }
            return;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (isBand(configure->window) || !isBand(configure->above_sibling))
                return;
            raisesInARow = configure->window == lastRaiser ? raisesInARow + 1 : 1;
            lastRaiser = configure->window;
            if (raisesInARow < mostRaisesForOneWindow)
                raise();
            else if (raisesInARow == mostRaisesForOneWindow)
                qCInfo(Log::sensor()) << "wheel band: window" << configure->window
                                      << "keeps going on top; the band leaves it there";
            return;
        }
        default:
            break;
        }
        const x11::RawButtonEvent* raw = x11::rawButton(event, inputOpcode);
        if (!raw || isWheel(x11::logicalButton(buttonMap, raw->detail)))
            return;
        // The user is at work: whoever went on top since is no quarrel.
        lastRaiser = 0;
        if (raw->eventType == x11::xiRawButtonPress)
            lift();
        else
            settle();
    }
};

X11WheelBand::X11WheelBand() = default;

X11WheelBand::~X11WheelBand() = default;

bool X11WheelBand::cover(const QList<QRect>& strips) {
    if (m_failed)
        return false;
    if (!m_worker) {
        if (strips.isEmpty())
            return true;
        if (QGuiApplication::platformName() != u"xcb") {
            m_failed = true;
            return false;
        }
        auto worker = std::make_unique<Worker>();
        if (!worker->open()) {
            qCWarning(Log::sensor()) << "wheel band off: no X11 display with XInput 2; wheel steps at the "
                                        "top edge also reach the windows there";
            m_failed = true;
            return false;
        }
        Worker* running = worker.get();
        worker->thread = QThread::create([running] { running->run(); });
        worker->thread->setObjectName(QStringLiteral("wheel band"));
        worker->thread->start();
        m_worker = std::move(worker);
    }
    m_worker->post(strips);
    return true;
}

} // namespace brindlet
