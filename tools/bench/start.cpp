// Start of the application to the end of AppController::start(), with temporary XDG folders and
// no pages: the wall time, the resident memory (and PSS) after start, whether QtWebEngine or a GL
// driver is mapped, and whether a web-engine process runs. Then the note editor's first showing
// with a 100 KB note, from showing its view to the page's first paint of the note: at once after
// start (the engine loads on the way), or with "--prewarmed" after the page was made and loaded
// hidden, as the idle prewarm does; and the memory figures again. Run under xvfb-run (or in a
// session); tools/bench/start_beside_copyq.py measures the real start beside CopyQ's.
#include "BenchSupport.h"
#include "app/AppDelegate.h"
#include "app/BrindletApplication.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "core/LaunchOptions.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/DisplayPlatform.h"
#include "platform/Dialogs/Dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

using namespace brindlet;

namespace {

// Milliseconds since the process started (the loader's work before main included), at the
// kernel's clock-tick resolution.
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command (which may hold spaces) start after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return (now - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer wall;
    wall.start();
    QTemporaryDir home;
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QDir(home.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    }
    if (const auto problem = DisplayPlatform::prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const double applicationAt = double(wall.nsecsElapsed()) / 1e6;
    const BuildInfo build = BuildInfo::current(DistributionChannel::direct);
    LaunchOptions options;
    options.testMode = true; // no status item, hot keys or dialogs: the start itself
    Dialogs::install(Dialogs::make(options));
    AppDelegate delegate(build, options, {}, nullptr);
    double startedAt = 0;
    double sinceStart = 0;
    QObject::connect(&delegate, &AppDelegate::launched, [&] {
        startedAt = double(wall.nsecsElapsed()) / 1e6;
        sinceStart = sinceProcessStart();
        QApplication::exit(0);
    });
    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    std::printf("start to end of start(): %.1f ms wall (application object after %.1f ms)\n", startedAt,
                applicationAt);
    std::printf("process start to end of start(): %.0f ms\n", sinceStart);
    bench::report("after start");

    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const bool prewarmed = QCoreApplication::arguments().contains(QStringLiteral("--prewarmed"));
    ManualClock clock;
    QWidget window;
    window.resize(800, 900);
    NoteEditorView view(clock, NoteEditorView::enginePage(), &window);
    view.resize(window.size());
    NoteEditor& editor = view.editor();
    const QString note = bench::hundredKilobyteNote();
    if (prewarmed) {
        QElapsedTimer warming;
        warming.start();
        view.prewarm();
        editor.load(note, false, std::nullopt);
        bool loaded = false;
        editor.call(QStringLiteral("return 1"), {}, [&](const QJsonValue&) { loaded = true; });
        if (!bench::waitFor([&] { return loaded; }))
            return 1;
        std::printf("prewarm (engine, page, note) took %.1f ms\n", double(warming.nsecsElapsed()) / 1e6);
    }
    bool painted = false;
    QElapsedTimer showing;
    showing.start();
    if (!prewarmed)
        editor.load(note, false, std::nullopt);
    window.show();
    if (!editor.page())
        return 1;
    editor.call(
        QStringLiteral("await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
                       "return 1"),
        {}, [&](const QJsonValue&) { painted = true; });
    if (!bench::waitFor([&] { return painted; }))
        return 1;
    std::printf("note editor shown to first paint of a 100 KB note (%s): %.1f ms\n",
                prewarmed ? "prewarmed" : "at once after start", double(showing.nsecsElapsed()) / 1e6);
    // The page's own work settles, as bench_web_floor waits for it too.
    bench::waitFor([] { return false; }, 2000);
    bench::report("with the note editor shown");
    return 0;
}
