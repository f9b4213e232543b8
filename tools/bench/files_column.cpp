// The files column over a folder of 50,000 entries: the time to the first full view and the longest
// main-thread stall meanwhile, then one new file from its inotify event to the view showing it.
#include "app/FileOps/FileWorker.h"
#include "app/Files/FilesColumnView.h"
#include "app/Files/FilesController.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FolderLister.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Files/FileItemReader.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace brindlet;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = 50000;
    QTemporaryDir root;
    const QString shelf = root.filePath(QStringLiteral("data/Files"));
    QDir().mkpath(shelf);
    const char* const extensions[] = {".txt", ".png", ".pdf", ".md", ""};
    for (int i = 0; i < count; ++i) {
        const QByteArray name =
            QFile::encodeName(shelf) + "/File " + QByteArray::number(i) + extensions[i % 5];
        ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644));
    }

    ManualClock clock;
    SettingsStore settings(SettingsDocument(), nullptr, clock);
    InotifyFolderEvents events;
    FileWorker worker(std::make_shared<LocalFileSystem>(),
                      std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))),
                      std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp"))));
    QElapsedTimer eventAt;
    FilesController::Services services;
    services.settings = &settings;
    services.clock = &clock;
    services.worker = &worker;
    services.dataFolder = root.filePath(QStringLiteral("data"));
    services.list = [](const QString& path) { return FolderLister::list(path); };
    services.readItem = [](const QString& path) {
        return QtConcurrent::run([path] { return FileItemReader::read(path); });
    };
    services.makeFolder = [](const QString& path) {
        return QtConcurrent::run([path] { return QDir().mkpath(path); });
    };
    services.watch = [&](const QString& path, FolderWatcher::Action action) -> std::unique_ptr<QObject> {
        auto watcher =
            std::make_unique<FolderWatcher>(events, path, [&eventAt, action](const QStringList& names) {
                eventAt.start();
                action(names);
            });
        watcher->start();
        return watcher;
    };
    services.resolve = [](const FolderReference& reference) {
        return QtFuture::makeReadyFuture(FolderAccess::Resolution{reference.path, std::nullopt});
    };

    // The longest gap between ticks of a 1 ms timer is the longest stall of the main thread.
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
    });

    QElapsedTimer opening;
    opening.start();
    sinceTick.start();
    ticks.start();
    FilesController controller(std::move(services), std::make_unique<ThumbnailCache>());
    auto* view = new FilesColumnView(controller.thumbnails(), clock);
    controller.connectView(view);
    view->resize(360, 600);
    view->show();
    const FilesItemModel& model = view->iconView()->itemModel();
    while (model.rowCount() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double firstView = opening.nsecsElapsed() / 1e6;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(); // paint the first screen too
    ticks.stop();
    std::printf("open a folder of %d entries: first full view %.1f ms, longest main-thread stall %.1f ms\n",
                count, firstView, longestStall);

    double worst = 0;
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const QByteArray name = QFile::encodeName(shelf) + "/New " + QByteArray::number(run) + ".txt";
        ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644));
        const int wanted = count + run + 1;
        eventAt.invalidate();
        while (model.rowCount() < wanted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double took = eventAt.isValid() ? eventAt.nsecsElapsed() / 1e6 : -1;
        std::printf("  run %d: %.2f ms\n", run + 1, took);
        worst = std::max(worst, took);
        best = std::min(best, took);
    }
    std::printf("one new file, watcher event to the view showing it: best %.2f ms, worst %.2f ms (5 runs)\n",
                best, worst);
    return 0;
}
