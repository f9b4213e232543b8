// Start of the application to the end of AppController::start(), with temporary XDG folders and
// no pages: the wall time, the resident memory after start, and whether a web-engine process
// runs. Run under xvfb-run (or in a session).
#include "app/AppDelegate.h"
#include "app/BrindletApplication.h"
#include "core/LaunchOptions.h"
#include "platform/Desktop/DisplayPlatform.h"
#include "platform/Dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace brindlet;

namespace {

QString statusField(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return QString::fromLatin1(line.mid(name.size()).trimmed());
    return {};
}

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

// Child processes of this one whose command names the web engine.
int webEngineProcesses() {
    int count = 0;
    const QString own = QString::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.size() > 3 && fields.at(1).contains("QtWebEngine") && fields.at(3) == own.toLatin1())
            ++count;
    }
    return count;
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
    std::printf("resident after start: %s (peak %s)\n", qPrintable(statusField("VmRSS:")),
                qPrintable(statusField("VmHWM:")));
    std::printf("web-engine processes: %d\n", webEngineProcesses());
    return 0;
}
