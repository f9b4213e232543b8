#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/Settings/SettingsPaneList.h"
#include "core/Columns/ColumnID.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class AppLanguage;
class ColumnContent;
class GeneralPaneModel;
class LoginItemController;
struct PageEntry;
class SettingsWindowController;
class ShortcutsPaneModel;
class Updates;
class WindowManager;

// The settings window, made when first shown or prewarmed and kept.
class SettingsModule : public AppModule {
    Q_OBJECT

public:
    // What the panes reach of the rest of the application; each made on first use. The tools'
    // options change through their owners, which supply their panes.
    struct Reach {
        std::optional<QString> settingsProblem;
        std::function<LoginItemController*()> loginItem;
        std::function<Updates*()> updates;
        // The page columns' pages, and forgetting their sign-ins and data (General pane).
        std::function<QList<PageEntry>()> allPages;
        std::function<void(const QString& profile, const QList<PageEntry>& pages)> forgetSignIns;
        std::function<void(const QList<PageEntry>& pages, const QStringList& profiles)> forgetAllPages;
        std::function<void()> openPanel;
        // Another program holds wheel steps the top edge needs (General pane).
        std::function<bool()> wheelStepsRefused;
        std::function<void(bool forLanguage)> relaunch;
        // The language installed at start.
        std::shared_ptr<AppLanguage> language;
        WindowManager* windowManager = nullptr;
        // The tools whose panes the window shows; a pane no tool fills shows an empty form.
        QList<AppModule*> tools;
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
    // The panes' views over their models, which live as long as the window.
    SettingsPaneList::Views paneViews();

    class PaneHost;

    const AppContext m_context;
    Reach m_reach;
    // What the tools' panes reach of the window; outlives it.
    std::unique_ptr<PaneHost> m_paneHost;
    // Made with the window and kept as long as it lives; the panes' views are made anew.
    std::unique_ptr<GeneralPaneModel> m_general;
    std::unique_ptr<ShortcutsPaneModel> m_shortcuts;
    std::unique_ptr<SettingsWindowController> m_window;
};

} // namespace brindlet
