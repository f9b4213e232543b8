#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/Settings/SettingsPaneList.h"

#include <QString>
#include <memory>
#include <optional>

namespace brindlet {

class ProfilesModule;
class ProfilesPaneModel;
class SettingsWindowController;
class ShortcutsPaneModel;

// The settings window, made when first shown or prewarmed and kept.
class SettingsModule : public AppModule {
    Q_OBJECT

public:
    // Without profiles the Profiles pane shows an empty form.
    explicit SettingsModule(const AppContext& context, ProfilesModule* profiles = nullptr);
    ~SettingsModule() override;

    // Nothing until made.
    SettingsWindowController* window() const { return m_window.get(); }
    // Key recording, shared by the General and Shortcuts panes; made with the window.
    ShortcutsPaneModel* shortcuts() const { return m_shortcuts.get(); }
    // Closes the panel and shows the window, at the pane when one is given. Alt+Ctrl reveal the
    // test versions.
    void show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers);
    // Makes and lays out the window without showing it.
    void prewarm();

signals:
    void windowMade(SettingsWindowController* window);

private:
    SettingsWindowController& makeWindow();
    // The panes' views over their models, which live as long as the window.
    SettingsPaneList::Views paneViews();

    const AppContext m_context;
    ProfilesModule* m_profiles;
    std::unique_ptr<ShortcutsPaneModel> m_shortcuts;
    std::unique_ptr<ProfilesPaneModel> m_profilesPane;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
