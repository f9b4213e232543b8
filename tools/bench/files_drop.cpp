// A drag of 1,000 files hovering over the files column: each hover decision (reading the drag's
// file URLs, their volumes and the drop rules). The first hover of a drag reads the files; the
// others reuse what it read.
#include "app/Columns/DraggingInfo.h"
#include "app/Files/FileWorker.h"
#include "app/Files/FilesController.h"
#include "app/Files/FolderLister.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Files/FolderTrash.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/LocalVolumeFacts.h"
#include "platform/Files/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace brindlet;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = 1000;
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    QDir().mkpath(root.filePath(QStringLiteral("data/Files")));
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString path = source + QStringLiteral("/File %1.txt").arg(i);
        ::close(::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644));
        urls.append(QUrl::fromLocalFile(path));
    }

    ManualClock clock;
    SettingsStore settings(SettingsDocument(), nullptr, clock);
    FileWorker worker(std::make_shared<LocalFileSystem>(),
                      std::make_shared<FolderTrash>(root.filePath(QStringLiteral("trash"))),
                      std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp"))));
    LocalVolumeFacts volumes;
    FilesController::Services services;
    services.settings = &settings;
    services.clock = &clock;
    services.worker = &worker;
    services.dataFolder = root.filePath(QStringLiteral("data"));
    services.list = [](const QString& path) { return FolderLister::list(path); };
    services.makeFolder = [](const QString& path) { return QtFuture::makeReadyFuture(QDir().mkpath(path)); };
    services.volume = [&volumes](const QString& path) { return volumes.device(path); };
    FilesController controller(std::move(services), std::make_unique<ThumbnailCache>());
    while (!controller.currentFolder())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QMimeData data;
    data.setUrls(urls);
    DraggingInfo info;
    info.mimeData = &data;
    info.possibleActions = Qt::CopyAction | Qt::MoveAction;
    QList<double> times;
    double first = 0;
    controller.dragHovering();
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Qt::DropAction action = controller.dropOperation(info, std::nullopt, std::nullopt);
        times.append(timer.nsecsElapsed() / 1e6);
        if (run == 0)
            first = times.last();
        if (action != Qt::MoveAction)
            std::printf("unexpected answer %d\n", int(action));
    }
    std::ranges::sort(times);
    std::printf("hover decision over %d dragged files: first (reads) %.2f ms, median %.2f ms, worst %.2f ms "
                "(50 hovers of one drag)\n",
                count, first, times[times.size() / 2], times.last());
    return 0;
}
