#pragma once

#include <QObject>
#include <QString>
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
// hang payload into the diagnostics folder, where the crash reports are read from. The watch
// thread writes it as soon as the stall passes two seconds and again once a second while it goes
// on, so a hang the user ends by killing the program still leaves its report; the late answer
// completes it with the whole length.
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

    // One wake-up: a heartbeat to the main thread, unless one is still on its way; then, past the
    // threshold, the report of the stall so far.
    void beat();

    // A heartbeat answered `seconds` late: the payload's text.
    static QByteArray payload(const Setup& setup, double seconds);

signals:
    // A hang that has ended was written to `path`.
    void hangRecorded(const QString& path);

private:
    void answered();
    // Writes the stall's report, at the path of its earlier writes; false when it could not.
    bool record(double seconds);

    Clock& m_clock;
    const Setup m_setup;
    bool m_active = false; // main thread
    std::mutex m_lock;     // guards the members below
    std::optional<double> m_lastAnswer;
    std::optional<double> m_sent; // the heartbeat on its way
    double m_unseen = 0;          // the part of its stall before it was sent
    QString m_report;             // the report of the stall going on, once written
    double m_written = 0;         // when it was written last
    QThread* m_thread = nullptr;
    QTimer* m_timer = nullptr; // lives on m_thread
};

} // namespace brindlet
