// A drag of 1,000 files hovering over the files column: each hover decision (reading the drag's
// file URLs, their volumes and the drop rules). The first hover of a drag reads the files; the
// others reuse what it read.
#include "app/Columns/DraggingInfo.h"
#include "app/FileOps/FileWorker.h"
#include "app/Files/FilesController.h"
#include "app/Files/FolderLister.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/LocalVolumeFacts.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace brindlet;

namespace {

// The volumes asked for each entry on its own, as without the one-pass read.
class OneByOne : public LocalVolumeFacts {
public:
    QList<Entry> entries(const QStringList& paths) const override { return VolumeFacts::entries(paths); }
};

} // namespace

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
                      std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))),
                      std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp"))));
    auto volumes = std::make_shared<LocalVolumeFacts>();
    FilesController::Services services;
    services.settings = &settings;
    services.clock = &clock;
    services.worker = &worker;
    services.dataFolder = root.filePath(QStringLiteral("data"));
    services.list = [](const QString& path) { return FolderLister::list(path); };
    services.makeFolder = [](const QString& path) { return QtFuture::makeReadyFuture(QDir().mkpath(path)); };
    services.volumes = volumes;
    FilesController controller(std::move(services), std::make_unique<ThumbnailCache>());
    while (!controller.currentFolder())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Drags one after the other, each with data of its own (kept, so no address is reused).
    constexpr int drags = 40;
    constexpr int hovers = 25;
    std::vector<std::unique_ptr<QMimeData>> data;
    const auto measure = [&](const char* reads) {
        QList<double> firsts;
        QList<double> later;
        for (int drag = 0; drag < drags; ++drag) {
            data.push_back(std::make_unique<QMimeData>());
            data.back()->setUrls(urls);
            DraggingInfo info;
            info.mimeData = data.back().get();
            info.possibleActions = Qt::CopyAction | Qt::MoveAction;
            controller.drops().dragHovering();
            for (int hover = 0; hover < hovers; ++hover) {
                QElapsedTimer timer;
                timer.start();
                const Qt::DropAction action =
                    controller.drops().dropOperation(info, std::nullopt, std::nullopt);
                (hover == 0 ? firsts : later).append(timer.nsecsElapsed() / 1e6);
                if (action != Qt::MoveAction)
                    std::printf("unexpected answer %d\n", int(action));
            }
        }
        std::ranges::sort(firsts);
        std::ranges::sort(later);
        std::printf(
            "hover decision over %d dragged files (%d drags of %d hovers), entries read %s: first of a "
            "drag (reads) median %.2f ms, worst %.2f ms; later ones median %.2f ms, worst %.2f ms\n",
            count, drags, hovers, reads, firsts[firsts.size() / 2], firsts.last(), later[later.size() / 2],
            later.last());
    };
    measure("in one pass");
    // For comparison: each entry asked for on its own, as without the one-pass read.
    controller.setServices([](FilesController::Services& s) { s.volumes = std::make_shared<OneByOne>(); });
    measure("one by one");
    return 0;
}
