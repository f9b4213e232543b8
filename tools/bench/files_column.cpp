// The files column over a folder of 50,000 entries as icons: the time to the first full view and
// the longest main-thread stall meanwhile; then files made and removed by another program, with
// the longest main-thread stall from the watcher's event to the frame painted after the change,
// beside idle spells of the same length and a repaint of the view alone.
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

namespace {

// Ticks of a 1 ms timer: the longest gap between two of them is the longest stall of the main
// thread.
class StallMeter {
public:
    StallMeter() {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.append(now()); });
        m_timer.start();
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    qint64 lastTick() const { return m_ticks.isEmpty() ? -1 : m_ticks.last(); }
    // In milliseconds, over the gaps that end after `from` and begin before `to`.
    double longestStall(qint64 from, qint64 to) const {
        qint64 longest = 0;
        for (qsizetype i = 1; i < m_ticks.size(); ++i) {
            if (m_ticks[i] > from && m_ticks[i - 1] < to)
                longest = std::max(longest, m_ticks[i] - m_ticks[i - 1]);
        }
        return longest / 1e6;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    QList<qint64> m_ticks;
};

// Notes when a widget begins to paint.
struct PaintSpy : QObject {
    PaintSpy(const StallMeter& meter) : meter(meter) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paintedAt = meter.now();
        return false;
    }
    const StallMeter& meter;
    qint64 paintedAt = -1;
};

} // namespace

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
    StallMeter meter;
    qint64 eventAt = -1; // the watcher's first call since the bench cleared it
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
        auto watcher = std::make_unique<FolderWatcher>(events, path, [&, action](const QStringList& names) {
            if (eventAt < 0)
                eventAt = meter.now();
            action(names);
        });
        watcher->start();
        return watcher;
    };
    services.resolve = [](const FolderReference& reference) {
        return QtFuture::makeReadyFuture(FolderAccess::Resolution{reference.path, std::nullopt});
    };

    const qint64 opening = meter.now();
    FilesController controller(std::move(services), std::make_unique<ThumbnailCache>());
    auto* view = new FilesColumnView(controller.thumbnails(), clock);
    controller.connectView(view);
    view->resize(360, 600);
    view->show();
    const FilesItemModel& model = view->iconView()->itemModel();
    while (model.rowCount() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double firstView = (meter.now() - opening) / 1e6;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(); // paint the first screen too
    // What the running event loop deletes between two events (finished tasks' watchers and their
    // results), the bench's own loop leaves: it deletes them before each measure.
    const auto deleteLeftovers = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    deleteLeftovers();
    std::printf("open a folder of %d entries: first full view %.1f ms, longest main-thread stall %.1f ms\n",
                count, firstView, meter.longestStall(opening, meter.now()));

    // Named to sort first, so that every item after it moves.
    QWidget* viewport = view->iconView()->viewport();
    PaintSpy paints(meter);
    viewport->installEventFilter(&paints);
    qint64 changedAt = -1;
    const auto changed = [&] { changedAt = meter.now(); };
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, changed);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, changed);
    QObject::connect(&model, &QAbstractItemModel::modelReset, changed);
    // Runs the loop until the view painted after `since` and the loop turned once more.
    const auto untilPainted = [&](qint64 since) {
        while (paints.paintedAt < since || meter.lastTick() <= paints.paintedAt)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return meter.lastTick();
    };
    QList<double> made, removed, idle, repaint;
    const int runs = 10;
    for (int run = 0; run < runs; ++run) {
        for (const bool make : {true, false}) {
            const QByteArray name = QFile::encodeName(shelf) + "/A new " + QByteArray::number(run) + ".txt";
            eventAt = -1;
            changedAt = -1;
            if (make)
                ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0644));
            else
                ::unlink(name.constData());
            while (changedAt < 0 || eventAt < 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 end = untilPainted(changedAt);
            (make ? made : removed).append(meter.longestStall(eventAt, end));
            if (qEnvironmentVariableIsSet("BENCH_RUNS"))
                std::printf("  %s %d: %.2f ms\n", make ? "made" : "removed", run,
                            (make ? made : removed).last());

            // As long again with nothing to do, after a moment for late notices; then a repaint alone.
            for (const qint64 settled = meter.now() + 20'000'000; meter.now() < settled;)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            deleteLeftovers();
            const qint64 quiet = meter.now();
            while (meter.now() < quiet + (end - eventAt))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            idle.append(meter.longestStall(quiet, meter.lastTick()));
            const qint64 asked = meter.now();
            viewport->update();
            repaint.append(meter.longestStall(asked, untilPainted(asked)));
        }
    }
    if (model.rowCount() != count)
        std::printf("the view shows %d items, not %d\n", model.rowCount(), count);
    const auto line = [](const char* what, QList<double> stalls) {
        std::sort(stalls.begin(), stalls.end());
        std::printf("  %-34s median %6.2f ms, worst %6.2f ms (%lld runs)\n", what, stalls[stalls.size() / 2],
                    stalls.last(), qlonglong(stalls.size()));
    };
    std::printf("longest main-thread stall, watcher event to painted frame (budget 5 ms):\n");
    line("one file made by another program:", made);
    line("one file removed:", removed);
    line("idle, as long:", idle);
    line("a repaint of the view alone:", repaint);
    return 0;
}
