/*
 * Gathers in-memory services for running an updates module without a desktop, a user or real time.
 * UpdatesFixture owns them and passes them on through context(); tests then drive the manual clock
 * and read back what the shell, the dialogs and the hand-off recorded. The fixture has to outlive
 * whatever is still using its services.
 */
#pragma once

#include "app/AppClipboard.h"
#include "app/Environment/AppContext.h"
#include "app/Environment/AppEvents.h"
#include "app/Environment/AppPlatform.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Displays/VirtualDisplays.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"

#include <QStringList>

namespace brindlet::test {

// The little of the application shell that the updates use, written down.
class RecordingShell : public AppShell {
public:
    void usage(const QString& event, const UsageLog::Fields& = {}) override { events.append(event); }
    bool panelShown() const override { return false; }
    void closePanel(PanelCloseReason) override {}
    PanelHoldTracker* panelHolds() override { return nullptr; }
    QString columnTitle(const ColumnID&) const override { return {}; }
    QString aboutCredits() const override { return {}; }
    // Only the program's path is kept and nothing is started, so the test process goes on and can
    // check what would have run.
    void relaunch(const QString& program) override { relaunched.append(program); }

    QStringList events;
    QStringList relaunched;
};

// Keeps every alert whole and answers from the queue, else with the first button.
class AlertLog : public Dialogs {
public:
    explicit AlertLog(QList<int> responses) : responses(std::move(responses)) {}
    bool isHeadless() const override { return true; }
    // The alert is stored before it is answered, so the log also holds alerts that used up no
    // queued answer. With the queue {1000}, the first alert gets 1000 and a second one gets
    // firstButton.
    int run(Alert& alert) override {
        alerts.append(alert);
        return responses.isEmpty() ? firstButton : responses.takeFirst();
    }
    std::optional<QString> askText(const Alert&, const QString&) override { return std::nullopt; }
    std::optional<QString> choose(const OpenPanel&) override { return std::nullopt; }
    // Neither of the two callback forms calls its callback, so code waiting for a chosen path
    // hears nothing.
    void choose(const OpenPanel&, QWidget*, std::function<void(const QString&)>) override {}
    void choose(const SavePanel&, QWidget*, std::function<void(const QString&)>) override {}

    QList<int> responses;
    QList<Alert> alerts;
};

// The services an updates module is made with, in memory.
struct UpdatesFixture {
    explicit UpdatesFixture(BuildInfo buildInfo, QList<int> responses = {})
        : build(std::move(buildInfo)), dialogs(std::move(responses)) {}

    AppContext context() {
        return AppContext{build, options, platform, dataRoot,  settings, displays, dialogs,
                          clock, hotKeys, handOff,  clipboard, trace,    events,   shell};
    }

    BuildInfo build;
    LaunchOptions options;
    AppPlatform platform;
    DataRoot dataRoot{QString()};
    // Declared before the settings because their initializer takes this clock, and members are
    // built in order of declaration.
    ManualClock clock;
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    VirtualDisplays displays{DisplayInfo{}};
    AlertLog dialogs;
    InMemoryHotKeyService hotKeys;
    InMemoryHandOff handOff;
    AppClipboard clipboard;
    ServiceTrace trace;
    AppEvents events;
    RecordingShell shell;
};

} // namespace brindlet::test
