#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QTimer;

namespace brindlet {

class Clock;

// Notices when the main thread stops answering. While the application is active, a thread of its
// own wakes ten times a second and sends the main thread a heartbeat. A stall is measured from the
// main thread's last answer before the heartbeat it keeps waiting (within one wake-up of when it
// stopped) to the late answer; one longer than two seconds is written, with that length, as a
// hang payload into the diagnostics folder, where the crash reports are read from.
class HangWatchdog : public QObject {
    Q_OBJECT

public:
    static constexpr int wakeMilliseconds = 100;
    static constexpr double thresholdSeconds = 2;

    struct Setup {
        QString folder;
        QString version;
        QString build;
        QString bundleIdentifier;
    };

    // `clock` measures the heartbeats and must answer from any thread. Without `ownThread`
    // nothing wakes on its own: tests call beat() in its place.
    HangWatchdog(Clock& clock, Setup setup, bool ownThread = true);
    ~HangWatchdog() override;

    // Main thread: the panel is open or one of the windows has the focus.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Whether the watch thread wakes now.
    bool isWaking() const;

    // One wake-up: a heartbeat to the main thread, unless one is still on its way.
    void beat();

    // A heartbeat answered `seconds` late: the payload's text.
    static QByteArray payload(const Setup& setup, double seconds);

signals:
    // A hang was written to `path`.
    void hangRecorded(const QString& path);

private:
    void answered(double sent);

    Clock& m_clock;
    const Setup m_setup;
    bool m_active = false;
    std::atomic<bool> m_outstanding = false;
    std::optional<double> m_lastAnswer; // main thread
    QThread* m_thread = nullptr;
    QTimer* m_timer = nullptr; // lives on m_thread
};

} // namespace brindlet
