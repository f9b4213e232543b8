#pragma once

#include "../Pages/PagesFixture.h"
#include "app/Pages/PageManager.h"
#include "app/Web/KeychainSignIns.h"
#include "platform/Displays/ScreenDisplays.h"
#include "platform/Keychain/InMemorySecretStore.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PagePopups.h"
#include "web/Web/WebStores.h"

#include <QTemporaryDir>

namespace brindlet::test {

// What a live page manager has besides the engine.
struct LivePageParts {
    bool popups = false;
    bool signIns = false;
};

// The real engine behind a page manager, in private folders unless given (another run of the app
// on the same folders); with the page popups and a sign-in keeper when asked.
struct LivePageManager {
    explicit LivePageManager(LivePageParts with = {}, const QString& dataFolder = {},
                             const QString& cacheFolder = {})
        : stores(dataFolder.isEmpty() ? data.path() : dataFolder,
                 cacheFolder.isEmpty() ? cache.path() : cacheFolder),
          popups(&displays, clock, &stores), views(stores, clock, nullptr, with.popups ? &popups : nullptr),
          manager(PageManager::Services{
              .settings = settings,
              .clock = clock,
              .dialogs = dialogs,
              .handOff = handOff,
              .shell = shell,
              .trace = trace,
              .views = views,
              .stores = stores,
              .iconFolder = data.filePath(QStringLiteral("Icons")),
              .loadsWebPages = true,
              .physicalMemory = quint64(8) << 30,
              .signInKeeper = with.signIns ? &keeper : nullptr,
          }) {}

    QTemporaryDir data;
    QTemporaryDir cache;
    SettingsStore settings{SettingsDocument(), nullptr};
    ManualClock clock;
    ScriptedDialogs dialogs;
    InMemoryHandOff handOff;
    FakeShell shell;
    ServiceTrace trace;
    ScreenDisplays displays;
    InMemorySecretStore secrets;
    KeychainSignIns keeper{secrets, QStringLiteral("test.page-sign-ins")};
    WebStores stores;
    PagePopups popups;
    EnginePageViews views;
    PageManager manager;
};

} // namespace brindlet::test
