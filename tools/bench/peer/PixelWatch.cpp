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
//   next TIMEOUT            "next MS": waits for the next drawing in the region, however small
//                           (-1 when none came in TIMEOUT ms)
//   screen                  "screen W H": the size of the screen in pixels
//   pixel X Y               "pixel RRGGBB": the colour the screen shows there
//   area MS [awake]         "area COUNT SUMMED UNION": watches MS ms and counts every drawing in
//                           the region, however small: COUNT drawings, SUMMED pixels of all their
//                           rectangles, UNION pixels of the screen drawn at least once in each
//                           whole second, added over the seconds (so UNION / seconds / screen is
//                           the share of the screen redrawn per second; give whole seconds); with
//                           "awake", the screen saver's timer is reset each second, so that the
//                           user's idle time (XScreenSaver's) stays under a second without input
// Times are on CLOCK_MONOTONIC. Drawings smaller than 24 pixels each way are not counted: the text
// caret's blinking and the fade of a search field's clear button say nothing of what the program
// did for the key. With PIXEL_WATCH_VERBOSE set, every drawing counted goes to standard error.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cstdint>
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

    struct Area {
        long count = 0;
        double summed = 0;
        double united = 0;
    };

    // Every drawing in the region for `ms` ms, with the part of the screen each second covered.
    Area area(double ms, bool awake) {
        const int width = DisplayWidth(m_display, DefaultScreen(m_display));
        const int height = DisplayHeight(m_display, DefaultScreen(m_display));
        std::vector<std::uint8_t> drawn(std::size_t(width) * std::size_t(height));
        Area result;
        long covered = 0;
        const auto keepAwake = [&] {
            if (awake) {
                XResetScreenSaver(m_display);
                XFlush(m_display);
            }
        };
        keepAwake();
        drain();
        const double start = monotonicMs();
        double second = start + 1000;
        const auto closeSecond = [&] {
            keepAwake();
            result.united += double(covered);
            covered = 0;
            std::fill(drawn.begin(), drawn.end(), std::uint8_t(0));
        };
        for (;;) {
            double now = monotonicMs();
            if (now >= start + ms)
                break;
            if (!XPending(m_display)) {
                pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
                poll(&descriptor, 1, int(std::min(second, start + ms) - now) + 1);
            }
            now = monotonicMs();
            while (now >= second) {
                closeSecond();
                second += 1000;
            }
            if (!XPending(m_display))
                continue;
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_damageEvent + XDamageNotify)
                continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (!m_region.holds(damage.area))
                continue;
            const int left = std::clamp(int(damage.area.x), 0, width);
            const int top = std::clamp(int(damage.area.y), 0, height);
            const int right = std::clamp(int(damage.area.x) + int(damage.area.width), 0, width);
            const int bottom = std::clamp(int(damage.area.y) + int(damage.area.height), 0, height);
            ++result.count;
            result.summed += double(right - left) * double(bottom - top);
            for (int y = top; y < bottom; ++y) {
                std::uint8_t* row = drawn.data() + std::size_t(y) * std::size_t(width);
                covered += std::count(row + left, row + right, std::uint8_t(0));
                std::fill(row + left, row + right, std::uint8_t(1));
            }
            if (m_verbose)
                std::fprintf(stderr, "%8.2f ms: %d,%d %dx%d\n", now - start, damage.area.x, damage.area.y,
                             damage.area.width, damage.area.height);
        }
        // A last part of a second counts as it is: give whole seconds.
        result.united += double(covered);
        XDamageSubtract(m_display, m_damage, None, None);
        return result;
    }

    // Ms until the next drawing in the region of any size; -1 when none came in `timeout` ms.
    double next(double timeout) {
        drain();
        const double start = monotonicMs();
        for (;;) {
            const double now = monotonicMs();
            if (now >= start + timeout)
                return -1;
            if (!XPending(m_display)) {
                pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
                poll(&descriptor, 1, int(start + timeout - now) + 1);
                if (!XPending(m_display))
                    continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_damageEvent + XDamageNotify &&
                m_region.holds(reinterpret_cast<const XDamageNotifyEvent&>(event).area)) {
                XDamageSubtract(m_display, m_damage, None, None);
                return monotonicMs() - start;
            }
        }
    }

    std::pair<int, int> screen() const {
        return {DisplayWidth(m_display, DefaultScreen(m_display)),
                DisplayHeight(m_display, DefaultScreen(m_display))};
    }

    unsigned long pixel(int x, int y) {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        // Xutil.h's XGetPixel and XDestroyImage, whose Region would clash with ours.
        const unsigned long value = image->f.get_pixel(image, 0, 0) & 0xffffff;
        image->f.destroy_image(image);
        return value;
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
        } else if (command == "next") {
            double timeout = 0;
            words >> timeout;
            std::printf("next %.1f\n", watch.next(timeout));
        } else if (command == "screen") {
            const auto [width, height] = watch.screen();
            std::printf("screen %d %d\n", width, height);
        } else if (command == "pixel") {
            int x = 0;
            int y = 0;
            words >> x >> y;
            std::printf("pixel %06lx\n", watch.pixel(x, y));
        } else if (command == "area") {
            double ms = 0;
            std::string awake;
            words >> ms >> awake;
            const Watch::Area area = watch.area(ms, awake == "awake");
            std::printf("area %ld %.0f %.0f\n", area.count, area.summed, area.united);
        } else {
            std::printf("unknown\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
