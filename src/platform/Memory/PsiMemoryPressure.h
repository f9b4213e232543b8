#pragma once

#include "platform/Memory/MemoryPressure.h"

#include <QSocketNotifier>
#include <QString>

namespace brindlet {

// A pressure stall trigger on /proc/pressure/memory: reports when tasks stalled on memory for
// 150 ms within 2 s (a 2 s window is what unprivileged processes may ask for).
class PsiMemoryPressure final : public MemoryPressure {
public:
    explicit PsiMemoryPressure(QString path = QStringLiteral("/proc/pressure/memory"))
        : m_path(std::move(path)) {}
    ~PsiMemoryPressure() override;

    bool start(std::function<void()> onPressure) override;

    static constexpr const char* trigger = "some 150000 2000000";

private:
    void stop();

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace brindlet
