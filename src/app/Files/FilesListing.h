#pragma once

#include "app/FileOps/FolderAccess.h"
#include "app/FileOps/FolderWatcher.h"
#include "app/Files/FilesOutline.h"
#include "app/Files/FilesPathSegment.h"
#include "app/Files/FolderLister.h"
#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"
#include "core/Files/FilesView.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class FilesColumnSurface;
class SettingsStore;

// The items chosen in the files column, and those chosen before they are listed.
struct FilesSelection {
    QSet<QString> paths;
    QSet<QString> awaited;
};

// The files column's listing: the tabs' root folders resolved, the folder shown listed and
// watched, with stamps so a late listing never undoes a newer one, the folders opened in place
// beneath it, and the sorted, filtered rows handed to the surface. The column says which tab and
// folder are shown and how; the listing keeps the column's selection to what is listed. Main
// thread only.
class FilesListing : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore* settings = nullptr;
        QString dataFolder; // the standard shelf lives in its "Files" folder
        std::function<QFuture<FolderAccess::Resolution>(const FolderReference&)> resolve;
        std::function<void(const QString& id)> stopAccess;
        std::function<QList<std::shared_ptr<FolderLease>>(const std::optional<QStringList>&)> leases;
        std::function<QFuture<FolderLister::Result>(const QString& path)> list;
        // Reads one entry for a small change; nothing when it is gone.
        std::function<QFuture<std::optional<FileItem>>(const QString& path)> readItem;
        // Creates a folder with its parents off the main thread; true when it is there.
        std::function<QFuture<bool>(const QString& path)> makeFolder;
        std::function<std::unique_ptr<QObject>(const QString& path, FolderWatcher::Action)> watch;
    };

    using RootState = std::optional<QString>; // the folder, or missing

    // What the listing asks of its column.
    class Column {
    public:
        virtual ~Column() = default;
        virtual QString shownTab() const = 0;
        // The folder shown: the last of the tab's path, else its root.
        virtual std::optional<QString> shownFolder() const = 0;
        // The tab's path is dropped when it left the root.
        virtual void keepPathInside(const QString& root) = 0;
        // The folder shown is gone: the path goes up one; false at the root.
        virtual bool leaveGoneFolder() = 0;
        virtual FilesView shownView() const = 0;
        virtual FileSortOrder shownOrder() const = 0;
        virtual bool searching() const = 0;
        virtual QString filterText() const = 0;
        virtual QList<FilesPathSegment> pathSegments() const = 0;
        // Where the rows show; none before the column has its views.
        virtual FilesColumnSurface* surface() const = 0;
    };

    static constexpr qsizetype recentFolders = 12;
    static constexpr qsizetype largestRemembered = 20000;
    static constexpr qsizetype largestSortedHere = 1000;
    static constexpr qsizetype sortedCacheSize = 3;
    static constexpr qsizetype largestPatch = 16; // changed names handled one by one

    FilesListing(Services services, Column& column, FilesSelection& selection, QObject* parent = nullptr);
    ~FilesListing() override;

    void setServices(Services services) { m_services = std::move(services); }
    const Services& services() const { return m_services; }

    // Resolution. A root known is the folder or missing; none when not resolved yet.
    std::optional<RootState> knownRoot(const QString& tab) const;
    std::optional<QString> root(const QString& tab) const { return m_roots.value(tab, std::nullopt); }
    void resolveShelf(std::function<void(RootState)> done);
    // Resolves the tab's root from the event loop, once at a time.
    void resolveLater(const QString& tab);
    bool resolving(const QString& tab) const { return m_resolvingTabs.contains(tab); }
    // Forgets the roots of the tabs gone, with their folder access; answers them.
    QStringList keepRoots(const QSet<QString>& tabs);
    void forgetRoot(const QString& tab) { m_roots.remove(tab); }
    // The path of the tab shown as the user chose it, for when its folder is missing.
    QString missingPath() const;

    // Loading and watching.
    void load();
    // Reads the shown folder again; changed names (when known and few) are patched in.
    void refresh(const QStringList& names = {});
    // Sorts and filters the items again and presents them.
    void applyItems();
    // Stops sorting and watching, for the column's end.
    void stop();

    // Folders opened in place in the list: by their triangles, and by Right (open) and Left
    // (close) on the selection, which answer whether they opened, closed or moved the selection.
    void setOpenInPlace(const QList<FileItem>& items, bool open);
    bool openOrCloseInPlace(bool open);
    // The outline depth of a row: 0 for the folder's own items.
    int depth(const QString& path) const { return m_outline.depths.value(path, 0); }
    const FilesOutline& outline() const { return m_outline; }

    const QList<FileItem>& items() const { return m_items; }
    const QList<FileItem>& visibleItems() const { return m_visibleItems; }
    bool remembers(const QString& folder) const { return m_recentListings.contains(folder); }
    int loadGeneration() const { return m_loadGeneration; }

signals:
    // After every presentation and patch: the views show the visible items.
    void presented();

private:
    struct SortedListing {
        QString folder;
        QList<FileItem> items;
        FileSortOrder order;
        QString search;
        QList<FileItem> visible;
    };

    void later(std::function<void()> work);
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
    QList<FileItem> selectedItems() const;
    // A new listing stamp for a folder; results apply only when newer than the last applied.
    quint64 stampListing(const QString& folder);
    bool isNewest(const QString& folder, quint64 stamp);
    // Only the list shows the outline, and only outside a search.
    bool outlineApplies() const;
    void startOutline();
    bool outlineShown() const { return outlineApplies() && !m_outline.expanded.isEmpty(); }
    void listInPlace(const QString& folder);
    // Closes the folder and every folder open beneath it.
    void closeInPlace(const QString& path);
    // The rows with each open folder followed by its sorted items, depth first; sets the depths.
    QList<FileItem> withOpenFolders(const QList<FileItem>& items, const FileSortOrder& order);

    Services m_services;
    Column& m_column;
    FilesSelection& m_selection;
    QHash<QString, RootState> m_roots;
    std::optional<QString> m_shelfReference;
    QSet<QString> m_resolvingTabs;
    QList<FileItem> m_items;
    QList<FileItem> m_visibleItems;
    std::unique_ptr<QObject> m_watcher;
    int m_loadGeneration = 0;
    bool m_refreshInFlight = false;
    bool m_refreshPending = false;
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
    FilesOutline m_outline;
    QHash<QString, quint64> m_inPlaceStamps;
    QHash<QString, quint64> m_inPlaceApplied;
};

} // namespace brindlet
