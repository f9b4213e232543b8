/*
 * Fills the gaps in a set of platform services: whatever the caller has set is kept, and an empty
 * place gets a default, which for many services is an in-memory one in test mode and the desktop's
 * own otherwise. Services are made at once, while the members whose names begin with "make" are
 * factories that run later, when somebody calls them. The clock and the window manager are settled
 * before the steps that hand them on. A caller that wants its own service therefore sets it before
 * calling complete().
 */
#include "app/Environment/AppPlatform.h"

#include "app/Calendar/LoadedCalendarSource.h"
#include "app/Login/AutostartLoginItem.h"
#include "app/Login/InMemoryLoginItemService.h"
#include "app/Pages/PagesModule.h"
#include "app/Panel/PanelWindow.h"
#include "core/BuildInfo.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/LaunchOptions.h"
#include "core/Timers/MainClock.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/FrontApplication.h"
#include "platform/Apps/InMemoryFrontApplication.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Files/InMemoryFolderEvents.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/HandOff/DesktopHandOff.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/HotKeyService.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Idle/IdleSource.h"
#include "platform/Keychain/SecretStore.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Language/SystemProcessLauncher.h"
#include "platform/Memory/MemoryPressure.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"
#include "platform/Power/InMemorySleepMonitor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace brindlet {

void AppPlatform::complete(const BuildInfo& build, const LaunchOptions& options) {
    // First of all, because the idle source, the test calendar and the panel surface below are
    // given this clock.
    if (!clock)
        clock = &MainClock::shared();
    if (!hotKeys) {
        if (options.testMode)
            hotKeys = std::make_shared<InMemoryHotKeyService>();
        else
            hotKeys = HotKeyService::make();
    }
    if (!handOff) {
        if (options.testMode)
            handOff = std::make_shared<InMemoryHandOff>();
        else
            handOff = std::make_shared<DesktopHandOff>();
    }
    // Test mode makes no difference here, nor for the launcher, the memory pressure and the window
    // manager; a test that wants others sets them beforehand.
    if (!idle)
        idle = IdleSource::make(*clock);
    if (!launcher)
        launcher = std::make_shared<SystemProcessLauncher>();
    if (!focus) {
        if (options.testMode)
            focus = std::make_shared<InMemoryDesktopFocus>();
        else
            focus = DesktopFocus::make();
    }
    // Two steps, so that there are events in every case: test mode skips the first, and when the
    // desktop has none to offer the second puts the in-memory ones in the empty place.
    if (!events && !options.testMode)
        events = DesktopEvents::make();
    if (!events)
        events = std::make_shared<InMemoryDesktopEvents>();
    if (!loginItems) {
        // The test login items are given the current dialogs, so Dialogs::install() comes before
        // this call. The other branch reads the program's path, which Qt knows only once an
        // application object exists.
        if (options.testMode)
            loginItems = std::make_shared<InMemoryLoginItemService>(Dialogs::current());
        else
            loginItems = std::make_shared<AutostartLoginItem>(
                build.bundleIdentifier, QStringList{QCoreApplication::applicationFilePath()});
    }
    // Only a language made here is installed here; one that the caller set is left as it is, so
    // the caller installs it.
    if (!language) {
        language = std::make_shared<AppLanguage>(AppLanguage::preferencesFolder(build.bundleIdentifier));
        language->install();
    }
    if (!forgetPageSignIns)
        forgetPageSignIns = &PagesModule::forgetSignIns;
    if (!makePressure)
        makePressure = [] { return MemoryPressure::make(); };
    if (!windowManager)
        windowManager = WindowManager::make();
    if (!makeCalendarSource) {
        // Copied to a local so that the factory holds the clock's pointer and not this object. The
        // factory may then be copied or outlive this object, as long as the clock lives.
        Clock* sourceClock = clock;
        if (options.testMode)
            makeCalendarSource = [sourceClock](const QString&) {
                return std::make_unique<FakeCalendarSource>(*sourceClock, CalendarMath::current());
            };
        else
            makeCalendarSource = [](const QString& dataFolder) {
                // The folder is copied into the inner function, because that one may run after the
                // reference passed to the factory has ended. The store module is loaded when the
                // source calls the inner function, not when the factory is set.
                return std::make_unique<LoadedCalendarSource>(
                    [dataFolder] { return LoadedCalendarSource::loadStoreModule(dataFolder); });
            };
    }
    if (!makeSleepMonitor) {
        if (options.testMode)
            makeSleepMonitor = [] { return std::make_unique<InMemorySleepMonitor>(); };
        else
            makeSleepMonitor = [] { return SleepMonitor::make(); };
    }
    const bool underTest = options.testMode;
    if (!makePasteboard) {
        if (underTest)
            makePasteboard = [] { return std::make_unique<InMemoryPasteboard>(); };
        else
            makePasteboard = [] { return Pasteboard::make(); };
    }
    if (!makeFrontApplication) {
        if (underTest)
            makeFrontApplication = [] { return std::make_unique<InMemoryFrontApplication>(); };
        else
            makeFrontApplication = [] { return FrontApplication::make(ApplicationIndex::shared()); };
    }
    if (!makeFolderEvents) {
        if (underTest)
            makeFolderEvents = [] { return std::make_unique<InMemoryFolderEvents>(); };
        else
            makeFolderEvents = [] { return std::make_unique<InotifyFolderEvents>(); };
    }
    if (!makeSecrets) {
        // In test mode the factory gives a null pointer, so whoever calls makeSecrets checks the
        // result before using it.
        if (underTest)
            makeSecrets = [] { return std::unique_ptr<SecretStore>(); };
        else
            makeSecrets = [] { return SecretStore::desktop(); };
    }
    if (!applications)
        applications =
            underTest ? std::make_shared<ApplicationIndex>(QStringList()) : ApplicationIndex::shared();
    if (!heldModifiers) {
        // Test mode reports no held keys, whatever the real keyboard does. Otherwise the window
        // system is asked for the present state, which can be newer than the last event the
        // application received.
        if (underTest)
            heldModifiers = [] { return Qt::KeyboardModifiers(); };
        else
            heldModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    }
    // The two functions are set as a pair, decided by pointer alone: a caller that sets pointer
    // also answers for buttonsDown. In test mode both stay as they came, so they can be empty.
    if (!pointer && !underTest) {
        pointer = [] { return QPointF(QCursor::pos()); };
        buttonsDown = [] { return QGuiApplication::mouseButtons() != Qt::NoButton; };
    }
    // Choices set by the caller are taken whole and not merged with these. Without them the
    // defaults of Choices apply, and test mode then switches the listed ones off, except for the
    // reading of test crash reports, which it switches on.
    if (!choices) {
        choices = Choices{};
        if (underTest) {
            choices->firstStartSamples = false;
            choices->watchesHangs = false;
            choices->readsTestCrashReports = true;
            choices->loadsWebPages = false;
            choices->windowsTakeFocus = false;
            choices->pastesIntoFront = false;
            choices->launchesAtLogin = false;
            choices->globalShortcuts = false;
        }
    }
    if (!makePanelSurface) {
        Clock* panelClock = clock;
        // The window manager is captured by value, which is why it is settled further up; setting
        // another one afterwards does not reach this factory.
        makePanelSurface = [panelClock, manager = windowManager] {
            return std::make_unique<PanelWindow>(*panelClock, manager);
        };
    }
}

} // namespace brindlet
