#pragma once

#include "app/Web/PageViewDelegate.h"
#include "app/Web/ServerSignIns.h"
#include "core/Columns/ColumnID.h"
#include "core/Pages/PageColumn.h"
#include "core/Pages/PageEntry.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

namespace brindlet {

struct Alert;
class AppShell;
class Clock;
class Dialogs;
class FrontHandOff;
class PageIcons;
class KeychainSignIns;
class PageView;
class PageViews;
class ServiceTrace;
class SettingsStore;
class WebDialogGate;
class WebStoreData;

// The host of the web page columns: one web view per live page, in the website data store of the
// page and of the profile that owns the pages, a bounded number of them alive, and every
// navigation decided here. No web engine starts until a page is shown. Main thread only.
class PageManager : public QObject, public PageViewDelegate {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        Clock& clock;
        Dialogs& dialogs;
        FrontHandOff& handOff;
        AppShell& shell;
        ServiceTrace& trace;
        PageViews& views;
        WebStoreData& stores;
        QString iconFolder;
        // Whether web pages load from the network and ahead of time; otherwise a placeholder
        // stands in for each web address, icons are not fetched and the test scheme is served.
        bool loadsWebPages = true;
        // Physical memory in bytes; 0 when unknown.
        quint64 physicalMemory = 0;
        // Where page sign-ins are remembered; none keeps them for this run only.
        KeychainSignIns* signInKeeper = nullptr;
        // Seconds since the user's last input anywhere; none counts as long idle.
        std::function<double()> idleSeconds = {};
        // Whether the machine saves power now (no preloading then).
        std::function<bool()> lowPower = {};
    };

    static constexpr double preloadStartDelay = 4;
    static constexpr double preloadIdle = 2;
    static constexpr double preloadRetryClosed = 1;
    static constexpr double preloadRetryShown = 5;
    static constexpr double preloadLongest = 20;

    static inline const QString sharedStorePrefix = QStringLiteral("brindlet-profile-");
    static inline const QString ownStorePrefix = QStringLiteral("brindlet-page-");

    // The columns controller and the sidebar as the editing operations see them; empty until the
    // panel is made.
    struct ShownColumns {
        std::function<QList<ColumnID>()> visible;
        std::function<void(const QList<ColumnID>&)> setVisible;
        std::function<void()> refresh;
        // The sidebar's button of a column, or null.
        std::function<QWidget*(const ColumnID&)> sidebarButton;
    };

    explicit PageManager(Services services);
    ~PageManager() override;

    void setShownColumns(ShownColumns columns) { m_columns = std::move(columns); }

    void start();

    // Every page of "pages.columns", in column and tab order.
    QList<PageEntry> allPages() const;
    std::optional<PageEntry> page(const QString& id) const;
    // The page's live view, made and loaded when it has none.
    PageView& view(const PageEntry& page);
    // The page's live view, or null.
    PageView* liveView(const QString& id) const;
    QStringList livePages() const;
    void reload(const QString& id);

    // Store identifiers: a UUID from the SHA-256 of the store name, with version and variant bits.
    static QUuid storeID(const QString& name);
    // The page's own store for an owner (none: no profile owns the pages).
    static QUuid dataStoreID(const QString& pageID, const std::optional<QString>& profile);
    // The store a page uses under the current owner; none is the default store.
    std::optional<QUuid> dataStore(const PageEntry& page) const;
    // The profile that owns the pages now, or none.
    std::optional<QString> currentOwner() const;
    // Switches every page to the stores of the new owner when the owner changed.
    void sessionChanged();

    // Pages kept running.
    int limit() const;
    void enforceLimit(const std::optional<QString>& keeping = std::nullopt);
    // Removes the page's view; when `remember`, where it was comes back with the next view.
    void release(const QString& id, bool remember);
    void columnsShown(const QList<ColumnID>& columns);
    // Queues the shown pages, then the others, up to the limit; loads them one at a time while the
    // panel is closed and the user idle.
    void startPreloading();
    QStringList preloadQueue() const { return m_preloadQueue; }
    void panelVisibilityChanged(bool visible);
    void screensChanged();

    // Sign-out and website data removal. `done` runs when every removal has ended.
    void signOut(const PageEntry& page, std::function<void()> done = {});
    void signOutOfAll(std::function<void()> done = {});
    // Pages removed from the list (after the list was stored).
    void forgetData(const QList<PageEntry>& removed);
    void forgetAllPages(const std::optional<QList<PageEntry>>& pages,
                        const std::optional<QStringList>& profiles);
    void forgetSignIns(const QString& profile, const std::optional<QList<PageEntry>>& pages);
    // The page's own stores for every owner; the caller lets go of its view first.
    void removeOwnStore(const QString& pageID);

    // Hands an address to the desktop's app for it and steps the panel aside once it opened.
    void openElsewhere(const QUrl& url);

    // Asks whether a page may open another app's link: the target, the page's address and whether
    // "always allow" may be offered. Without one, such links are refused.
    void setAppLinkQuestion(std::function<bool(const QUrl&, const QUrl&, bool)> ask) {
        m_askAppLink = std::move(ask);
    }

    // Editing "pages.columns". Every change is read back: when the store refused it, nothing else
    // happens. The answers of the adds are the column as stored, or nothing.
    std::optional<PageColumn> addPage(const QString& address, const QString& name, bool ownSignIn);
    std::optional<PageColumn> addPage(const QString& address, const QString& name, bool ownSignIn,
                                      const QString& group);
    // Whether the page is stored as given (also when nothing changed); `ownSignIn` none keeps it.
    bool editPage(const QString& id, const QString& address, const QString& name,
                  std::optional<bool> ownSignIn);
    void removeColumn(const QString& id);
    void removePage(const QString& id);
    void group(const QString& moving, const QString& onto);
    void ungroup(const QString& id);
    void detach(const QString& pageID);
    void arrange(const QList<PageColumn>& columns);
    void moveColumn(qsizetype from, qsizetype to);
    void moveTab(const QString& pageID, qsizetype by);
    void setResizesWindow(const QString& pageID, bool on);
    // `current`: the address the page's view shows now, when it has one.
    void openInBrowser(const PageEntry& page, bool current);
    // Forgets the page's site icon and fetches it anew.
    void reloadIcon(const PageEntry& page);

    // The add and edit forms, shown at the anchor. An add form without a group adds a column.
    void showAddForm(QWidget* anchor, const std::optional<QString>& group);
    void showEditForm(const PageEntry& page, QWidget* anchor);
    // The context menu of a page column's sidebar button; null for an unknown column or one
    // without a selected page.
    std::unique_ptr<QMenu> sidebarMenu(const QString& columnID);

    // The schemes of web addresses (and the test scheme in the test mode).
    QSet<QString> webSchemes() const;

    // Tells whatever shows the page that it changed.
    void notify(const QString& id);

    PageIcons& icons() { return *m_icons; }
    ServerSignIns& signIns() { return m_signIns; }

    // PageViewDelegate
    bool decideNavigation(PageView& view, const NavigationRequest& request) override;
    void responseNotShown(PageView& view, const QUrl& url) override;
    void scriptAlert(PageView& view, const QUrl& frame, const QString& message) override;
    bool scriptConfirm(PageView& view, const QUrl& frame, const QString& message) override;
    ServerSignIns::Answer signInRequested(PageView& view, const ServerSignIns::Challenge& challenge) override;
    bool windowRequested(PageView& view, const std::optional<QUrl>& target, bool sized) override;
    QSizeF popupMinimum() const override;
    bool mayResizeWindow(PageView& view) override;

    static inline const QString stoppedWorking =
        QStringLiteral("This page stopped working. Reload to try again.");
    // Seconds a load waits for its answer.
    static constexpr double loadTimeout = 60;
    // The error code of a load that waited too long for its answer.
    static constexpr int timedOutCode = -1001;

signals:
    // Something about the page changed: its view was made or torn down, it loaded, its title,
    // address, progress, back history or icon changed.
    void pageChanged(const QString& id);
    // A page's site icon changed.
    void iconChanged();

private:
    void preloadNext();
    struct Remembered {
        QUrl url;
        double scrollY = 0;
    };
    using RememberedMap = QHash<QString, Remembered>;

    std::unique_ptr<PageView> makeView(const PageEntry& page);
    void load(PageView& view, const std::optional<QUrl>& url, std::optional<double> restoreScroll);
    void tearDown(const QString& id);
    void discard(std::unique_ptr<PageView> view);
    void pagesChanged();
    std::optional<QUuid> sharedStore(const std::optional<QString>& profile) const;
    QList<std::optional<QString>> ownerList() const;
    bool isOnScreen(const PageView& view) const;

    void loadFinished(PageView& view, bool ok, int errorCode, const QString& message);
    void processCrashed(PageView& view);
    void watchLoadTime(PageView& view);
    void loadTimedOut(PageView& view);

    QList<PageColumn> columns() const;
    // Writes the list and answers whether the store now holds it whole.
    bool store(const QList<PageColumn>& columns);
    QList<ColumnID> visibleColumns() const;
    void setVisible(const QList<ColumnID>& ids);
    void showAlso(const QList<ColumnID>& ids);
    void refreshColumns();
    void changeColumns(const std::function<QList<PageColumn>(const QList<PageColumn>&)>& change);
    void signOutAsked(const PageEntry& page, const QString& site);
    // The user hears that removed website data could come back yet, and that the pages wait.
    void tellRemovalsWait(const QString& reason);
    // Runs the alert with the panel held open; the button chosen.
    int askHeld(Alert& alert);
    void showForm(const QString& title, bool adding, const PageEntry& values, QWidget* anchor,
                  std::function<bool(const QString&, const QString&, bool)> save);

    void letGo(const QString& id);
    // The pages' views load nothing until `done` has run: what they would send is being removed.
    void withholding(const QStringList& ids, std::function<void(std::function<void()>)> removal,
                     std::function<void()> done);
    void forgetShared(const QString& site, const std::optional<QUuid>& store, const QList<QUrl>& origins,
                      std::function<void()> done);
    void forgetData(const QList<PageEntry>& pages, const QList<PageEntry>& remaining,
                    const QStringList& notesSites, const std::optional<QStringList>& profiles);
    void removeStore(const QUuid& id);
    void removeStoreWhenFree(const QUuid& id, int attempt, std::function<void(bool)> done);
    QString messagePage(const QString& message) const;

    Services m_services;
    std::unique_ptr<PageIcons> m_icons;
    std::unique_ptr<WebDialogGate> m_dialogs;
    ServerSignIns m_signIns;
    std::map<QString, std::unique_ptr<PageView>> m_views;
    // Clock time each page was last shown; none counts as the distant past.
    QHash<QString, double> m_lastViewed;
    RememberedMap m_remembered;
    std::optional<QString> m_loadedSession;
    QHash<QString, RememberedMap> m_rememberedInSessions;
    std::vector<SettingsObservation> m_observations;
    // Recent renderer crashes, per view object; they go with it.
    QHash<const PageView*, QList<double>> m_crashes;
    // Views that gave up after their crashes, until their next load starts.
    QSet<const PageView*> m_gaveUp;
    // The time-out of each view's load that waits for its answer.
    std::map<const PageView*, TimerHandle> m_loadTimeouts;
    // Pages whose website data is being removed, with the number of removals under way.
    QHash<QString, int> m_withheld;
    bool m_tellingRemovalsWait = false;
    // Store removals waiting for their views to let go.
    std::map<QUuid, TimerHandle> m_removals;
    // Pages still to load in quiet moments after start, first first.
    QStringList m_preloadQueue;
    TimerHandle m_preloadTimer;
    std::function<bool(const QUrl&, const QUrl&, bool)> m_askAppLink;
    ShownColumns m_columns;
};

} // namespace brindlet
