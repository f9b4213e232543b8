#pragma once

#include "core/BuildInfo.h"
#include "core/LaunchOptions.h"
#include "core/Storage/DataRoot.h"

namespace brindlet {

class AppEvents;
struct AppPlatform;
class AppShell;
class ClipboardWriter;
class Clock;
class Dialogs;
class Displays;
class FrontHandOff;
class HotKeyService;
class ServiceTrace;
class SettingsStore;

// What every module is handed: the application's services, its events and its shell. All of it
// outlives the modules.
struct AppContext {
    const BuildInfo& build;
    const LaunchOptions& options;
    // The platform services and the choices made for them at start.
    const AppPlatform& platform;
    const DataRoot& dataRoot;
    SettingsStore& settings;
    Displays& displays;
    Dialogs& dialogs;
    Clock& clock;
    HotKeyService& hotKeys;
    FrontHandOff& handOff;
    ClipboardWriter& clipboard;
    ServiceTrace& trace;
    AppEvents& events;
    AppShell& shell;
};

} // namespace brindlet
