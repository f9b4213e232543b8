/*
 * Arms a kernel trigger by writing it to the pressure file and turns each signal into a call of
 * onPressure. The trigger lives as long as its descriptor is open, so m_fd is held beside the
 * notifier and stop() releases both. A failed start leaves neither set.
 */
#include "platform/Memory/PsiMemoryPressure.h"

#include "core/Log.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brindlet {

PsiMemoryPressure::~PsiMemoryPressure() {
    stop();
}

void PsiMemoryPressure::stop() {
    // The notifier goes first, so that Qt does not watch a descriptor number that is closed or
    // already reused.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PsiMemoryPressure::start(std::function<void()> onPressure) {
    stop();
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCInfo(Log::memory, "Memory pressure is not reported here: %s", std::strerror(errno));
        return false;
    }
    const size_t length = std::strlen(trigger) + 1; // the kernel wants the terminating zero
    if (::write(fd, trigger, length) != ssize_t(length)) {
        // Logged before close(), which may change errno.
        qCInfo(Log::memory, "Memory pressure is not reported here: %s", std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // The kernel signals a trigger as POLLPRI, which Qt watches as an exception.
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Exception);
    // With the notifier as its own context, resetting it also ends the callback.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [onPressure = std::move(onPressure)] { onPressure(); });
    return true;
}

} // namespace brindlet
