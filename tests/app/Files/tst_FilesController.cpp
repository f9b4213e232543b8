#include "TestRegistry.h"
#include "app/Files/FileWorker.h"
#include "app/Files/FilesColumnSurface.h"
#include "app/Files/FilesController.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/FolderTrash.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDir>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

FileItem item(const QString& folder, const QString& name, bool folderItem = false) {
    FileItem::Values values;
    values.path = folder + u'/' + name;
    values.name = name;
    values.isDirectory = folderItem;
    return FileItem::make(values);
}

QList<FileItem> items(const QString& folder, const QStringList& names) {
    QList<FileItem> result;
    for (const QString& name : names) {
        const bool isFolder = name.endsWith(u'/');
        result.append(item(folder, isFolder ? name.chopped(1) : name, isFolder));
    }
    return result;
}

QStringList names(const QList<FileItem>& list) {
    QStringList result;
    for (const FileItem& entry : list)
        result.append(entry.name);
    return result;
}

// Records what the controller asks of the views.
class Surface : public FilesColumnSurface {
public:
    FilesViewMode mode() const override { return shownMode; }
    void showIcons(const QList<FileItem>& list, const QSet<QString>& selection, double size) override {
        shownMode = FilesViewMode::icons;
        shown = list;
        selected = selection;
        iconSize = size;
        ++shows;
    }
    void showList(const QList<FileItem>& list, const QSet<QString>& selection,
                  const FileSortOrder&) override {
        shownMode = FilesViewMode::list;
        shown = list;
        selected = selection;
        ++shows;
    }
    void insertItem(qsizetype row, const FileItem& entry) override { shown.insert(row, entry); }
    void removeItem(qsizetype row) override { shown.removeAt(row); }
    void replaceItem(qsizetype row, const FileItem& entry) override { shown[row] = entry; }
    void setSelection(const QSet<QString>& selection) override { selected = selection; }
    bool itemViewHasFocus() const override { return false; }
    void focusItemView() override {}
    void showEmpty(const QString& message, bool) override { state = message; }
    void hideState() override { state.clear(); }
    void showMissing(const QString& path) override { state = QStringLiteral("missing ") + path; }
    void setPath(const QList<FilesPathSegment>& segments) override { path = segments; }
    void showStatus(const QString& text, bool isError, bool busy) override {
        status = text;
        statusIsError = isError;
        statusBusy = busy;
    }
    void hideStatus() override { status.clear(); }
    void setSearch(bool visible, const QString&, bool) override { searchShown = visible; }
    void beginRename(const QString& item, const std::optional<QString>& name) override {
        renaming = item;
        renameName = name;
    }
    void textSizeChanged() override {}

    FilesViewMode shownMode = FilesViewMode::icons;
    QList<FileItem> shown;
    QSet<QString> selected;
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
    Fixture() : settings(SettingsDocument(), nullptr, clock) {
        dataFolder = QStringLiteral("/data");
        shelf = dataFolder + QStringLiteral("/Files");
        FilesController::Services services;
        services.settings = &settings;
        services.clock = &clock;
        services.dataFolder = dataFolder;
        services.testMode = true;
        services.resolve = [this](const FolderReference& reference) {
            return QtFuture::makeReadyFuture(FolderAccess::Resolution{
                missing.contains(reference.path) ? std::nullopt : std::optional(reference.path),
                std::nullopt});
        };
        services.stopAccess = [this](const QString& id) { stopped.append(id); };
        services.makeFolder = [this](const QString& path) {
            return QtFuture::makeReadyFuture(!missing.contains(path));
        };
        services.list = [this](const QString& path) {
            auto promise = std::make_shared<QPromise<FolderLister::Result>>();
            promise->start();
            requests.append({path, promise});
            if (autoAnswer)
                answerLast();
            return promise->future();
        };
        services.readItem = [this](const QString& path) {
            const auto at = std::ranges::find_if(disk[QFileInfo(path).path()],
                                                 [&](const FileItem& i) { return i.path == path; });
            return QtFuture::makeReadyFuture(
                at == disk[QFileInfo(path).path()].end() ? std::optional<FileItem>() : std::optional(*at));
        };
        services.watch = [this](const QString& path, FolderWatcher::Action action) {
            watched = path;
            onChange = action;
            return std::make_unique<QObject>();
        };
        services.usage = [this](const QString& event, const UsageLog::Fields& fields) {
            usage.append(fields.isEmpty() ? event : event + u' ' + fields.values().join(u','));
        };
        services.chooseFolder = [this](const OpenPanel&) { return chosen; };
        controller = std::make_unique<FilesController>(std::move(services), nullptr);
        controller->setSurface(&surface, nullptr);
    }

    // Answers the listing request at `index` from `disk`.
    void answer(qsizetype index) {
        auto& [path, promise] = requests[index];
        if (disk.contains(path))
            promise->addResult(FolderLister::Result(disk.value(path)));
        else
            promise->addResult(FolderLister::Result(std::unexpected(FolderReader::Failure{
                unreadable ? FolderReader::Problem::unreadable : FolderReader::Problem::missing,
                QStringLiteral("Permission denied")})));
        promise->finish();
    }
    void answerLast() { answer(requests.size() - 1); }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Lets the first load run with every listing answered at once.
    void start() {
        autoAnswer = true;
        settle();
    }
    FolderReference addTab(const QString& id, const QString& path) {
        const FolderReference reference{id, QFileInfo(path).fileName(), path.toUtf8(), path};
        auto list = settings.value(Setting::folderTabs());
        list.append(reference);
        settings.set(Setting::folderTabs(), list);
        return reference;
    }

    ManualClock clock;
    SettingsStore settings;
    QString dataFolder;
    QString shelf;
    QSet<QString> missing;
    QHash<QString, QList<FileItem>> disk;
    bool unreadable = false;
    bool autoAnswer = false;
    QList<std::pair<QString, std::shared_ptr<QPromise<FolderLister::Result>>>> requests;
    QStringList stopped;
    QString watched;
    FolderWatcher::Action onChange;
    QStringList usage;
    std::optional<QString> chosen;
    Surface surface;
    std::unique_ptr<FilesController> controller;
};

} // namespace

class TestFilesController : public QObject {
    Q_OBJECT

private slots:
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
        f.controller->refresh();
        f.settle();
        QCOMPARE(f.requests.size(), 2);
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("b")});
        f.answer(1);
        f.settle();
        QCOMPARE(names(f.surface.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a")});
        f.answer(0);
        f.settle();
        QCOMPARE(names(f.surface.shown), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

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
        QVERIFY(!f.controller->remembers(folders.first()));
        QVERIFY(f.controller->remembers(folders[1]));
        QVERIFY(f.controller->remembers(folders.last()));
    }

    void hugeListingIsNeverRemembered() {
        Fixture f;
        QStringList many;
        for (int i = 0; i < 20001; ++i)
            many.append(QString::number(i));
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("small")});
        f.start();
        QVERIFY(f.controller->remembers(f.shelf));
        f.disk[f.shelf] = items(f.shelf, many);
        f.controller->refresh();
        f.settle();
        QVERIFY(!f.controller->remembers(f.shelf));
    }

    void threeRefreshesGiveOneMoreReload() {
        Fixture f;
        f.disk[f.shelf] = {};
        f.start();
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
        f.onChange({});
        f.settle();
        QCOMPARE(f.controller->currentFolder(), f.shelf);
        QCOMPARE(names(f.surface.shown), QStringList{QStringLiteral("sub")});
        QCOMPARE(f.surface.status, unreadable ? QStringLiteral("Permission denied") : QString());
    }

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
        f.missing.insert(QStringLiteral("/a"));
        f.controller->load();
        f.settle();
        QCOMPARE(f.surface.state, QStringLiteral("missing /a"));
        QVERIFY(f.surface.path.isEmpty());
    }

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
        const auto full = [&](const QString& relative) {
            return relative.startsWith(u'/') ? relative
                   : relative.isEmpty()      ? f.shelf
                                             : f.shelf + u'/' + relative;
        };
        f.controller->showFolder(full(QStringLiteral("A/B/C")));
        f.controller->select({full(QStringLiteral("keep"))});
        if (action == QLatin1String("navigate"))
            f.controller->navigate(full(target));
        else if (action == QLatin1String("up"))
            f.controller->goUp();
        else
            f.controller->showFolder(full(target));
        QStringList path;
        for (const QString& folder : f.controller->currentPath())
            path.append(folder.mid(f.shelf.size() + 1));
        QTEST(path, "path");
        QStringList selection;
        for (const QString& selected : f.controller->selection())
            selection.append(selected.mid(f.shelf.size() + 1));
        QTEST(selection, "selection");
    }

    void upAtTheRootKeepsSearching() {
        Fixture f;
        f.start();
        f.controller->enterSearch();
        f.controller->goUp();
        QVERIFY(f.controller->isSearching());
        f.controller->showFolder(f.shelf + QStringLiteral("/A"));
        QVERIFY(!f.controller->isSearching());
    }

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
        f.controller->changeIconSize(1);
        QCOMPARE(f.settings.value(Setting::folderTabViews()).views.value(QStringLiteral("A")).iconSize, 128);
        QCOMPARE(f.settings.value(Setting::filesIconSize()), 64);
    }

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
        for (int i = count; i > 0; --i)
            many.append(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0')));
        f.disk[f.shelf] = items(f.shelf, many);
        f.start();
        QTRY_COMPARE(f.surface.shown.size(), count);
        QCOMPARE(f.surface.shown.first().name, QStringLiteral("f00001"));
        f.controller->searchTextChanged(QStringLiteral("f0000"));
        QCOMPARE(f.surface.shown.size() == 9, atOnce);
        QTRY_COMPARE(f.surface.shown.size(), 9);
    }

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
    void keepSelection() {
        QFETCH(QStringList, listed);
        Fixture f;
        f.disk[f.shelf] = items(f.shelf, {QStringLiteral("a"), QStringLiteral("b")});
        f.start();
        f.controller->select(
            {f.shelf + QStringLiteral("/a"), f.shelf + QStringLiteral("/b"), f.shelf + QStringLiteral("/c")});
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
        QCOMPARE(located.first().id, id);
        QCOMPARE(located.first().name, tabs.first().name);
        QCOMPARE(located.first().path, moved.path());

        f.controller->removeFolderTab(id);
        QVERIFY(f.settings.value(Setting::folderTabs()).isEmpty());
        QCOMPARE(f.settings.value(Setting::selectedFolderTab()), QStringLiteral("shelf"));
        QVERIFY(f.usage.contains(QStringLiteral("files.tabRemoved")));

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
        Actions()
            : worker(std::make_shared<LocalFileSystem>(),
                     std::make_shared<FolderTrash>(root.filePath(QStringLiteral("trash"))),
                     std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp")))) {
            QDir().mkpath(shelf());
            f.disk.clear();
        }
        QString shelf() const { return root.filePath(QStringLiteral("data/Files")); }
        void attach() {
            f.controller->setServices([this](FilesController::Services& s) {
                s.worker = &worker;
                s.dataFolder = root.filePath(QStringLiteral("data"));
                s.list = [](const QString& path) { return FolderLister::list(path); };
                s.readItem = {};
            });
            f.shelf = shelf();
        }
        QTemporaryDir root;
        Fixture f;
        FileWorker worker;
    };

private slots:
    void newFolderIsSelectedWithItsEditorOpen() {
        Actions a;
        a.attach();
        QDir(a.shelf()).mkdir(QStringLiteral("untitled folder"));
        QDir(a.shelf()).mkdir(QStringLiteral("untitled folder 2"));
        a.f.controller->load();
        QTRY_COMPARE(a.f.controller->items().size(), 2);
        a.f.controller->newFolder();
        const QString made = a.shelf() + QStringLiteral("/untitled folder 3");
        QTRY_COMPARE(a.f.surface.renaming, made);
        QCOMPARE(a.f.controller->selection(), QSet<QString>{made});
        QVERIFY(!a.f.surface.renameName);
        QVERIFY(QFileInfo(made).isDir());
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
    }

    void statusShowsOnlyAfterAMoment() {
        Actions a;
        a.attach();
        QPromise<FileWorker::Result> slow;
        slow.start();
        a.f.controller->run(QStringLiteral("Move"), QStringLiteral("Moving 2 items…"),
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
        const FileItem report = *std::ranges::find_if(
            a.f.controller->items(), [](const FileItem& i) { return i.name == QLatin1String("Report.pdf"); });
        a.f.controller->rename(report, name, byReturn);
        QTRY_COMPARE(a.f.controller->busyCount(), 0);
        QFETCH(QString, onDisk);
        QTRY_VERIFY(QFileInfo::exists(a.shelf() + u'/' + onDisk));
        QTEST(a.f.surface.status, "status");
        QFETCH(bool, reopened);
        QCOMPARE(a.f.surface.renaming == report.path, reopened);
        if (reopened)
            QCOMPARE(a.f.surface.renameName, std::optional(name));
        if (onDisk != report.name)
            QTRY_COMPARE(a.f.controller->selection(), QSet<QString>{a.shelf() + u'/' + onDisk});
    }
};

BRINDLET_TEST(TestFilesController)
BRINDLET_TEST(TestFilesActions)
#include "tst_FilesController.moc"
