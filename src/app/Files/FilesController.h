#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/FileOps/ConflictAnswer.h"
#include "app/FileOps/FileWorker.h"
#include "app/FileOps/FolderAccess.h"
#include "app/FileOps/FolderWatcher.h"
#include "app/Files/FileDownloader.h"
#include "app/Files/FilesActions.h"
#include "app/Files/FilesChangeHistory.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesDropHandler.h"
#include "app/Files/FilesListing.h"
#include "app/Files/FilesOutline.h"
#include "app/Files/FilesPathSegment.h"
#include "app/Files/FolderLister.h"
#include "core/Files/DropRules.h"
#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"
#include "core/Files/FilesView.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Storage/UsageLog.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Apps/DesktopEntry.h"
#include "platform/Files/VolumeFacts.h"

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class ClipboardWriter;
class Clock;
class FilesColumnSurface;
class SettingsStore;
class ThumbnailCache;
struct OpenPanel;

// The Files column's content and the owner of its session: the shelf and folder tabs, the folder
// shown, the selection, the navigation, search and view settings. Its FilesListing resolves, lists
// and watches the folders and presents the rows; the file operations, keys and menus are its
// FilesActions', undo, redo and the questions about taken names its FilesChangeHistory's, drops and
// spring-loaded moves its FilesDropHandler's. The views are driven through a FilesColumnSurface,
// report back by signals and ask their delegate, the controller, about keys, menus and drops. Main
// thread only.
class FilesController : public QObject,
                        public ColumnContent,
                        private FilesActions::Column,
                        private FilesColumnView::Delegate,
                        private FilesChangeHistory::Column,
                        private FilesDropHandler::Column,
                        private FilesListing::Column {
    Q_OBJECT

public:
    // What the controller reaches of the system; tests hand in stand-ins.
    // The listing's services, and those of the rest of the column.
    struct Services : FilesListing::Services, FilesActions::Services {
        // Drops: the volumes paths lie on, and downloads.
        std::shared_ptr<const VolumeFacts> volumes;
        std::function<QFuture<FileDownloader::Result>(const QUrl& url, const QString& folder)> download;
    };

    using ChangeRecord = FilesChangeHistory::Record;

    // The surface may be null until setSurface(); the first load starts from the event loop.
    FilesController(Services services, std::unique_ptr<ThumbnailCache> thumbnails, QObject* parent = nullptr);
    ~FilesController() override;

    // The column view, owned by the controller when it is a widget.
    void setSurface(FilesColumnSurface* surface, QWidget* view);
    // Takes the column view and answers its signals.
    void connectView(FilesColumnView* view);
    // Changes services after construction; the parts take the changed ones.
    void setServices(const std::function<void(Services&)>& fill);

    // ColumnContent
    QWidget* view() override { return m_view; }
    QStringList tabDropTypes() const override { return FilesDropHandler::acceptedDropTypes(); }
    Qt::DropAction tabDropOperation(const DraggingInfo& info, const std::optional<QString>& tab) override;
    bool dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) override;
    QString title() const override;
    QList<HeaderTab> tabs() const override;
    std::optional<QString> selectedTab() const override { return selectedTabId(); }
    QList<HeaderButton> buttons() const override;
    void selectTab(const QString& id) override;
    std::unique_ptr<QMenu> menu(const QString& tabId) override;
    std::optional<int> firstMovableTab() const override { return 1; }
    void moveTab(const QString& id, int index) override;
    std::optional<NewTabTitles> newTabTitles() const override;
    void newTab(QWidget* from) override;
    QWidget* preferredFocusWidget() const override;
    void springOpenTab(const QString& id, const DraggingInfo& info) override;
    void tabDragEnded(const DraggingInfo& info) override;

    QString selectedTabId() const;
    bool tabExists(const QString& id) const;
    void showSelectedTab();
    void textSizeChanged();
    void emptyThumbnails();

    // Resolution, loading and watching.
    FilesListing& listing() const { return *m_listing; }
    void load() { m_listing->load(); }
    // Reads the shown folder again; changed names (when known and few) are patched in.
    void refresh(const QStringList& names = {}) { m_listing->refresh(names); }
    std::optional<QString> shelfPath() const;
    // Selects the shelf tab and answers its folder once resolved; none when it is missing.
    void shelfFolderForServices(std::function<void(const std::optional<QString>&)> done);
    std::optional<QString> rootPath() const;
    QList<QString> currentPath() const;
    std::optional<QString> currentFolder() const;
    std::optional<QString> tabFolder(const QString& id);
    QString missingPath() const { return m_listing->missingPath(); }

    // Navigation.
    void navigate(const QString& folder);
    void goUp() override;
    void openFolder(const QString& folder) override;
    void showFolder(const QString& folder);
    QString currentFolderName() const;
    QList<FilesPathSegment> pathSegments() const override;
    void select(const QSet<QString>& paths) override;
    void selectionChanged(const QSet<QString>& paths);
    void enterSearch() override;
    void searchTextChanged(const QString& text);
    void exitSearch() override;
    static bool isInside(const QString& path, const QString& folder);

    // View settings and presenting.
    FilesView shelfView() const;
    FilesView view(const QString& tab) const;
    void changeView(const std::function<void(FilesView&)>& change) override;
    void setViewMode(FilesViewMode mode) override;
    void changeIconSize(int steps) override;
    void setSort(FileSortKey key, bool ascending);
    void sort(FileSortKey key) override;
    void applyItems() { m_listing->applyItems(); }
    QList<FileItem> selectedItems() const override;

    // File operations, undo and redo, keys and menus.
    FilesActions& actions() const { return *m_actions; }
    int busyCount() const { return m_actions->busyCount(); }
    // Commits the name in an open rename editor; ends once the last committed name is on disk or
    // refused. For a quit, which would otherwise end the editor after the worker stopped.
    QFuture<void> endRenaming();
    FilesChangeHistory& history() const { return *m_history; }

    // Drops, received items and spring-loaded moves.
    FilesDropHandler& drops() const { return *m_drops; }

    // Folder tabs.
    void addFolderTab();
    void addFolderTab(const QString& folder);
    void removeFolderTab(const QString& id);
    void locateMissingFolder();

    // State read by the views and tests.
    const QList<FileItem>& items() const { return m_listing->items(); }
    const QList<FileItem>& visibleItems() const { return m_listing->visibleItems(); }
    const QSet<QString>& selection() const { return m_selection.paths; }
    const QSet<QString>& awaitedSelection() const { return m_selection.awaited; }
    bool isSearching() const { return m_isSearching; }
    const QString& searchText() const { return m_searchText; }
    FileWorker& worker() const { return *m_services.worker; }
    ThumbnailCache& thumbnails() const { return *m_thumbnails; }

    // The icon size steps.
    static const QList<int>& iconSizes();

signals:
    // After every presentation and patch: the views show the controller's visible items.
    void presented();
    // A drag of the column's items out of it.
    void dragOutBegan();
    void dragOutEnded();
    // A question is open: the panel's automatic closes wait.
    void dialogBegan();
    void dialogEnded();
    // A drag hovers the column or its tabs: the label over the column card, none when letting go
    // would do nothing, and whether the drop is refused.
    void dropHover(const std::optional<QString>& label, bool refused);
    void dropEnded();

private:
    using RootState = FilesListing::RootState;

    void observeSettings();
    void tabsChanged();
    void shelfMoved();
    void later(std::function<void()> work);
    FileSortOrder currentOrder() const;
    void setCurrentPath(const QList<QString>& path);
    void usage(const QString& event, const UsageLog::Fields& fields = {}) const;
    std::optional<FolderReference> referenceFor(const QString& folder) const;
    // FilesChangeHistory::Column
    bool busy() const override { return m_actions->busyCount() != 0; }
    void revert(const ChangeRecord& record, std::function<void(const ChangeRecord&)> then) override {
        m_actions->revert(record, std::move(then));
    }
    FilesColumnSurface* surface() const override { return m_surface; }
    // FilesDropHandler::Column
    std::optional<QString> shownFolder() const override { return currentFolder(); }
    QString shownFolderName() const override { return currentFolderName(); }
    bool inShownTab(const QString& folder) const override;
    std::optional<QString> folderOfTab(const QString& tab) override { return tabFolder(tab); }
    bool resolvingTab(const QString& tab) const override { return m_listing->resolving(tab); }
    std::optional<QString> titleOfTab(const QString& tab) const override;
    FilesDropHandler::Place place() const override { return {selectedTabId(), m_paths}; }
    void moveAlongPath(const QString& folder) override { navigate(folder); }
    void moveIntoFolder(const QString& folder) override { showFolder(folder); }
    void moveToTab(const QString& tab) override { selectTab(tab); }
    void returnTo(const FilesDropHandler::Place& place) override;
    void transferDropped(const QStringList& paths, const QString& folder, TransferKind kind) override {
        m_actions->transfer(paths, folder, kind);
    }
    void runOperation(const QString& title, const QString& status,
                      FilesActions::Operation operation) override {
        m_actions->run(title, status, std::move(operation));
    }
    FilesDropHandler::Services dropServices() const;
    // FilesListing::Column
    QString shownTab() const override { return selectedTabId(); }
    void keepPathInside(const QString& root) override;
    bool leaveGoneFolder() override;
    FilesView shownView() const override { return view(selectedTabId()); }
    FileSortOrder shownOrder() const override { return currentOrder(); }
    bool searching() const override { return m_isSearching; }
    QString filterText() const override { return m_searchText; }
    FilesListing::Services listingServices() const;
    // FilesActions::Column
    QWidget* columnWidget() const override { return m_view; }
    FilesActions::Services actionServices() const;
    // FilesColumnView::Delegate
    bool takeKey(const QKeyEvent& event) override { return m_actions->handleKey(event); }
    bool claimsKey(const QKeyEvent& event) const override { return m_actions->claimsKey(event); }
    std::unique_ptr<QMenu> contextMenu(bool background) override {
        return m_actions->contextMenu(background);
    }
    Qt::DropAction dropOperation(const DraggingInfo& info, const std::optional<QString>& into) override;
    QString removeTitle() const override;
    bool takeDrop(const DraggingInfo& info, const std::optional<QString>& into) override {
        return m_drops->performDrop(info, into);
    }

    Services m_services;
    std::unique_ptr<FilesChangeHistory> m_history;
    std::unique_ptr<FilesDropHandler> m_drops;
    std::unique_ptr<FilesListing> m_listing;
    std::unique_ptr<FilesActions> m_actions;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
    FilesColumnSurface* m_surface = nullptr;
    QPointer<QWidget> m_view;

    QHash<QString, QList<QString>> m_paths;
    FilesSelection m_selection;
    bool m_isSearching = false;
    QString m_searchText;
    std::vector<SettingsObservation> m_observations;
};

} // namespace brindlet
