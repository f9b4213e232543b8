/*
 * Builds one page manager over in-memory fakes and plays the part of the columns controller and
 * the sidebar for it. A test fills the settings, acts on the manager or on a controller over it,
 * then reads the outcome from the fakes. The callbacks capture this object and read its fields
 * when called, so a test can change them midway.
 */
#pragma once

#include "FakePageViews.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageManager.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/Web/InMemoryWebStoreData.h"

#include <QTemporaryDir>

namespace brindlet::test {

// The name stays empty and window resizing is on, so a test that needs another value has to spell
// out the entry itself.
inline PageEntry page(const QString& id, const QString& address, bool ownSignIn = false) {
    return {id, address, QString(), ownSignIn, true};
}

// A page manager over fakes; the test mode is off unless asked, so real addresses load.
struct Pages {
    // The cast comes before the shift because 8 << 30 is 2^33, too large for a 32-bit int.
    explicit Pages(bool testMode = false, quint64 memory = quint64(8) << 30)
        : manager(PageManager::Services{
              .settings = settings,
              .clock = clock,
              .dialogs = dialogs,
              .handOff = handOff,
              .shell = shell,
              .trace = trace,
              .views = views,
              .stores = stores,
              .iconFolder = icons.path(),
              .loadsWebPages = !testMode,
              .physicalMemory = memory,
              .idleSeconds = [this] { return idle; },
              .lowPower = [this] { return lowPower; },
          }) {
        clock.advance(100);
        manager.setShownColumns(PageManager::ShownColumns{
            .visible = [this] { return shown; },
            .setVisible =
                [this](const QList<ColumnID>& ids) {
                    // Like the columns controller: known columns in their order, none dropped to nothing.
                    QList<ColumnID> all = ColumnID::builtIn;
                    for (const PageColumn& column : settings.value(Setting::pageColumns()))
                        all.append(column.columnID());
                    QList<ColumnID> next;
                    // Walking the known columns, not the ids, fixes the order and drops ids that
                    // no column has.
                    for (const ColumnID& id : all)
                        if (ids.contains(id))
                            next.append(id);
                    if (!next.isEmpty())
                        shown = next;
                },
            .refresh = [this] { ++refreshes; },
            .sidebarButton = [this](const ColumnID&) { return sidebarButton; },
        });
    }

    // Replaces all page columns. Numbering restarts at c-1 on each call, so the first inner list
    // is always c-1 and the second c-2.
    void setColumns(const QList<QList<PageEntry>>& groups) {
        QList<PageColumn> columns;
        int n = 0;
        for (const QList<PageEntry>& pages : groups)
            columns.append(PageColumn(QStringLiteral("c-%1").arg(++n), pages));
        settings.set(Setting::pageColumns(), columns);
    }

    // The standard profile comes first, then one profile per id with pages of its own. Profiles
    // are stored before the active id, so that id can already be found.
    void setOwners(const QStringList& owning, const QString& active) {
        QList<Profile> profiles{Profiles::standardDefault()};
        for (const QString& id : owning) {
            Profile profile = Profiles::standardDefault();
            profile.id = id;
            profile.name = id;
            profile.own = {ProfileArea::pages};
            profiles.append(profile);
        }
        settings.set(Setting::profiles(), profiles);
        settings.set(Setting::activeProfile(), active);
    }

    // The cast holds because the manager gets its views from the fake factory below.
    FakePageView& view(const PageEntry& entry) { return static_cast<FakePageView&>(manager.view(entry)); }

    QTemporaryDir icons;
    SettingsStore settings{SettingsDocument(), nullptr};
    ManualClock clock;
    ScriptedDialogs dialogs;
    InMemoryHandOff handOff;
    FakeShell shell;
    ServiceTrace trace;
    FakePageViews views;
    InMemoryWebStoreData stores;
    // Stays below the fakes: members are built in order and destroyed in reverse, so the services
    // exist before the manager and outlive it.
    PageManager manager;
    // The columns controller and the sidebar.
    QList<ColumnID> shown;
    int refreshes = 0;
    QWidget* sidebarButton = nullptr;
    // The user is at work unless a test says otherwise, so nothing preloads behind its back.
    double idle = 0;
    bool lowPower = false;
};

} // namespace brindlet::test
