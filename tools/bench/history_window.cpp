// The history window over 10,000 clips: its first opening in this process, from the shortcut to the
// first painted frame (prepared at idle as the application does; with --cold, not), and a keystroke
// in its search: the search, the list's new heights and the rows in view, until the window has
// painted. Run with QT_QPA_PLATFORM=offscreen, or on an X server.
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryClipList.h"
#include "app/Clipboard/HistoryPanel.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Displays/Displays.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Paste/InMemoryPasteDriver.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace brindlet;

namespace {

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

const char* words[] = {"meeting", "invoice",  "password", "https://example.org/page",
                       "notes",   "deploy",   "review",   "lunch",
                       "#ff5733", "quarterly"};

// Sees the window's first paint through; the frame is painted when the event is handled.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(bool& painted) : m_painted(painted) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    bool& m_painted;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings(SettingsDocument(), nullptr, clock);
    InMemoryPasteboard pasteboard;
    ClipboardService service({trace, settings, clock, pasteboard, nullptr, nullptr, {}, false},
                             std::make_unique<ClipStore>(dir.path()));
    service.start();
    while (!service.isLoaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Beyond the settings' range (the limit of 10,000 below): a history as long as a user's
    // favourites and lists can make it.
    QList<Clip> clips;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < 10'000; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c-%1").arg(i, 8, 10, QChar(u'0'));
        clip.text = QStringLiteral("%1 %2 clip number %3 with a few more words to fill a line or two")
                        .arg(QString::fromLatin1(words[i % 10]), QString::fromLatin1(words[(i / 10) % 10]))
                        .arg(i);
        clip.contentHash = QStringLiteral("h%1").arg(i);
        clip.created = start.addSecs(i);
        clip.used = clip.created;
        clips.prepend(clip);
    }
    // Made at once, newest first: adding clips one by one trims the whole history each time.
    service.history() = ClipHistory(clips, 10'000, false);
    service.notify();

    auto displays = Displays::make(QSizeF(1512, 982), false);
    InMemoryHotKeyService hotKeys;
    InMemoryDesktopFocus focus;
    InMemoryPasteDriver paste;
    HistoryWindowController window({trace, settings, clock, *displays, hotKeys, focus, nullptr, &paste,
                                    nullptr, false, [] { return Qt::KeyboardModifiers(); }},
                                   service);
    if (!QCoreApplication::arguments().contains(QStringLiteral("--cold"))) {
        // The idle moment after start.
        clock.advance(HistoryWindowController::prepareDelay);
        QCoreApplication::processEvents();
    }
    const qsizetype measuredBefore = window.list().measuredCount();
    bool painted = false;
    PaintWatch watch(painted);
    window.window().installEventFilter(&watch);
    QElapsedTimer opening;
    opening.start();
    window.show(false, false);
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double openingMs = double(opening.nsecsElapsed()) / 1e6;
    window.window().removeEventFilter(&watch);
    std::printf("clips: %lld; first opening to painted frame: %.1f ms; heights measured at opening: %lld\n",
                qint64(window.list().clips().size()), openingMs,
                qint64(window.list().measuredCount() - measuredBefore));

    const QString typed = QStringLiteral("invoice clip");
    QList<double> wall;
    QList<double> cpu;
    for (int round = 0; round < 5; ++round) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            QElapsedTimer timer;
            const double cpuStart = cpuMs();
            timer.start();
            window.search(typed.left(length));
            window.window().repaint();
            wall << double(timer.nsecsElapsed()) / 1e6;
            cpu << cpuMs() - cpuStart;
        }
        window.search(QString());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "keystroke to painted list: median %.2f ms, p95 %.2f ms, max %.2f ms (processor median %.2f ms)\n",
        wall[wall.size() / 2], wall[wall.size() * 95 / 100], wall.last(), cpu[cpu.size() / 2]);
    std::printf("heights measured in all: %lld\n", qint64(window.list().measuredCount()));
    return 0;
}
