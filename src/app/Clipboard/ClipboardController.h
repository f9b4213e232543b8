#pragma once

#include "app/Clipboard/ClipFilter.h"
#include "app/Clipboard/ClipRowAction.h"
#include "app/Columns/ColumnContent.h"
#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Settings/SettingsObservation.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QUrl;

namespace brindlet {

class AppEvents;
class AppShell;
class ClipboardColumnView;
class ClipboardService;
class Dialogs;
class FrontHandOff;
class SettingsStore;

// The clipboard column: its tabs (History, Favorites, the user's lists), search, header buttons,
// the clip actions and menus, the list dialogs and the undo of deletions. Main thread only.
class ClipboardController : public QObject, public ColumnContent {
    Q_OBJECT

public:
    static constexpr auto historyTab = "history";
    static constexpr int undoLimit = 20;

    struct Services {
        ClipboardService& service;
        SettingsStore& settings;
        Dialogs& dialogs;
        AppShell* shell = nullptr;       // usage, the panel; none in tests
        FrontHandOff* handOff = nullptr; // opens links
        AppEvents* events = nullptr;     // the panel's closing
        // Opens the settings window on the clipboard pane.
        std::function<void(Qt::KeyboardModifiers)> showSettings;
    };

    explicit ClipboardController(const Services& services);
    ~ClipboardController() override;

    // ColumnContent
    QWidget* view() override;
    QString title() const override;
    QList<HeaderTab> tabs() const override;
    std::optional<QString> selectedTab() const override;
    QList<HeaderButton> buttons() const override;
    void selectTab(const QString& id) override;
    std::unique_ptr<QMenu> menu(const QString& tabId) override;
    std::optional<int> firstMovableTab() const override { return 1; }
    void moveTab(const QString& id, int index) override;
    std::optional<NewTabTitles> newTabTitles() const override;
    TabNames tabNames() const override;
    void newTab(QWidget* from) override;
    QStringList tabDropTypes() const override;
    Qt::DropAction tabDropOperation(const DraggingInfo& info, const std::optional<QString>& tab) override;
    bool dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) override;
    bool springLoadsTabs() const override { return false; }
    QWidget* preferredFocusWidget() const override;

    ClipboardService& service() const { return m_service; }
    ClipboardColumnView* columnView() const { return m_view; }
    QDateTime now() const;

    void refresh();
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text) { m_searchText = text; }
    bool showsDetail() const { return m_showsDetail; }
    bool revealsAll() const { return m_revealsAll; }
    // Whether a search is running on another thread.
    bool isSearching() const { return m_filter.isSearching(); }
    // The state text for an empty (or not) list; nothing: none.
    void showSetAside(const ClipStore::SetAside& setAside);
    std::optional<QString> emptyMessage(bool isEmpty) const;

    // Clip actions. `form`: nothing (as copied), "plain", or a colour format's name.
    void use(const QString& id, const std::optional<QString>& form);
    QList<ClipRowAction> copyActions(const Clip& clip) const;
    std::unique_ptr<QMenu> clipMenu(const QString& id);
    void toggleFavorite(const QString& id);
    void keep(const QString& id, const QString& listID);
    void moveClip(const QString& id, int index);
    void askNewList();
    void askRenameList(const QString& listID);
    void confirmRemoveList(const QString& listID);
    void askName(const QString& id);
    void saveEdit(const QString& id, const QString& text);
    void deleteClip(const QString& id);
    void undo();
    void redo();
    void forgetDeleted();
    const QList<Clip>& deleted() const { return m_deleted; }
    const QStringList& redoable() const { return m_redoable; }
    // Opens a link clip's text; only http(s) with a host and mailto are opened.
    void openLink(const QString& text);
    void showNewFavorite(QWidget* from);

signals:
    // A clip went back onto the clipboard from the column.
    void used(const QString& id);

private:
    void show(const QList<Clip>& clips);
    void statusClicked();
    void changed();
    void usage(const QString& event);
    bool isList(const QString& tab) const;
    std::optional<QString> droppedClip(const DraggingInfo& info, const std::optional<QString>& tab,
                                       QString* listID) const;
    std::optional<QString> runDialog(const QString& message, const QString& informative,
                                     const QString& confirm, const QString& initial);
    void closePanel();

    ClipboardService& m_service;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    AppShell* m_shell;
    FrontHandOff* m_handOff;
    std::function<void(Qt::KeyboardModifiers)> m_showSettings;
    ClipboardColumnView* m_view;
    QString m_searchText;
    bool m_showsDetail = false;
    bool m_revealsAll = false;
    std::vector<SettingsObservation> m_observations;
    QHash<QString, double> m_scrollOffsets;
    ClipFilter m_filter;
    QList<Clip> m_deleted;
    QStringList m_redoable;
};

} // namespace brindlet
