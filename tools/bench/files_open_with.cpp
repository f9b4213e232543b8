// The Open With menu for a selection, from the cached application index: 300 installed
// applications, 25 of them able to open text; one file and twenty files selected.
#include "app/FileOps/FileWorker.h"
#include "app/Files/FilesController.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Apps/ApplicationIndex.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

namespace {

// Sets up a folder of made-up desktop entries, a list of defaults and twenty text files, then
// times how long FilesController takes to build the menu for them. The controller reaches the
// applications through the applicationsFor callback, which finds a file's MIME type and asks one
// shared index. A first, untimed menu makes the index read its files, so the timed ones measure
// the cached case.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir root;
    const QString apps = root.filePath(QStringLiteral("applications"));
    QDir().mkpath(apps);
    for (int i = 0; i < 300; ++i) {
        const QByteArray name = QByteArray("app") + QByteArray::number(i);
        // Only app0 to app24 claim text/plain. Each of the others has a type of its own, such as
        // image/x-kind25, so they fill the index without matching the notes.
        const QByteArray types = i < 25 ? "text/plain;" : "image/x-kind" + QByteArray::number(i) + ";";
        write(apps + u'/' + QString::fromLatin1(name) + QStringLiteral(".desktop"),
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name + " %F\nIcon=" + name +
                  "\nMimeType=" + types + "\n");
    }
    const QString list = root.filePath(QStringLiteral("mimeapps.list"));
    // The default must be one of the first 25 applications, as app7 is, to be among those that
    // open text.
    write(list, "[Default Applications]\ntext/plain=app7.desktop\n");
    const auto index = std::make_shared<ApplicationIndex>(QStringList{apps}, QStringList{list});
    QList<QUrl> files;
    for (int i = 0; i < 20; ++i) {
        const QString path = root.filePath(QStringLiteral("note %1.txt").arg(i));
        write(path, "text\n");
        files.append(QUrl::fromLocalFile(path));
    }

    ManualClock clock;
    SettingsStore settings(SettingsDocument(), nullptr, clock);
    FilesController::Services services;
    services.settings = &settings;
    services.clock = &clock;
    services.dataFolder = root.filePath(QStringLiteral("data"));
    // The callback holds its own shared pointer to the index. It passes the file's own type first
    // and the more general ones after it.
    services.applicationsFor = [index](const QString& path) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        return index->applicationsFor(QStringList{type.name()} + type.allAncestors());
    };
    FilesController controller(std::move(services), std::make_unique<ThumbnailCache>());
    // The index is read once, before the first menu.
    controller.actions().openWithMenu({files.first()});

    // The first pass selects one file, the second all twenty.
    for (const qsizetype selected : {qsizetype(1), qsizetype(20)}) {
        QList<double> times;
        qsizetype rows = 0;
        for (int run = 0; run < 30; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto menu = controller.actions().openWithMenu(files.mid(0, selected));
            times.append(timer.nsecsElapsed() / 1e6);
            rows = menu->actions().size();
        }
        std::ranges::sort(times);
        // With 30 sorted times the median is taken at index 15, the upper of the two middle
        // values. The row count comes from the last menu built.
        std::printf("Open With menu for %lld file(s), %lld rows: median %.2f ms, worst %.2f ms (30 menus)\n",
                    static_cast<long long>(selected), static_cast<long long>(rows), times[times.size() / 2],
                    times.last());
    }
    return 0;
}
