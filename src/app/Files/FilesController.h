#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Files/FileWorker.h"
#include "app/Files/FilesPathSegment.h"
#include "app/Files/FolderAccess.h"
#include "app/Files/FolderLister.h"
#include "app/Files/FolderWatcher.h"
#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"
#include "core/Files/FilesView.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Storage/UsageLog.h"
#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class FilesColumnSurface;
class FilesColumnView;
class SettingsStore;
class ThumbnailCache;
struct OpenPanel;

// The Files column's content and the one owner of its state: the shelf and folder tabs, the folder
// shown with its listing, the navigation, search, view settings and file actions. The views are
// driven through a FilesColumnSurface and report back through the public operations. Main thread
// only.
class FilesController : public QObject, public ColumnContent {
    Q_OBJECT

public:
    // What the controller reaches of the system; tests hand in stand-ins.
    struct Services {
        SettingsStore* settings = nullptr;
        Clock* clock = nullptr;
        FileWorker* worker = nullptr;
        QString dataFolder; // the standard shelf lives in its "Files" folder
        bool testMode = false;
        std::function<QFuture<FolderAccess::Resolution>(const FolderReference&)> resolve;
        std::function<void(const QString& id)> stopAccess;
        std::function<QList<std::shared_ptr<FolderLease>>(const std::optional<QStringList>&)> leases;
        std::function<QFuture<FolderLister::Result>(const QString& path)> list;
        // Reads one entry for a small change; nothing when it is gone.
        std::function<QFuture<std::optional<FileItem>>(const QString& path)> readItem;
        // Creates a folder with its parents off the main thread; true when it is there.
        std::function<QFuture<bool>(const QString& path)> makeFolder;
        std::function<std::unique_ptr<QObject>(const QString& path, FolderWatcher::Action)> watch;
        std::function<void(const QString& event, const UsageLog::Fields&)> usage;
        std::function<std::optional<QString>(const OpenPanel&)> chooseFolder;
        std::function<void(const QList<QUrl>&)> open;
        std::function<void()> dragOutBegan;
        std::function<void()> dragOutEnded;
    };

    static constexpr qsizetype recentFolders = 12;
    static constexpr qsizetype largestRemembered = 20000;
    static constexpr qsizetype largestSortedHere = 1000;
    static constexpr qsizetype sortedCacheSize = 3;
    static constexpr qsizetype largestPatch = 16; // changed names handled one by one
    static constexpr double statusDelay = 0.3;

    // The surface may be null until setSurface(); the first load starts from the event loop.
    FilesController(Services services, std::unique_ptr<ThumbnailCache> thumbnails, QObject* parent = nullptr);
    ~FilesController() override;

    // The column view, owned by the controller when it is a widget.
    void setSurface(FilesColumnSurface* surface, QWidget* view);
    // Takes the column view and answers its signals.
    void connectView(FilesColumnView* view);
    // Services that need the controller's own parts (its folder access).
    void setServices(const std::function<void(Services&)>& fill) { fill(m_services); }

    // ColumnContent
    QWidget* view() override { return m_view; }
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
    QWidget* preferredFirstResponder() const override;

    QString selectedTabId() const;
    bool tabExists(const QString& id) const;
    void showSelectedTab();
    void textSizeChanged();
    void emptyThumbnails();

    // Resolution, loading and watching.
    void load();
    // Reads the shown folder again; changed names (when known and few) are patched in.
    void refresh(const QStringList& names = {});
    std::optional<QString> shelfPath() const;
    std::optional<QString> rootPath() const;
    QList<QString> currentPath() const;
    std::optional<QString> currentFolder() const;
    std::optional<QString> tabFolder(const QString& id);
    QString missingPath() const;

    // Navigation.
    void navigate(const QString& folder);
    void goUp();
    void openFolder(const QString& folder);
    void showFolder(const QString& folder);
    QString currentFolderName() const;
    QList<FilesPathSegment> pathSegments() const;
    void select(const QSet<QString>& paths);
    void selectionChanged(const QSet<QString>& paths);
    void enterSearch();
    void searchTextChanged(const QString& text);
    void exitSearch();
    static bool isInside(const QString& path, const QString& folder);

    // View settings and presenting.
    FilesView shelfView() const;
    FilesView view(const QString& tab) const;
    void changeView(const std::function<void(FilesView&)>& change);
    void setViewMode(FilesViewMode mode);
    void changeIconSize(int steps);
    void setSort(FileSortKey key, bool ascending);
    void sort(FileSortKey key);
    void applyItems();
    QList<FileItem> selectedItems() const;
    std::unique_ptr<QMenu> viewMenu();
    std::unique_ptr<QMenu> sortMenu();

    // Actions.
    using Operation = std::function<QFuture<FileWorker::Result>(FileWorker&)>;
    void run(const QString& title, const std::optional<QString>& status, Operation operation,
             std::function<void(const FileWorker::Result&)> done = {});
    void open(const QList<FileItem>& items);
    void openInOtherApp(const QList<QUrl>& urls);
    void newFolder();
    void rename(const FileItem& item, const QString& newName, bool byReturn);

    // Folder tabs.
    void addFolderTab();
    void addFolderTab(const QString& folder);
    void removeFolderTab(const QString& id);
    void locateMissingFolder();

    // State read by the views and tests.
    const QList<FileItem>& items() const { return m_items; }
    const QList<FileItem>& visibleItems() const { return m_visibleItems; }
    const QSet<QString>& selection() const { return m_selection; }
    const QSet<QString>& awaitedSelection() const { return m_awaitedSelection; }
    bool isSearching() const { return m_isSearching; }
    const QString& searchText() const { return m_searchText; }
    int busyCount() const { return m_busyCount; }
    const QStringList& lastOpened() const { return m_lastOpened; }
    bool remembers(const QString& folder) const { return m_recentListings.contains(folder); }
    int loadGeneration() const { return m_loadGeneration; }
    FileWorker& worker() const { return *m_services.worker; }
    ThumbnailCache& thumbnails() const { return *m_thumbnails; }
    FolderAccess& access() const { return *m_access; }

    // The icon size steps.
    static const QList<int>& iconSizes();

signals:
    // After every presentation and patch: the views show the controller's visible items.
    void presented();

private:
    struct SortedListing {
        QString folder;
        QList<FileItem> items;
        FileSortOrder order;
        QString search;
        QList<FileItem> visible;
    };
    using RootState = std::optional<QString>; // the folder, or missing

    void observeSettings();
    void tabsChanged();
    void shelfMoved();
    void later(std::function<void()> work);
    void resolveShelf(std::function<void(RootState)> done);
    void resolveRoot(const QString& tab, std::function<void(RootState)> done);
    void reload(const QString& folder, int generation, std::function<void()> finished = {});
    void patch(const QString& folder, const QStringList& names);
    void applyPatch(const QString& folder, const QList<std::pair<QString, std::optional<FileItem>>>& entries);
    void remember(const QList<FileItem>& listing, const QString& folder);
    void watch(const QString& folder);
    void keepSelection(const QList<FileItem>& listing);
    void presentItems(const FilesView& view, const FileSortOrder& order,
                      const std::optional<QString>& folder);
    void storeSorted(const QString& folder, const FileSortOrder& order, const QList<FileItem>& visible);
    FileSortOrder currentOrder() const;
    void setCurrentPath(const QList<QString>& path);
    void usage(const QString& event, const UsageLog::Fields& fields = {}) const;
    void showEditor(const QString& path, const std::optional<QString>& name);
    std::optional<FolderReference> referenceFor(const QString& folder) const;
    // A new listing stamp for a folder; results apply only when newer than the last applied.
    quint64 stampListing(const QString& folder);
    bool isNewest(const QString& folder, quint64 stamp);

    Services m_services;
    std::unique_ptr<FolderAccess> m_access;
    std::unique_ptr<ThumbnailCache> m_thumbnails;
    FilesColumnSurface* m_surface = nullptr;
    QPointer<QWidget> m_view;

    QHash<QString, RootState> m_roots;
    QHash<QString, QList<QString>> m_paths;
    QList<FileItem> m_items;
    QList<FileItem> m_visibleItems;
    QSet<QString> m_selection;
    QSet<QString> m_awaitedSelection;
    bool m_isSearching = false;
    QString m_searchText;
    std::unique_ptr<QObject> m_watcher;
    int m_loadGeneration = 0;
    bool m_refreshInFlight = false;
    bool m_refreshPending = false;
    std::vector<SettingsObservation> m_observations;
    int m_busyCount = 0;
    std::optional<QString> m_shelfReference;
    QStringList m_lastOpened;
    QSet<QString> m_resolvingTabs;
    QHash<QString, QList<FileItem>> m_recentListings;
    QStringList m_recentOrder;
    std::optional<QString> m_appliedFolder;
    int m_sortingGeneration = 0;
    bool m_sortPending = false; // a sort off the main thread will present the items
    quint64 m_itemsVersion = 0; // raised by every change of m_items
    std::shared_ptr<std::atomic<bool>> m_sortingCancel;
    QList<SortedListing> m_sortedListings;
    QHash<QString, quint64> m_listingStamps;
    QHash<QString, quint64> m_appliedStamps;
};

} // namespace brindlet
