/*
 * Fills in the platform services that the caller left empty and keeps those already set, so a test
 * can replace just the ones it cares about. Hot keys, hand-off, focus and desktop events depend on
 * the test mode; the other defaults set here are the same in both modes.
 */
#include "Environment/AppPlatform.h"

#include "BuildInfo.h"
#include "HandOff/DesktopHandOff.h"
#include "HandOff/InMemoryHandOff.h"
#include "HotKeys/InMemoryHotKeyService.h"
#include "HotKeys/X11HotKeyService.h"
#include "Idle/IdleSource.h"
#include "Language/SystemProcessLauncher.h"
#include "LaunchOptions.h"
#include "Login/AutostartLoginItem.h"
#include "Memory/MemoryPressure.h"
#include "Panel/InMemoryDesktopEvents.h"
#include "Panel/InMemoryDesktopFocus.h"
#include "Panel/PanelWindow.h"
#include "Panel/X11DesktopEvents.h"
#include "Panel/X11DesktopFocus.h"
#include "Timers/MainClock.h"

#include <QCoreApplication>

namespace brindlet {

void AppPlatform::complete(const BuildInfo& build, const LaunchOptions& options) {
    // Comes first because the idle source below dereferences the clock and the panel factory
    // captures it.
    if (!clock)
        clock = &MainClock::shared();
    if (!hotKeys) {
        if (options.testMode)
            hotKeys = std::make_shared<InMemoryHotKeyService>();
        else
            hotKeys = std::make_shared<X11HotKeyService>();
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
    // The X11 version may come back null; the second check then falls back to the in-memory one,
    // which the test mode reaches directly. The events below follow the same pattern.
    if (!focus && !options.testMode)
        focus = X11DesktopFocus::make();
    if (!focus)
        focus = std::make_shared<InMemoryDesktopFocus>();
    if (!events && !options.testMode)
        events = X11DesktopEvents::make();
    if (!events)
        events = std::make_shared<InMemoryDesktopEvents>();
    if (!loginItems)
        loginItems = std::make_shared<AutostartLoginItem>(
            build.bundleIdentifier, QStringList{QCoreApplication::applicationFilePath()});
    if (!makePressure)
        makePressure = [] { return MemoryPressure::make(); };
    if (!makePanelSurface) {
        // Copying the pointer keeps the factory independent of this struct, which may be copied or
        // gone by the time it runs; the clock itself must still exist then.
        Clock* panelClock = clock;
        makePanelSurface = [panelClock] { return std::make_unique<PanelWindow>(*panelClock); };
    }
}

} // namespace brindlet
