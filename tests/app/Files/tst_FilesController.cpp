/*
 * Tests the controller behind a files column by calling it as a window would and checking what
 * reaches a recording surface, the settings store and the usage list. TestFilesController runs on
 * services answered from memory: a test edits the disk table, fires a watcher or answers a
 * listing, lets events run, then compares. TestFilesActions swaps in a real FileWorker and lister
 * over a temporary folder, so its results arrive from other threads and are awaited with the QTRY
 * macros. The controller's first load is queued at construction, so settings, disk contents and
 * replaced services have to be in place before events run. Time passes only when a test advances
 * the manual clock.
 */
#include "RecordedHandOffs.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/FileOps/FileWorker.h"
#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesController.h"
#include "app/Files/ThumbnailCache.h"
#include "app/RecordedClipboard.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/InMemoryVolumeFacts.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPromise>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <memory>

using namespace brindlet;

namespace {

// The path is joined from folder and name, so item("/data/Files", "A", true) stands for the folder
// "/data/Files/A". Fields such as the package flag or inode keep their defaults; a test that needs
// them fills in FileItem::Values itself.
FileItem item(const QString& folder, const QString& name, bool folderItem = false) {
    FileItem::Values values;
    values.path = folder + u'/' + name;
    values.name = name;
    values.isDirectory = folderItem;
    return FileItem::make(values);
}

// A trailing slash marks a folder and is cut from the name: "sub/" becomes a folder called "sub",
// while "x" becomes a file. The order given is kept, so a test can hand the controller an unsorted
// listing and check the sorting in what comes back.
QList<FileItem> items(const QString& folder, const QStringList& names) {
    QList<FileItem> result;
    for (const QString& name : names) {
        const bool isFolder = name.endsWith(u'/');
        result.append(item(folder, isFolder ? name.chopped(1) : name, isFolder));
    }
    return result;
}

// Keeps the list's order, so comparing the result checks the sorting of the rows as well as which
// rows are there.
QStringList names(const QList<FileItem>& list) {
    QStringList result;
    for (const FileItem& entry : list)
        result.append(entry.name);
    return result;
}

// Records what the controller asks of the views.
class Surface : public FilesColumnSurface {
public:
    // Answers with the view that the last full show put up, so the controller reads back its own
    // choice. Before the first show it is the icon view.
    FilesViewMode mode() const override { return shownMode; }
    // Replaces the rows and the selection but leaves shownOpen and shownDepths as the last
    // showList left them. Look at those two only while the list view is shown.
    void showIcons(const QList<FileItem>& list, const QSet<QString>& selection, double size) override {
        shownMode = FilesViewMode::icons;
        shown = list;
        selected = selection;
        iconSize = size;
        ++shows;
    }
    void showList(const QList<FileItem>& list, const QSet<QString>& selection, const FileSortOrder&,
                  const QSet<QString>& open, const QHash<QString, int>& depths) override {
        shownMode = FilesViewMode::list;
        shown = list;
        selected = selection;
        shownOpen = open;
        shownDepths = depths;
        ++shows;
    }
    // The three patch calls edit the same list that a full show replaces. A test comparing the
    // shown rows therefore sees the same result whether the controller patched one row or drew the
    // folder again; to tell the two apart, count the listing requests. The row must be valid for
    // the list as it stands after the earlier patches.
    void insertItem(qsizetype row, const FileItem& entry) override { shown.insert(row, entry); }
    void removeItem(qsizetype row) override { shown.removeAt(row); }
    void replaceItem(qsizetype row, const FileItem& entry) override { shown[row] = entry; }
    void setSelection(const QSet<QString>& selection) override { selected = selection; }
    bool itemViewHasFocus() const override { return false; }
    void focusItemView() override {}
    // The empty and the missing state share one string, which is blank while rows are shown. The
    // missing state gets the prefix "missing " and its path, so "missing /a" cannot be mistaken
    // for a message passed to showEmpty.
    void showEmpty(const QString& message, bool) override { state = message; }
    void hideState() override { state.clear(); }
    void showMissing(const QString& path) override { state = QStringLiteral("missing ") + path; }
    void setPath(const QList<FilesPathSegment>& segments) override { path = segments; }
    void showStatus(const QString& text, bool isError, bool busy) override {
        status = text;
        statusIsError = isError;
        statusBusy = busy;
    }
    // Clears the text only. The error and busy flags keep the values of the last showStatus, so a
    // test should read them together with a status it expects to be showing.
    void hideStatus() override { status.clear(); }
    void setSearch(bool visible, const QString&, bool) override { searchShown = visible; }
    // The path stays in renaming once an editor was opened, as nothing here clears it. An absent
    // name means the editor starts from the item's own name; a present one is a refused name
    // handed back for correction, as renameRules checks.
    void beginRename(const QString& item, const std::optional<QString>& name) override {
        renaming = item;
        renameName = name;
    }
    void textSizeChanged() override {}
    // Records the name and holds the completion without answering, which leaves the file operation
    // waiting. It goes on when the test calls choose, or when the controller answers the question
    // itself because the column left its window or is being destroyed.
    void showConflict(const NameConflict& conflict,
                      std::function<void(ConflictChoice, bool)> completion) override {
        asked.append(conflict.name);
        answer = std::move(completion);
    }
    void hideConflict() override { answer = nullptr; }
    // As the prompt answers: the completion outlives hiding the prompt.
    void choose(ConflictChoice choice, bool all) {
        // The call may lead to hideConflict, which resets the member, or to the next question,
        // which replaces it. Either would destroy the function object while it is still running,
        // so a copy is called.
        const auto completion = answer;
        completion(choice, all);
    }
    bool isOnScreen() const override { return onScreen; }

    QStringList asked; // names asked about, in order
    std::function<void(ConflictChoice, bool)> answer;
    // Set to false by a test to act as a column nobody can see; the controller then skips name
    // conflicts instead of asking about them.
    bool onScreen = true;
    FilesViewMode shownMode = FilesViewMode::icons;
    QList<FileItem> shown;
    QSet<QString> selected;
    QSet<QString> shownOpen;
    QHash<QString, int> shownDepths;
    double iconSize = 0;
    int shows = 0;
    QString state;
    QList<FilesPathSegment> path;
    QString status;
    bool statusIsError = false;
    bool statusBusy = false;
    bool searchShown = false;
    QString renaming;
    std::optional<QString> renameName;
};

// A controller over stand-ins: listings answered when the test says, watchers it can fire.
struct Fixture {
    // Fills the controller's services with functions that answer from this object's fields and
    // record what was asked. They hold a pointer to the fixture, so it has to stay at the address
    // where it was built. The controller is created last, once settings, clock and services are
    // ready.
    Fixture() : settings(SettingsDocument(), nullptr, clock) {
        dataFolder = QStringLiteral("/data");
        shelf = dataFolder + QStringLiteral("/Files");
        FilesController::Services services;
        services.settings = &settings;
        services.clock = &clock;
        services.dataFolder = dataFolder;
        // Files handed to other programs end up as names in lastOpened. A preview puts the word
        // "preview" in front of its names, which is how the Space row in keys tells it from
        // opening.
        test::recordHandOffs(services, lastOpened);
        // A reference resolves to its own path unless that path is in the missing set. This is a
        // different failure from a folder that resolves but has no entry in disk, which fails only
        // when it is listed.
        services.resolve = [this](const FolderReference& reference) {
            return QtFuture::makeReadyFuture(FolderAccess::Resolution{
                missing.contains(reference.path) ? std::nullopt : std::optional(reference.path),
                std::nullopt});
        };
        services.stopAccess = [this](const QString& id) { stopped.append(id); };
        services.makeFolder = [this](const QString& path) {
            return QtFuture::makeReadyFuture(!missing.contains(path));
        };
        // Each request is stored with its promise, and the future handed back stays open until
        // answer finishes it. That lets a test hold several listings open and answer them in an
        // order of its choice. With autoAnswer on, the future is finished before the controller
        // receives it. The promise is shared because the request list keeps it after this function
        // has returned.
        services.list = [this](const QString& path) {
            auto promise = std::make_shared<QPromise<FolderLister::Result>>();
            promise->start();
            requests.append({path, promise});
            if (autoAnswer)
                answerLast();
            return promise->future();
        };
        // Finds the item in the disk entry of its parent folder. An item that is not there gives
        // an empty optional, which is how the controller learns that a changed name was deleted
        // rather than added.
        services.readItem = [this](const QString& path) {
            const auto at = std::ranges::find_if(disk[QFileInfo(path).path()],
                                                 [&](const FileItem& i) { return i.path == path; });
            return QtFuture::makeReadyFuture(
                at == disk[QFileInfo(path).path()].end() ? std::optional<FileItem>() : std::optional(*at));
        };
        // The returned object stands for the watch: the controller ends the watch by destroying
        // it. The count goes up here and down in the destroyed signal, so liveWatchers shows a
        // folder watched twice as 2 and one let go as 0. The fields watched and onChange follow
        // the latest watch only; to fire the watcher of an earlier folder, use the watchers table.
        services.watch = [this](const QString& path, FolderWatcher::Action action) {
            watched = path;
            onChange = action;
            watchers.insert(path, action);
            auto watcher = std::make_unique<QObject>();
            ++liveWatchers[path];
            QObject::connect(watcher.get(), &QObject::destroyed, [this, path] { --liveWatchers[path]; });
            return watcher;
        };
        // An event without fields is stored as its bare name. With fields, the values follow after
        // a space, joined by commas, so a change of view mode reads "files.viewMode list".
        services.usage = [this](const QString& event, const UsageLog::Fields& fields) {
            usage.append(fields.isEmpty() ? event : event + u' ' + fields.values().join(u','));
        };
        // Stands for the folder panel. The answer is empty until a test sets chosen.
        services.chooseFolder = [this](const OpenPanel&) { return chosen; };
        controller = std::make_unique<FilesController>(std::move(services), nullptr);
        controller->setSurface(&surface, nullptr);
    }

    // Answers the listing request at `index` from `disk`.
    void answer(qsizetype index) {
        // The contents are looked up now, not when the request was made. A test makes a late
        // answer carry old contents by changing disk just before it answers. Each request is to be
        // answered once, since this finishes its promise.
        auto& [path, promise] = requests[index];
        // A folder with an empty entry in disk is a successful listing with no items; only a
        // folder without an entry fails. The unreadable flag then picks the kind of failure. The
        // message goes along with both kinds, so a test can check that it is shown for a refused
        // folder and not for a deleted one.
        if (disk.contains(path))
            promise->addResult(FolderLister::Result(disk.value(path)));
        else
            promise->addResult(FolderLister::Result(std::unexpected(FolderReader::Failure{
                unreadable ? FolderReader::Problem::unreadable : FolderReader::Problem::missing,
                QStringLiteral("Permission denied")})));
        promise->finish();
    }
    // Needs at least one request, and answers the newest whatever folder it is for.
    void answerLast() { answer(requests.size() - 1); }
    // One result may queue the next step, so a single pass over the events is not enough to get
    // from a load to the shown rows. This does not wait for the thread pool or for the file
    // worker; tests that involve those use the QTRY macros.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Lets the first load run with every listing answered at once.
    void start() {
        // Set before events run, so the queued first load gets its listing within the same
        // request. It applies to requests made from here on; one already open still needs answer.
        autoAnswer = true;
        settle();
    }
    // Writes through the settings, so the controller hears of the tab as it would of any other
    // change to them. The tab is named after the last part of the path: "/a" gives a tab called
    // "a", and "/elsewhere/T" one called "T".
    FolderReference addTab(const QString& id, const QString& path) {
        const FolderReference reference{id, QFileInfo(path).fileName(), path.toUtf8(), path};
        auto list = settings.value(Setting::folderTabs());
        list.append(reference);
        settings.set(Setting::folderTabs(), list);
        return reference;
    }

    // The order of these members matters. The clock comes before the settings, which are
    // constructed with it. The controller comes last and is therefore destroyed first, while the
    // surface, settings and clock it points to still exist, and while liveWatchers can still be
    // counted down by the watchers it releases.
    ManualClock clock;
    SettingsStore settings;
    QString dataFolder;
    QString shelf;
    // Paths in this set fail to resolve and cannot be made as folders. To act out a folder deleted
    // while it is shown, remove it from disk instead, so that its next listing fails.
    QSet<QString> missing;
    // Maps a folder's path to its direct children. Changing it tells the controller nothing; a
    // test has to fire a watcher, refresh or load afterwards.
    QHash<QString, QList<FileItem>> disk;
    bool unreadable = false;
    bool autoAnswer = false;
    // Listing requests in the order they were made, answered ones included. An index stays valid
    // for the whole test, and the size serves as a count of the listings asked for so far.
    QList<std::pair<QString, std::shared_ptr<QPromise<FolderLister::Result>>>> requests;
    QStringList stopped;
    QStringList lastOpened;
    QString watched;
    FolderWatcher::Action onChange;
    QHash<QString, FolderWatcher::Action> watchers; // the latest of each folder
    QHash<QString, int> liveWatchers;
    QStringList usage;
    std::optional<QString> chosen;
    Surface surface;
    std::unique_ptr<FilesController> controller;
};

// The shelf in list view with folders A (holding sub/deep, x, y) and B, a package and a file.
struct Outline {
    // The list view is set and the whole tree is in place before events run, so the first load
    // already shows an outline that can be opened. A test starts with the top level shown and no
    // folder open.
    Outline() {
        f.settings.set(Setting::filesViewMode(), FilesViewMode::list);
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("A/"), QStringLiteral("B/"), QStringLiteral("c")});
        // Marked as both a directory and a package. That makes it the case where looking at the
        // directory flag alone would wrongly let the item be opened in place.
        FileItem::Values package;
        package.path = f.shelf + QStringLiteral("/App.app");
        package.name = QStringLiteral("App.app");
        package.isDirectory = true;
        package.isPackage = true;
        f.disk[f.shelf].append(FileItem::make(package));
        const QString a = path(QStringLiteral("A"));
        // Given out of order on purpose: the rows under A are expected as sub, x, y, so a listing
        // added without sorting would show up in the comparison.
        f.disk[a] = items(a, {QStringLiteral("y"), QStringLiteral("sub/"), QStringLiteral("x")});
        f.disk[a + QStringLiteral("/sub")] = items(a + QStringLiteral("/sub"), {QStringLiteral("deep")});
        // An empty entry rather than none, so that B can be opened and lists as an empty folder
        // instead of failing.
        f.disk[path(QStringLiteral("B"))] = {};
        f.start();
    }
    QString path(const QString& relative) const { return f.shelf + u'/' + relative; }
    // Searches the items now visible, so an item inside a folder is found only after that folder
    // was opened and its listing has arrived. Otherwise the result is a default item with an empty
    // path.
    FileItem item(const QString& relative) const {
        for (const FileItem& entry : f.controller->visibleItems()) {
            if (entry.path == path(relative))
                return entry;
        }
        return {};
    }
    // Opens one folder through the outline, not by navigating to it. A nested folder needs its
    // parent open and settled first: open "A", settle, then open "A/sub".
    void open(const QString& relative) { f.controller->listing().setOpenInPlace({item(relative)}, true); }
    // The rows shown, the package left out.
    QStringList rows() const {
        // Keeps the order shown. With the package taken out, the expected rows do not depend on
        // where it sorts among the others.
        QStringList result = names(f.surface.shown);
        result.removeAll(QStringLiteral("App.app"));
        return result;
    }
    // Counts from the start of the test, answered or not. Reopening a folder adds to the count; it
    // does not start again.
    qsizetype listingsOf(const QString& folder) const {
        return std::ranges::count_if(f.requests,
                                     [&](const auto& request) { return request.first == folder; });
    }
    // Sets have no order, so the result is sorted to be comparable. The extra character cut off is
    // the slash after the shelf: the shelf "/data/Files" has 11 characters, so "/data/Files/A/x"
    // from position 12 on is "A/x".
    QStringList relative(const QSet<QString>& paths) const {
        QStringList result;
        for (const QString& entry : paths)
            result.append(entry.mid(f.shelf.size() + 1));
        result.sort();
        return result;
    }
    Fixture f;
};

} // namespace

// Each test builds a Fixture or an Outline of its own, so no settings or folders carry over.
// QtTest calls a slot ending in _data first and then runs the slot of the same name once per row.
class TestFilesController : public QObject {
    Q_OBJECT

private slots:
    // A stored tab id that matches no tab reads as the shelf. Selecting the shelf is then no
    // change and logs nothing, although the stored value still says "gone"; selecting A is a
    // change and logs one event.
    void unknownSelectedTabReadsShelf() {
        Fixture f;
        f.addTab(QStringLiteral("A"), QStringLiteral("/a"));
        f.settings.set(Setting::selectedFolderTab(), QStringLiteral("gone"));
        QCOMPARE(f.controller->selectedTabId(), QStringLiteral("shelf"));
        f.controller->selectTab(QStringLiteral("shelf"));
        QVERIFY(f.usage.isEmpty());
        f.controller->selectTab(QStringLiteral("A"));
        QCOMPARE(f.usage, QStringList{QStringLiteral("files.tab")});
    }

    // Positions count the shelf as 0, and it stays first. Moving C to 0 or to 1 therefore gives
    // the same order, C A B, and a position beyond the end means the last place. Dropping B on its
    // own place, 2, leaves the order alone but is still logged. Moves of the shelf and of unknown
    // ids are ignored and not logged.
    void moveTabPositions_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("to position 0") << "C" << 0 << "CAB" << true;
        QTest::newRow("to position 1") << "C" << 1 << "CAB" << true;
        QTest::newRow("beyond the end") << "A" << 9 << "BCA" << true;
        QTest::newRow("onto itself") << "B" << 2 << "ABC" << true;
        QTest::newRow("shelf") << "shelf" << 2 << "ABC" << false;
        QTest::newRow("unknown") << "Z" << 1 << "ABC" << false;
    }
    void moveTabPositions() {
        QFETCH(QString, id);
        QFETCH(int, position);
        Fixture f;
        for (const QString& tab : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            f.addTab(tab, u'/' + tab);
        f.controller->moveTab(id, position);
        QString order;
        for (const FolderReference& reference : f.settings.value(Setting::folderTabs()))
            order += reference.id;
        QTEST(order, "order");
        QTEST(f.usage.contains(QStringLiteral("files.tabMoved")), "recorded");
    }

    // A shelf without a chosen location is described in words, and one with a location by its path
    // with the home folder shortened to a tilde. A folder tab shows its full path even when it
    // lies inside the home folder.
    void tabTooltips() {
        Fixture f;
        QCOMPARE(f.controller->tabs().first().tooltip, QStringLiteral("Brindlet’s own folder"));
        const QString inHome = QDir::homePath() + QStringLiteral("/Shelf");
        f.settings.set(Setting::shelfLocation(),
                       FolderLocation{FolderReference{QStringLiteral("S"), QStringLiteral("Shelf"),
                                                      inHome.toUtf8(), inHome}});
        f.addTab(QStringLiteral("A"), inHome + QStringLiteral("/a"));
        const auto tabs = f.controller->tabs();
        QCOMPARE(tabs[0].tooltip, QStringLiteral("~/Shelf"));
        QCOMPARE(tabs[1].tooltip, inHome + QStringLiteral("/a"));
    }

    // Views of tabs that no longer exist are dropped, but the setting is written only when there
    // is something to drop. Adding C, starting and selecting B write nothing; the count is 1 after
    // B was removed, so that removal is the single write. Removing the selected tab also selects
    // the shelf and gives up the access to the folder.
    void tabViewsPrunedOnlyWhenATabWent() {
        Fixture f;
        f.addTab(QStringLiteral("A"), QStringLiteral("/a"));
        f.addTab(QStringLiteral("B"), QStringLiteral("/b"));
        FolderTabViews views;
        views.views.insert(QStringLiteral("A"), FilesView{});
        views.views.insert(QStringLiteral("B"), FilesView{});
        f.settings.set(Setting::folderTabViews(), views);
        int writes = 0;
        const auto watch = f.settings.observe(QList<AnySettingKey>{Setting::folderTabViews().erased()},
                                              [&](const QString&) { ++writes; });
        f.addTab(QStringLiteral("C"), QStringLiteral("/c"));
        QCOMPARE(writes, 0);
        f.start();
        f.controller->selectTab(QStringLiteral("B"));
        f.settle();
        f.controller->removeFolderTab(QStringLiteral("B"));
        QCOMPARE(writes, 1);
        QCOMPARE(f.settings.value(Setting::folderTabViews()).views.keys(), QStringList{QStringLiteral("A")});
        QCOMPARE(f.settings.value(Setting::selectedFolderTab()), QStringLiteral("shelf"));
        QCOMPARE(f.stopped, QStringList{QStringLiteral("B")});
    }

    // Two loads of the same folder are open at once. What counts is which was asked for last, not
    // which answer arrives last: after the second load has been shown, the answer to the first is
    // thrown away.
    void olderLoadArrivingLastIsNotShown() {
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("new")});
        f.settle(); // the first load asks for the shelf
        QCOMPARE(f.requests.size(), 1);
        f.controller->load();
        f.settle();
        QCOMPARE(f.requests.size(), 2);
        f.answer(1);
        f.settle();
        QCOMPARE(names(f.surface.shown), QStringList{QStringLiteral("new")});
        // Answers read disk when they are given, so this change gives the first request the older
        // contents.
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("old")});
        f.answer(0);
        f.settle();
        QCOMPARE(names(f.surface.shown), QStringList{QStringLiteral("new")});
    }

    void overlappingListingsOfOneFolderKeepTheNewest() {
        // A load and a refresh of the same generation: the load's older listing ends last.
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a")});
        f.settle();
        QCOMPARE(f.requests.size(), 1);
        // A refresh does not wait for a load that is still open, so there are now two requests for
        // one folder: index 0 from the load and index 1 from the refresh.
        f.controller->refresh();
        f.settle();
        QCOMPARE(f.requests.size(), 2);
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("b")});
        f.answer(1);
        f.settle();
        QCOMPARE(names(f.surface.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // The late answer lacks "b". If it were accepted, a file that is already shown would
        // vanish from the rows.
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a")});
        f.answer(0);
        f.settle();
        QCOMPARE(names(f.surface.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Shows thirteen subfolders one after another with room for twelve listings. Folders 1 to 12
    // remain, and folder 0, shown longest ago, has been pushed out.
    void recentListingsHoldTwelveFolders() {
        Fixture f;
        f.disk[f.shelf] = {};
        QStringList folders;
        for (int i = 0; i < 13; ++i) {
            folders.append(f.shelf + u'/' + QString::number(i));
            f.disk[folders.last()] = items(folders.last(), {QStringLiteral("x")});
        }
        f.start();
        for (const QString& folder : folders) {
            f.controller->showFolder(folder);
            f.settle();
        }
        QVERIFY(!f.controller->listing().remembers(folders.first()));
        QVERIFY(f.controller->listing().remembers(folders[1]));
        QVERIFY(f.controller->listing().remembers(folders.last()));
    }

    // The small listing is remembered first, so the test also covers the change from one to the
    // other: a folder that grows to 20001 names must lose its remembered listing, or a later visit
    // could start from the short, outdated one.
    void hugeListingIsNeverRemembered() {
        Fixture f;
        QStringList many;
        for (int i = 0; i < 20001; ++i)
            many.append(QString::number(i));
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("small")});
        f.start();
        QVERIFY(f.controller->listing().remembers(f.shelf));
        f.disk[f.shelf] = items(f.shelf, many);
        f.controller->refresh();
        f.settle();
        QVERIFY(!f.controller->listing().remembers(f.shelf));
    }

    // Refreshes that come while one is running are merged. The first asks at once, giving one more
    // request than before. The three that follow ask nothing until it is answered, and then cause
    // a single further listing between them. After that has been answered nothing is left over.
    void threeRefreshesGiveOneMoreReload() {
        Fixture f;
        f.disk[f.shelf] = {};
        f.start();
        // Listings stay open from here on, which keeps the first refresh running while the others
        // arrive.
        f.autoAnswer = false;
        const qsizetype before = f.requests.size();
        f.controller->refresh();
        f.settle();
        for (int i = 0; i < 3; ++i)
            f.controller->refresh();
        f.settle();
        QCOMPARE(f.requests.size(), before + 1);
        f.answerLast();
        f.settle();
        QCOMPARE(f.requests.size(), before + 2);
        f.answerLast();
        f.settle();
        QCOMPARE(f.requests.size(), before + 2);
    }

    void deletedSubfolderShowsTheFolderAbove_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused") << true;
    }
    // When the shown subfolder cannot be listed any more, the column moves to the folder above in
    // both cases. The rows differ in the status alone: a refused folder gives its reason, a
    // deleted one goes without a message.
    void deletedSubfolderShowsTheFolderAbove() {
        QFETCH(bool, unreadable);
        Fixture f;
        const QString sub = f.shelf + QStringLiteral("/sub");
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("sub/")});
        f.disk[sub] = items(sub, {QStringLiteral("x")});
        f.start();
        f.controller->showFolder(sub);
        f.settle();
        QCOMPARE(f.controller->currentFolder(), sub);
        f.disk.remove(sub);
        f.unreadable = unreadable;
        // The last folder watched is the subfolder, so this fires its watcher. An empty list of
        // names says that something changed without saying what, and the controller lists the
        // folder again instead of reading single items.
        f.onChange({});
        f.settle();
        QCOMPARE(f.controller->currentFolder(), f.shelf);
        QCOMPARE(names(f.surface.shown), QStringList{QStringLiteral("sub")});
        QCOMPARE(f.surface.status, unreadable ? QStringLiteral("Permission denied") : QString());
    }

    // A tab's root has no folder above it to go to, so its loss shows the missing state with the
    // path. The test reaches that state twice: first through a failed listing of a folder that
    // still resolves, then through a load whose folder no longer resolves.
    void deletedRootShowsMissingWithItsPath() {
        Fixture f;
        f.addTab(QStringLiteral("A"), QStringLiteral("/a"));
        f.settings.set(Setting::selectedFolderTab(), QStringLiteral("A"));
        f.disk[QStringLiteral("/a")] = items(QStringLiteral("/a"), {QStringLiteral("x")});
        f.start();
        QCOMPARE(names(f.surface.shown), QStringList{QStringLiteral("x")});
        f.disk.remove(QStringLiteral("/a"));
        f.onChange({});
        f.settle();
        QCOMPARE(f.surface.state, QStringLiteral("missing /a"));
        // Nothing of the deleted folder stays drawn under the missing state.
        QVERIFY(f.surface.shown.isEmpty());
        f.missing.insert(QStringLiteral("/a"));
        f.controller->load();
        f.settle();
        QCOMPARE(f.surface.state, QStringLiteral("missing /a"));
        QVERIFY(f.surface.path.isEmpty());
        QVERIFY(f.surface.shown.isEmpty());

        // Made again, empty: its path was watched while it was missing.
        f.missing.remove(QStringLiteral("/a"));
        // The folder is back with an empty entry, so its listing succeeds with no items. The
        // watcher alone has to bring the column out of the missing state; the test calls neither
        // load nor refresh here.
        f.disk[QStringLiteral("/a")] = {};
        QCOMPARE(f.watched, QStringLiteral("/a"));
        f.onChange({});
        f.settle();
        QCOMPARE(f.surface.state, QStringLiteral("Drop files here"));
    }

    // The tests start in A/B/C with an item called "keep" selected. Moving to A, or up to A/B,
    // selects the next folder of the path just left; moving to the root or to the current folder
    // leaves nothing selected. A target off the path for navigate, or outside the root for show,
    // changes nothing, and "keep" stays selected. Showing X/Y/Z builds the path with its steps in
    // between.
    void navigation_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("selection");
        const QStringList abc{"A", "A/B", "A/B/C"};
        QTest::newRow("to A") << "navigate"
                              << "A" << QStringList{"A"} << QStringList{"A/B"};
        QTest::newRow("to the current folder") << "navigate"
                                               << "A/B/C" << abc << QStringList{};
        QTest::newRow("to the root") << "navigate"
                                     << "" << QStringList{} << QStringList{};
        QTest::newRow("outside the path") << "navigate"
                                          << "Z" << abc << QStringList{"keep"};
        QTest::newRow("up") << "up"
                            << "" << QStringList{"A", "A/B"} << QStringList{"A/B/C"};
        QTest::newRow("show a deep folder") << "show"
                                            << "X/Y/Z" << QStringList{"X", "X/Y", "X/Y/Z"} << QStringList{};
        QTest::newRow("show the root") << "show"
                                       << "" << QStringList{} << QStringList{};
        QTest::newRow("show outside the root") << "show"
                                               << "/elsewhere" << abc << QStringList{"keep"};
    }
    void navigation() {
        QFETCH(QString, action);
        QFETCH(QString, target);
        Fixture f;
        f.start();
        // Turns a row's short form into a path: an empty text is the shelf itself, a text starting
        // with a slash is taken as it is, and anything else lies below the shelf.
        const auto full = [&](const QString& relative) {
            return relative.startsWith(u'/') ? relative
                   : relative.isEmpty()      ? f.shelf
                                             : f.shelf + u'/' + relative;
        };
        f.controller->showFolder(full(QStringLiteral("A/B/C")));
        // Marks the state before the action. A call that is ignored leaves this selection in
        // place, which tells it apart from one that went to the same folder again.
        f.controller->select({full(QStringLiteral("keep"))});
        if (action == QLatin1String("navigate"))
            f.controller->navigate(full(target));
        else if (action == QLatin1String("up"))
            f.controller->goUp();
        else
            f.controller->showFolder(full(target));
        // No events have run since the calls above. The path and selection must change within the
        // call itself, and none of these folders has an entry in disk, so a listing of them would
        // fail.
        QStringList path;
        for (const QString& folder : f.controller->currentPath())
            path.append(folder.mid(f.shelf.size() + 1));
        QTEST(path, "path");
        QStringList selection;
        for (const QString& selected : f.controller->selection())
            selection.append(selected.mid(f.shelf.size() + 1));
        QTEST(selection, "selection");
    }

    // At the root there is nowhere to go up to, so goUp must not end the search as a side effect.
    // Really showing another folder does end it.
    void upAtTheRootKeepsSearching() {
        Fixture f;
        f.start();
        f.controller->enterSearch();
        f.controller->goUp();
        QVERIFY(f.controller->isSearching());
        f.controller->showFolder(f.shelf + QStringLiteral("/A"));
        QVERIFY(!f.controller->isSearching());
    }

    // The root alone gives no segments, so no path is shown there. Below the root the list starts
    // with the root itself, under the name of its tab, and ends with the current folder.
    void pathSegmentsBelowTheRoot() {
        Fixture f;
        f.start();
        QVERIFY(f.controller->pathSegments().isEmpty());
        QCOMPARE(f.controller->currentFolderName(), QStringLiteral("Files"));
        f.controller->showFolder(f.shelf + QStringLiteral("/Docs"));
        QCOMPARE(f.controller->pathSegments(),
                 (QList<FilesPathSegment>{{QStringLiteral("Files"), f.shelf},
                                          {QStringLiteral("Docs"), f.shelf + QStringLiteral("/Docs")}}));
        QCOMPARE(f.controller->currentFolderName(), QStringLiteral("Docs"));
    }

    // Sizes move along fixed steps and stop at 32 and 128. A size between two steps counts as the
    // larger of them: 70 counts as 80, so one step up gives 96 and one step down gives 64.
    void iconSizeSteps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("to");
        QTest::newRow("64 up") << 64 << 1 << 80;
        QTest::newRow("128 up") << 128 << 1 << 128;
        QTest::newRow("32 down") << 32 << -1 << 32;
        QTest::newRow("70 up") << 70 << 1 << 96;
        QTest::newRow("70 down") << 70 << -1 << 64;
    }
    void iconSizeSteps() {
        QFETCH(int, from);
        QFETCH(int, steps);
        Fixture f;
        f.settings.set(Setting::filesIconSize(), qint64(from));
        f.controller->changeIconSize(steps);
        QTEST(int(f.settings.value(Setting::filesIconSize())), "to");
    }

    // A new key starts in its own direction: kind ascends, while size and date descend. Choosing
    // the key already in use flips the direction. The settings start out sorted by name ascending,
    // so choosing name gives descending.
    void sortBy_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("newKey");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("same key flips") << int(FileSortKey::name) << int(FileSortKey::name) << false;
        QTest::newRow("size descends") << int(FileSortKey::size) << int(FileSortKey::size) << false;
        QTest::newRow("kind ascends") << int(FileSortKey::kind) << int(FileSortKey::kind) << true;
        QTest::newRow("date descends")
            << int(FileSortKey::dateModified) << int(FileSortKey::dateModified) << false;
    }
    void sortBy() {
        QFETCH(int, key);
        Fixture f;
        f.controller->sort(FileSortKey(key));
        QTEST(int(f.settings.value(Setting::filesSortKey())), "newKey");
        QTEST(f.settings.value(Setting::filesSortAscending()), "ascending");
    }

    // A tab without a view of its own looks like the shelf. Before the shelf's view mode changes,
    // such tabs get the current look written down as theirs; that is why B now has an entry with
    // the default view. Tab A already had one, with icon size 96, and keeps it untouched.
    void shelfChangeKeepsTheLookOfTabsWithoutOne() {
        Fixture f;
        f.addTab(QStringLiteral("A"), QStringLiteral("/a"));
        f.addTab(QStringLiteral("B"), QStringLiteral("/b"));
        FolderTabViews views;
        FilesView own;
        own.iconSize = 96;
        views.views.insert(QStringLiteral("A"), own);
        f.settings.set(Setting::folderTabViews(), views);
        f.controller->setViewMode(FilesViewMode::list);
        const auto after = f.settings.value(Setting::folderTabViews()).views;
        QCOMPARE(after.value(QStringLiteral("A")), own);
        QCOMPARE(after.value(QStringLiteral("B")), FilesView{});
        QCOMPARE(f.settings.value(Setting::filesViewMode()), FilesViewMode::list);
        QCOMPARE(f.usage.last(), QStringLiteral("files.viewMode list"));
        // A folder tab's own change stays its own.
        f.controller->selectTab(QStringLiteral("A"));
        // Tab A is selected, so its own size goes one step up from 96 to 128, and the shelf's size
        // stays at 64.
        f.controller->changeIconSize(1);
        QCOMPARE(f.settings.value(Setting::folderTabViews()).views.value(QStringLiteral("A")).iconSize, 128);
        QCOMPARE(f.settings.value(Setting::filesIconSize()), 64);
    }

    // Up to 1000 items are filtered and sorted within the call. From 1001 on the work goes to the
    // thread pool, and the old rows stay until the result comes back.
    void largeFoldersSortAway_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1001") << 1001 << false;
    }
    void largeFoldersSortAway() {
        QFETCH(int, count);
        QFETCH(bool, atOnce);
        Fixture f;
        QStringList many;
        // Counts down, so the names arrive in reverse order, and zeros fill them up to five
        // digits. The first row shown can only be "f00001" if the listing was sorted.
        for (int i = count; i > 0; --i)
            many.append(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0')));
        f.disk[f.shelf] = items(f.shelf, many);
        f.start();
        QTRY_COMPARE(f.surface.shown.size(), count);
        QCOMPARE(f.surface.shown.first().name, QStringLiteral("f00001"));
        // The pool is kept busy, so a sort sent to it cannot be back before the check.
        QThreadPool* pool = QThreadPool::globalInstance();
        // Shared: a blocker may still be leaving acquire() when this function returns.
        const auto go = std::make_shared<QSemaphore>();
        // One blocker for each thread the pool may run fills it completely, so a sort sent there
        // has to wait in the queue.
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool->start([go] { go->acquire(); });
        {
            // Releases the blockers when the block ends, also when the comparison inside it fails
            // and returns early. Without it a failure would leave the pool's threads waiting for
            // good, and later tests that use the pool would hang.
            const auto release = qScopeGuard([go, threads] { go->release(threads); });
            // The text matches "f00001" to "f00009", nine names, as "f00010" already differs in
            // the fifth character. With 1001 items the check right after this still sees the full
            // list.
            f.controller->searchTextChanged(QStringLiteral("f0000"));
            QCOMPARE(f.surface.shown.size() == 9, atOnce);
        }
        QTRY_COMPARE(f.surface.shown.size(), 9);
    }

    // With 5000 names the filtering runs in the pool. The three texts come without events in
    // between, so the first two results are out of date by the time they could be shown. The
    // signal must come once, with the rows for the last text.
    void quickLettersShowOnlyTheLastResult() {
        Fixture f;
        QStringList many;
        for (int i = 0; i < 5000; ++i)
            many.append(QStringLiteral("n%1").arg(i));
        f.disk[f.shelf] = items(f.shelf, many);
        f.start();
        QTRY_COMPARE(f.surface.shown.size(), 5000);
        QSignalSpy presented(f.controller.get(), &FilesController::presented);
        f.controller->enterSearch();
        f.controller->searchTextChanged(QStringLiteral("n"));
        f.controller->searchTextChanged(QStringLiteral("n4"));
        f.controller->searchTextChanged(QStringLiteral("n49"));
        QTRY_COMPARE(presented.size(), 1);
        QCOMPARE(f.surface.shown.size(), 111); // n49 and n490 … n4999
        // Gives a late result of the earlier texts a chance to be delivered, so that a second
        // presentation would be counted here.
        QTest::qWait(0);
        QCOMPARE(presented.size(), 1);
    }

    void keepSelection_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("awaited");
        QTest::newRow("awaited appears") << QStringList{"a", "c"} << QStringList{"a", "c"} << QStringList{};
        QTest::newRow("awaited still away") << QStringList{"a"} << QStringList{"a", "c"} << QStringList{"c"};
    }
    // Three paths are selected while only a and b exist. After the refresh b is gone from the
    // folder and leaves the selection, because it had been seen there before. The path c was
    // selected ahead of its file and is kept either way; it stops being awaited once a listing
    // contains it.
    void keepSelection() {
        QFETCH(QStringList, listed);
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("b")});
        f.start();
        f.controller->select(
            {f.shelf + QStringLiteral("/a"), f.shelf + QStringLiteral("/b"), f.shelf + QStringLiteral("/c")});
        // Selecting a path that is not listed yet is allowed. It is part of the selection and also
        // marked as awaited, so that a listing taken too early does not drop it.
        QCOMPARE(f.controller->awaitedSelection(), QSet<QString>{f.shelf + QStringLiteral("/c")});
        f.disk[f.shelf] = items(f.shelf, listed);
        f.controller->refresh();
        f.settle();
        QStringList selection;
        for (const QString& path : f.controller->selection())
            selection.append(QFileInfo(path).fileName());
        selection.sort();
        QTEST(selection, "selection");
        QStringList awaited;
        for (const QString& path : f.controller->awaitedSelection())
            awaited.append(QFileInfo(path).fileName());
        QTEST(awaited, "awaited");
    }

    // An empty folder invites a drop, while a folder with items that the search text filters out
    // says that nothing matches. In between, with rows to show, the message has to be cleared.
    void emptyAndNoMatches() {
        Fixture f;
        f.disk[f.shelf] = {};
        f.start();
        QCOMPARE(f.surface.state, QStringLiteral("Drop files here"));
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a")});
        f.controller->refresh();
        f.settle();
        QVERIFY(f.surface.state.isEmpty());
        f.controller->searchTextChanged(QStringLiteral("zzz"));
        QCOMPARE(f.surface.state, QStringLiteral("No matches"));
    }

    // When the watcher names what changed, only those items are read. Here "b" is found and
    // inserted, and "c" is no longer found and is removed. The unchanged number of requests proves
    // that the folder was not listed again.
    void aFewChangedNamesArePatchedIn() {
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("c")});
        f.start();
        const qsizetype listings = f.requests.size();
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("b")});
        f.onChange({QStringLiteral("b"), QStringLiteral("c")});
        f.settle();
        QCOMPARE(names(f.surface.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(f.requests.size(), listings);
    }

    // The column "selected" is the number of files selected, counted from the top. "used" tells
    // whether the controller took the key; an unused one is left to the view. Some keys are taken
    // without effect: Ctrl+C with no selection and Ctrl+Z with nothing to undo. Return renames one
    // item only, so with two selected it is left alone.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("effect");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Return renames one") << int(Qt::Key_Return) << 0 << 1 << true << "rename";
        QTest::newRow("Return leaves two") << int(Qt::Key_Return) << 0 << 2 << false << "";
        QTest::newRow("Escape without search") << int(Qt::Key_Escape) << 0 << 0 << false << "";
        QTest::newRow("Ctrl+F searches") << int(Qt::Key_F) << ctrl << 0 << true << "search";
        QTest::newRow("Ctrl+2 lists") << int(Qt::Key_2) << ctrl << 0 << true << "list";
        QTest::newRow("Ctrl+= bigger") << int(Qt::Key_Equal) << ctrl << 0 << true << "bigger";
        QTest::newRow("Shift+Ctrl+= bigger") << int(Qt::Key_Equal) << (ctrl | shift) << 0 << true << "bigger";
        QTest::newRow("Ctrl+- smaller") << int(Qt::Key_Minus) << ctrl << 0 << true << "smaller";
        QTest::newRow("Ctrl+C with nothing selected") << int(Qt::Key_C) << ctrl << 0 << true << "";
        QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << ctrl << 2 << true << "copy";
        QTest::newRow("Ctrl+Z with nothing to undo") << int(Qt::Key_Z) << ctrl << 0 << true << "";
        QTest::newRow("Shift+Right is the view's") << int(Qt::Key_Right) << shift << 0 << false << "";
        QTest::newRow("a letter is the view's") << int(Qt::Key_A) << 0 << 0 << false << "";
        QTest::newRow("Space previews") << int(Qt::Key_Space) << 0 << 2 << true << "preview";
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, selected);
        Fixture f;
        test::RecordedClipboard clipboard;
        f.controller->setServices([&](FilesController::Services& s) { s.clipboard = &clipboard; });
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        f.start();
        QSet<QString> selection;
        for (int i = 0; i < selected; ++i)
            selection.insert(f.disk[f.shelf][i].path);
        f.controller->selectionChanged(selection);
        const double size = f.controller->view(QStringLiteral("shelf")).iconSize;
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QTEST(f.controller->actions().handleKey(event), "used");
        f.settle();
        const double now = f.controller->view(QStringLiteral("shelf")).iconSize;
        // Looks for the traces in a fixed order and names the first one found; an empty text means
        // that the key changed none of them. The preview must name both files in the order of the
        // rows, although the selection is an unordered set.
        QString effect;
        if (!f.surface.renaming.isEmpty())
            effect = QStringLiteral("rename");
        else if (f.surface.searchShown)
            effect = QStringLiteral("search");
        else if (f.controller->view(QStringLiteral("shelf")).mode == FilesViewMode::list)
            effect = QStringLiteral("list");
        else if (now != size)
            effect = now > size ? QStringLiteral("bigger") : QStringLiteral("smaller");
        else if (!clipboard.copiedFiles.isEmpty())
            effect = QStringLiteral("copy");
        else if (f.lastOpened ==
                 QStringList{QStringLiteral("preview"), QStringLiteral("a.txt"), QStringLiteral("b.txt")})
            effect = QStringLiteral("preview");
        QTEST(effect, "effect");
    }

    // Commands depend on what is there at the moment: undo on a recorded operation, copy on a
    // selection, paste on files on the clipboard. Each is checked as unavailable first and then
    // again after its condition was met; redo is checked in its unavailable state only.
    void validation() {
        Fixture f;
        test::RecordedClipboard clipboard;
        f.controller->setServices([&](FilesController::Services& s) { s.clipboard = &clipboard; });
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a.txt")});
        f.start();
        using Command = FilesActions::Command;
        QVERIFY(!f.controller->actions().validate(Command::undo));
        QVERIFY(!f.controller->actions().validate(Command::redo));
        QVERIFY(!f.controller->actions().validate(Command::copy));
        QVERIFY(!f.controller->actions().validate(Command::paste));
        QVERIFY(f.controller->actions().validate(Command::none));
        clipboard.offeredFiles = {QStringLiteral("/elsewhere/a.txt")};
        QVERIFY(f.controller->actions().validate(Command::paste));
        f.controller->selectionChanged({f.disk[f.shelf][0].path});
        QVERIFY(f.controller->actions().validate(Command::copy));
        f.controller->history().record({QStringLiteral("Copy"), {FileChange::created(QStringLiteral("/x"))}});
        QVERIFY(f.controller->actions().validate(Command::undo));
    }

    // At most 20 applications are listed. With 25 able ones the menu holds the default, a
    // separator, 19 others, a separator and "Other…", which makes 23 entries. With one application
    // the middle part and its separator go, and with none only "Other…" is left.
    void openWithMenu() {
        Fixture f;
        QList<DesktopEntry> able;
        for (int i = 0; i < 25; ++i)
            able.append({QStringLiteral("app%1").arg(i),
                         QStringLiteral("App %1").arg(i),
                         {},
                         QStringLiteral("/apps/app%1.desktop").arg(i),
                         {},
                         {}});
        f.controller->setServices([&](FilesController::Services& s) {
            // Refers to the list above rather than copying it, so shortening that list later in
            // the test changes what the next menu is built from.
            s.applicationsFor = [&](const QString& path) {
                // b.txt opens in every other application only.
                if (path.endsWith(u"b.txt"))
                    return able.mid(1);
                return able;
            };
        });
        // Separators become empty texts, so one comparison covers both the entries and how they
        // are grouped.
        const auto titles = [](QMenu& menu) {
            QStringList result;
            for (const QAction* action : menu.actions())
                result.append(action->isSeparator() ? QString() : action->text());
            return result;
        };
        const QUrl a = QUrl::fromLocalFile(QStringLiteral("/f/a.txt"));
        const QUrl b = QUrl::fromLocalFile(QStringLiteral("/f/b.txt"));
        auto menu = f.controller->actions().openWithMenu({a});
        QStringList listed = titles(*menu);
        QCOMPARE(listed.size(), 20 + 3);
        QCOMPARE(listed.first(), QStringLiteral("App 0 (default)"));
        QCOMPARE(listed.at(1), QString());
        QCOMPARE(listed.mid(listed.size() - 2), (QStringList{QString(), QStringLiteral("Other…")}));
        // For several files only the applications able to open all of them are offered. App 0
        // cannot open b.txt, so App 1 becomes the default.
        menu = f.controller->actions().openWithMenu({a, b});
        QCOMPARE(titles(*menu).first(), QStringLiteral("App 1 (default)"));
        able = able.mid(0, 1);
        menu = f.controller->actions().openWithMenu({a});
        QCOMPARE(titles(*menu),
                 (QStringList{QStringLiteral("App 0 (default)"), QString(), QStringLiteral("Other…")}));
        able.clear();
        QCOMPARE(titles(*f.controller->actions().openWithMenu({a})), QStringList{QStringLiteral("Other…")});
        f.controller->actions().openInOtherApp({a}, QStringLiteral("/apps/app0.desktop"));
        QCOMPARE(f.lastOpened, QStringList{QStringLiteral("a.txt")});
    }

    // ---- Folders opened in place

    void openInPlaceListsFoldersUnderTheirRows() {
        Outline o;
        const QString a = o.path(QStringLiteral("A"));
        o.open(QStringLiteral("A"));
        // No events have run since the first call, so the folder counts as open before its listing
        // is in. Otherwise there would be a second watcher and a second listing.
        o.open(QStringLiteral("A")); // a second open changes nothing
        o.f.settle();
        QCOMPARE(o.f.liveWatchers.value(a), 1);
        QCOMPARE(o.listingsOf(a), 1);
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "B", "c"}));
        // Depth counts from the folder shown: its own items have 0, those inside A have 1, and
        // those inside A/sub have 2. The surface gets the same numbers with the rows.
        QCOMPARE(o.f.controller->listing().depth(a + QStringLiteral("/x")), 1);
        QCOMPARE(o.f.controller->listing().depth(a), 0);
        QCOMPARE(o.f.surface.shownOpen, QSet<QString>{a});
        QCOMPARE(o.f.surface.shownDepths.value(a + QStringLiteral("/x")), 1);

        o.open(QStringLiteral("A/sub"));
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "deep", "x", "y", "B", "c"}));
        QCOMPARE(o.f.controller->listing().depth(a + QStringLiteral("/sub/deep")), 2);

        // Closing a folder closes what is open beneath it; opening it again shows that closed.
        o.f.controller->listing().setOpenInPlace({o.item(QStringLiteral("A"))}, false);
        // Checked without running events: closing takes the rows away at once and also releases
        // the watchers of both folders, the nested one included.
        QCOMPARE(o.rows(), QStringList({"A", "B", "c"}));
        QVERIFY(o.f.controller->listing().outline().expanded.isEmpty());
        QCOMPARE(o.f.liveWatchers.value(a), 0);
        QCOMPARE(o.f.liveWatchers.value(a + QStringLiteral("/sub")), 0);
        o.open(QStringLiteral("A"));
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "B", "c"}));
        QCOMPARE(o.f.controller->listing().outline().expanded, QSet<QString>{a});
    }

    void openInPlaceRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("search");
        QTest::newRow("a package") << "App.app" << true << false;
        QTest::newRow("a file") << "c" << true << false;
        QTest::newRow("the icon view") << "A" << false << false;
        QTest::newRow("a search") << "A" << true << true;
    }
    // Both ways of opening are tried, through the selection and with the item itself. Neither may
    // mark the folder as open or ask for its listing. In the search row no text is entered, so the
    // item is still visible and can be looked up.
    void openInPlaceRefused() {
        QFETCH(QString, name);
        QFETCH(bool, list);
        QFETCH(bool, search);
        Outline o;
        if (!list)
            o.f.controller->setViewMode(FilesViewMode::icons);
        if (search)
            o.f.controller->enterSearch();
        o.f.settle();
        const FileItem item = o.item(name);
        o.f.controller->select({item.path});
        QVERIFY(!o.f.controller->listing().openOrCloseInPlace(true));
        o.f.controller->listing().setOpenInPlace({item}, true);
        o.f.settle();
        QVERIFY(o.f.controller->listing().outline().expanded.isEmpty());
        QCOMPARE(o.listingsOf(item.path), 0);
    }

    // Right and Left on the selection, with A and A/sub open.
    void arrowsOpenAndClose_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QStringList>("selection");
        const int right = Qt::Key_Right;
        const int left = Qt::Key_Left;
        const QStringList both{"A", "A/sub"};
        QTest::newRow("Right opens a folder")
            << QStringList{"B"} << right << 0 << true << QStringList{"A", "A/sub", "B"} << QStringList{"B"};
        QTest::newRow("Alt+Right too") << QStringList{"B"} << right << int(Qt::AltModifier) << true
                                       << QStringList{"A", "A/sub", "B"} << QStringList{"B"};
        QTest::newRow("Right on a file")
            << QStringList{"c"} << right << 0 << false << both << QStringList{"c"};
        QTest::newRow("Right on an open folder")
            << QStringList{"A"} << right << 0 << false << both << QStringList{"A"};
        QTest::newRow("Left closes an open subfolder")
            << QStringList{"A/sub"} << left << 0 << true << QStringList{"A"} << QStringList{"A/sub"};
        QTest::newRow("Left inside goes to the parent")
            << QStringList{"A/sub/deep"} << left << 0 << true << both << QStringList{"A/sub"};
        QTest::newRow("Left on a closed top item")
            << QStringList{"c"} << left << 0 << false << both << QStringList{"c"};
        QTest::newRow("Left closes the outer folder and selects it")
            << QStringList{"A"} << left << 0 << true << QStringList{} << QStringList{"A"};
    }
    void arrowsOpenAndClose() {
        QFETCH(QStringList, selected);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Outline o;
        o.open(QStringLiteral("A"));
        // The rows of A have to be there before A/sub can be looked up and opened in turn.
        o.f.settle();
        o.open(QStringLiteral("A/sub"));
        o.f.settle();
        QSet<QString> paths;
        for (const QString& name : selected)
            paths.insert(o.path(name));
        o.f.controller->select(paths);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QTEST(o.f.controller->actions().handleKey(event), "used");
        o.f.settle();
        QTEST(o.relative(o.f.controller->listing().outline().expanded), "expanded");
        QTEST(o.relative(o.f.controller->selection()), "selection");
        // The surface has to be told as well: a selection changed by an arrow key must not stay
        // inside the controller.
        QCOMPARE(o.f.surface.selected, o.f.controller->selection());
    }

    // A file gone from an open folder leaves the rows and the selection; a selected file elsewhere
    // stays, and the outline survives a change of the folder shown.
    void watchersKeepOpenFoldersCurrent() {
        Outline o;
        o.open(QStringLiteral("A"));
        o.f.settle();
        o.f.controller->select({o.path(QStringLiteral("A/x")), o.path(QStringLiteral("c"))});
        // Takes the file off the disk first; the watcher call after it then makes the controller
        // read x and find it gone. Events have to run before the rows change.
        o.f.disk[o.path(QStringLiteral("A"))].removeIf([](const FileItem& i) { return i.name == u"x"; });
        o.f.watchers.value(o.path(QStringLiteral("A")))({QStringLiteral("x")});
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "y", "B", "c"}));
        QCOMPARE(o.relative(o.f.controller->selection()), QStringList{"c"});

        o.f.disk[o.f.shelf].append(item(o.f.shelf, QStringLiteral("d")));
        o.f.watchers.value(o.f.shelf)({QStringLiteral("d")});
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "y", "B", "c", "d"}));

        // Closing the folder of a selected item selects the folder instead.
        o.f.controller->select({o.path(QStringLiteral("A/y")), o.path(QStringLiteral("c"))});
        // The row of A/y disappears with its folder. The selection moves to A so that it does not
        // point at something invisible, and c, which lies outside the folder, stays selected.
        o.f.controller->listing().setOpenInPlace({o.item(QStringLiteral("A"))}, false);
        QCOMPARE(o.relative(o.f.controller->selection()), QStringList({"A", "c"}));
    }

    void overlappingInPlaceListingsKeepTheNewest() {
        Outline o;
        const QString a = o.path(QStringLiteral("A"));
        // Holds back the listing of A, so the folder is open but has no rows yet.
        o.f.autoAnswer = false;
        o.open(QStringLiteral("A"));
        o.f.settle();
        // The watcher already exists although the first listing is unanswered: watching starts
        // when the folder is opened. A change in that time must not be lost, so it causes a second
        // listing of A.
        o.f.watchers.value(a)({});
        o.f.settle();
        QCOMPARE(o.listingsOf(a), 2);
        const QList<FileItem> older = o.f.disk[a];
        o.f.disk[a].append(item(a, QStringLiteral("z")));
        o.f.answerLast();
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "z", "B", "c"}));
        o.f.disk[a] = older;
        // The request before the last is the first listing of A, answered now with the contents
        // from before z was added. Its late arrival must leave the rows as they are.
        o.f.answer(o.f.requests.size() - 2);
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "z", "B", "c"}));
    }

    void failedInPlaceListingClosesTheFolder_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("status");
        QTest::newRow("missing") << false << "";
        QTest::newRow("unreadable") << true << "Permission denied";
    }
    // A was listed as an item of the shelf, so its row stays, but it closes again and its watcher
    // is released. A folder that was deleted closes without a message, while an unreadable one
    // gives the reason as an error.
    void failedInPlaceListingClosesTheFolder() {
        QFETCH(bool, unreadable);
        Outline o;
        o.f.disk.remove(o.path(QStringLiteral("A")));
        o.f.unreadable = unreadable;
        o.open(QStringLiteral("A"));
        o.f.settle();
        QVERIFY(o.f.controller->listing().outline().expanded.isEmpty());
        QCOMPARE(o.rows(), QStringList({"A", "B", "c"}));
        QTEST(o.f.surface.status, "status");
        QCOMPARE(o.f.surface.statusIsError, unreadable);
        QCOMPARE(o.f.liveWatchers.value(o.path(QStringLiteral("A"))), 0);
    }

    // The icon view has no outline, so the rows become flat and the depths are cleared, but the
    // open folders are remembered for the return to the list view. Loading the same folder again
    // keeps them too. Moving to another folder forgets them and releases their watchers, even if
    // the user comes straight back.
    void outlineOutlivesViewsButNotNavigation() {
        Outline o;
        o.open(QStringLiteral("A"));
        o.f.settle();
        o.f.controller->setViewMode(FilesViewMode::icons);
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "B", "c"}));
        QVERIFY(o.f.controller->listing().outline().depths.isEmpty());
        o.f.controller->setViewMode(FilesViewMode::list);
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "B", "c"}));
        o.f.controller->load(); // the same folder again
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "sub", "x", "y", "B", "c"}));

        o.f.controller->showFolder(o.path(QStringLiteral("B")));
        o.f.settle();
        o.f.controller->navigate(o.f.shelf);
        o.f.settle();
        QCOMPARE(o.rows(), QStringList({"A", "B", "c"}));
        QVERIFY(o.f.controller->listing().outline().expanded.isEmpty());
        QCOMPARE(o.f.liveWatchers.value(o.path(QStringLiteral("A"))), 0);
    }

    // Empty titles are separators. One item is named in the menu; several are counted and cannot
    // be renamed. Without any item the menu is that of the folder itself and names the folder.
    void contextMenus_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one item")
            << 1 << QStringList{"Open",   "Open With",        "Quick Look",   "", "Show in File Manager", "",
                                "Rename", "Compress “a.txt”", "Copy “a.txt”", "", "Move to Trash"};
        QTest::newRow("several")
            << 2 << QStringList{"Open", "Open With",        "Quick Look",   "", "Show in File Manager",
                                "",     "Compress 2 Items", "Copy 2 Items", "", "Move to Trash"};
        QTest::newRow("background")
            << 0
            << QStringList{
                   "New Folder", "Paste Items", "", "View", "Sort By", "", "Show “Files” in File Manager"};
    }
    void contextMenus() {
        QFETCH(int, count);
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        f.start();
        const auto menu = f.controller->actions().contextMenu(f.disk[f.shelf].mid(0, count));
        QStringList titles;
        for (const QAction* action : menu->actions())
            titles.append(action->isSeparator() ? QString() : action->text());
        QTEST(titles, "titles");
        if (count == 1) {
            // The menu is never put on screen, so it has to be given its size before its picture
            // can be taken.
            menu->adjustSize();
            QVERIFY(menu->grab().save(brindlet::test::artifactsPath(QStringLiteral("files-menu.png"))));
        }
        if (count == 0)
            QVERIFY(!menu->actions().at(1)->isEnabled()); // nothing to paste
    }

    // Steps: "path <folder> <drag>", "folder <folder> <drag>", "tab <id> <drag>", "end <drag>", "drop".
    // Folders are below the shelf, or below the tab "T" when they start with "T/".
    void springLoading_data() {
        // The first step that moves the column keeps the place it came from as the origin,
        // together with the number of the drag. Further steps of that drag leave the origin alone;
        // a step of another drag replaces it with the place shown at that time. The end of the
        // same drag goes back there, the end of a different one does nothing, and a drop forgets
        // the origin so the column stays. A step to the folder or tab already shown sets no
        // origin.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("tabPath");
        QTest::addColumn<bool>("origin");
        QTest::newRow("path then folder, given up")
            << QStringList{"path A 1", "folder A/C 1", "end 1"} << "shelf" << QStringList{"A", "A/B"}
            << QStringList{} << false;
        QTest::newRow("path then folder, dropped")
            << QStringList{"path A 1", "folder A/C 1", "drop", "end 1"} << "shelf" << QStringList{"A", "A/C"}
            << QStringList{} << false;
        QTest::newRow("tab then folder, given up")
            << QStringList{"tab T 1", "folder T/X 1", "end 1"} << "shelf" << QStringList{"A", "A/B"}
            << QStringList{} << false;
        QTest::newRow("only the shown folder and tab")
            << QStringList{"folder A/B 1", "tab shelf 1", "path A/B 1"} << "shelf" << QStringList{"A", "A/B"}
            << QStringList{} << false;
        QTest::newRow("outside the root")
            << QStringList{"folder T/X 1"} << "shelf" << QStringList{"A", "A/B"} << QStringList{} << false;
        QTest::newRow("another drag's end keeps the origin")
            << QStringList{"folder A/C 1", "end 2"} << "shelf" << QStringList{"A", "A/C"} << QStringList{}
            << true;
        QTest::newRow("an unended drag's origin is replaced")
            << QStringList{"folder A/C 1", "tab T 2", "end 2"} << "shelf" << QStringList{"A", "A/C"}
            << QStringList{} << false;
        QTest::newRow("a second end restores nothing")
            << QStringList{"tab T 1", "end 1", "tab T 3", "end 1"} << "T" << QStringList{"A", "A/B"}
            << QStringList{} << true;
    }

    void springLoading() {
        QFETCH(QStringList, steps);
        Fixture f;
        const QString tabRoot = QStringLiteral("/elsewhere/T");
        for (const QString& folder :
             {f.shelf, f.shelf + QStringLiteral("/A"), f.shelf + QStringLiteral("/A/B"),
              f.shelf + QStringLiteral("/A/C"), tabRoot, tabRoot + QStringLiteral("/X")})
            f.disk.insert(folder, {});
        f.addTab(QStringLiteral("T"), tabRoot);
        f.start();
        f.controller->showFolder(f.shelf + QStringLiteral("/A/B"));
        f.settle();
        f.usage.clear();
        const auto full = [&](const QString& folder) {
            // Cuts the T and keeps the slash: "T/X" becomes the tab's root followed by "/X".
            return folder.startsWith(u"T/") ? tabRoot + folder.mid(1) : f.shelf + u'/' + folder;
        };
        for (const QString& step : steps) {
            const QStringList parts = step.split(u' ');
            // The last word is the number of the drag. The step "drop" has none and gives 0, which
            // that branch does not use; it passes an empty drag, because only the effect on the
            // origin matters here.
            const int drag = parts.last().toInt();
            if (parts[0] == u"path")
                f.controller->drops().springNavigate(full(parts[1]), drag);
            else if (parts[0] == u"folder")
                f.controller->drops().springOpenFolder(full(parts[1]), drag);
            else if (parts[0] == u"tab")
                f.controller->drops().springOpenTab(parts[1], drag);
            else if (parts[0] == u"end")
                f.controller->drops().springDragEnded(drag);
            else
                f.controller->drops().performDrop(DraggingInfo{}, std::nullopt);
            f.settle();
        }
        // Has to be compared before the lines below select the shelf and then T to read the path
        // that each tab keeps for itself.
        QTEST(f.controller->selectedTabId(), "tab");
        const auto relative = [](const QList<QString>& folders, const QString& root) {
            QStringList names;
            for (const QString& folder : folders)
                names.append(folder.mid(root.size() + 1));
            return names;
        };
        f.settings.set(Setting::selectedFolderTab(), QStringLiteral("shelf"));
        QTEST(relative(f.controller->currentPath(), f.shelf), "path");
        f.settings.set(Setting::selectedFolderTab(), QStringLiteral("T"));
        QTEST(relative(f.controller->currentPath(), tabRoot), "tabPath");
        QTEST(f.controller->drops().hasSpringOrigin(), "origin");
    }

    // A drag that moves from one view of the column to another has not ended; one that left them
    // all has, and the column goes back once, with the events of each move.
    void aDragEndsWhenNoViewTakesItUp() {
        Fixture f;
        for (const QString& folder : {f.shelf, f.shelf + QStringLiteral("/A")})
            f.disk.insert(folder, {});
        f.start();
        f.usage.clear();
        // Hands out the number that identifies the current drag. As long as the drag has not
        // ended, further calls return the same number.
        const int drag = f.controller->drops().dragHovering();
        f.controller->drops().springOpenFolder(f.shelf + QStringLiteral("/A"), drag);
        f.settle();
        f.controller->drops().dragLeft();
        // Another view takes the drag up before the clock moves, which calls off the end that
        // dragLeft had prepared.
        QCOMPARE(f.controller->drops().dragHovering(), drag);
        // Runs what is due at once. The column is still in A afterwards, so the prepared end was
        // really cancelled.
        f.clock.advance(0);
        QCOMPARE(f.controller->currentFolder(), std::optional(f.shelf + QStringLiteral("/A")));
        f.controller->drops().dragLeft();
        f.clock.advance(0);
        f.settle();
        QCOMPARE(f.controller->currentFolder(), std::optional(f.shelf));
        // Opening the folder is logged once; going back when the drag ends adds no event of its
        // own.
        QCOMPARE(f.usage, QStringList{QStringLiteral("files.springFolder")});
        // The old drag is over, so hovering starts a new one with a higher number. A late call
        // with the old number then matches nothing.
        QVERIFY(f.controller->drops().dragHovering() > drag);
    }

    // Follows one tab through its life: added, pointed to another folder, removed. The id is an
    // upper-case UUID in groups of 8, 4, 4, 4 and 12 digits, and a new tab is selected and gets an
    // entry for its view. Real temporary folders are used, as a folder that does not exist is
    // refused at the end.
    void addRemoveAndLocateWriteTheSettings() {
        QTemporaryDir folder;
        Fixture f;
        f.start();
        f.chosen = folder.path();
        f.controller->addFolderTab();
        const auto tabs = f.settings.value(Setting::folderTabs());
        QCOMPARE(tabs.size(), 1);
        const QString id = tabs.first().id;
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch());
        QCOMPARE(tabs.first().path, folder.path());
        QCOMPARE(f.settings.value(Setting::selectedFolderTab()), id);
        QVERIFY(f.settings.value(Setting::folderTabViews()).views.contains(id));
        QVERIFY(f.usage.contains(QStringLiteral("files.tabAdded")));

        QTemporaryDir moved;
        f.chosen = moved.path();
        f.controller->locateMissingFolder();
        const auto located = f.settings.value(Setting::folderTabs());
        // Locating changes only where the tab points. The id and name stay, so the selection and
        // the stored view, which refer to the id, remain valid.
        QCOMPARE(located.first().id, id);
        QCOMPARE(located.first().name, tabs.first().name);
        QCOMPARE(located.first().path, moved.path());

        f.controller->removeFolderTab(id);
        QVERIFY(f.settings.value(Setting::folderTabs()).isEmpty());
        QCOMPARE(f.settings.value(Setting::selectedFolderTab()), QStringLiteral("shelf"));
        QVERIFY(f.usage.contains(QStringLiteral("files.tabRemoved")));

        // With the shelf selected the same call writes the shelf's location instead of a tab.
        f.controller->locateMissingFolder();
        QCOMPARE(f.settings.value(Setting::shelfLocation()).reference->path, moved.path());
        f.chosen = QStringLiteral("/no/such/folder");
        f.controller->addFolderTab();
        QVERIFY(f.settings.value(Setting::folderTabs()).isEmpty());
        QCOMPARE(f.surface.status, QStringLiteral("“folder” could not be added."));
    }
};

// File actions against a real worker on a temporary folder.
class TestFilesActions : public QObject {
    Q_OBJECT

    struct Actions {
        // Gives the worker a trash and a temporary folder inside the test's own folder, so nothing
        // outside it is touched. The shelf must really exist here, because it is listed from the
        // disk.
        Actions()
            : worker(std::make_shared<LocalFileSystem>(),
                     std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))),
                     std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp")))) {
            QDir().mkpath(shelf());
            f.disk.clear();
        }
        QString shelf() const { return root.filePath(QStringLiteral("data/Files")); }
        // The trash keeps the files themselves in "files" and a note on each one's origin in
        // "info", as the freedesktop.org trash layout has it. Tests name the part they want to
        // look at.
        QString trash(const char* part) const {
            return root.filePath(QStringLiteral("trash/") + QLatin1String(part));
        }
        // Points the controller at the real worker, folder and lister. Call it before events run:
        // the first load is queued already and would otherwise go to the listings held in memory.
        void attach() {
            f.controller->setServices([this](FilesController::Services& s) {
                s.worker = &worker;
                s.dataFolder = root.filePath(QStringLiteral("data"));
                s.list = [](const QString& path) { return FolderLister::list(path); };
                // The function set by the fixture answers from the disk table, which holds nothing
                // of the real folder, so it is taken out.
                s.readItem = {};
            });
            f.shelf = shelf();
        }
        // Declared before the worker, because the paths of the trash and the temporary folder are
        // taken from it while the worker is being built.
        QTemporaryDir root;
        Fixture f;
        FileWorker worker;
    };

private slots:
    // Two names are taken already, so the third folder gets the number 3. The result is selected
    // and its name editor opens without a proposed name, meaning that it starts from the name on
    // disk.
    void newFolderIsSelectedWithItsEditorOpen() {
        Actions a;
        a.attach();
        QDir(a.shelf()).mkdir(QStringLiteral("untitled folder"));
        QDir(a.shelf()).mkdir(QStringLiteral("untitled folder 2"));
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 2);
        a.f.controller->actions().newFolder();
        const QString made = a.shelf() + QStringLiteral("/untitled folder 3");
        QTRY_COMPARE(a.f.surface.renaming, made);
        QCOMPARE(a.f.controller->selection(), QSet<QString>{made});
        QVERIFY(!a.f.surface.renameName);
        QVERIFY(QFileInfo(made).isDir());
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
    }

    // The operation counts as busy at once, but its text appears only after 0.3 seconds: it is
    // absent at 0.29 and there at 0.31. Short operations therefore never flash a message. A
    // failure replaces the busy text with the error.
    void statusShowsOnlyAfterAMoment() {
        Actions a;
        a.attach();
        // Held by the test, so the operation stays unfinished for as long as the clock is being
        // moved.
        QPromise<FileWorker::Result> slow;
        slow.start();
        a.f.controller->actions().run(QStringLiteral("Move"), QStringLiteral("Moving 2 items…"),
                                      [&](FileWorker&) { return slow.future(); });
        QCOMPARE(a.f.controller->busyCount(), 1);
        a.f.clock.advance(0.29);
        QVERIFY(a.f.surface.status.isEmpty());
        a.f.clock.advance(0.02);
        QCOMPARE(a.f.surface.status, QStringLiteral("Moving 2 items…"));
        QVERIFY(a.f.surface.statusBusy);
        slow.addResult(FileWorker::Result{{}, {QStringLiteral("“x” could not be changed: gone")}, false});
        slow.finish();
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QCOMPARE(a.f.surface.status, QStringLiteral("“x” could not be changed: gone"));
        QVERIFY(a.f.surface.statusIsError);
        QVERIFY(a.f.usage.contains(QStringLiteral("files.operation Move")));
    }

    // Each recorded operation has its number as a path. With 101 of them the oldest, 0, is
    // dropped, and the stack runs from 1 to 100. An operation that changed nothing is not
    // recorded, so the last entry is still 100.
    void undoKeepsTheLastHundred() {
        Actions a;
        a.attach();
        for (int i = 0; i < 101; ++i)
            a.f.controller->history().record(
                {QStringLiteral("Copy"), {FileChange::created(QString::number(i))}});
        QCOMPARE(a.f.controller->history().undoStack().size(), 100);
        QCOMPARE(a.f.controller->history().undoStack().first().changes.first().path, QStringLiteral("1"));
        a.f.controller->history().record({QStringLiteral("Copy"), {}});
        QCOMPARE(a.f.controller->history().undoStack().last().changes.first().path, QStringLiteral("100"));
    }

    // Undoing a new folder moves it to the trash rather than deleting it, so anything put into it
    // since would survive. The entry passes to the redo stack, and redo brings the folder back and
    // returns the entry.
    void newFolderUndoneToTheTrashAndRedoneBack() {
        Actions a;
        a.attach();
        a.f.controller->load();
        a.f.controller->actions().newFolder();
        const QString made = a.shelf() + QStringLiteral("/untitled folder");
        QTRY_COMPARE(a.f.controller->history().undoStack().size(), 1);
        // Undo is ignored while an operation is running. The entry on the stack does not prove
        // that the operation is over, so both are awaited.
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        a.f.controller->actions().undo();
        QTRY_COMPARE(a.f.controller->history().redoStack().size(), 1);
        QVERIFY(!QFileInfo::exists(made));
        QCOMPARE(QDir(a.trash("files")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("untitled folder")});
        QVERIFY(a.f.controller->history().undoStack().isEmpty());
        a.f.controller->actions().redo();
        QTRY_COMPARE(a.f.controller->history().undoStack().size(), 1);
        QVERIFY(QFileInfo(made).isDir());
        QVERIFY(a.f.controller->history().redoStack().isEmpty());
        QCOMPARE(a.f.usage.filter(QRegularExpression(QStringLiteral("^files\\.(undo|redo)$"))),
                 (QStringList{QStringLiteral("files.undo"), QStringLiteral("files.redo")}));
    }

    // Report.pdf is renamed to Summary.pdf and then a new Report.pdf takes the old name. Undo must
    // not overwrite it: it reports what is in the way and leaves Summary.pdf alone. The entry is
    // then dropped from both stacks instead of being offered again.
    void undoOfARenameInTheWayGoesOnNeitherStack() {
        Actions a;
        a.attach();
        QFile(a.shelf() + QStringLiteral("/Report.pdf")).open(QIODevice::WriteOnly);
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 1);
        a.f.controller->actions().rename(a.f.controller->items().first().path, QStringLiteral("Summary.pdf"),
                                         true);
        QTRY_COMPARE(a.f.controller->history().undoStack().size(), 1);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QFile(a.shelf() + QStringLiteral("/Report.pdf")).open(QIODevice::WriteOnly);
        a.f.controller->actions().undo();
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QCOMPARE(a.f.surface.status, QStringLiteral("Can’t undo: “Report.pdf” is in the way."));
        QVERIFY(a.f.surface.statusIsError);
        QVERIFY(a.f.controller->history().undoStack().isEmpty());
        QVERIFY(a.f.controller->history().redoStack().isEmpty());
        QVERIFY(QFileInfo::exists(a.shelf() + QStringLiteral("/Summary.pdf")));
    }

    void aQuickSecondUndoIsIgnored() {
        Actions a;
        a.attach();
        a.f.controller->load();
        a.f.controller->actions().newFolder();
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        a.f.controller->actions().newFolder();
        QTRY_COMPARE(a.f.controller->history().undoStack().size(), 2);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        a.f.controller->actions().undo();
        // The worker may have answered already; only while the first undo runs is the second ignored.
        const bool busy = a.f.controller->busyCount() > 0;
        QCOMPARE(a.f.controller->actions().validate(FilesActions::Command::undo), !busy);
        a.f.controller->actions().undo();
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        // With the second undo ignored, one entry is left on each stack and the first folder still
        // exists. If the worker was quick enough for both to run, the counts are 0 and 2 and that
        // folder is gone.
        QCOMPARE(a.f.controller->history().undoStack().size(), busy ? 1 : 0);
        QCOMPARE(a.f.controller->history().redoStack().size(), busy ? 1 : 2);
        QCOMPARE(QFileInfo::exists(a.shelf() + QStringLiteral("/untitled folder")), busy);
    }

    void trashCompressCopyAndPasteSelectTheirResults() {
        Actions a;
        a.attach();
        test::RecordedClipboard clipboard;
        const QString outside = a.root.filePath(QStringLiteral("outside.txt"));
        QFile(outside).open(QIODevice::WriteOnly);
        clipboard.offeredFiles = {outside};
        a.f.controller->setServices([&](FilesController::Services& s) { s.clipboard = &clipboard; });
        QFile(a.shelf() + QStringLiteral("/Report.pdf")).open(QIODevice::WriteOnly);
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 1);
        const FileItem report = a.f.controller->items().first();
        a.f.controller->actions().compress({report});
        const QString zip = a.shelf() + QStringLiteral("/Report.pdf.zip");
        QTRY_COMPARE(a.f.controller->selection(), QSet<QString>{zip});
        a.f.controller->actions().copyToPasteboard({report});
        // The clipboard here keeps what was copied apart from what it offers for pasting. The
        // paste below therefore brings in outside.txt, not the report copied just now.
        QCOMPARE(clipboard.copiedFiles, QStringList{report.path});
        a.f.controller->actions().pasteFiles();
        QTRY_COMPARE(a.f.controller->selection(), QSet<QString>{a.shelf() + QStringLiteral("/outside.txt")});
        // Pasting copies: the file stays where it came from.
        QVERIFY(QFileInfo::exists(outside));
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        a.f.controller->actions().moveToTrash({report});
        QTRY_VERIFY(!QFileInfo::exists(report.path));
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QCOMPARE(a.f.controller->history().undoStack().last().title, QStringLiteral("Move to Trash"));
        a.f.controller->actions().undo();
        QTRY_VERIFY(QFileInfo::exists(report.path));
        // Restoring an item has to remove its note from the trash as well; one left behind would
        // describe a file that is no longer there.
        QCOMPARE(QDir(a.trash("info")).entryList(QDir::Files), QStringList());
    }

    // Two transfers run into conflicts at the same time, but only one question is open at any
    // moment; the count of open dialogs stays at 1 until the last answer. The answer given for all
    // applies to its own transfer, so d is still asked about.
    void conflictsAreAskedInTurn() {
        Actions a;
        a.attach();
        int sheets = 0;
        // Serves as the receiver of both connections. It is declared after the counter and so
        // destroyed before it, which ends the connections before the counter goes away.
        QObject counting;
        QObject::connect(a.f.controller.get(), &FilesController::dialogBegan, &counting, [&] { ++sheets; });
        QObject::connect(a.f.controller.get(), &FilesController::dialogEnded, &counting, [&] { --sheets; });
        const QString source = a.root.filePath(QStringLiteral("source"));
        QDir().mkpath(source);
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            QFile(source + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
            QFile(a.shelf() + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
        }
        a.f.controller->load();
        a.f.controller->actions().transfer({source + QStringLiteral("/a.txt"),
                                            source + QStringLiteral("/b.txt"),
                                            source + QStringLiteral("/c.txt")},
                                           a.shelf(), TransferKind::copy);
        a.f.controller->actions().transfer({source + QStringLiteral("/d.txt")}, a.shelf(),
                                           TransferKind::copy);
        QTRY_COMPARE(a.f.surface.asked, QStringList{QStringLiteral("a.txt")});
        QCOMPARE(sheets, 1);
        a.f.surface.choose(ConflictChoice::replace, true); // b and c are not asked
        QTRY_COMPARE(a.f.surface.asked, (QStringList{QStringLiteral("a.txt"), QStringLiteral("d.txt")}));
        QCOMPARE(sheets, 1);
        a.f.surface.choose(ConflictChoice::skip, false);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QCOMPARE(sheets, 0);
        // The three files that were replaced are in the trash, not lost. The transfer of d was
        // skipped and changed nothing, so only the first transfer can be undone.
        QCOMPARE(QDir(a.trash("files")).entryList(QDir::Files).size(), 3);
        QCOMPARE(a.f.controller->history().undoStack().size(), 1);
    }

    // A question that nobody can see would block the operation for good. The file is skipped
    // instead and named in an error, and because it was to be moved, it must still be at its
    // source.
    void aConflictOffScreenIsSkippedAndNamed() {
        Actions a;
        a.attach();
        const QString outside = a.root.filePath(QStringLiteral("Report.pdf"));
        QFile(outside).open(QIODevice::WriteOnly);
        QFile(a.shelf() + QStringLiteral("/Report.pdf")).open(QIODevice::WriteOnly);
        a.f.surface.onScreen = false;
        a.f.controller->load();
        a.f.controller->actions().transfer({outside}, a.shelf(), TransferKind::move);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QVERIFY(a.f.surface.asked.isEmpty());
        QVERIFY(a.f.surface.statusIsError);
        QVERIFY2(a.f.surface.status.contains(QStringLiteral("“Report.pdf”")), qPrintable(a.f.surface.status));
        QVERIFY(QFileInfo::exists(outside));
    }

    void anOpenQuestionIsAnsweredStop_data() {
        QTest::addColumn<bool>("teardown");
        QTest::newRow("column left its window") << false;
        QTest::newRow("controller torn down") << true;
    }
    void anOpenQuestionIsAnsweredStop() {
        QFETCH(bool, teardown);
        Actions a;
        a.attach();
        // Shared with the two connected functions, whose receiver is the controller itself, so
        // they keep their own hold on the count while the controller is being destroyed.
        auto sheets = std::make_shared<int>(0);
        QObject::connect(a.f.controller.get(), &FilesController::dialogBegan, a.f.controller.get(),
                         [sheets] { ++*sheets; });
        QObject::connect(a.f.controller.get(), &FilesController::dialogEnded, a.f.controller.get(),
                         [sheets] { --*sheets; });
        const QString source = a.root.filePath(QStringLiteral("source"));
        QDir().mkpath(source);
        for (const char* name : {"a.txt", "b.txt"}) {
            QFile(source + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
            QFile(a.shelf() + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);
        }
        a.f.controller->load();
        a.f.controller->actions().transfer(
            {source + QStringLiteral("/a.txt"), source + QStringLiteral("/b.txt")}, a.shelf(),
            TransferKind::move);
        QTRY_COMPARE(a.f.surface.asked.size(), 1);
        QCOMPARE(*sheets, 1);
        if (teardown) {
            // Destroying the controller has to answer the open question and announce the end of
            // the dialog while its connections still work. The events run afterwards let anything
            // the worker still sends arrive without a controller.
            a.f.controller.reset();
            QCOMPARE(*sheets, 0);
            a.f.settle();
        } else {
            // Leaving the window answers the question with stop. That ends the whole transfer,
            // unlike a skip, which would go on to ask about b. Nothing has been moved at that
            // point.
            a.f.controller->history().columnLeftWindow();
            QTRY_COMPARE(a.f.controller->busyCount(), 0);
            QCOMPARE(*sheets, 0);
            QVERIFY(!a.f.controller->history().asking());
            QCOMPARE(a.f.surface.asked.size(), 1); // stop: b is not asked
        }
        QVERIFY(QFileInfo::exists(source + QStringLiteral("/a.txt")));
        QVERIFY(QFileInfo::exists(source + QStringLiteral("/b.txt")));
    }

    // The empty label means that no hint is shown; "refused" marks a hint that explains why the
    // drop will not be taken. On one volume a drop moves, between volumes it copies. Ctrl asks for
    // a copy and Shift for a move, and a source that allows only copying gets a copy.
    void dropHover_data() {
        QTest::addColumn<QStringList>("dragged"); // under the test's root; "other/" lies on another volume
        QTest::addColumn<QString>("into");        // under the root; empty: the folder shown
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("possible");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("refused");
        const int both = Qt::CopyAction | Qt::MoveAction;
        const int copy = Qt::CopyAction;
        const int move = Qt::MoveAction;
        const int none = Qt::IgnoreAction;
        QTest::newRow("own items over their own background")
            << QStringList{"data/Files/a.txt"} << "" << true << 0 << both << none << "" << false;
        QTest::newRow("the same with Ctrl")
            << QStringList{"data/Files/a.txt"} << "" << true << int(Qt::ControlModifier) << both << copy
            << "Copy to Files" << false;
        // The same file and the same target as two rows above, but the folder is named by a tab
        // and the drag does not count as coming from the column's own views. So the user is told
        // why nothing happens, while dropping on the own background stays silent.
        QTest::newRow("the same over their folder's tab")
            << QStringList{"data/Files/a.txt"} << "data/Files" << false << 0 << both << none
            << "Already in Files" << true;
        QTest::newRow("a folder into itself")
            << QStringList{"data/Files/Box"} << "data/Files/Box/Inner" << false << 0 << both << none
            << "A folder can’t go into itself" << true;
        QTest::newRow("same volume moves")
            << QStringList{"elsewhere/b.txt"} << "" << false << 0 << both << move << "Move to Files" << false;
        QTest::newRow("another volume copies")
            << QStringList{"other/c.txt"} << "" << false << 0 << both << copy << "Copy to Files" << false;
        QTest::newRow("another volume with Shift moves")
            << QStringList{"other/c.txt"} << "" << false << int(Qt::ShiftModifier) << both << move
            << "Move to Files" << false;
        QTest::newRow("a copy-only source copies")
            << QStringList{"elsewhere/b.txt"} << "" << false << 0 << copy << copy << "Copy to Files" << false;
        QTest::newRow("into a folder item") << QStringList{"elsewhere/b.txt"} << "data/Files/Box" << false
                                            << 0 << both << move << "Move to Box" << false;
    }
    void dropHover() {
        QFETCH(QStringList, dragged);
        QFETCH(QString, into);
        QFETCH(bool, own);
        QFETCH(int, modifiers);
        QFETCH(int, possible);
        Actions a;
        a.attach();
        QObject ownView;
        std::optional<QString> label;
        bool refused = false;
        const QString root = a.root.path();
        a.f.controller->setServices([&](FilesController::Services& s) {
            auto volumes = std::make_shared<InMemoryVolumeFacts>();
            // All test files lie on one real disk. Declaring "other" as a volume of its own,
            // inside the one for everything else, makes the controller see a second volume there.
            volumes->setVolume(QStringLiteral("/"), 1, 0);
            volumes->setVolume(root + QStringLiteral("/other"), 2, 0);
            s.volumes = volumes;
        });
        QObject hovering;
        QObject::connect(a.f.controller.get(), &FilesController::dropHover, &hovering,
                         [&](const std::optional<QString>& text, bool isRefused) {
                             label = text;
                             refused = isRefused;
                         });
        a.f.controller->drops().setOwnDragSources({&ownView});
        for (const char* folder : {"data/Files/Box/Inner", "elsewhere", "other"})
            QDir(root).mkpath(QLatin1String(folder));
        for (const char* file : {"data/Files/a.txt", "elsewhere/b.txt", "other/c.txt"})
            QFile(root + u'/' + QLatin1String(file)).open(QIODevice::WriteOnly);
        a.f.controller->load();
        // An empty target means the folder shown, so the controller must have found that folder
        // before the drag is tried.
        QTRY_VERIFY(a.f.controller->currentFolder().has_value());
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : dragged)
            urls.append(QUrl::fromLocalFile(root + u'/' + path));
        data.setUrls(urls);
        DraggingInfo info;
        info.mimeData = &data;
        info.possibleActions = Qt::DropActions(possible);
        info.modifiers = Qt::KeyboardModifiers(modifiers);
        info.source = own ? &ownView : nullptr;
        const std::optional<QString> folder =
            into.isEmpty() ? std::nullopt : std::optional(root + u'/' + into);
        // The label and the refusal arrive through the dropHover signal during this call; the
        // return value is only the action offered. The checks below rely on both.
        QTEST(int(a.f.controller->drops().dropOperation(info, folder, std::nullopt)), "operation");
        QTEST(label.value_or(QString()), "label");
        QTEST(refused, "refused");
    }

    // Over a header tab the drop goes to the tab's folder, named by the tab; a tab whose folder is
    // still being found refuses for now, and one that is gone ends the hover.
    void tabDrops_data() {
        // "operation" is what the hover offers, and the drop itself has to agree with it. "ended"
        // counts how often the hover was ended, which happens only for the tab that does not
        // exist.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("ended");
        QTest::newRow("a folder tab") << "W" << true << int(Qt::MoveAction) << "Move to Work" << 0;
        QTest::newRow("a folder tab not found yet") << "W" << false << int(Qt::IgnoreAction) << "" << 0;
        QTest::newRow("a tab that is gone") << "gone" << true << int(Qt::IgnoreAction) << "" << 1;
    }
    void tabDrops() {
        QFETCH(QString, tab);
        QFETCH(bool, resolved);
        QFETCH(int, operation);
        Actions a;
        a.attach();
        const QString root = a.root.path();
        for (const char* folder : {"elsewhere", "Work"})
            QDir(root).mkpath(QLatin1String(folder));
        QFile(root + QStringLiteral("/elsewhere/b.txt")).open(QIODevice::WriteOnly);
        a.f.addTab(QStringLiteral("W"), root + QStringLiteral("/Work"));
        std::optional<QString> label;
        int ended = 0;
        a.f.controller->setServices([&](FilesController::Services& s) {
            auto volumes = std::make_shared<InMemoryVolumeFacts>();
            volumes->setVolume(QStringLiteral("/"), 1, 0);
            s.volumes = volumes;
        });
        QObject hovering;
        QObject::connect(a.f.controller.get(), &FilesController::dropHover, &hovering,
                         [&](const std::optional<QString>& text, bool) { label = text; });
        QObject::connect(a.f.controller.get(), &FilesController::dropEnded, &hovering, [&] { ++ended; });
        a.f.controller->load();
        QTRY_VERIFY(a.f.controller->currentFolder().has_value());
        // Asking for the tab's folder starts the search for it, and the events let the answer
        // arrive. The row without this step sees the tab as it is while its folder is still being
        // found.
        if (resolved) {
            a.f.controller->tabFolder(tab);
            a.f.settle();
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(root + QStringLiteral("/elsewhere/b.txt"))});
        DraggingInfo info;
        info.mimeData = &data;
        info.possibleActions = Qt::CopyAction | Qt::MoveAction;
        QTEST(int(a.f.controller->tabDropOperation(info, tab)), "operation");
        QTEST(label.value_or(QString()), "label");
        QTEST(ended, "ended");
        // A drop must keep to what the hover promised: it is taken exactly when an action was
        // offered. The check of the file below shows that a refused drop moved nothing.
        QCOMPARE(a.f.controller->dropOnTab(info, tab), operation != Qt::IgnoreAction);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QCOMPARE(QFileInfo::exists(root + QStringLiteral("/Work/b.txt")), operation != Qt::IgnoreAction);
    }

    // A drag can carry several forms of the same thing. Files win over picture data, and a web
    // address wins over the picture beside it, which keeps the real name "photo.jpg" instead of
    // "Image.png". A page becomes a link file named after its title.
    void dropsTakeFilesLinksAndPictures_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("arrived");
        QTest::newRow("a mailto link is offered copy but refused") << "mailto" << false << "";
        QTest::newRow("files beside a picture: the files") << "files+picture" << true << "b.txt";
        QTest::newRow("a picture") << "picture" << true << "Image.png";
        QTest::newRow("an image with its http address: the address") << "picture+http" << true << "photo.jpg";
        QTest::newRow("a web page: its link file") << "page" << true << "Brindlet- the shelf.desktop";
    }
    void dropsTakeFilesLinksAndPictures() {
        QFETCH(QString, content);
        Actions a;
        a.attach();
        const QString root = a.root.path();
        QDir(root).mkpath(QStringLiteral("elsewhere"));
        QFile(root + QStringLiteral("/elsewhere/b.txt")).open(QIODevice::WriteOnly);
        QStringList fetched;
        a.f.controller->setServices([&](FilesController::Services& s) {
            // Stands for the download and always delivers the same few bytes with status 200. Only
            // the content type differs, going by the ending of the address, so the type decides
            // between keeping the download as a picture and writing a link file.
            s.download = [&](const QUrl& url, const QString&) {
                fetched.append(url.toString());
                const QString file = root + QStringLiteral("/download-1");
                QFile out(file);
                out.open(QIODevice::WriteOnly);
                out.write("<html></html>");
                FileDownloader::Download done;
                done.file = file;
                done.status = 200;
                done.url = url;
                done.contentType = url.path().endsWith(u".jpg") ? QStringLiteral("image/jpeg")
                                                                : QStringLiteral("text/html; charset=utf-8");
                return QtFuture::makeReadyFuture(FileDownloader::Result(done));
            };
        });
        a.f.controller->load();
        QTRY_VERIFY(a.f.controller->currentFolder().has_value());
        QMimeData data;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        if (content.contains(u"picture"))
            data.setImageData(picture);
        if (content.startsWith(u"files"))
            data.setUrls({QUrl::fromLocalFile(root + QStringLiteral("/elsewhere/b.txt"))});
        if (content == u"mailto")
            data.setUrls({QUrl(QStringLiteral("mailto:ada@example.com"))});
        if (content.endsWith(u"http"))
            data.setUrls({QUrl(QStringLiteral("https://example.com/photo.jpg"))});
        if (content == u"page") {
            const QString moz = QStringLiteral("https://example.com/shelf\nBrindlet: the shelf");
            // This format is the address and the title on two lines in UTF-16, so the number of
            // bytes is twice the number of characters.
            data.setData(QStringLiteral("text/x-moz-url"),
                         QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2));
        }
        DraggingInfo info;
        info.mimeData = &data;
        info.possibleActions = Qt::CopyAction | Qt::MoveAction;
        // While hovering, the link is offered as a copy; it is turned down only when it is
        // dropped. Both halves are checked, since the drop below must return false for this row.
        if (content == u"mailto")
            QCOMPARE(a.f.controller->drops().dropOperation(info, std::nullopt, std::nullopt), Qt::CopyAction);
        QTEST(a.f.controller->drops().performDrop(info, std::nullopt), "taken");
        QFETCH(QString, arrived);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        // Compares the whole folder, so a leftover such as the raw download would fail the test as
        // much as a missing file.
        QTRY_COMPARE(QDir(a.shelf()).entryList(QDir::Files),
                     arrived.isEmpty() ? QStringList() : QStringList{arrived});
        QVERIFY(a.f.usage.contains(QStringLiteral("files.drop")));
        if (content == u"page") {
            QFile link(a.shelf() + u'/' + arrived);
            QVERIFY(link.open(QIODevice::ReadOnly));
            const QByteArray text = link.readAll();
            QVERIFY2(text.contains("Type=Link\n") && text.contains("URL=https://example.com/shelf\n"), text);
            QCOMPARE(fetched, QStringList{QStringLiteral("https://example.com/shelf")});
        }
    }

    // A colon or slash in the title becomes a hyphen, so "a:b/c" gives "a-b-c". Without a title
    // the host is used, and without a host the word "Link". A long title is cut to 100 characters
    // before the ending is added.
    void linkFileNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("colon and slash") << "a:b/c"
                                         << "https://example.com/"
                                         << "a-b-c.desktop";
        QTest::newRow("no title") << ""
                                  << "https://example.com/page"
                                  << "example.com.desktop";
        QTest::newRow("no title, no host") << ""
                                           << "https:///"
                                           << "Link.desktop";
        QTest::newRow("150 characters")
            << QString(150, u'x') << "https://example.com/" << QString(100, u'x') + ".desktop";
    }
    void linkFileNames() {
        QFETCH(QString, title);
        QFETCH(QString, url);
        QTEST(
            FilesDropHandler::shortcutName(title.isEmpty() ? std::nullopt : std::optional(title), QUrl(url)),
            "name");
        // A title cannot add lines to the link file.
        QVERIFY(!FilesDropHandler::linkFile(QStringLiteral("x\nExec=evil"), QUrl(url)).contains("\nExec="));
    }

    // "byReturn" tells whether the name was confirmed with Return or the editor was merely left. A
    // name refused on Return gives the reason and opens the editor again with what was typed. On
    // leaving, the same name is dropped without a message, as the user has already moved on.
    void renameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("unchanged") << "Report.pdf" << true << "Report.pdf"
                                   << "" << false;
        QTest::newRow("new name") << "Summary.pdf" << true << "Summary.pdf"
                                  << "" << false;
        QTest::newRow("refused by Return") << "a/b" << true << "Report.pdf"
                                           << "A name can’t contain “/”." << true;
        QTest::newRow("refused on leaving") << "a/b" << false << "Report.pdf"
                                            << "" << false;
        QTest::newRow("taken by Return")
            << "Other.pdf" << true << "Report.pdf"
            << "The name “Other.pdf” is already taken. Please choose a different name." << true;
    }
    void renameRules() {
        QFETCH(QString, name);
        QFETCH(bool, byReturn);
        Actions a;
        a.attach();
        QFile(a.shelf() + QStringLiteral("/Report.pdf")).open(QIODevice::WriteOnly);
        QFile(a.shelf() + QStringLiteral("/Other.pdf")).open(QIODevice::WriteOnly);
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 2);
        // The item is looked up rather than taken by position, because two files are listed.
        // Waiting for both above guarantees that the search finds it.
        const FileItem report = *std::ranges::find_if(
            a.f.controller->items(), [](const FileItem& i) { return i.name == QLatin1String("Report.pdf"); });
        a.f.controller->actions().rename(report.path, name, byReturn);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QFETCH(QString, onDisk);
        QTRY_VERIFY(QFileInfo::exists(a.shelf() + u'/' + onDisk));
        QTEST(a.f.surface.status, "status");
        QFETCH(bool, reopened);
        // The editor was not opened before the rename here, so a path recorded by the surface can
        // only come from opening it again after a refusal.
        QCOMPARE(a.f.surface.renaming == report.path, reopened);
        if (reopened)
            QCOMPARE(a.f.surface.renameName, std::optional(name));
        if (onDisk != report.name)
            QTRY_COMPARE(a.f.controller->selection(), QSet<QString>{a.shelf() + u'/' + onDisk});
    }

    // Another program renames the item, saves over it as editors do, or moves it away as its name
    // editor opens, before anything more than the listing was read: the typed name renames the item
    // where it is now, or says that it went, instead of failing on the old path.
    void aRenameOfAnItemChangedAsItsEditorOpened_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("renamed"); // the file that becomes Summary.pdf; "" for none
        QTest::newRow("renamed") << "renamed"
                                 << "Report (old).pdf";
        QTest::newRow("saved over") << "saved over"
                                    << "Report.pdf";
        QTest::newRow("moved away") << "moved away"
                                    << "";
    }
    void aRenameOfAnItemChangedAsItsEditorOpened() {
        QFETCH(QString, change);
        QFETCH(QString, renamed);
        Actions a;
        a.attach();
        QTemporaryDir elsewhere;
        QVERIFY(test::writeFile(a.shelf() + QStringLiteral("/Report.pdf"), "first"));
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 1);
        const QString report = a.f.controller->items().first().path;
        a.f.controller->selectionChanged({report});
        // Opens the editor through the key, as a user does, so that the controller takes note of
        // the item before the other program changes it. Calling rename alone would leave that step
        // out.
        QVERIFY(
            a.f.controller->actions().handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)));
        QCOMPARE(a.f.surface.renaming, report);
        if (change == u"renamed") {
            QVERIFY(QFile::rename(report, a.shelf() + QStringLiteral("/Report (old).pdf")));
        } else if (change == u"saved over") {
            // Writes a second file and renames it over the first, so the path stays the same but a
            // different file is behind it. The system call is used because QFile::rename does not
            // replace an existing file.
            QVERIFY(test::writeFile(a.shelf() + QStringLiteral("/.Report.pdf.saving"), "saved"));
            QCOMPARE(
                ::rename(QFile::encodeName(a.shelf() + QStringLiteral("/.Report.pdf.saving")).constData(),
                         QFile::encodeName(report).constData()),
                0);
        } else {
            QVERIFY(QFile::rename(report, elsewhere.filePath(QStringLiteral("Report.pdf"))));
        }
        // The old path is passed in all three cases, as the editor knows no other. Finding the
        // item's present place is up to the controller.
        a.f.controller->actions().rename(report, QStringLiteral("Summary.pdf"), true);
        const QString summary = a.shelf() + QStringLiteral("/Summary.pdf");
        if (renamed.isEmpty()) {
            QTRY_COMPARE(a.f.surface.status,
                         QStringLiteral("“Report.pdf” was moved or deleted by another program."));
            QVERIFY(!QFileInfo::exists(summary));
        } else {
            QTRY_VERIFY(QFileInfo::exists(summary));
            // The contents show which file was renamed. After saving over, it must be the new file
            // with "saved"; after the other program's rename, it is the original one with "first".
            QCOMPARE(test::readFile(summary),
                     change == u"saved over" ? QByteArray("saved") : QByteArray("first"));
            QVERIFY(!QFileInfo::exists(a.shelf() + u'/' + renamed));
        }
    }

    // Another program deletes the item while its name is edited and a new file takes its inode
    // number, as ext4 gives a freed number to the next file: the typed name renames nothing.
    void aRenameAfterTheItemWasDeletedLeavesTheFileThatTookItsNumber() {
        Actions a;
        a.attach();
        QVERIFY(test::writeFile(a.shelf() + QStringLiteral("/a.txt"), "first"));
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 1);
        const FileItem listed = a.f.controller->items().first();
        a.f.controller->selectionChanged({listed.path});
        QVERIFY(
            a.f.controller->actions().handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)));
        QCOMPARE(a.f.surface.renaming, listed.path);
        // The editor's own reading of the item is done, as it is long before anyone types a name.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        const QString important = a.shelf() + QStringLiteral("/important.txt");
        QVERIFY(QFile::remove(listed.path));
        // Creates the new file again and again until it has the inode number of the deleted one. A
        // volume that has not reused the number by the 21st file cannot show the case, so the test
        // is skipped there and not failed.
        for (int tries = 0;; ++tries) {
            QVERIFY(test::writeFile(important, "IMPORTANT"));
            if (FileItemReader::read(important)->inode == listed.inode)
                break;
            if (tries == 20)
                QSKIP("This volume gave no new file the deleted file's inode number.");
            QVERIFY(QFile::remove(important));
        }
        a.f.controller->actions().rename(listed.path, QStringLiteral("renamed.txt"), true);
        QTRY_COMPARE(a.f.surface.status, QStringLiteral("“a.txt” was moved or deleted by another program."));
        // The number alone would point to this file as the renamed item. It must keep both its
        // name and its contents.
        QCOMPARE(test::readFile(important), QByteArray("IMPORTANT"));
        QVERIFY(!QFileInfo::exists(a.shelf() + QStringLiteral("/renamed.txt")));
    }
};

// Registers both classes with the test runner. The include below brings in what moc generates for
// them; classes with Q_OBJECT declared in a source file need it after their definitions.
BRINDLET_TEST(TestFilesController)
BRINDLET_TEST(TestFilesActions)
#include "tst_FilesController.moc"
