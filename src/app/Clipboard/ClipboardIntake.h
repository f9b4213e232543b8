#pragma once

#include "app/Clipboard/ClipboardMonitor.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/TimerHandle.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brindlet {

class ApplicationIndex;
class ClipboardPictures;
class ClipboardStore;
class Clock;
class FrontApplication;
class Pasteboard;
class SettingsStore;

// What comes in from the X clipboard: it watches the clipboard through the monitor, under the
// size limits and away from the applications the user keeps out, and turns each copy into a clip
// of the history. Secrets stay in memory and go after a while unless kept; copies made while the
// history loads wait and join it. Main thread only.
class ClipboardIntake : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        Clock& clock;
        Pasteboard& pasteboard;
        FrontApplication* front = nullptr;
        std::shared_ptr<const ApplicationIndex> apps; // names the source of a copy
    };

    // Seconds.
    static constexpr double concealedLifetime = 90;

    ClipboardIntake(const Services& services, ClipboardStore& store, ClipboardPictures& pictures);
    ~ClipboardIntake() override;

    ClipboardMonitor& monitor() { return m_monitor; }
    const ClipboardMonitor& monitor() const { return m_monitor; }

    // Follows the limits and the front application; watching begins with watch().
    void start();
    void watch();
    // Adds the copies that came while the history loaded, in the order they came.
    void takeInWaiting();
    // Removes the concealed clip after a while unless it is kept by then.
    void forgetConcealed(const QString& id);

private:
    void applyLimits();
    void receive(const ClipboardMonitor::Outcome& outcome);
    void add(const ClipCapture& capture);
    std::optional<QString> sourceName(const ClipCapture& capture) const;

    SettingsStore& m_settings;
    Clock& m_clock;
    FrontApplication* m_front;
    std::shared_ptr<const ApplicationIndex> m_apps;
    ClipboardStore& m_store;
    ClipboardPictures& m_pictures;
    ClipboardMonitor m_monitor;
    QList<ClipCapture> m_capturedBeforeLoad;
    std::vector<SettingsObservation> m_observations;
    std::map<quint64, TimerHandle> m_concealTimers;
    quint64 m_nextConcealTimer = 0;
};

} // namespace brindlet
