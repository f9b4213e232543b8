#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/FileOps/FileWorker.h"
#include "app/Files/ConflictPromptView.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"
#include "app/Files/FolderLister.h"
#include "app/Files/QuickPreview.h"
#include "app/Files/RecordedHandOffs.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Kit/FilesStatusLine.h"
#include "app/Look/AppLook.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "app/RecordedClipboard.h"
#include "core/Files/FolderLocation.h"
#include "core/LaunchOptions.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/MainClock.h"
#include "core/Timers/ManualClock.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/FolderReader.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/LocalVolumeFacts.h"
#include "platform/Files/NativePath.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "WindowManager.h"

// X11 last: its macros clash with names in the headers above.
#include "XDropTarget.h"
#include "XTestKeyboard.h"
#include "XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The files column over a real shelf folder, in a window of its own; on the test's clock unless
// it is given the real one. Its previews are recorded, or shown in the preview window.
struct Column {
    enum class Preview { recorded, shown };
    explicit Column(Clock* realClock = nullptr, Preview preview = Preview::recorded)
        : clock(realClock ? *realClock : manualClock), settings(SettingsDocument(), nullptr, clock),
          worker(std::make_shared<LocalFileSystem>(),
                 std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))),
                 std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp")))) {
        QDir().mkpath(shelf());
        for (const QString& name :
             {QStringLiteral("Report.pdf"), QStringLiteral("notes.txt"), QStringLiteral("photo.png")}) {
            QFile file(shelf() + u'/' + name);
            file.open(QIODevice::WriteOnly);
            file.write(name.toUtf8().repeated(100));
        }
        QDir(shelf()).mkdir(QStringLiteral("Projects"));
        FilesController::Services services;
        services.settings = &settings;
        services.clock = &clock;
        services.worker = &worker;
        services.dataFolder = root.filePath(QStringLiteral("data"));
        recordHandOffs(services, lastOpened);
        if (preview == Preview::shown)
            services.preview = nullptr;
        // A refused folder fails as one without read permission would (the tests may run as root).
        services.list = [this](const QString& path) {
            if (refused.contains(path))
                return FolderLister::list(
                    path, std::make_shared<FaultyFolderReader>(FaultyFolderReader::Step::open, EACCES));
            return FolderLister::list(path);
        };
        services.readItem = [](const QString& path) {
            return QtConcurrent::run([path] { return FileItemReader::read(path); });
        };
        services.makeFolder = [](const QString& path) {
            return QtConcurrent::run([path] { return QDir().mkpath(path); });
        };
        services.watch = [this](const QString& path,
                                FolderWatcher::Action action) -> std::unique_ptr<QObject> {
            auto watcher = std::make_unique<FolderWatcher>(events, path, std::move(action));
            watcher->start();
            return watcher;
        };
        services.volumes = std::make_shared<LocalVolumeFacts>();
        services.resolve = [this](const FolderReference& reference) { return access.resolve(reference); };
        services.stopAccess = [this](const QString& id) { access.stop(id); };
        services.leases = [this](const std::optional<QStringList>& paths) { return access.leases(paths); };
        services.clipboard = &clipboard;
        controller =
            std::make_unique<FilesController>(std::move(services), std::make_unique<ThumbnailCache>());
        QObject::connect(controller.get(), &FilesController::dropHover, controller.get(),
                         [this](const std::optional<QString>& label, bool) {
                             if (label)
                                 dropLabels.append(*label);
                         });
        view = new FilesColumnView(controller->thumbnails(), clock);
        controller->connectView(view);
        view->resize(360, 420);
        view->show();
    }
    QString shelf() const { return root.filePath(QStringLiteral("data/Files")); }
    bool shot(const QString& name) const {
        QCoreApplication::processEvents();
        const QPoint at = view->mapToGlobal(QPoint(0, 0));
        return view->screen()
            ->grabWindow(0, at.x(), at.y(), view->width(), view->height())
            .save(artifactsPath(name));
    }

    // The column in front with the keyboard, its items listed.
    bool activate(qsizetype count = 4) {
        view->activateWindow();
        return QTest::qWaitForWindowActive(view) &&
               QTest::qWaitFor([this, count] { return controller->visibleItems().size() == count; });
    }
    QString path(const QString& name) const { return shelf() + u'/' + name; }
    // The centre of an item's icon on the screen.
    QPoint iconCentre(const QString& name) const {
        const auto box = view->iconOnScreen(path(name));
        return box ? box->center() : QPoint();
    }
    // The shelf's names, sorted.
    QStringList names() const { return QDir(shelf()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir root;
    ManualClock manualClock;
    Clock& clock;
    SettingsStore settings;
    InotifyFolderEvents events;
    FileWorker worker;
    RecordedClipboard clipboard;
    FolderAccess access;
    std::unique_ptr<FilesController> controller;
    FilesColumnView* view = nullptr; // the controller's
    QSet<QString> refused;
    QStringList lastOpened;
    QStringList dropLabels;
};

void click(XTestPointer& mouse, const QPoint& at) {
    mouse.moveTo(at);
    mouse.button(true);
    mouse.button(false);
}

// A click of its own at `at`. Qt takes a press at the place of a press less than a double-click
// interval before, with no move between that it saw, as that click's second: the row before may
// have pressed there a moment ago, and two moves in a row reach Qt as the last one alone. So first
// a click on the free space, itself maybe such a second; the move from there ends the pair.
void clickAfresh(Column& column, XTestPointer& mouse, const QPoint& at) {
    click(mouse, column.view->mapToGlobal(QPoint(column.view->width() - 30, column.view->height() - 60)));
    click(mouse, at);
}

// Counts the pointer's moves that reach a widget.
struct MoveCounter : QObject {
    int moves = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        return false;
    }
};

// Presses on `from`, drags to `to` in steps and lets go, as a hand would; true once the drag ended.
bool drag(Column& column, XTestPointer& mouse, const QPoint& from, const QPoint& to) {
    bool ended = false;
    const QMetaObject::Connection began =
        QObject::connect(column.view, &FilesColumnView::dragOutBegan, column.view, [&] {
            // The drag runs a loop of its own from here: the hand moves on from inside it.
            QTimer::singleShot(0, column.view, [&] {
                const QPoint start = from + QPoint(24, 0);
                for (int i = 1; i <= 8; ++i)
                    mouse.moveTo(start + (to - start) * i / 8);
                mouse.button(false);
            });
        });
    const QMetaObject::Connection over =
        QObject::connect(column.view, &FilesColumnView::dragOutEnded, column.view, [&] { ended = true; });
    MoveCounter counter;
    auto* items = static_cast<QAbstractScrollArea*>(column.view->itemViewInUse());
    items->viewport()->installEventFilter(&counter);
    mouse.moveTo(from);
    mouse.button(true);
    // The press selects the item under it before the drag starts from it.
    bool pressed = QTest::qWaitFor([&] { return column.controller->selection().size() == 1; });
    // One move at a time: the view takes the first as the start of a drag, a later one as far enough.
    for (int i = 1; i <= 4 && pressed; ++i) {
        const int seen = counter.moves;
        mouse.moveTo(from + QPoint(6 * i, 0));
        pressed = QTest::qWaitFor([&] { return counter.moves > seen || ended; });
    }
    const bool done = pressed && QTest::qWaitFor([&] { return ended; });
    QObject::disconnect(began);
    QObject::disconnect(over);
    if (!done)
        mouse.button(false);
    return done;
}

QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList namesOf(const QList<FileItem>& items) {
    QStringList names;
    for (const FileItem& item : items)
        names.append(item.name);
    return names;
}

// A shell command of another program, run in a folder to its end.
bool runShell(const QString& folder, const QString& command) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

// A file's content of a kind Quick Look shows: a picture, a PDF page or a line of text.
QByteArray contentOf(const QString& kind) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (kind == u"picture") {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(70, 130, 180));
        picture.save(&buffer, "PNG");
    } else if (kind == u"pdf") {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.fillRect(QRect(600, 600, 6000, 4000), QColor(70, 130, 180));
    } else {
        return QByteArrayLiteral("raw");
    }
    return buffer.data();
}

void type(Display* display, KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

} // namespace

class TestFilesOnX11 : public QObject {
    Q_OBJECT

private slots:
    void init() { BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display"); }

    void showsIconsListAndMissing() {
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QVERIFY(column.shot(QStringLiteral("files-view-icons.png")));
        column.controller->setViewMode(FilesViewMode::list);
        QTRY_VERIFY(column.view->listView()->isVisible());
        QVERIFY(column.shot(QStringLiteral("files-view-list.png")));

        QTemporaryDir tab;
        column.controller->addFolderTab(tab.path());
        QTRY_COMPARE(column.controller->rootPath(), std::optional(tab.path()));
        tab.remove();
        column.controller->load();
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Folder not found"));
        QVERIFY(column.view->stateView()->isVisible());
        QVERIFY(column.shot(QStringLiteral("files-view-missing.png")));
    }

    void typedNameRenamesTheFile() {
        Column column;
        Display* display = XOpenDisplay(nullptr);
        BRINDLET_REQUIRE(display, "needs an X11 display for XTest");
        column.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(column.view));
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        column.view->beginRename(column.shelf() + QStringLiteral("/Report.pdf"), std::nullopt);
        auto* editor = column.view->findChild<RenameEditor*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        for (KeySym symbol : {XK_s, XK_u, XK_m, XK_m, XK_a, XK_r, XK_y})
            type(display, symbol);
        type(display, XK_Return);
        XCloseDisplay(display);
        QTRY_VERIFY(QFileInfo::exists(column.shelf() + QStringLiteral("/summary.pdf")));
        QVERIFY(!QFileInfo::exists(column.shelf() + QStringLiteral("/Report.pdf")));
        QTRY_COMPARE(column.controller->selection(),
                     QSet<QString>{column.shelf() + QStringLiteral("/summary.pdf")});
    }

    void returnRenamesTheSelectedItem_data() {
        QTest::addColumn<bool>("list");
        QTest::newRow("icons") << false;
        QTest::newRow("list") << true;
    }
    void returnRenamesTheSelectedItem() {
        QFETCH(bool, list);
        Column column;
        if (list)
            column.controller->setViewMode(FilesViewMode::list);
        QVERIFY(column.activate());
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        const QString notes = column.path(QStringLiteral("notes.txt"));
        const QString alpha = column.path(QStringLiteral("alpha.txt"));
        QTRY_VERIFY(!column.iconCentre(QStringLiteral("notes.txt")).isNull());
        click(mouse, column.iconCentre(QStringLiteral("notes.txt")));
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{notes});

        keys.chord({XK_Return});
        QPointer<RenameEditor> editor;
        QTRY_VERIFY((editor = column.view->findChild<RenameEditor*>()) && editor->isVisible() &&
                    editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("notes.txt"));
        // The editor stays open: what is typed goes into it, over the selected base name.
        for (KeySym symbol : {XK_a, XK_l, XK_p, XK_h, XK_a})
            keys.chord({symbol});
        QTRY_COMPARE(editor->text(), QStringLiteral("alpha.txt"));
        keys.chord({XK_Return});
        QTRY_VERIFY(QFileInfo::exists(alpha));
        QVERIFY(!QFileInfo::exists(notes));
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{alpha});

        // The keyboard is back with the items.
        keys.chord({XK_End});

        const QString last = column.controller->visibleItems().last().path;
        QVERIFY(last != alpha);
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{last});
    }

    // Names whose bytes are not UTF-8 are listed with a readable form, and selecting all, renaming
    // and the Trash act on the bytes they have.
    void namesThatAreNotUtf8_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<QString>("kind"); // what Quick Look shows of it
        for (const bool alone : {true, false}) {
            const char* where = alone ? "alone" : "beside others";
            QTest::addRow("Latin-1, %s", where) << QByteArray("bad-\xE9-latin1.txt") << alone << "text";
            QTest::addRow("stray bytes, %s", where) << QByteArray("bad-\xFF\xFE-utf8.txt") << alone << "text";
            // A valid name that holds the character shown for bytes that are not UTF-8.
            QTest::addRow("U+FFFD, %s", where)
                << QByteArray("valid-\xEF\xBF\xBD-name.txt") << alone << "text";
            if (!alone)
                continue;
            QTest::addRow("Latin-1 picture, %s", where)
                << QByteArray("bad-\xE9-photo.png") << alone << "picture";
            QTest::addRow("stray bytes picture, %s", where)
                << QByteArray("bad-\xFF\xFE-photo.png") << alone << "picture";
            QTest::addRow("Latin-1 PDF, %s", where) << QByteArray("bad-\xE9-report.pdf") << alone << "pdf";
            QTest::addRow("stray bytes PDF, %s", where)
                << QByteArray("bad-\xFF\xFE-report.pdf") << alone << "pdf";
        }
    }
    void namesThatAreNotUtf8() {
        QFETCH(QByteArray, name);
        QFETCH(bool, alone);
        QFETCH(QString, kind);
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty(),
                         "trash-cli is not installed");
        Column column(nullptr, Column::Preview::shown);
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QTemporaryDir own;
        // QTemporaryDir cannot name what it holds.
        const auto cleanup = qScopeGuard([&] {
            LocalFileSystem().remove(own.path());
            LocalFileSystem().remove(column.root.filePath(QStringLiteral("trash")));
        });
        // Alone, a name that holds U+FFFD is in a folder whose name holds it too, on a tab of its own.
        const bool replacement = name.contains("\xEF\xBF\xBD");
        const QString folder = !alone        ? column.shelf()
                               : replacement ? own.path() + QStringLiteral("/valid-\uFFFD-folder")
                                             : own.path();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray bytes = NativePath::encode(folder).value_or(QByteArray()) + '/' + name;
        const QByteArray content = contentOf(kind);
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size() &&
                ::close(fd) == 0);
        QSignalSpy pictures(&column.controller->thumbnails(), &ThumbnailCache::pictureMade);
        if (alone)
            column.controller->addFolderTab(folder);
        else if (!replacement) // such a name arrives by the watcher
            column.controller->load();
        const qsizetype count = alone ? 1 : 5;
        QTRY_COMPARE(column.controller->visibleItems().size(), count);
        QVERIFY(!column.view->stateView()->isVisible());
        const QString path = folder + u'/' + NativePath::decode(name);
        const QList<FileItem> items = column.controller->visibleItems();
        const auto item = std::ranges::find(items, path, &FileItem::path);
        QVERIFY(item != items.end());
        QCOMPARE(item->displayName, NativePath::readable(NativePath::decode(name)));
        QVERIFY(item->displayName.contains(QChar::ReplacementCharacter));
        const QString shotName =
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        // A picture or a page gets its own icon, made from the file's content.
        if (kind != u"text")
            QTRY_VERIFY(std::ranges::any_of(pictures, [&](const QList<QVariant>& made) {
                return made.first().toString().startsWith(path + u'|');
            }));
        QVERIFY(column.shot(QStringLiteral("files-name-not-utf8-%1.png").arg(shotName)));

        // Renamed by keys: the part left alone keeps its bytes.
        QVERIFY(column.activate(count));
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        const auto icon = column.view->iconOnScreen(path);
        QVERIFY(icon);
        clickAfresh(column, mouse, icon->center());
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{path});

        // Quick Look reads the file by its bytes and shows what it holds.
        keys.chord({XK_space});
        QTRY_VERIFY(QuickPreview::isShowing());
        QCOMPARE(QuickPreview::shared().items(), QStringList{path});
        QCOMPARE(QuickPreview::shared().kind(), kind);
        QCOMPARE(QuickPreview::shared().windowTitle(), item->displayName);
        QVERIFY(QuickPreview::shared().grab().save(
            artifactsPath(QStringLiteral("files-preview-not-utf8-%1.png").arg(shotName))));
        keys.chord({XK_space});
        QTRY_VERIFY(!QuickPreview::isShowing());
        QTRY_VERIFY(column.view->itemViewInUse()->hasFocus());
        keys.chord({XK_Return});
        QPointer<RenameEditor> editor;
        QTRY_VERIFY((editor = column.view->findChild<RenameEditor*>()) && editor->hasFocus());
        QCOMPARE(editor->text(), item->displayName);
        for (KeySym symbol : {XK_End, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_m, XK_d})
            keys.chord({symbol});
        QTRY_COMPARE(editor->text(), item->displayName.chopped(3) + QStringLiteral("md"));
        keys.chord({XK_Return});
        const QByteArray renamed = bytes.chopped(3) + "md";
        struct stat status {};
        QTRY_VERIFY(::lstat(renamed.constData(), &status) == 0);
        QCOMPARE(qint64(status.st_size), qint64(content.size()));
        QVERIFY(::lstat(bytes.constData(), &status) != 0);
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{NativePath::decode(renamed)});
        // Listed under its new name, as the user sees it before going on.
        QTRY_VERIFY(namesOf(column.controller->visibleItems())
                        .contains(NativePath::decode(renamed.mid(renamed.lastIndexOf('/') + 1))) &&
                    column.controller->awaitedSelection().isEmpty());

        // Everything selected goes to the Trash, where another program finds it under its bytes.
        QTRY_VERIFY(!column.view->findChild<RenameEditor*>() && column.view->itemViewInUse()->hasFocus());
        keys.chord({XK_Control_L, XK_a});
        QTRY_COMPARE(column.controller->selection().size(), count);
        keys.chord({XK_Control_L, XK_BackSpace});
        QTRY_VERIFY(::lstat(renamed.constData(), &status) != 0);
        QTRY_COMPARE(column.controller->visibleItems().size(), 0);
        QTemporaryDir data;
        QVERIFY(QFile::link(column.root.filePath(QStringLiteral("trash")),
                            data.filePath(QStringLiteral("Trash"))));
        QProcess list;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8:surrogateescape"));
        list.setProcessEnvironment(environment);
        list.start(QStringLiteral("trash-list"), {});
        QVERIFY(list.waitForFinished());
        const QByteArray listed = list.readAllStandardOutput();
        // trash-list reads the record's escaped bytes back to this path, and shows it as we do.
        const QByteArray inTrash = QFile::encodeName(column.root.filePath(QStringLiteral("trash/files/"))) +
                                   renamed.mid(renamed.lastIndexOf('/') + 1);
        QVERIFY(::lstat(inTrash.constData(), &status) == 0);
        QVERIFY2(listed.contains(' ' + NativePath::readable(NativePath::decode(renamed)).toUtf8() + '\n'),
                 listed.constData());
        // Other volumes' Trash folders are listed too: a test beside this one may have mounted one.
        const QByteArray from = ' ' + QFile::encodeName(folder) + '/';
        QCOMPARE(std::ranges::count_if(listed.split('\n'),
                                       [&](const QByteArray& line) { return line.contains(from); }),
                 count);
        if (!alone || replacement)
            return;

        // trash-restore puts a name that is not UTF-8 back with U+FFFD in place of its bytes: that
        // file is listed and goes to the Trash again by keys.
        QProcess restore;
        restore.setProcessEnvironment(environment);
        restore.start(QStringLiteral("trash-restore"), {folder});
        QVERIFY(restore.waitForStarted());
        restore.write("0\n");
        restore.closeWriteChannel();
        QVERIFY(restore.waitForFinished());
        QCOMPARE(restore.exitCode(), 0);
        QTRY_COMPARE(column.controller->visibleItems().size(), 1);
        const FileItem back = column.controller->visibleItems().first();
        QVERIFY2(back.name.contains(QChar::ReplacementCharacter), qPrintable(back.name));
        QCOMPARE(back.name, NativePath::readable(back.name));
        const QByteArray backBytes = NativePath::encode(back.path).value_or(QByteArray());
        QVERIFY(::lstat(backBytes.constData(), &status) == 0);
        QCOMPARE(qint64(status.st_size), qint64(content.size()));
        keys.chord({XK_Control_L, XK_a});
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{back.path});
        keys.chord({XK_Control_L, XK_BackSpace});
        QTRY_VERIFY(::lstat(backBytes.constData(), &status) != 0);
        QTRY_COMPARE(column.controller->visibleItems().size(), 0);
    }

    // The item deleted by another program while its name is typed, and a new file made at once,
    // which ext4 gives the deleted file's inode number: Return renames nothing and says so.
    void aNameTypedAfterTheItemWasDeletedLeavesTheFileThatTookItsNumber() {
        Column column(&MainClock::shared());
        QVERIFY(column.activate());
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        const QString notes = column.path(QStringLiteral("notes.txt"));
        const QString important = column.path(QStringLiteral("important.txt"));
        QTRY_VERIFY(!column.iconCentre(QStringLiteral("notes.txt")).isNull());
        const quint64 number = FileItemReader::read(notes)->inode;
        clickAfresh(column, mouse, column.iconCentre(QStringLiteral("notes.txt")));
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{notes});
        keys.chord({XK_Return});
        QPointer<RenameEditor> editor;
        QTRY_VERIFY((editor = column.view->findChild<RenameEditor*>()) && editor->hasFocus());
        for (KeySym symbol : {XK_a, XK_l, XK_p, XK_h, XK_a})
            keys.chord({symbol});
        QTRY_COMPARE(editor->text(), QStringLiteral("alpha.txt"));

        const QString command = QStringLiteral("rm '%1'; echo IMPORTANT > '%2'").arg(notes, important);
        QCOMPARE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}), 0);
        for (int tries = 0; FileItemReader::read(important)->inode != number; ++tries) {
            if (tries == 20)
                QSKIP("This volume gave the new file another inode number.");
            QVERIFY(QFile::remove(important));
            QVERIFY(writeFile(important, "IMPORTANT\n"));
        }
        QTRY_VERIFY(std::ranges::any_of(column.controller->visibleItems(),
                                        [&](const FileItem& item) { return item.path == important; }));
        QVERIFY(editor && editor->hasFocus());
        keys.chord({XK_Return});
        QTRY_COMPARE(column.view->statusLine()->label()->text(),
                     QStringLiteral("“notes.txt” was moved or deleted by another program."));
        QCOMPARE(contents(important), QStringLiteral("IMPORTANT\n"));
        QVERIFY(!QFileInfo::exists(column.path(QStringLiteral("alpha.txt"))));
    }

    // A name typed while another program renames the item, saves over it as editors do, or moves
    // it away, is not lost silently: the item is renamed where it is now, or the column says that it
    // went.
    void aNameTypedWhileAnotherProgramRenamesTheItem_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("elsewhere"); // where the other program puts notes.txt; "" saves over it
        QTest::addColumn<QString>("status");
        for (const bool list : {false, true}) {
            const char* view = list ? "list" : "icons";
            QTest::addRow("%s: renamed", view) << list << "data/Files/notes (old).txt"
                                               << "";
            QTest::addRow("%s: saved over", view) << list << ""
                                                  << "";
            QTest::addRow("%s: moved away", view) << list << "notes.txt"
                                                  << "“notes.txt” was moved or deleted by another program.";
        }
    }
    void aNameTypedWhileAnotherProgramRenamesTheItem() {
        QFETCH(bool, list);
        QFETCH(QString, elsewhere);
        QFETCH(QString, status);
        // The list at the largest text size and in the dark, for its picture.
        const double scale = Theme::textScale();
        const auto restoreScale = qScopeGuard([scale] { Theme::setTextScale(scale); });
        if (list)
            Theme::setTextScale(1.3);
        Column column(&MainClock::shared());
        if (list)
            column.controller->setViewMode(FilesViewMode::list);
        QVERIFY(column.activate());
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        const QString notes = column.path(QStringLiteral("notes.txt"));
        const QString alpha = column.path(QStringLiteral("alpha.txt"));
        const QString moved = elsewhere.isEmpty() ? QString() : column.root.filePath(elsewhere);
        const QByteArray saved("saved as editors save");
        QTRY_VERIFY(!column.iconCentre(QStringLiteral("notes.txt")).isNull());
        clickAfresh(column, mouse, column.iconCentre(QStringLiteral("notes.txt")));
        QTRY_COMPARE(column.controller->selection(), QSet<QString>{notes});
        keys.chord({XK_Return});
        QPointer<RenameEditor> editor;
        QTRY_VERIFY((editor = column.view->findChild<RenameEditor*>()) && editor->hasFocus());
        for (KeySym symbol : {XK_a, XK_l, XK_p, XK_h, XK_a})
            keys.chord({symbol});
        QTRY_COMPARE(editor->text(), QStringLiteral("alpha.txt"));

        const auto listed = [&](const QString& path, std::optional<qint64> size = std::nullopt) {
            return std::ranges::any_of(column.controller->visibleItems(), [&](const FileItem& item) {
                return item.path == path && (!size || item.size == size);
            });
        };
        if (moved.isEmpty()) {
            const QString written = column.path(QStringLiteral(".notes.txt.saving"));
            QVERIFY(writeFile(written, saved));
            QCOMPARE(QProcess::execute(QStringLiteral("mv"), {written, notes}), 0);
            QTRY_VERIFY(listed(notes, saved.size()));
        } else {
            QCOMPARE(QProcess::execute(QStringLiteral("mv"), {notes, moved}), 0);
            QTRY_VERIFY(!listed(notes));
        }
        QVERIFY(editor && editor->hasFocus());
        keys.chord({XK_Return});
        if (status.isEmpty()) {
            QTRY_VERIFY(QFileInfo::exists(alpha));
            QVERIFY(!QFileInfo::exists(moved.isEmpty() ? notes : moved));
            QCOMPARE(contents(alpha), moved.isEmpty() ? QString::fromLatin1(saved)
                                                      : QStringLiteral("notes.txt").repeated(100));
            QTRY_COMPARE(column.controller->selection(), QSet<QString>{alpha});
        } else {
            QTRY_COMPARE(column.view->statusLine()->label()->text(), status);
            QVERIFY(column.view->statusLine()->isError());
            if (list) {
                QPalette dark(QColor(0x3a, 0x3a, 0x3c), QColor(0x1e, 0x1e, 0x1e));
                dark.setColor(QPalette::WindowText, Qt::white);
                dark.setColor(QPalette::Text, Qt::white);
                dark.setColor(QPalette::ButtonText, Qt::white);
                column.view->setPalette(dark);
            }
            QVERIFY(column.shot(list ? QStringLiteral("files-rename-gone-list-dark-larger.png")
                                     : QStringLiteral("files-rename-gone-icons.png")));
            QVERIFY(!QFileInfo::exists(alpha));
            QCOMPARE(contents(moved), QStringLiteral("notes.txt").repeated(100));
        }
    }

    // Keys typed into either view with an item selected, and what the column does with them.
    void keysReachTheColumn_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QList<KeySym>>("chord");
        QTest::addColumn<QString>("effect");
        for (const bool list : {false, true}) {
            const char* view = list ? "list" : "icons";
            QTest::addRow("%s: Ctrl+F searches", view)
                << list << QList<KeySym>{XK_Control_L, XK_f} << "search";
            QTest::addRow("%s: Space previews", view) << list << QList<KeySym>{XK_space} << "preview";
            QTest::addRow("%s: Ctrl+Down opens", view)
                << list << QList<KeySym>{XK_Control_L, XK_Down} << "open";
            QTest::addRow("%s: Home goes to the first", view) << list << QList<KeySym>{XK_Home} << "first";
        }
        QTest::newRow("icons: Ctrl+2 lists") << false << QList<KeySym>{XK_Control_L, XK_2} << "list";
        QTest::newRow("list: Ctrl+1 shows icons") << true << QList<KeySym>{XK_Control_L, XK_1} << "icons";
    }
    void keysReachTheColumn() {
        QFETCH(bool, list);
        QFETCH(QList<KeySym>, chord);
        QFETCH(QString, effect);
        Column column;
        if (list)
            column.controller->setViewMode(FilesViewMode::list);
        QVERIFY(column.activate());
        XTestKeyboard keys;
        BRINDLET_REQUIRE(keys.isOpen(), "needs an X11 display for XTest");
        const QString notes = column.path(QStringLiteral("notes.txt"));
        // Selected by the column (rows that follow each other would click twice in one place).
        column.controller->select({notes});
        QTRY_COMPARE(column.view->iconView()->selectedPaths() + column.view->listView()->selectedPaths(),
                     QSet<QString>{notes});
        keys.chord(chord);
        if (effect == u"search") {
            QTRY_VERIFY(column.controller->isSearching());
            QTRY_VERIFY(column.view->searchBar()->field()->hasFocus());
        } else if (effect == u"preview") {
            QTRY_COMPARE(column.lastOpened,
                         (QStringList{QStringLiteral("preview"), QStringLiteral("notes.txt")}));
        } else if (effect == u"open") {
            QTRY_COMPARE(column.lastOpened, QStringList{QStringLiteral("notes.txt")});
        } else if (effect == u"first") {
            QTRY_COMPARE(column.controller->selection(),
                         QSet<QString>{column.controller->visibleItems().first().path});
        } else {
            const FilesViewMode mode = effect == u"list" ? FilesViewMode::list : FilesViewMode::icons;
            QTRY_COMPARE(column.view->mode(), mode);
        }
    }

    void dragsMoveIntoFoldersOnly_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("ontoFolder");
        QTest::newRow("onto a folder, icons") << false << true;
        QTest::newRow("onto a folder, list") << true << true;
        QTest::newRow("own background, icons") << false << false;
        QTest::newRow("own background, list") << true << false;
    }
    void dragsMoveIntoFoldersOnly() {
        QFETCH(bool, list);
        QFETCH(bool, ontoFolder);
        Column column;
        // Wide enough for one row of icons: straight down from an item is background only.
        column.view->resize(600, 420);
        if (list)
            column.controller->setViewMode(FilesViewMode::list);
        QVERIFY(column.activate());
        XTestPointer mouse;
        BRINDLET_REQUIRE(mouse.isOpen(), "needs an X11 display for XTest");
        const QStringList before = column.names();
        QTRY_VERIFY(!column.iconCentre(QStringLiteral("notes.txt")).isNull());
        const QPoint from = column.iconCentre(QStringLiteral("notes.txt"));
        const QWidget* items = column.view->itemViewInUse();
        const QPoint to = ontoFolder
                              ? column.iconCentre(QStringLiteral("Projects"))
                              : QPoint(from.x(), items->mapToGlobal(QPoint(0, items->height() - 12)).y());
        QVERIFY(!to.isNull());

        std::optional<QString> lastLabel;
        QObject hovering;
        QObject::connect(column.controller.get(), &FilesController::dropHover, &hovering,
                         [&](const std::optional<QString>& label, bool) { lastLabel = label; });
        QVERIFY(drag(column, mouse, from, to));

        if (ontoFolder) {
            QCOMPARE(lastLabel, std::optional(QStringLiteral("Move to Projects")));
            QTRY_VERIFY(QFileInfo::exists(column.path(QStringLiteral("Projects/notes.txt"))));
            QVERIFY(!QFileInfo::exists(column.path(QStringLiteral("notes.txt"))));
            return;
        }
        // Whatever a drop started is done once later work on the same worker is.
        const QFuture<FileWorker::PathOrError> later = column.worker.temporaryFolder();
        QTRY_VERIFY(later.isFinished());
        QCOMPARE(lastLabel, std::nullopt);
        QCOMPARE(column.names(), before);
    }

    void anotherApplicationIsOfferedEveryAction() {
        Column column;
        QVERIFY(column.activate());
        XTestPointer mouse;
        BRINDLET_REQUIRE(mouse.isOpen(), "needs an X11 display for XTest");
        const QRect frame(column.view->mapToGlobal(QPoint(0, 0)), column.view->size());
        XDropTarget target(QRect(frame.right() + 40, frame.top(), 200, 200));
        BRINDLET_REQUIRE(target.isOpen(), "needs an X11 display for a second client");
        const QStringList before = column.names();
        QTRY_VERIFY(!column.iconCentre(QStringLiteral("notes.txt")).isNull());
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] { target.poll(); });
        answering.start(5);
        QVERIFY(drag(column, mouse, column.iconCentre(QStringLiteral("notes.txt")),
                     QPoint(frame.right() + 140, frame.top() + 100)));
        answering.stop();
        target.poll();
        QStringList offered = target.offered();
        offered.sort();
        QCOMPARE(offered,
                 (QStringList{QStringLiteral("Copy"), QStringLiteral("Link"), QStringLiteral("Move")}));
        QCOMPARE(column.names(), before);
    }

    void replaceIsClickableWhileTheStatusShows() {
        Column column(&MainClock::shared());
        QVERIFY(column.activate());
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        QTemporaryDir outside;
        QFile source(outside.filePath(QStringLiteral("notes.txt")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("new notes");
        source.close();
        column.clipboard.offeredFiles = {source.fileName()};

        keys.chord({XK_Control_L, XK_v});
        QTRY_VERIFY(column.view->conflictView() && column.view->conflictView()->isVisible());
        // The copy's status line comes 0.3 s after the copy began, on the real clock.
        QTRY_VERIFY(column.view->statusLine()->isVisible());
        QVERIFY(column.shot(QStringLiteral("files-conflict-with-status.png")));
        auto* replace =
            column.view->conflictView()->findChild<QPushButton*>(QStringLiteral("conflict.replace"));
        QVERIFY(replace);
        click(mouse, replace->mapToGlobal(replace->rect().center()));
        QTRY_COMPARE(contents(column.path(QStringLiteral("notes.txt"))), QStringLiteral("new notes"));
        QTRY_VERIFY(!column.view->conflictView());
    }

    void anUnreadableTabShowsWhy() {
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QTRY_COMPARE(column.view->iconView()->itemModel().rowCount(), 4);
        QTemporaryDir tab;
        QFile(tab.filePath(QStringLiteral("secret.txt"))).open(QIODevice::WriteOnly);
        column.refused.insert(tab.path());
        column.controller->addFolderTab(tab.path());
        QTRY_COMPARE(column.controller->rootPath(), std::optional(tab.path()));
        QTRY_COMPARE(column.view->statusLine()->label()->text(), QStringLiteral("Permission denied"));
        QVERIFY(column.view->statusLine()->isVisible());
        QVERIFY(column.view->statusLine()->isError());
        // None of the shelf's items stay on show for the tab.
        QVERIFY(column.controller->visibleItems().isEmpty());
        QCOMPARE(column.view->iconView()->itemModel().rowCount(), 0);
        QVERIFY(column.shot(QStringLiteral("files-unreadable-tab.png")));
    }

    // What build tools do to their output folder, and deploy tools to a link to their release,
    // while a tab shows it: the column lists the new folder's contents, and shows nothing of the old
    // under "Folder not found" meanwhile.
    void aFolderMadeAnewIsListed_data() {
        QTest::addColumn<QString>("command"); // in the folder holding "$out"
        QTest::addColumn<QString>("later");
        QTest::addColumn<bool>("linked");    // "$out" is a link to the folder "release"
        QTest::addColumn<QByteArray>("out"); // the name of the folder or link the tab shows
        const QString repoint = QStringLiteral(
            "mkdir next && echo b > next/x.js && ln -s next out.new && mv -T out.new \"$out\"");
        QTest::newRow("a link pointed elsewhere") << repoint << "" << true << QByteArray("out");
        QTest::newRow("a link whose name is not UTF-8 pointed elsewhere")
            << repoint << "" << true << QByteArray("out-\xE9\xFF\xFE");
        QTest::newRow("a link replaced by a folder") << R"(rm "$out" && mkdir "$out" && echo b > "$out"/x.js)"
                                                     << "" << true << QByteArray("out");
        QTest::newRow("deleted and made again") << R"(rm -rf "$out" && mkdir "$out" && echo b > "$out"/x.js)"
                                                << "" << false << QByteArray("out");
        QTest::newRow("replaced by a rename")
            << R"(mkdir out.new && echo b > out.new/x.js && rm -rf "$out" && mv out.new "$out")"
            << "" << false << QByteArray("out");
        QTest::newRow("moved away, another renamed in")
            << R"(mkdir out.new && echo b > out.new/x.js && mv "$out" out.old && mv out.new "$out")"
            << "" << false << QByteArray("out");
        QTest::newRow("deleted, made again later")
            << R"(rm -rf "$out")"
            << R"(mkdir "$out" && echo b > "$out"/x.js)" << false << QByteArray("out");
    }
    void aFolderMadeAnewIsListed() {
        QFETCH(QString, command);
        QFETCH(QString, later);
        QFETCH(bool, linked);
        QFETCH(QByteArray, out);
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QTemporaryDir place;
        // The shell gets the name's bytes as they are; QProcess would pass them as text.
        QString named = QStringLiteral("out=$(printf '");
        for (const char byte : out)
            named += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QChar(u'0'));
        named += QStringLiteral("') && ");
        const auto shell = [&](const QString& line) { return runShell(place.path(), named + line); };
        // QTemporaryDir cannot name what it holds.
        const auto cleanup = qScopeGuard([&] { shell(QStringLiteral(R"(rm -rf "$out")")); });
        QVERIFY(shell(linked ? QStringLiteral(R"(mkdir release && ln -s release "$out")")
                             : QStringLiteral(R"(mkdir "$out")")));
        QVERIFY(shell(QStringLiteral(R"(touch "$out"/old.js "$out"/old.map)")));
        const QString tab = place.path() + u'/' + NativePath::decode(out);
        column.controller->addFolderTab(tab);
        QTRY_COMPARE(column.controller->rootPath(), std::optional(tab));
        QTRY_COMPARE(namesOf(column.controller->visibleItems()),
                     (QStringList{QStringLiteral("old.js"), QStringLiteral("old.map")}));
        QTRY_COMPARE(column.view->iconView()->itemModel().rowCount(), 2);

        QVERIFY(shell(command));
        if (!later.isEmpty()) {
            QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Folder not found"));
            QVERIFY(column.view->stateView()->isVisible());
            QCOMPARE(column.view->iconView()->itemModel().rowCount(), 0);
            QVERIFY(column.shot(QStringLiteral("files-folder-gone.png")));
            QVERIFY(shell(later));
        }
        QTRY_COMPARE(namesOf(column.controller->visibleItems()), QStringList{QStringLiteral("x.js")});
        QTRY_COMPARE(column.view->iconView()->itemModel().rowCount(), 1);
        QVERIFY(column.view->stateView()->isHidden());

        // The new folder is watched in turn.
        QVERIFY(shell(QStringLiteral(R"(echo c > "$out"/y.js)")));
        QTRY_COMPARE(namesOf(column.controller->visibleItems()),
                     (QStringList{QStringLiteral("x.js"), QStringLiteral("y.js")}));
    }

    // A volume taken away from a tab's folder and mounted there again, as udisks does (once with
    // the mount point made anew): the column shows the empty mount point, then the volume's files.
    void aVolumeMountedAgainIsListed_data() {
        QTest::addColumn<QString>("unmount");
        QTest::newRow("mounted again") << "umount vol";
        QTest::newRow("its mount point made anew") << "umount vol && rmdir vol && mkdir vol";
    }
    void aVolumeMountedAgainIsListed() {
        QFETCH(QString, unmount);
        BRINDLET_REQUIRE(::geteuid() == 0, "mounting a volume needs root");
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QTemporaryDir place;
        const QString vol = place.filePath(QStringLiteral("vol"));
        QVERIFY(QDir().mkpath(vol));
        const auto unmounted = qScopeGuard([&] { runShell(place.path(), QStringLiteral("umount -l vol")); });
        QVERIFY(runShell(place.path(),
                         QStringLiteral("mount -t tmpfs -o size=1m tmpfs vol && echo a > vol/old.js")));
        column.controller->addFolderTab(vol);
        QTRY_COMPARE(namesOf(column.controller->visibleItems()), QStringList{QStringLiteral("old.js")});

        QVERIFY(runShell(place.path(), unmount));
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Drop files here"));
        QVERIFY(runShell(place.path(),
                         QStringLiteral("mount -t tmpfs -o size=1m tmpfs vol && echo b > vol/x.js")));
        QTRY_COMPARE(namesOf(column.controller->visibleItems()), QStringList{QStringLiteral("x.js")});
        QTRY_VERIFY(column.view->stateView()->isHidden());
        // The volume's folder is watched in turn.
        QVERIFY(runShell(place.path(), QStringLiteral("echo c > vol/y.js")));
        QTRY_COMPARE(namesOf(column.controller->visibleItems()),
                     (QStringList{QStringLiteral("x.js"), QStringLiteral("y.js")}));
    }

    // The grid of icons, an empty folder and a folder gone, in the light and the dark look and at
    // the largest text, for a reviewer to see.
    void statesInEveryLook_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark") << true << 1.0;
        QTest::newRow("light, largest text") << false << 1.3;
        QTest::newRow("dark, largest text") << true << 1.3;
    }
    void statesInEveryLook() {
        QFETCH(bool, dark);
        QFETCH(double, scale);
        SettingsStore lookSettings{SettingsDocument(), nullptr};
        auto provider = std::make_unique<LookProvider>(LookProvider::Values{false, false, dark});
        LookProvider* desktop = provider.get();
        AppLook look(lookSettings, LaunchOptions{}, std::move(provider));
        look.applyTheme();
        const double oldScale = Theme::textScale();
        Theme::setTextScale(scale);
        const auto back = qScopeGuard([desktop, oldScale] {
            Theme::setTextScale(oldScale);
            desktop->setValues({});
        });
        const QString lookName = QString::fromLatin1(QTest::currentDataTag())
                                     .replace(QStringLiteral(", "), QStringLiteral("-"))
                                     .replace(u' ', u'-');
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QVERIFY(column.shot(QStringLiteral("files-icons-%1.png").arg(lookName)));
        // The list with its heading, a folder's triangle and a selected row.
        column.controller->setViewMode(FilesViewMode::list);
        FilesListView* list = column.view->listView();
        QTRY_VERIFY(list->isVisible() && list->itemModel().rowCount() == 4);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->itemModel().index(1, FilesItemModel::nameColumn)).center());
        QTRY_COMPARE(column.controller->selection().size(), 1);
        QVERIFY(column.shot(QStringLiteral("files-list-%1.png").arg(lookName)));
        column.controller->setViewMode(FilesViewMode::icons);
        QTemporaryDir folder;
        column.controller->addFolderTab(folder.path());
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Drop files here"));
        QVERIFY(column.shot(QStringLiteral("files-empty-%1.png").arg(lookName)));
        QVERIFY(folder.remove());
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Folder not found"));
        QVERIFY(column.shot(QStringLiteral("files-gone-%1.png").arg(lookName)));
    }

    // The look switched from dark back to light while the column shows: the icons of folders and
    // files are drawn in the light look's ink, as they are at a start in it.
    void iconsFollowALiveSwitchOfTheLook() {
        SettingsStore lookSettings{SettingsDocument(), nullptr};
        auto provider = std::make_unique<LookProvider>(LookProvider::Values{false, false, true});
        LookProvider* desktop = provider.get();
        AppLook look(lookSettings, LaunchOptions{}, std::move(provider));
        look.applyTheme();
        const auto back = qScopeGuard([desktop] { desktop->setValues({}); });
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        // A PDF with text beside them, whose picture shows its page on white in the dark too.
        QSignalSpy pictures(&column.controller->thumbnails(), &ThumbnailCache::pictureMade);
        {
            QPdfWriter writer(column.path(QStringLiteral("Summary.pdf")));
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Sans"), 40));
            painter.drawText(QRect(500, 500, 9000, 3000), QStringLiteral("Quarterly summary"));
        }
        QTRY_VERIFY(std::ranges::any_of(pictures, [](const QList<QVariant>& made) {
            return made.first().toString().contains(u"Summary.pdf");
        }));
        // How many of the icon's pixels on screen are dark ink on a light ground (none while the
        // ground is dark).
        const auto inked = [&](const QString& name) {
            const auto box = column.view->iconOnScreen(column.path(name));
            if (!box)
                return -1;
            const QImage shot = column.view->screen()
                                    ->grabWindow(0, box->x(), box->y(), box->width(), box->height())
                                    .toImage();
            if (shot.isNull() || QColor(shot.pixel(0, 0)).lightness() < 200)
                return 0;
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    dark += QColor(shot.pixel(x, y)).lightness() < 90 ? 1 : 0;
            return dark;
        };
        QTRY_VERIFY(column.view->iconOnScreen(column.path(QStringLiteral("Projects"))));
        QVERIFY(column.shot(QStringLiteral("files-icons-before-switch-dark.png")));

        desktop->setValues({false, false, false});
        QTRY_VERIFY(inked(QStringLiteral("Projects")) > 20);
        QTRY_VERIFY(inked(QStringLiteral("notes.txt")) > 20);
        QVERIFY(column.shot(QStringLiteral("files-icons-after-switch-light.png")));
    }

    void useStandardFolderBringsTheShelfBack() {
        Column column;
        // Stored as standard already, as once the user chose it: choosing it again changes nothing.
        column.settings.set(Setting::shelfLocation(), FolderLocation::standard());
        QVERIFY(column.activate());
        XTestPointer mouse;
        BRINDLET_REQUIRE(mouse.isOpen(), "needs an X11 display for XTest");
        QVERIFY(QDir(column.shelf()).removeRecursively());
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Folder not found"));
        QVERIFY(column.view->stateView()->isVisible());
        QVERIFY(!QFileInfo::exists(column.shelf()));
        QPushButton* standard = column.view->stateView()->removeButton();
        QCOMPARE(standard->text(), QStringLiteral("Use Standard Folder"));
        QTRY_VERIFY(standard->isVisible());
        click(mouse, standard->mapToGlobal(standard->rect().center()));
        QTRY_VERIFY(QFileInfo(column.shelf()).isDir());
        // The new shelf is empty: it says so instead of the folder being missing.
        QTRY_COMPARE(column.view->stateView()->titleLabel()->text(), QStringLiteral("Drop files here"));
        QCOMPARE(column.controller->rootPath(), std::optional(column.shelf()));
        QVERIFY(column.shot(QStringLiteral("files-standard-shelf-again.png")));
    }
};

BRINDLET_TEST(TestFilesOnX11)

// An empty folder's tab under a window manager, with the keyboard in its window: its "Drop files
// here" lets the clicks through to the items' view beneath, so keys and the menu work as in a
// full folder.
class TestEmptyFolderOnX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        m_manager = std::make_unique<WindowManager>();
        BRINDLET_REQUIRE(m_manager->runs(), "needs openbox and xprop (scripts/install-deps)");
    }
    void cleanupTestCase() { m_manager.reset(); }

    void takesKeysAndTheMenu_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("onText");
        for (const bool onText : {true, false}) {
            const char* where = onText ? "on the text" : "beside the text";
            QTest::addRow("Ctrl+V pastes, clicked %s", where) << "paste" << onText;
            QTest::addRow("Ctrl+Shift+N makes a folder, clicked %s", where) << "folder" << onText;
            QTest::addRow("a right-click %s opens the menu", where) << "menu" << onText;
        }
    }
    void takesKeysAndTheMenu() {
        QFETCH(QString, action);
        QFETCH(bool, onText);
        Column column;
        QTRY_COMPARE(column.controller->visibleItems().size(), 4);
        QTemporaryDir empty;
        column.controller->addFolderTab(empty.path());
        FilesStateView* state = column.view->stateView();
        QTRY_COMPARE(state->titleLabel()->text(), QStringLiteral("Drop files here"));
        QTRY_VERIFY(state->isVisible() && state->titleLabel()->isVisible());
        column.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(column.view));
        XTestPointer mouse;
        XTestKeyboard keys;
        BRINDLET_REQUIRE(mouse.isOpen() && keys.isOpen(), "needs an X11 display for XTest");
        QTemporaryDir outside;
        const QString copied = outside.filePath(QStringLiteral("copied.txt"));
        QVERIFY(QFile(copied).open(QIODevice::WriteOnly));
        column.clipboard.offeredFiles = {copied};
        const QLabel* title = state->titleLabel();
        const QPoint at = onText ? title->mapToGlobal(title->rect().center())
                                 : state->mapToGlobal(QPoint(12, state->height() - 12));

        if (action == u"menu") {
            // The menu runs a loop of its own: it is read and closed from inside it.
            QStringList items;
            QTimer reading;
            QObject::connect(&reading, &QTimer::timeout, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (const QAction* item : menu->actions())
                        if (!item->isSeparator())
                            items.append(item->text());
                    menu->close();
                }
            });
            reading.start(10);
            mouse.moveTo(at);
            mouse.rightButton(true);
            mouse.rightButton(false);
            QTRY_VERIFY(!items.isEmpty());
            QCOMPARE(items.value(0), QStringLiteral("New Folder"));
            QCOMPARE(items.value(1), QStringLiteral("Paste Items"));
            return;
        }
        // The keyboard is in the window but not in the column, as after a click in the header.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QVERIFY(!column.view->iconView()->hasFocus());
        click(mouse, at);
        QTRY_VERIFY(column.view->iconView()->hasFocus());
        if (action == u"paste") {
            keys.chord({XK_Control_L, XK_v});
            QTRY_VERIFY(QFileInfo::exists(empty.filePath(QStringLiteral("copied.txt"))));
        } else {
            keys.chord({XK_Control_L, XK_Shift_L, XK_n});
            QTRY_VERIFY(QFileInfo(empty.filePath(QStringLiteral("untitled folder"))).isDir());
        }
        QVERIFY(QFileInfo::exists(copied));
    }

private:
    std::unique_ptr<WindowManager> m_manager;
};

BRINDLET_TEST(TestEmptyFolderOnX11)
#include "tst_FilesOnX11.moc"
