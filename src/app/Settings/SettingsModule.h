#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/Settings/SettingsPaneList.h"
#include "core/Columns/ColumnID.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class AppLanguage;
class CalendarModule;
class CalendarPaneModel;
class ClipboardModule;
class ClipboardPaneModel;
class ColumnContent;
class FilesModule;
class FilesPaneModel;
class GeneralPaneModel;
class LoginItemController;
class NotesPaneModel;
class PageManager;
class PagesPaneModel;
class PasteDriver;
class ProfilesModule;
class ProfilesPaneModel;
class SettingsWindowController;
class ShortcutsPaneModel;
class Updates;
class WindowManager;

// The settings window, made when first shown or prewarmed and kept.
class SettingsModule : public AppModule {
    Q_OBJECT

public:
    // What the panes reach of the rest of the application; each made on first use. The tools'
    // options change through their owners.
    struct Reach {
        std::optional<QString> settingsProblem;
        std::function<LoginItemController*()> loginItem;
        std::function<Updates*()> updates;
        std::function<PageManager*()> pages;
        std::function<void()> openPanel;
        std::function<void(bool forLanguage)> relaunch;
        // The language installed at start.
        std::shared_ptr<AppLanguage> language;
        WindowManager* windowManager = nullptr;
        FilesModule* files = nullptr;
        CalendarModule* calendar = nullptr;
        ClipboardModule* clipboard = nullptr;
        PasteDriver* paste = nullptr;
        // Without profiles the Profiles pane shows an empty form.
        ProfilesModule* profiles = nullptr;
        // The content of a column, made when it does not exist yet.
        std::function<std::shared_ptr<ColumnContent>(const ColumnID&)> columnContent;
    };

    SettingsModule(const AppContext& context, Reach reach);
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
    void makeToolModels();
    // The panes' views over their models, which live as long as the window.
    SettingsPaneList::Views paneViews();

    const AppContext m_context;
    Reach m_reach;
    // Made with the window and kept as long as it lives; the panes' views are made anew.
    std::unique_ptr<GeneralPaneModel> m_general;
    std::unique_ptr<ShortcutsPaneModel> m_shortcuts;
    std::unique_ptr<ProfilesPaneModel> m_profilesPane;
    std::unique_ptr<FilesPaneModel> m_files;
    std::unique_ptr<CalendarPaneModel> m_calendar;
    std::unique_ptr<ClipboardPaneModel> m_clipboard;
    std::unique_ptr<NotesPaneModel> m_notes;
    std::unique_ptr<PagesPaneModel> m_pages;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
