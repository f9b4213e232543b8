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
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/DesktopHandOff.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/HotKeyService.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Idle/IdleSource.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Language/SystemProcessLauncher.h"
#include "platform/Memory/MemoryPressure.h"
#include "platform/Power/InMemorySleepMonitor.h"

#include <QCoreApplication>

namespace brindlet {

void AppPlatform::complete(const BuildInfo& build, const LaunchOptions& options) {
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
    if (!events && !options.testMode)
        events = DesktopEvents::make();
    if (!events)
        events = std::make_shared<InMemoryDesktopEvents>();
    if (!loginItems) {
        if (options.testMode)
            loginItems = std::make_shared<InMemoryLoginItemService>(Dialogs::current());
        else
            loginItems = std::make_shared<AutostartLoginItem>(
                build.bundleIdentifier, QStringList{QCoreApplication::applicationFilePath()});
    }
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
        Clock* sourceClock = clock;
        if (options.testMode)
            makeCalendarSource = [sourceClock] {
                return std::make_unique<FakeCalendarSource>(*sourceClock, CalendarMath::current());
            };
        else
            makeCalendarSource = [] {
                return std::make_unique<LoadedCalendarSource>(&LoadedCalendarSource::loadStoreModule);
            };
    }
    if (!makeSleepMonitor) {
        if (options.testMode)
            makeSleepMonitor = [] { return std::make_unique<InMemorySleepMonitor>(); };
        else
            makeSleepMonitor = [] { return SleepMonitor::make(); };
    }
    if (!makePanelSurface) {
        Clock* panelClock = clock;
        makePanelSurface = [panelClock, manager = windowManager] {
            return std::make_unique<PanelWindow>(*panelClock, manager);
        };
    }
}

} // namespace brindlet
