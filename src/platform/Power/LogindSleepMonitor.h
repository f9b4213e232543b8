#pragma once

#include "platform/Power/SleepMonitor.h"

namespace brindlet {

// logind's PrepareForSleep signal on the system bus: false means the machine has woken.
class LogindSleepMonitor final : public SleepMonitor {
    Q_OBJECT

public:
    explicit LogindSleepMonitor(QObject* parent = nullptr);
    bool isConnected() const { return m_connected; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool m_connected = false;
};

} // namespace brindlet
