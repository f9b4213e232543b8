#pragma once

#include "app/Profiles/ProfileHost.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QStringList>

namespace brindlet {

// The profile manager's host for tests: a settings store without a file, scripted dialogs, screens
// and a panel the test sets, and a record of every call ("refreshColumns", "showSelectedTab notes",
// "forgetSignIns pr-1", "usage profiles.own area=notes on=yes").
class InMemoryProfileHost : public ProfileHost {
public:
    explicit InMemoryProfileHost(const SettingsDocument& document = {});

    SettingsStore& settings() override { return store; }
    Dialogs& dialogs() override { return dialogsShown; }
    QList<DisplayInfo> displays() const override { return screens; }
    DisplayInfo displayUnderPointer() const override;
    std::optional<DisplayInfo> panelDisplay() const override { return panelOn; }
    bool panelShown() const override { return panelOpen; }
    void openPanelByScroll(const DisplayInfo& display) override;
    void relayPanel(const std::optional<DisplayInfo>& display) override;
    void beginHold(PanelHolds holds) override;
    void endHold(PanelHolds holds) override;
    QList<std::pair<ColumnID, QString>> columns() const override { return allColumns; }
    QList<ColumnID> visibleColumns() const override;
    void refreshColumns() override { calls.append(QStringLiteral("refreshColumns")); }
    void updateSidebarProfiles() override { calls.append(QStringLiteral("updateSidebarProfiles")); }
    void showSelectedTab(ProfileArea area) override;
    void pagesSessionChanged() override { calls.append(QStringLiteral("pagesSessionChanged")); }
    void forgetSignIns(const QString& profileID) override;
    QString nextProfileKeys() const override { return nextKeys; }
    void usage(const QString& event, const UsageLog::Fields& fields = {}) override;

    // Calls that start with `prefix`.
    QStringList callsStarting(const QString& prefix) const;

    SettingsStore store;
    ScriptedDialogs dialogsShown;
    QList<DisplayInfo> screens;
    std::optional<DisplayInfo> panelOn;
    bool panelOpen = false;
    QList<std::pair<ColumnID, QString>> allColumns;
    QString nextKeys = QStringLiteral("Meta+Tab");
    QStringList calls;
    int modalHolds = 0;
};

} // namespace brindlet
