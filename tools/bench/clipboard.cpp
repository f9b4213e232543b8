// Another client's copy to the monitor's outcome: xclip takes the clipboard, the monitor sees the
// change through XFixes and reads it on its worker. Run under an X server (xvfb-run).
#include "app/Clipboard/ClipboardMonitor.h"
#include "core/Timers/MainClock.h"
#include "platform/Pasteboard/X11Pasteboard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    auto pasteboard = X11Pasteboard::make();
    const QString xclip = QStandardPaths::findExecutable("xclip");
    // Checked before the monitor is made, because its constructor is handed the dereferenced
    // pasteboard.
    if (!pasteboard || xclip.isEmpty()) {
        std::fprintf(stderr, "needs an X server with XFixes and xclip\n");
        return 1;
    }
    ClipboardMonitor monitor(*pasteboard, MainClock::shared());
    monitor.start();
    QList<double> latencies;
    for (int i = 0; i < 30; ++i) {
        // Each round copies its own text, "copy 0" to "copy 29", so an outcome that arrives late
        // from an earlier round does not match and cannot end this one.
        const QByteArray text = "copy " + QByteArray::number(i);
        QProcess copy;
        QEventLoop loop;
        QElapsedTimer since;
        // Stays -1 when no matching outcome comes, which keeps the round out of the figures.
        double latency = -1;
        // The lambda holds references to this round's locals while the monitor outlives them, so
        // the connection has to be cut before the round ends.
        auto connection =
            QObject::connect(&monitor, &ClipboardMonitor::outcome, [&](const ClipboardMonitor::Outcome& o) {
                if (o.capture && o.capture->text.toUtf8() == text) {
                    latency = since.nsecsElapsed() / 1e6;
                    loop.quit();
                }
            });
        // Timed from xclip's start: its own start-up is in the figure.
        since.start();
        // With -quiet xclip stays in the foreground, so the process killed below is the one that
        // owns the selection.
        copy.start(xclip, {"-selection", "clipboard", "-quiet"});
        copy.write(text);
        // xclip reads its input to the end before it offers the text, so without this it would
        // keep waiting.
        copy.closeWriteChannel();
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
        copy.kill();
        copy.waitForFinished();
        if (latency >= 0)
            latencies << latency;
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.isEmpty())
        return 1;
    std::printf("copies seen: %lld of 30\n", qint64(latencies.size()));
    std::printf("xclip start to outcome: median %.1f ms, max %.1f ms (one look is 100 ms)\n",
                latencies[latencies.size() / 2], latencies.last());
    return 0;
}
