#include "platform/EdgeInput/X11WheelBand.h"

#include "core/Log.h"
#include "platform/EdgeInput/X11RawButtons.h"
#include "platform/Keys/X11Keyboard.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace brindlet {
namespace {

// Shift, Control, Alt and Super, as Qt names them.
constexpr std::pair<quint16, Qt::KeyboardModifier> modifierMasks[] = {
    {XCB_MOD_MASK_SHIFT, Qt::ShiftModifier},
    {XCB_MOD_MASK_CONTROL, Qt::ControlModifier},
    {XCB_MOD_MASK_1, Qt::AltModifier},
    {XCB_MOD_MASK_4, Qt::MetaModifier},
};

// One passive grab: a wheel button with exactly these modifiers.
struct Grab {
    quint8 button;
    quint16 modifiers;
    friend bool operator==(const Grab&, const Grab&) = default;
};

// A step is the same step with Caps Lock or Num Lock on.
constexpr std::size_t lockVariantCount = 4;
std::array<quint16, lockVariantCount> lockVariants(quint16 numLock) {
    return {0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock)};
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
    quint8 inputOpcode = 0;
    int wake = -1;
    QThread* thread = nullptr;
    std::function<void(bool)> refusedChanged;

    std::mutex mutex;
    std::optional<Layout> pending; // guarded by mutex
    bool stopping = false;         // guarded by mutex

    // The thread's own.
    Layout laid;
    std::vector<Grab> wanted;
    quint16 numLock = 0;
    bool holding = false;
    bool granted = false;
    // The steps last asked for that another program holds; a step not asked for again (the
    // panel's other state, a setting turned off) stays as it was last known.
    std::vector<Grab> refusedGrabs;
    std::optional<bool> refused;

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
        // Raw motion comes whatever window the pointer is over, and while others grab it.
        inputOpcode = x11::selectRawEvents(c, root, 1u << x11::xiRawMotion);
        if (inputOpcode == 0)
            return false;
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
            bool moved = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                moved = handle(event) || moved;
                std::free(event);
            }
            std::optional<Layout> layout;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    return;
                layout = std::exchange(pending, std::nullopt);
            }
            if (layout && *layout != laid) {
                lay(*layout);
                continue;
            }
            if (moved) {
                follow(pointerInStrip());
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

    // Exactly the steps the sensor acts on: up 4, down 5, plain or with the one modifier that
    // picks a profile; with Shift alone, also sideways (6, 7), which some wheels send then.
    static std::vector<Grab> grabsFor(const Layout& layout) {
        std::vector<Grab> grabs;
        if (layout.strips.isEmpty())
            return grabs;
        const auto add = [&](bool plain, Qt::KeyboardModifiers alone, quint8 button, quint8 sideways) {
            if (plain)
                grabs.push_back({button, 0});
            for (const auto& [mask, flag] : modifierMasks) {
                if (!alone.testFlag(flag))
                    continue;
                grabs.push_back({button, mask});
                if (flag == Qt::ShiftModifier)
                    grabs.push_back({sideways, mask});
            }
        };
        add(layout.steps.up, layout.steps.upAlone, 4, 6);
        add(layout.steps.down, layout.steps.downAlone, 5, 7);
        return grabs;
    }

    bool pointerInStrip() {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        if (!reply)
            return false;
        const QPoint at(reply->root_x, reply->root_y);
        const bool here = reply->same_screen;
        std::free(reply);
        return here && std::any_of(laid.strips.begin(), laid.strips.end(),
                                   [&](const QRect& strip) { return strip.contains(at); });
    }

    // True when the server granted every grab: another client holding one makes it fail.
    bool take() {
        numLock = X11Keyboard::numLockMask(c);
        std::vector<xcb_void_cookie_t> cookies;
        for (const Grab& grab : wanted) {
            for (quint16 variant : lockVariants(numLock)) {
                cookies.push_back(xcb_grab_button_checked(
                    c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, grab.button,
                    quint16(grab.modifiers | variant)));
            }
        }
        bool all = true;
        auto cookie = cookies.begin();
        for (const Grab& grab : wanted) {
            bool held = false;
            for (std::size_t variant = 0; variant < lockVariantCount; ++variant, ++cookie) {
                if (xcb_generic_error_t* error = xcb_request_check(c, *cookie)) {
                    held = true;
                    std::free(error);
                }
            }
            std::erase(refusedGrabs, grab);
            if (held)
                refusedGrabs.push_back(grab);
            all = all && !held;
        }
        report(!refusedGrabs.empty());
        return all;
    }

    // Only this client's own grabs go; another's stay.
    void release() {
        for (const Grab& grab : wanted) {
            for (quint16 variant : lockVariants(numLock))
                xcb_ungrab_button(c, grab.button, root, quint16(grab.modifiers | variant));
        }
    }

    void report(bool now) {
        if (refused == now)
            return;
        refused = now;
        if (now) {
            qCWarning(Log::sensor()) << "wheel band: another program holds wheel steps at the top edge; "
                                        "those steps also reach the windows there";
        }
        refusedChanged(now);
    }

    void lay(const Layout& layout) {
        if (holding)
            release();
        holding = false;
        laid = layout;
        wanted = grabsFor(layout);
        const bool inStrip = pointerInStrip();
        if (!wanted.empty() && !inStrip) {
            // Asked once now, so that the settings can say at once whether the band works.
            take();
            release();
        }
        follow(inStrip);
    }

    // Held while the pointer is over a strip. Steps another program holds are asked for again
    // as the pointer moves there: that program may have let them go.
    void follow(bool inStrip) {
        if (inStrip && !wanted.empty() && (!holding || !granted)) {
            granted = take();
            holding = true;
        } else if (!inStrip && holding) {
            release();
            holding = false;
        }
        xcb_flush(c);
    }

    // True for the pointer's raw motion.
    bool handle(const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) == 0) {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            qCWarning(Log::sensor()) << "wheel band: X11 error" << error->error_code << "for request"
                                     << error->major_code;
            return false;
        }
        // The held steps themselves end here: the grab is asynchronous, nothing needs answering.
        return x11::isRawEvent(event, inputOpcode, x11::xiRawMotion);
    }
};

X11WheelBand::X11WheelBand(QObject* receiver, std::function<void(bool refused)> refusedChanged)
    : m_receiver(receiver), m_refusedChanged(std::move(refusedChanged)) {}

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
            qCWarning(Log::sensor()) << "wheel band off: no X11 display with XInput 2.2; wheel steps at "
                                        "the top edge also reach the windows there";
            m_failed = true;
            return false;
        }
        // The receiver outlives the worker, whose thread ends first; a report still queued
        // when the receiver goes is dropped with it.
        worker->refusedChanged = [receiver = m_receiver, changed = m_refusedChanged](bool refused) {
            QMetaObject::invokeMethod(
                receiver, [changed, refused] { changed(refused); }, Qt::QueuedConnection);
        };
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
