#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/Settings/SettingsPaneList.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class GeneralPaneModel;
class LoginItemController;
class PageManager;
class ProfilesModule;
class ProfilesPaneModel;
class SettingsWindowController;
class ShortcutsPaneModel;
class Updates;

// The settings window, made when first shown or prewarmed and kept.
class SettingsModule : public AppModule {
    Q_OBJECT

public:
    // What the General pane reaches of the rest of the application; each made on first use.
    struct Reach {
        std::optional<QString> settingsProblem;
        std::function<LoginItemController*()> loginItem;
        std::function<Updates*()> updates;
        std::function<PageManager*()> pages;
        std::function<void()> openPanel;
        std::function<void(bool forLanguage)> relaunch;
    };

    // Without profiles the Profiles pane shows an empty form.
    explicit SettingsModule(const AppContext& context, Reach reach = {}, ProfilesModule* profiles = nullptr);
    ~SettingsModule() override;

    // Nothing until made.
    SettingsWindowController* window() const { return m_window.get(); }
    // Key recording, shared by the General and Shortcuts panes; made with the window.
    ShortcutsPaneModel* shortcuts() const { return m_shortcuts.get(); }
    // Nothing until the window is made.
    GeneralPaneModel* generalModel() const { return m_general.get(); }
    // Closes the panel and shows the window, at the pane when one is given. Alt+Ctrl reveal the
    // test versions.
    void show(const std::optional<QString>& pane, Qt::KeyboardModifiers modifiers);
    // Makes and lays out the window without showing it.
    void prewarm();

signals:
    void windowMade(SettingsWindowController* window);

private:
    SettingsWindowController& makeWindow();
    void makeGeneralModel();
    // The panes' views over their models, which live as long as the window.
    SettingsPaneList::Views paneViews();

    const AppContext m_context;
    Reach m_reach;
    ProfilesModule* m_profiles;
    std::unique_ptr<GeneralPaneModel> m_general;
    std::unique_ptr<ShortcutsPaneModel> m_shortcuts;
    std::unique_ptr<ProfilesPaneModel> m_profilesPane;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
