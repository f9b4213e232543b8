// A second X client for the benchmarks that measure from outside: it sends keys and clicks through
// XTest, as a user's keyboard and pointer, and sees through the Damage extension when the screen's
// pixels in a region are drawn, whoever draws them. Commands on standard input, one a line, each
// answered with one line:
//   region X Y W H          "ok"; drawing outside the region is not seen (W 0: the whole screen)
//   settle QUIET TIMEOUT    "settled MS": once nothing was drawn for QUIET ms (or TIMEOUT ms passed)
//   keys QUIET TIMEOUT K... "drawn FIRST LAST COUNT": presses the keysyms in order and lets them go
//                           in reverse, then watches until nothing was drawn for QUIET ms (or
//                           TIMEOUT ms passed); FIRST and LAST in ms after the keys went out (-1
//                           when nothing was drawn), COUNT the drawings seen
//   click X Y               "ok"
// Times are on CLOCK_MONOTONIC. Drawings smaller than 24 pixels each way are not counted: the text
// caret's blinking and the fade of a search field's clear button say nothing of what the program
// did for the key. With PIXEL_WATCH_VERBOSE set, every drawing counted goes to standard error.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int smallest = 24;

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Region {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(const XRectangle& area) const {
        if (width == 0)
            return true;
        return area.x < x + width && area.x + area.width > x && area.y < y + height &&
               area.y + area.height > y;
    }
};

class Watch {
public:
    bool open() {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error) ||
            !XTestQueryExtension(m_display, &error, &error, &major, &minor))
            return false;
        // Drawing into any window shows as damage of the root window, which holds them all.
        m_damage = XDamageCreate(m_display, DefaultRootWindow(m_display), XDamageReportRawRectangles);
        XSync(m_display, False);
        return true;
    }

    // Drawings in the region from now until `quiet` ms pass without one, or `timeout` ms passed.
    std::vector<double> watch(double start, double quiet, double timeout) {
        std::vector<double> drawn;
        double last = start;
        for (;;) {
            const double now = monotonicMs();
            const double until = std::min(last + quiet, start + timeout);
            if (now >= until)
                break;
            if (!XPending(m_display)) {
                pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
                poll(&descriptor, 1, int(until - now) + 1);
                if (!XPending(m_display))
                    continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_damageEvent + XDamageNotify)
                continue;
            const double at = monotonicMs();
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if ((damage.area.width < smallest && damage.area.height < smallest) ||
                !m_region.holds(damage.area))
                continue;
            drawn.push_back(at - start);
            last = at;
            if (m_verbose)
                std::fprintf(stderr, "%8.2f ms: %d,%d %dx%d\n", at - start, damage.area.x, damage.area.y,
                             damage.area.width, damage.area.height);
        }
        XDamageSubtract(m_display, m_damage, None, None);
        return drawn;
    }

    // Forgets what was drawn until now.
    void drain() {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        XDamageSubtract(m_display, m_damage, None, None);
    }

    void keys(const std::vector<std::string>& names) {
        std::vector<KeyCode> codes;
        for (const std::string& name : names)
            codes.push_back(XKeysymToKeycode(m_display, XStringToKeysym(name.c_str())));
        for (KeyCode code : codes)
            XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
        XFlush(m_display);
    }

    void click(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

    Region m_region;
    bool m_verbose = std::getenv("PIXEL_WATCH_VERBOSE") != nullptr;

private:
    Display* m_display = nullptr;
    int m_damageEvent = 0;
    Damage m_damage = 0;
};

} // namespace

int main() {
    Watch watch;
    if (!watch.open()) {
        std::fprintf(stderr, "no X display with the Damage and XTest extensions\n");
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "region") {
            Region region;
            words >> region.x >> region.y >> region.width >> region.height;
            watch.m_region = region;
            std::printf("ok\n");
        } else if (command == "settle") {
            double quiet = 0;
            double timeout = 0;
            words >> quiet >> timeout;
            const double start = monotonicMs();
            watch.watch(start, quiet, timeout);
            std::printf("settled %.1f\n", monotonicMs() - start);
        } else if (command == "keys") {
            double quiet = 0;
            double timeout = 0;
            words >> quiet >> timeout;
            std::vector<std::string> names;
            for (std::string name; words >> name;)
                names.push_back(name);
            // Whatever was drawn before the keys is not theirs.
            watch.drain();
            const double start = monotonicMs();
            watch.keys(names);
            const std::vector<double> drawn = watch.watch(start, quiet, timeout);
            if (drawn.empty())
                std::printf("drawn -1 -1 0\n");
            else
                std::printf("drawn %.2f %.2f %zu\n", drawn.front(), drawn.back(), drawn.size());
        } else if (command == "click") {
            int x = 0;
            int y = 0;
            words >> x >> y;
            watch.click(x, y);
            std::printf("ok\n");
        } else {
            std::printf("unknown\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
