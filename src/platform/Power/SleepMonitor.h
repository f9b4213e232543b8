#pragma once

#include <QObject>
#include <memory>

namespace brindlet {

// Tells when the machine wakes from sleep. Main thread only.
class SleepMonitor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // logind's on the system bus; one that never tells when the bus is unreachable.
    static std::unique_ptr<SleepMonitor> make();

signals:
    void woke();
};

} // namespace brindlet
