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

// Held alone of Shift, Control, Alt and Super, as Qt names them; none when another is held too.
Qt::KeyboardModifiers heldAlone(quint16 state) {
    const std::pair<quint16, Qt::KeyboardModifier> keys[] = {
        {XCB_MOD_MASK_SHIFT, Qt::ShiftModifier},
        {XCB_MOD_MASK_CONTROL, Qt::ControlModifier},
        {XCB_MOD_MASK_1, Qt::AltModifier},
        {XCB_MOD_MASK_4, Qt::MetaModifier},
    };
    Qt::KeyboardModifiers held;
    int count = 0;
    for (const auto& [mask, flag] : keys) {
        if (state & mask) {
            held |= flag;
            ++count;
        }
    }
    return count == 1 ? held : Qt::KeyboardModifiers();
}

} // namespace

struct X11WheelBand::Worker {
    struct Layout {
        QList<QRect> strips;
        WheelSteps steps;
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    int wake = -1;
    QThread* thread = nullptr;

    std::mutex mutex;
    std::optional<Layout> pending; // guarded by mutex
    bool stopping = false;         // guarded by mutex

    // The thread's own.
    Layout laid;
    std::vector<quint8> grabbed;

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
        // The server ends the grabs with the connection.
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
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return wake >= 0;
    }

    void post(const Layout& layout) {
        {
            std::lock_guard lock(mutex);
            pending = layout;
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
            std::optional<Layout> layout;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    return;
                layout = std::exchange(pending, std::nullopt);
            }
            if (layout) {
                lay(*layout);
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

    // The buttons whose steps may be taken: up 4, down 5, and sideways with Shift (6, 7).
    static std::vector<quint8> buttonsFor(const Layout& layout) {
        std::vector<quint8> buttons;
        if (layout.strips.isEmpty())
            return buttons;
        if (layout.steps.up || layout.steps.upAlone)
            buttons.insert(buttons.end(), {4, 6});
        if (layout.steps.down || layout.steps.downAlone)
            buttons.insert(buttons.end(), {5, 7});
        return buttons;
    }

    void lay(const Layout& layout) {
        if (layout == laid)
            return;
        laid = layout;
        const std::vector<quint8> wanted = buttonsFor(layout);
        if (wanted == grabbed)
            return;
        for (quint8 button : grabbed)
            xcb_ungrab_button(c, button, root, XCB_MOD_MASK_ANY);
        grabbed.clear();
        for (quint8 button : wanted) {
            const xcb_void_cookie_t cookie = xcb_grab_button_checked(
                c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_SYNC,
                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, button, XCB_MOD_MASK_ANY);
            if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                qCWarning(Log::sensor()) << "wheel band: button" << button
                                         << "is held by another program; its steps at the top edge also "
                                            "reach the windows there";
                std::free(error);
                continue;
            }
            grabbed.push_back(button);
        }
        xcb_flush(c);
    }

    bool takes(const xcb_button_press_event_t& press) const {
        const QPoint at(press.root_x, press.root_y);
        if (std::none_of(laid.strips.begin(), laid.strips.end(),
                         [&](const QRect& strip) { return strip.contains(at); }))
            return false;
        const bool shift = press.state & XCB_MOD_MASK_SHIFT;
        const bool up = press.detail == 4 || (press.detail == 6 && shift);
        const bool down = press.detail == 5 || (press.detail == 7 && shift);
        const Qt::KeyboardModifiers alone = heldAlone(press.state);
        if (up)
            return laid.steps.up || (alone & laid.steps.upAlone);
        if (down)
            return laid.steps.down || (alone & laid.steps.downAlone);
        return false;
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
            // The pointer is frozen until this is answered: a step the sensor acts on ends here,
            // any other goes on to the window under the pointer.
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            xcb_allow_events(c, takes(*press) ? XCB_ALLOW_ASYNC_POINTER : XCB_ALLOW_REPLAY_POINTER,
                             XCB_CURRENT_TIME);
            xcb_flush(c);
            return;
        }
        default:
            return;
        }
    }
};

X11WheelBand::X11WheelBand() = default;

X11WheelBand::~X11WheelBand() = default;

bool X11WheelBand::cover(const QList<QRect>& strips, const WheelSteps& steps) {
    if (m_failed)
        return false;
    if (!m_worker) {
        if (strips.isEmpty() || !steps.any())
            return true;
        if (QGuiApplication::platformName() != u"xcb") {
            m_failed = true;
            return false;
        }
        auto worker = std::make_unique<Worker>();
        if (!worker->open()) {
            qCWarning(Log::sensor()) << "wheel band off: no X11 display; wheel steps at the top edge also "
                                        "reach the windows there";
            m_failed = true;
            return false;
        }
        Worker* running = worker.get();
        worker->thread = QThread::create([running] { running->run(); });
        worker->thread->setObjectName(QStringLiteral("wheel band"));
        worker->thread->start();
        m_worker = std::move(worker);
    }
    m_worker->post({strips, steps});
    return true;
}

} // namespace brindlet
