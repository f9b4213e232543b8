#include "Reach.h"
#include "TestRegistry.h"
#include "app/Files/FileWorker.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesListView.h"
#include "app/Files/FilesStateView.h"
#include "app/Files/FolderLister.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The files column over a real shelf folder, in a window of its own.
struct Column {
    Column()
        : settings(SettingsDocument(), nullptr, clock),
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
        services.testMode = true;
        services.list = [](const QString& path) { return FolderLister::list(path); };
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
        controller =
            std::make_unique<FilesController>(std::move(services), std::make_unique<ThumbnailCache>());
        controller->setServices([this](FilesController::Services& s) {
            FolderAccess* access = &controller->access();
            s.resolve = [access](const FolderReference& reference) { return access->resolve(reference); };
            s.stopAccess = [access](const QString& id) { access->stop(id); };
            s.leases = [access](const std::optional<QStringList>& paths) { return access->leases(paths); };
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

    QTemporaryDir root;
    ManualClock clock;
    SettingsStore settings;
    InotifyFolderEvents events;
    FileWorker worker;
    std::unique_ptr<FilesController> controller;
    FilesColumnView* view = nullptr; // the controller's
};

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
};

BRINDLET_TEST(TestFilesOnX11)
#include "tst_FilesOnX11.moc"
