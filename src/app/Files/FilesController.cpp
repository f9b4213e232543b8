/*
 * Runs the Files column, standing between the settings store, the folder listing and the surface
 * that draws the items. Signals from the connected view and calls about its tabs change three
 * kinds of state: stored settings, m_paths, which holds for a tab id the folders opened below its
 * root, and m_selection, which the listing shares. A change of place queues a load for a later
 * turn of the event loop. A change of look or sort only writes settings, and the observers
 * registered at construction present the items again. File operations, drops and the change
 * history sit in helpers that reach back through the Column interfaces this class implements.
 */
#include "app/Files/FilesController.h"

#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesListView.h"
#include "app/Files/QuickPreview.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Kit/FilesStateView.h"
#include "core/Columns/TabOrder.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Files/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <sys/stat.h>

namespace brindlet {

namespace {

// The reserved id of the first tab. It is also the key of that tab in m_paths and in the listing's
// roots, and the tab that selectedTabId falls back to.
const QString shelfId = QStringLiteral("shelf");

// Brings different spellings of one folder to a single form for comparing. When no canonical path
// can be had, the cleaned one is used, so the result still serves for a text comparison.
QString standardPath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return NativePath::canonical(clean).value_or(clean);
}

// A path such as "/" has no last component, so the whole path stands in for the name there instead
// of an empty title.
QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return NativePath::readable(name.isEmpty() ? path : name);
}

// The slash is part of the prefix tested, so a sibling that merely begins like the home folder
// stays as it is. With home /home/ann, /home/ann/Docs becomes ~/Docs, while /home/anna/Docs is
// unchanged.
QString homeShortened(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

// The helpers get their service sets out of m_services, and some get references to m_history,
// m_listing or m_selection. Members initialise in the order the class declares them, so each of
// these has to be declared ahead of the helpers that take it.
FilesController::FilesController(Services services, std::unique_ptr<ThumbnailCache> thumbnails,
                                 QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_history(std::make_unique<FilesChangeHistory>(static_cast<FilesChangeHistory::Column&>(*this))),
      m_drops(std::make_unique<FilesDropHandler>(dropServices(),
                                                 static_cast<FilesDropHandler::Column&>(*this), *m_history)),
      m_listing(std::make_unique<FilesListing>(listingServices(), static_cast<FilesListing::Column&>(*this),
                                               m_selection)),
      m_actions(std::make_unique<FilesActions>(actionServices(), static_cast<FilesActions::Column&>(*this),
                                               *m_listing, *m_history)),
      m_thumbnails(std::move(thumbnails)) {
    connect(m_drops.get(), &FilesDropHandler::hovered, this, &FilesController::dropHover);
    connect(m_drops.get(), &FilesDropHandler::dropEnded, this, &FilesController::dropEnded);
    connect(m_listing.get(), &FilesListing::presented, this, &FilesController::presented);
    connect(m_drops.get(), &FilesDropHandler::used, this, [this](const QString& event) { usage(event); });
    connect(m_history.get(), &FilesChangeHistory::questionBegan, this, &FilesController::dialogBegan);
    connect(m_history.get(), &FilesChangeHistory::questionEnded, this, &FilesController::dialogEnded);
    // A caller may pass null for the thumbnails. emptyThumbnails uses the cache without a check,
    // so one must exist from here on.
    if (!m_thumbnails)
        m_thumbnails = std::make_unique<ThumbnailCache>();
    observeSettings();
    // The first load waits for the event loop, so whoever creates the controller can still connect
    // a view before it runs.
    later([this] { load(); });
}

// Tears down in a fixed order: the history first, while the other members still exist for whatever
// its ending operations call, then the listing, the settings observers and finally the view.
FilesController::~FilesController() {
    // Open questions are answered stop, so their operations end.
    m_history.reset();
    m_listing->stop();
    m_observations.clear();
    // The view holds this controller as a bare delegate pointer, so it must not outlive it.
    // Deleting null does nothing, which covers a controller that was given no view.
    delete m_view.data();
}

// Closes an open rename editor first. That makes the view emit renameCommitted, which goes to
// FilesActions::rename, so the future asked for afterwards can take that last rename into account.
// With a view of another class the first step is skipped.
QFuture<void> FilesController::endRenaming() {
    if (auto* view = qobject_cast<FilesColumnView*>(m_view.data()))
        view->endRename();
    return m_actions->renamed();
}

// Lets the caller edit the services in place, then hands them out again. The helpers were given
// their own sets at construction, so a change to m_services alone would not be passed on to them.
void FilesController::setServices(const std::function<void(Services&)>& fill) {
    fill(m_services);
    m_drops->setServices(dropServices());
    m_listing->setServices(listingServices());
    m_actions->setServices(actionServices());
}

FilesListing::Services FilesController::listingServices() const {
    return m_services;
}

FilesActions::Services FilesController::actionServices() const {
    return m_services;
}

// The values are matched by position, so their order has to follow the members of
// FilesDropHandler::Services.
FilesDropHandler::Services FilesController::dropServices() const {
    return {m_services.clock, m_services.volumes, m_services.download};
}

// The surface and the widget are kept apart, because a surface need not be a FilesColumnView. Code
// that needs the concrete view casts m_view, and the destructor deletes it.
void FilesController::setSurface(FilesColumnSurface* surface, QWidget* view) {
    m_surface = surface;
    m_view = view;
}

// Makes one view serve as surface, widget and signal source, and sets this controller as its
// delegate for keys, menus and drops.
void FilesController::connectView(FilesColumnView* view) {
    setSurface(view, view);
    connect(view, &FilesColumnView::navigateRequested, this, &FilesController::navigate);
    connect(view, &FilesColumnView::searchChanged, this, &FilesController::searchTextChanged);
    connect(view, &FilesColumnView::searchEnded, this, &FilesController::exitSearch);
    connect(view, &FilesColumnView::locateRequested, this,
            qOverload<>(&FilesController::locateMissingFolder));
    // The button of the missing state does one of two things, matching removeTitle: a folder tab
    // is removed, while the shelf tab stays and goes back to the standard folder.
    connect(view, &FilesColumnView::removeRequested, this, [this] {
        const QString tab = selectedTabId();
        if (tab == shelfId) {
            // The standard folder gone: the setting stays as it is, so nothing else loads it again.
            if (m_services.settings->value(Setting::shelfLocation()) == FolderLocation::standard())
                shelfMoved();
            else
                m_services.settings->set(Setting::shelfLocation(), FolderLocation::standard());
        } else
            removeFolderTab(tab);
    });
    connect(view, &FilesColumnView::selectionChangedByUser, this, &FilesController::selectionChanged);
    // The view sends only a path, so the item is looked up among those visible now. A path that
    // has gone or been filtered out since then opens nothing.
    connect(view, &FilesColumnView::openRequested, this, [this](const QString& path) {
        for (const FileItem& item : visibleItems()) {
            if (item.path == path) {
                m_actions->open({item});
                return;
            }
        }
    });
    connect(view, &FilesColumnView::renameCommitted, m_actions.get(), &FilesActions::rename);
    // Asks for the opposite of the present state: a folder in the expanded set is closed, one that
    // is not in it is opened. A path no longer visible is ignored.
    connect(view, &FilesColumnView::outlineToggled, this, [this](const QString& path) {
        for (const FileItem& item : visibleItems()) {
            if (item.path == path) {
                m_listing->setOpenInPlace({item}, !m_listing->outline().expanded.contains(path));
                return;
            }
        }
    });
    connect(view, &FilesColumnView::sortRequested, this, &FilesController::setSort);
    connect(view, &FilesColumnView::dragOutBegan, this, &FilesController::dragOutBegan);
    connect(view, &FilesColumnView::dragOutEnded, this, &FilesController::dragOutEnded);
    view->setDelegate(this);
    // The handler hears of the end first, so its own drag state is up to date when listeners of
    // dropEnded react.
    connect(view, &FilesColumnView::dropLeft, this, [this] {
        m_drops->dragLeft();
        emit dropEnded();
    });
    // A rested drag opens a folder in one of two ways: a path-bar segment goes back to a folder
    // already on the path, an item opens a folder among those shown.
    connect(view, &FilesColumnView::springLoaded, this, [this](const QString& folder, bool pathSegment) {
        if (pathSegment)
            m_drops->springNavigate(folder, m_drops->dragHovering());
        else
            m_drops->springOpenFolder(folder, m_drops->dragHovering());
    });
    m_drops->setOwnDragSources({view->iconView(), view->listView()});
    connect(view, &FilesColumnView::windowChanged, m_history.get(), &FilesChangeHistory::columnLeftWindow);
}

// Must agree with what the removeRequested handler in connectView does for the same tab, since
// this is the title of the button that sends it.
QString FilesController::removeTitle() const {
    return selectedTabId() != shelfId ? tr("Remove Tab") : tr("Use Standard Folder");
}

// The call to dragHovering is made for its effect, and its result is dropped. It has to come
// before the question about the operation, so the handler knows of the hover when it answers.
Qt::DropAction FilesController::dropOperation(const DraggingInfo& info, const std::optional<QString>& into) {
    m_drops->dragHovering();
    return m_drops->dropOperation(info, into, std::nullopt);
}

// Runs the work from the event loop, after the current call has unwound. With this object as the
// timer's context, the work is dropped if the controller is destroyed first. Calls are not merged:
// two requests queue two runs.
void FilesController::later(std::function<void()> work) {
    QTimer::singleShot(0, this, std::move(work));
}

// Reporting is optional, so callers need not check whether a usage callback was set.
void FilesController::usage(const QString& event, const UsageLog::Fields& fields) const {
    if (m_services.usage)
        m_services.usage(event, fields);
}

// ---- Tabs and the column contract

QString FilesController::title() const {
    //: The name of the Files column
    return tr("Files");
}

// The shelf comes first, then the folder tabs in stored order. moveTab counts on this: a tab's
// index here is one more than its index in the setting.
QList<HeaderTab> FilesController::tabs() const {
    const SettingsStore& settings = *m_services.settings;
    const FolderLocation shelf = settings.value(Setting::shelfLocation());
    QList<HeaderTab> result;
    //: Files: the first tab, of Brindlet’s own folder or the one chosen in Settings
    result.append({shelfId, tr("Files"), QStringLiteral("tray"),
                   shelf.reference ? homeShortened(shelf.reference->path) : tr("Brindlet’s own folder")});
    for (const FolderReference& reference : settings.value(Setting::folderTabs()))
        result.append({reference.id, reference.name, QStringLiteral("folder"), reference.path});
    return result;
}

// The stored id can name a tab that has since been removed. The shelf is then answered without
// rewriting the setting, so code that asks here gets a tab that exists.
QString FilesController::selectedTabId() const {
    const QString stored = m_services.settings->value(Setting::selectedFolderTab());
    return tabExists(stored) ? stored : shelfId;
}

bool FilesController::tabExists(const QString& id) const {
    if (id == shelfId)
        return true;
    const auto references = m_services.settings->value(Setting::folderTabs());
    return std::ranges::any_of(references, [&](const FolderReference& r) { return r.id == id; });
}

void FilesController::selectTab(const QString& id) {
    // The keys go to the chosen tab's items, as they would after a click among them.
    if (m_surface && m_view)
        m_surface->focusItemView();
    // The focus has already moved by now, so choosing the tab that is already shown still brings
    // the keys to its items. Only the reload and the usage entry are skipped.
    if (id == selectedTabId())
        return;
    // The setting is written before the tab is shown, because the root, the path and the view
    // settings are all looked up through selectedTabId.
    m_services.settings->set(Setting::selectedFolderTab(), id);
    showSelectedTab();
    usage(QStringLiteral("files.tab"));
}

// Clears what belonged to the tab left behind, but keeps m_paths, so a tab reopens at the folder
// it last showed. The header is refreshed here as well because exitSearch returns early when there
// was no search.
void FilesController::showSelectedTab() {
    m_selection.paths.clear();
    m_selection.awaited.clear();
    exitSearch();
    headerChanged();
    later([this] { load(); });
}

// The index counts the shelf as 0, while the stored list holds only folder tabs. With tabs shelf,
// A, B, C, moving C to index 1 passes from 2 and target 0. The shelf itself is not in the list, so
// asking to move it does nothing.
void FilesController::moveTab(const QString& id, int index) {
    const auto references = m_services.settings->value(Setting::folderTabs());
    const auto at = std::ranges::find_if(references, [&](const FolderReference& r) { return r.id == id; });
    if (at == references.end())
        return;
    const qsizetype from = at - references.begin();
    m_services.settings->set(Setting::folderTabs(),
                             TabOrder::moved(references, from, qsizetype(index) - 1, 0));
    usage(QStringLiteral("files.tabMoved"));
}

Qt::DropAction FilesController::tabDropOperation(const DraggingInfo& info,
                                                 const std::optional<QString>& tab) {
    return m_drops->tabDropOperation(info, tab);
}

bool FilesController::dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) {
    return m_drops->dropOnTab(info, tab);
}

// The drag details given here are not used; the handler works from the hover state that
// dragHovering returns.
void FilesController::springOpenTab(const QString& id, const DraggingInfo&) {
    m_drops->springOpenTab(id, m_drops->dragHovering());
}

void FilesController::tabDragEnded(const DraggingInfo&) {
    m_drops->dragLeft();
}

std::optional<QString> FilesController::titleOfTab(const QString& tab) const {
    for (const HeaderTab& header : tabs()) {
        if (header.id == tab)
            return header.title;
    }
    return std::nullopt;
}

// False as well while the shown tab has no known root, so callers must not read it as proof that
// the folder lies elsewhere.
bool FilesController::inShownTab(const QString& folder) const {
    const std::optional<QString> root = rootPath();
    return root && isInside(folder, *root);
}

// Back where a drag's spring-loaded moves started: each tab's path as it was, for the tabs still
// there.
void FilesController::returnTo(const FilesDropHandler::Place& place) {
    if (!tabExists(place.tab))
        return;
    // Joins the ids that have a path now with those that had one then. A tab that stood at its
    // root when the drag began has no entry in place.paths. If the drag opened a folder in it,
    // only the present ids reveal that entry, which is then removed.
    QSet<QString> ids(m_paths.keyBegin(), m_paths.keyEnd());
    for (auto it = place.paths.keyBegin(); it != place.paths.keyEnd(); ++it)
        ids.insert(*it);
    for (const QString& id : std::as_const(ids)) {
        if (!tabExists(id))
            continue;
        if (place.paths.contains(id))
            m_paths.insert(id, place.paths.value(id));
        else
            m_paths.remove(id);
    }
    // selectTab clears the selection and queues the load itself, so the steps below are needed
    // only when the tab stays the same. The paths have to be restored before this point, as the
    // load follows them.
    if (place.tab != selectedTabId()) {
        selectTab(place.tab);
        return;
    }
    m_selection.paths.clear();
    m_selection.awaited.clear();
    later([this] { load(); });
}

std::optional<ColumnContent::NewTabTitles> FilesController::newTabTitles() const {
    //: Files: the tooltip of + after the folder tabs
    return NewTabTitles{tr("Add Folder as Tab"), tr("Add Folder as Tab…")};
}

void FilesController::newTab(QWidget*) {
    addFolderTab();
}

// The view names the widget that takes its keys through its focus proxy, so the answer can change
// with the view and is null without one.
QWidget* FilesController::preferredFocusWidget() const {
    return m_view ? m_view->focusProxy() : nullptr;
}

void FilesController::textSizeChanged() {
    if (m_surface)
        m_surface->textSizeChanged();
    headerChanged();
}

void FilesController::emptyThumbnails() {
    m_thumbnails->empty();
}

// Connects stored settings to the display. Setters such as changeView only write, and rely on
// these observers to bring the change to the screen. The callbacks hold a guarded pointer, so one
// that arrives after the controller is gone does nothing.
void FilesController::observeSettings() {
    SettingsStore& settings = *m_services.settings;
    QPointer<FilesController> self(this);
    // A change of look needs no new load: the items are presented again. The header is refreshed
    // too, since the symbol of its view button depends on the mode.
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::filesViewMode().erased(),
                                                                   Setting::filesIconSize().erased(),
                                                                   Setting::folderTabViews().erased()},
                                              [self](const QString&) {
                                                  if (!self)
                                                      return;
                                                  self->applyItems();
                                                  self->headerChanged();
                                              }));
    // Sorting changes nothing that the header buttons show, so only the items are presented again.
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::filesSortKey().erased(),
                                                                   Setting::filesSortAscending().erased(),
                                                                   Setting::filesFoldersOnTop().erased()},
                                              [self](const QString&) {
                                                  if (self)
                                                      self->applyItems();
                                              }));
    m_observations.push_back(
        settings.observe(QList<AnySettingKey>{Setting::shelfLocation().erased()}, [self](const QString&) {
            if (self)
                self->shelfMoved();
        }));
    m_observations.push_back(
        settings.observe(QList<AnySettingKey>{Setting::folderTabs().erased()}, [self](const QString&) {
            if (self)
                self->tabsChanged();
        }));
}

// Follows a change to the tab list from any writer of the setting, dropping what was kept for tabs
// that no longer exist. The shelf id is added by hand because it is not in the stored list, and
// its root and path would be dropped without it.
void FilesController::tabsChanged() {
    SettingsStore& settings = *m_services.settings;
    QSet<QString> valid{shelfId};
    for (const FolderReference& reference : settings.value(Setting::folderTabs()))
        valid.insert(reference.id);
    // keepRoots answers with the ids whose roots it let go. The folders opened below those roots
    // mean nothing any more, so their paths go too.
    for (const QString& id : m_listing->keepRoots(valid))
        m_paths.remove(id);
    FolderTabViews views = settings.value(Setting::folderTabViews());
    const qsizetype before = views.views.size();
    views.views.removeIf([&](const auto& entry) { return !valid.contains(entry.key()); });
    // Written only when an entry was really removed. An unconditional write would set a key that
    // is itself observed, and present the items again for nothing.
    if (views.views.size() != before)
        settings.set(Setting::folderTabViews(), views);
    headerChanged();
    later([this] { load(); });
}

// The remembered root and the folders opened below it belong to the old location, so both are
// forgotten before the load. It runs from the settings observer, and directly when the setting
// keeps its value but the folder has to be resolved again.
void FilesController::shelfMoved() {
    m_listing->forgetRoot(shelfId);
    m_paths.remove(shelfId);
    headerChanged();
    later([this] { load(); });
}

// ---- Resolution, loading and watching

std::optional<QString> FilesController::shelfPath() const {
    return m_listing->root(shelfId);
}

// Brings the shelf tab forward, then hands over its folder. The callback runs before this returns
// when the root is known, and otherwise once the listing has resolved it, so callers must cope
// with both. It may receive no path.
void FilesController::shelfFolderForServices(std::function<void(const std::optional<QString>&)> done) {
    if (selectedTabId() != shelfId)
        selectTab(shelfId);
    if (const auto path = shelfPath()) {
        done(path);
        return;
    }
    m_listing->resolveShelf([done](const RootState& path) { done(path); });
}

std::optional<QString> FilesController::rootPath() const {
    return m_listing->root(selectedTabId());
}

// A tab without an entry gives an empty list, which means it stands at its root.
QList<QString> FilesController::currentPath() const {
    return m_paths.value(selectedTabId());
}

// The path runs from the root downwards, so its last entry is the folder shown. There is none when
// the path is empty and the root is unknown.
std::optional<QString> FilesController::currentFolder() const {
    const QList<QString> path = currentPath();
    if (!path.isEmpty())
        return path.last();
    return rootPath();
}

void FilesController::setCurrentPath(const QList<QString>& path) {
    m_paths.insert(selectedTabId(), path);
}

// Answers at once without waiting. An unknown root gives none now, but starts resolving, so asking
// again later can succeed. Ids of tabs that do not exist start nothing.
std::optional<QString> FilesController::tabFolder(const QString& id) {
    if (const auto known = m_listing->knownRoot(id))
        return *known;
    if (tabExists(id))
        m_listing->resolveLater(id);
    return std::nullopt;
}

// Drops the selected tab's path when its deepest folder is not inside the given root, which puts
// the tab back at that root. A path that still fits is left alone.
void FilesController::keepPathInside(const QString& root) {
    const QString tab = selectedTabId();
    const QList<QString> path = m_paths.value(tab);
    if (!path.isEmpty() && !isInside(path.last(), root))
        m_paths.remove(tab);
}

// Takes one step up per call and reports whether there was a step to take, so a caller can repeat
// it. From [a, a/b] it leaves [a], then an empty path, and then answers false.
bool FilesController::leaveGoneFolder() {
    const QString tab = selectedTabId();
    QList<QString> path = m_paths.value(tab);
    if (path.isEmpty())
        return false;
    path.removeLast();
    m_paths.insert(tab, path);
    return true;
}

// ---- Navigation

void FilesController::navigate(const QString& folder) {
    // Goes back along the open path, or to the root. With path [/r/a, /r/a/b, /r/a/b/c], going to
    // /r/a finds index 0, cuts the path to [/r/a] and selects /r/a/b, the child just left. A
    // folder that is neither on the path nor the root is ignored; showFolder is the way down.
    const QList<QString> path = currentPath();
    const qsizetype i = path.indexOf(folder);
    if (i >= 0) {
        const std::optional<QString> child = i + 1 < path.size() ? std::optional(path[i + 1]) : std::nullopt;
        setCurrentPath(path.mid(0, i + 1));
        m_selection.paths = child ? QSet<QString>{*child} : QSet<QString>{};
        later([this] { load(); });
        return;
    }
    // The root is not stored in the path, so it needs its own test. An empty path stands for it.
    if (const auto root = rootPath(); root && *root == folder) {
        setCurrentPath({});
        m_selection.paths.clear();
        m_selection.awaited.clear();
        later([this] { load(); });
    }
}

void FilesController::goUp() {
    QList<QString> path = currentPath();
    if (path.isEmpty())
        return;
    const QString last = path.takeLast();
    setCurrentPath(path);
    // The folder just left becomes the selection, so the user sees where they came from.
    m_selection.paths = {last};
    exitSearch();
    later([this] { load(); });
}

// Rebuilds the whole path to a folder inside the shown tab. With root /home/ann/Docs, three parts,
// and folder /home/ann/Docs/a/b, five parts, the loop runs for 3 and 4 and appends
// /home/ann/Docs/a and then /home/ann/Docs/a/b. The root itself gives an empty path. A folder
// outside the root changes nothing.
void FilesController::showFolder(const QString& folder) {
    const auto root = rootPath();
    if (!root || !isInside(folder, *root))
        return;
    const QStringList rootParts = standardPath(*root).split(u'/', Qt::SkipEmptyParts);
    const QStringList parts = standardPath(folder).split(u'/', Qt::SkipEmptyParts);
    QList<QString> path;
    // Starts from the root as the listing spells it, not from its canonical form. navigate
    // compares paths as plain text, so the entries should keep the spelling of the folders shown.
    QString at = *root;
    for (qsizetype i = rootParts.size(); i < parts.size(); ++i) {
        at = QDir(at).filePath(parts[i]);
        path.append(at);
    }
    setCurrentPath(path);
    m_selection.paths.clear();
    m_selection.awaited.clear();
    exitSearch();
    later([this] { load(); });
}

void FilesController::openFolder(const QString& folder) {
    if (m_services.settings->value(Setting::filesOpenFolders()) == FolderOpening::inFileManager) {
        m_actions->openInOtherApp({NativePath::url(folder)});
        return;
    }
    showFolder(folder);
    usage(QStringLiteral("files.openFolder"));
}

QString FilesController::currentFolderName() const {
    const QList<QString> path = currentPath();
    if (!path.isEmpty())
        return displayName(path.last());
    const QString tab = selectedTabId();
    for (const HeaderTab& header : tabs()) {
        if (header.id == tab)
            return header.title;
    }
    return tr("Files");
}

// Empty at the root, so the path bar has segments only below it. Otherwise the root comes first
// under its tab's title, not its folder name, followed by the opened folders in order.
QList<FilesPathSegment> FilesController::pathSegments() const {
    const auto root = rootPath();
    const QList<QString> path = currentPath();
    if (!root || path.isEmpty())
        return {};
    QString rootTitle = tr("Files");
    const QString tab = selectedTabId();
    for (const HeaderTab& header : tabs()) {
        if (header.id == tab)
            rootTitle = header.title;
    }
    QList<FilesPathSegment> segments{{rootTitle, *root}};
    for (const QString& folder : path)
        segments.append({displayName(folder), folder});
    return segments;
}

// Selects paths that may not be listed yet, such as those of files just made. The ones missing
// from the items are also noted as awaited in the selection shared with the listing. If a is
// listed and b is not, both are selected and only b is awaited.
void FilesController::select(const QSet<QString>& paths) {
    m_selection.paths = paths;
    m_selection.awaited.clear();
    QSet<QString> listed;
    for (const FileItem& item : items())
        listed.insert(item.path);
    for (const QString& path : paths) {
        if (!listed.contains(path))
            m_selection.awaited.insert(path);
    }
    if (m_surface)
        m_surface->setSelection(m_selection.paths);
}

// The selection comes from the view, so it is not sent back to the surface. An open preview is
// reloaded with the selected items that are visible, in the order they are shown.
void FilesController::selectionChanged(const QSet<QString>& paths) {
    m_selection.paths = paths;
    m_selection.awaited.clear();
    if (QuickPreview::isShowing()) {
        QStringList shown;
        for (const FileItem& item : selectedItems())
            shown.append(item.path);
        QuickPreview::reload(shown);
    }
}

void FilesController::enterSearch() {
    m_isSearching = true;
    if (m_surface)
        m_surface->setSearch(true, m_searchText, true);
    headerChanged();
}

// Typing only filters and presents the items again; the folder is not loaded anew for each letter.
void FilesController::searchTextChanged(const QString& text) {
    m_searchText = text;
    applyItems();
}

// Callers use this on every move without asking whether a search is on. The early return spares
// them a needless presentation, and the text is tested too because it can be set while
// m_isSearching is false.
void FilesController::exitSearch() {
    if (!m_isSearching && m_searchText.isEmpty())
        return;
    m_isSearching = false;
    m_searchText.clear();
    if (m_surface)
        m_surface->setSearch(false, {}, false);
    applyItems();
    headerChanged();
}

// Compares whole path parts, so /a/bc is not inside /a/b, while a folder counts as inside itself.
// Both sides are brought to standard form first, which lets links and their targets match. The
// size test must come first: std::equal reads as many parts of the path as the folder has.
bool FilesController::isInside(const QString& path, const QString& folder) {
    const QStringList a = standardPath(path).split(u'/', Qt::SkipEmptyParts);
    const QStringList b = standardPath(folder).split(u'/', Qt::SkipEmptyParts);
    return a.size() >= b.size() && std::equal(b.begin(), b.end(), a.begin());
}

// ---- View settings and presenting

const QList<int>& FilesController::iconSizes() {
    // Must stay in ascending order, because changeIconSize takes the first size that is not
    // smaller than the current one.
    static const QList<int> sizes{32, 48, 64, 80, 96, 128};
    return sizes;
}

// The shelf's look is kept in separate settings rather than in the map of tab views. It also
// serves folder tabs that have no entry of their own.
FilesView FilesController::shelfView() const {
    const SettingsStore& settings = *m_services.settings;
    FilesView view;
    view.mode = settings.value(Setting::filesViewMode());
    view.iconSize = int(settings.value(Setting::filesIconSize()));
    view.sortKey = settings.value(Setting::filesSortKey());
    view.ascending = settings.value(Setting::filesSortAscending());
    return view;
}

FilesView FilesController::view(const QString& tab) const {
    if (tab == shelfId)
        return shelfView();
    const FolderTabViews views = m_services.settings->value(Setting::folderTabViews());
    return views.views.value(tab, shelfView());
}

// Applies a change to the selected tab's view and stores it where that tab keeps its look. A
// change that leaves the view equal writes nothing, so no observer runs.
void FilesController::changeView(const std::function<void(FilesView&)>& change) {
    SettingsStore& settings = *m_services.settings;
    const QString tab = selectedTabId();
    FilesView changed = view(tab);
    change(changed);
    if (changed == view(tab))
        return;
    FolderTabViews views = settings.value(Setting::folderTabViews());
    if (tab != shelfId) {
        views.views.insert(tab, changed);
        settings.set(Setting::folderTabViews(), views);
        return;
    }
    // Folder tabs that followed the shelf keep the look they had.
    const FilesView old = shelfView();
    for (const FolderReference& reference : settings.value(Setting::folderTabs())) {
        if (!views.views.contains(reference.id))
            views.views.insert(reference.id, old);
    }
    // The copies for the folder tabs are stored before the shelf's settings change. In the other
    // order, an observer presenting a folder tab in between would find no entry and fall back to a
    // half-changed shelf look.
    settings.set(Setting::folderTabViews(), views);
    settings.set(Setting::filesViewMode(), changed.mode);
    settings.set(Setting::filesIconSize(), qint64(changed.iconSize));
    settings.set(Setting::filesSortKey(), changed.sortKey);
    settings.set(Setting::filesSortAscending(), changed.ascending);
}

void FilesController::setViewMode(FilesViewMode mode) {
    changeView([mode](FilesView& v) { v.mode = mode; });
    usage(QStringLiteral("files.viewMode"),
          {{QStringLiteral("mode"),
            mode == FilesViewMode::list ? QStringLiteral("list") : QStringLiteral("icons")}});
}

// Moves along iconSizes from the first entry not below the current size. From 50 that entry is 64
// at index 2, so one step up gives 80 and one down gives 48. A size above 128 counts as the last
// entry. The clamp stops at both ends, where the view stays equal and nothing is written.
void FilesController::changeIconSize(int steps) {
    changeView([steps](FilesView& v) {
        const QList<int>& sizes = iconSizes();
        const auto at = std::ranges::find_if(sizes, [&](int size) { return size >= v.iconSize; });
        const qsizetype i = at == sizes.end() ? sizes.size() - 1 : at - sizes.begin();
        v.iconSize = sizes[std::clamp<qsizetype>(i + steps, 0, sizes.size() - 1)];
    });
}

void FilesController::setSort(FileSortKey key, bool ascending) {
    changeView([=](FilesView& v) {
        v.sortKey = key;
        v.ascending = ascending;
    });
}

// Choosing the current key again flips its direction. A new key starts ascending for name and kind
// and descending for the others, whatever direction was in use before.
void FilesController::sort(FileSortKey key) {
    changeView([key](FilesView& v) {
        if (v.sortKey == key) {
            v.ascending = !v.ascending;
            return;
        }
        v.sortKey = key;
        v.ascending = key == FileSortKey::name || key == FileSortKey::kind;
    });
}

// The key and direction belong to the tab, but folders on top is one setting shared by all tabs.
FileSortOrder FilesController::currentOrder() const {
    const FilesView v = view(selectedTabId());
    return {v.sortKey, v.ascending, m_services.settings->value(Setting::filesFoldersOnTop())};
}

// Walks the visible items rather than the selected paths, so the result follows the order shown.
// Selected paths that are awaited or hidden by a search are left out.
QList<FileItem> FilesController::selectedItems() const {
    QList<FileItem> result;
    for (const FileItem& item : visibleItems()) {
        if (m_selection.paths.contains(item.path))
            result.append(item);
    }
    return result;
}

// ---- Folder tabs

std::optional<FolderReference> FilesController::referenceFor(const QString& folder) const {
    // Builds a reference only for a folder that exists now. stat follows links, so a link to a
    // folder is accepted. The path must first be turned into its native bytes, and failing that
    // gives none as well.
    const auto native = NativePath::encode(folder);
    struct stat status {};
    if (!native || ::stat(native->constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    // Each call makes a new id, so adding the same folder twice gives two separate tabs. The id is
    // in upper case and cannot equal the shelf's.
    return FolderReference{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), displayName(folder),
                           FolderAccess::bookmark(folder), folder};
}

void FilesController::addFolderTab() {
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.prompt = tr("Add Folder");
    panel.message = tr("Choose a folder to show as a tab in Files.");
    if (!m_services.chooseFolder)
        return;
    // Cancelling the panel gives no folder, and nothing changes.
    if (const auto folder = m_services.chooseFolder(panel))
        addFolderTab(*folder);
}

void FilesController::addFolderTab(const QString& folder) {
    SettingsStore& settings = *m_services.settings;
    const auto reference = referenceFor(folder);
    if (!reference) {
        if (m_surface)
            //: Files: a folder could not be added as a tab
            m_surface->showStatus(tr("“%1” could not be added.").arg(displayName(folder)), true, false);
        return;
    }
    // The new tab starts with the look of the tab it was added from. Its view is stored before the
    // tab list, so the entry is there when the observer of the list runs.
    FolderTabViews views = settings.value(Setting::folderTabViews());
    views.views.insert(reference->id, view(selectedTabId()));
    settings.set(Setting::folderTabViews(), views);
    auto list = settings.value(Setting::folderTabs());
    list.append(*reference);
    // The list must hold the new tab before it is selected. selectedTabId treats an unknown id as
    // the shelf, so the other order would show the shelf at first.
    settings.set(Setting::folderTabs(), list);
    selectTab(reference->id);
    usage(QStringLiteral("files.tabAdded"));
}

// Only the tab goes; the folder on disk is not touched. Writing the list sets off tabsChanged,
// which clears the root, path and view kept for this id.
void FilesController::removeFolderTab(const QString& id) {
    SettingsStore& settings = *m_services.settings;
    auto list = settings.value(Setting::folderTabs());
    list.removeIf([&](const FolderReference& r) { return r.id == id; });
    settings.set(Setting::folderTabs(), list);
    // Between the two writes the stored selection names a tab that is gone, which selectedTabId
    // answers with the shelf. This makes the setting say the same.
    if (settings.value(Setting::selectedFolderTab()) == id)
        settings.set(Setting::selectedFolderTab(), shelfId);
    usage(QStringLiteral("files.tabRemoved"));
}

// Points the selected tab at a newly chosen folder. For the shelf it is enough to write the
// location, as its observer forgets the old root and loads again. Cancelling, or choosing
// something that is not a folder, leaves the settings alone.
void FilesController::locateMissingFolder() {
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.prompt = tr("Use Folder");
    if (!m_services.chooseFolder)
        return;
    const auto folder = m_services.chooseFolder(panel);
    if (!folder)
        return;
    auto reference = referenceFor(*folder);
    if (!reference)
        return;
    SettingsStore& settings = *m_services.settings;
    const QString tab = selectedTabId();
    if (tab == shelfId) {
        settings.set(Setting::shelfLocation(), FolderLocation{reference});
        return;
    }
    auto list = settings.value(Setting::folderTabs());
    const auto at = std::ranges::find_if(list, [&](const FolderReference& r) { return r.id == tab; });
    if (at == list.end())
        return;
    // The tab keeps its identity: its view, path and selection are stored under the id, and its
    // title comes from the name. Only the folder and its bookmark are new.
    reference->id = at->id;
    reference->name = at->name;
    // Access under this id is given up before the new reference is stored, because both folders
    // share the same id.
    if (m_services.stopAccess)
        m_services.stopAccess(tab);
    for (FolderReference& r : list) {
        if (r.id == tab)
            r = *reference;
    }
    settings.set(Setting::folderTabs(), list);
}

// ---- Header buttons and menus

QList<HeaderButton> FilesController::buttons() const {
    // Describes the header buttons as they stand at this moment. The search state and the view
    // symbol are copied in, which is why the code that changes them calls headerChanged.
    const FilesView v = view(selectedTabId());
    // The button closures may be run after this call, so they hold a guarded pointer and do
    // nothing once the controller is gone. The const_cast is needed because the actions change the
    // controller, while this method only describes them.
    QPointer<FilesController> self(const_cast<FilesController*>(this));
    QList<HeaderButton> result;
    HeaderButton search;
    search.id = QStringLiteral("search");
    search.symbol = QStringLiteral("magnifyingglass");
    //: Files header button
    search.title = tr("Search");
    search.tooltip = tr("Search this folder") + Shortcuts::hint(u"files.search");
    search.isOn = m_isSearching;
    search.kind = HeaderButton::Action{[self](QWidget*) {
        if (!self)
            return;
        if (self->m_isSearching)
            self->exitSearch();
        else
            self->enterSearch();
    }};
    result.append(search);
    HeaderButton viewButton;
    viewButton.id = QStringLiteral("view");
    viewButton.symbol =
        v.mode == FilesViewMode::list ? QStringLiteral("list.bullet") : QStringLiteral("square.grid.2x2");
    //: Files header button and menu: how the files show
    viewButton.title = tr("View");
    //: Tooltip; each value is empty or a shortcut in brackets with a space before it
    viewButton.tooltip = tr("View as icons%1 or as a list%2, and icon size")
                             .arg(Shortcuts::hint(u"files.icons"), Shortcuts::hint(u"files.list"));
    // The menu is built when the closure is called, so it reflects the settings at that time and
    // not those when the button was made. A controller that is gone gives no menu.
    viewButton.kind = HeaderButton::Menu{
        [self]() -> std::unique_ptr<QMenu> { return self ? self->m_actions->viewMenu() : nullptr; }};
    result.append(viewButton);
    HeaderButton sortButton;
    sortButton.id = QStringLiteral("sort");
    sortButton.symbol = QStringLiteral("arrow.up.arrow.down");
    sortButton.title = tr("Sort By");
    sortButton.tooltip = tr("Sort by name, kind, date or size, with folders on top");
    sortButton.kind = HeaderButton::Menu{
        [self]() -> std::unique_ptr<QMenu> { return self ? self->m_actions->sortMenu() : nullptr; }};
    result.append(sortButton);
    HeaderButton folderButton;
    folderButton.id = QStringLiteral("newFolder");
    folderButton.symbol = QStringLiteral("folder.badge.plus");
    folderButton.title = tr("New Folder");
    //: Tooltip of the New Folder button
    folderButton.tooltip = tr("New folder") + Shortcuts::hint(u"files.newFolder");
    folderButton.kind = HeaderButton::Action{[self](QWidget*) {
        if (self)
            self->m_actions->newFolder();
    }};
    result.append(folderButton);
    return result;
}

// Builds the menu for the tab given, which need not be the selected one; its actions therefore
// carry the tab id along.
std::unique_ptr<QMenu> FilesController::menu(const QString& tabId) {
    auto menu = std::make_unique<QMenu>();
    QPointer<FilesController> self(this);
    // Used for both kinds of tab. The helper refers to the local menu and so may only run within
    // this function, while the action it adds captures its own copies.
    const auto addReveal = [&] {
        menu->addAction(new ClosureMenuItem(
            tr("Show in File Manager"),
            [self, tabId] {
                if (!self)
                    return;
                // The root is looked up when the item is chosen, not when the menu is built. If
                // the tab has no root by then, nothing is shown.
                const auto root = self->m_listing->root(tabId);
                if (root)
                    self->m_actions->showInFileManager({*root});
            },
            menu.get()));
    };
    if (tabId == shelfId)
        addReveal();
    if (tabId != shelfId) {
        // The entries for a folder tab depend on its reference still being stored. An id that is
        // gone finds none, and its menu offers only to add a folder.
        for (const FolderReference& reference : m_services.settings->value(Setting::folderTabs())) {
            if (reference.id != tabId)
                continue;
            addReveal();
            //: Menu item; the value is the tab’s folder name
            menu->addAction(new ClosureMenuItem(
                tr("Remove “%1” Tab").arg(reference.name),
                [self, tabId] {
                    if (self)
                        self->removeFolderTab(tabId);
                },
                menu.get()));
            break;
        }
    }
    // Separates the tab's own entries from the general one below, and is left out when there are
    // none so the menu does not begin with a line.
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    menu->addAction(new ClosureMenuItem(
        tr("Add Folder as Tab…"),
        [self] {
            if (self)
                self->addFolderTab();
        },
        menu.get()));
    return menu;
}

} // namespace brindlet
