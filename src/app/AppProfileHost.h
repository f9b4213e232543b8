/*
 * Lets the profile code reach the application through the ProfileHost interface alone, without
 * knowing the panel shell or the context. Both are handed over once, at construction, and each
 * call is passed on from there.
 */
#pragma once

#include "app/Environment/AppContext.h"
#include "app/Profiles/ProfileHost.h"

#include <functional>

namespace brindlet {

class PanelShell;

// The profile manager's host in the application: the panel and its columns and sidebar through
// the panel shell, the rest through the application's context.
class AppProfileHost : public ProfileHost {
public:
    // Only stores its arguments and calls nothing on the shell.
    AppProfileHost(const AppContext& context, PanelShell& shell);

    SettingsStore& settings() override;
    Dialogs& dialogs() override;
    QList<DisplayInfo> displays() const override;
    DisplayInfo displayUnderPointer() const override;
    // Nothing while no panel has been made.
    std::optional<DisplayInfo> panelDisplay() const override;
    bool panelShown() const override;
    void openPanelByScroll(const DisplayInfo& display) override;
    void relayPanel(const std::optional<DisplayInfo>& display) override;
    void beginHold(PanelHolds holds) override;
    void endHold(PanelHolds holds) override;
    QList<std::pair<ColumnID, QString>> columns() const override;
    QList<ColumnID> visibleColumns() const override;
    void refreshColumns() override;
    void updateSidebarProfiles() override;
    void showSelectedTab(ProfileArea area) override;
    void pagesSessionChanged() override;
    void forgetSignIns(const QString& profileID) override;
    // Empty when the shortcut has no key.
    QString nextProfileKeys() const override;
    void usage(const QString& event, const UsageLog::Fields& fields = {}) override;

private:
    // A copy: replacing the caller's own context later has no effect here.
    const AppContext m_context;
    // Not owned; the shell has to outlive this host.
    PanelShell& m_shell;
};

} // namespace brindlet
