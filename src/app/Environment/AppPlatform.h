#pragma once

#include <functional>
#include <memory>

class QString;

namespace brindlet {

class AppLanguage;
class CalendarSource;
class Clock;
class DesktopEvents;
class DesktopFocus;
class FrontHandOff;
class HotKeyService;
class IdleSource;
class LoginItemService;
class MemoryPressure;
class PanelSurface;
class ProcessLauncher;
class SleepMonitor;
class WindowManager;
struct BuildInfo;
struct LaunchOptions;

// The platform services the application controller stands on. A test gives its own; what it
// leaves empty, complete() fills: in-memory services in the test mode, the desktop's otherwise.
struct AppPlatform {
    Clock* clock = nullptr;
    std::shared_ptr<HotKeyService> hotKeys;
    std::shared_ptr<FrontHandOff> handOff;
    std::shared_ptr<IdleSource> idle;
    std::shared_ptr<ProcessLauncher> launcher;
    std::shared_ptr<DesktopFocus> focus;
    std::shared_ptr<DesktopEvents> events;
    std::shared_ptr<LoginItemService> loginItems;
    // The panel's and the floating windows' hints to the window manager.
    std::shared_ptr<WindowManager> windowManager;
    std::function<std::unique_ptr<MemoryPressure>()> makePressure;
    std::function<std::unique_ptr<PanelSurface>()> makePanelSurface;
    // The calendar store; the in-memory one in the test mode.
    std::function<std::unique_ptr<CalendarSource>()> makeCalendarSource;
    std::function<std::unique_ptr<SleepMonitor>()> makeSleepMonitor;
    // Forgets the page sign-ins kept under a keychain service (a new-user start).
    std::function<void(const QString& service)> forgetPageSignIns;
    // The language installed at start: the one the process speaks until it restarts.
    std::shared_ptr<AppLanguage> language;

    void complete(const BuildInfo& build, const LaunchOptions& options);
};

} // namespace brindlet
