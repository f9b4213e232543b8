#pragma once

#include <QPointF>
#include <Qt>
#include <functional>
#include <memory>
#include <optional>

class QString;

namespace brindlet {

class AppLanguage;
class ApplicationIndex;
class CalendarSource;
class Clock;
class DesktopEvents;
class DesktopFocus;
class FolderEvents;
class FrontApplication;
class FrontHandOff;
class HotKeyService;
class IdleSource;
class LoginItemService;
class MemoryPressure;
class PanelSurface;
class Pasteboard;
class ProcessLauncher;
class SecretStore;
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
    // The calendar store, keeping what it must of its own in the data folder given; the in-memory
    // one in the test mode.
    std::function<std::unique_ptr<CalendarSource>(const QString& dataFolder)> makeCalendarSource;
    std::function<std::unique_ptr<SleepMonitor>()> makeSleepMonitor;
    // Forgets the page sign-ins kept under a keychain service (a new-user start).
    std::function<void(const QString& service)> forgetPageSignIns;
    // The language installed at start: the one the process speaks until it restarts.
    std::shared_ptr<AppLanguage> language;
    // The clipboard the tools read and write; a private in-memory one in the test mode, so that
    // tests never touch the user's clipboard.
    std::function<std::unique_ptr<Pasteboard>()> makePasteboard;
    // The application in front.
    std::function<std::unique_ptr<FrontApplication>()> makeFrontApplication;
    // Changes to folders on disk.
    std::function<std::unique_ptr<FolderEvents>()> makeFolderEvents;
    // The keychain that keeps page sign-ins; none in the test mode, whose copy remembers none.
    std::function<std::unique_ptr<SecretStore>()> makeSecrets;
    // The installed applications, asked for the one that opens an address; an empty index in the
    // test mode, which asks no desktop.
    std::shared_ptr<ApplicationIndex> applications;
    // The modifier keys held now; none in the test mode, whose keys come from its script.
    std::function<Qt::KeyboardModifiers()> heldModifiers;
    // Where the pointer is and whether a button is down, for drags that end when the real pointer
    // lets go; empty in the test mode, whose drops end when the test says.
    std::function<QPointF()> pointer;
    std::function<bool()> buttonsDown;

    // What a copy under test leaves out, so that its runs are repeatable and nothing leaves it.
    struct Choices {
        // Sample content made at the first start (the clipboard's sample favourite).
        bool firstStartSamples = true;
        // The watch for a main thread that hangs.
        bool watchesHangs = true;
        // Crash reports are also read from the data folder's test folder.
        bool readsTestCrashReports = false;
        // Web pages load from the network and are loaded ahead; otherwise a placeholder stands in
        // for each web address, page icons are not fetched and the test scheme's pages are served.
        bool loadsWebPages = true;
        // Windows the user opens take the keyboard; a copy under test never takes the focus from
        // the tester's.
        bool windowsTakeFocus = true;
        // A clip chosen in the history window is pasted into the window in front; otherwise it is
        // only put back on the clipboard, and the window speaks as if pasting were allowed.
        bool pastesIntoFront = true;
        // Global shortcuts are taken from the desktop; a copy under test takes none from the
        // tester's keyboard.
        bool globalShortcuts = true;
        // Starting at login may be turned on in the settings.
        bool launchesAtLogin = true;
    };
    // Filled by complete() from the launch options when not given.
    std::optional<Choices> choices;

    void complete(const BuildInfo& build, const LaunchOptions& options);
};

} // namespace brindlet
