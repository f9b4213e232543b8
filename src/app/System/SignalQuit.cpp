/*
 * Carries a signal from its handler to the event loop: handle() writes the signal's number as one
 * byte, the notifier wakes readPipe(), and that empties the pipe and emits received() for each
 * byte. The pipe ends are shared by the whole file because a static handler has no object to reach
 * them through, so only one object may be installed at a time.
 */
#include "app/System/SignalQuit.h"

#include "core/Log.h"
#include "platform/Desktop/DisplayPlatform.h"

#include <QList>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace brindlet {

namespace {
int pipeEnds[2] = {-1, -1};
}

SignalQuit::SignalQuit(QObject* parent) : QObject(parent) {}

SignalQuit::~SignalQuit() {
    if (!m_notifier)
        return;
    // The default actions come back first, so that no later signal writes to an end closed below.
    for (const int signalNumber : {SIGTERM, SIGINT})
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

bool SignalQuit::install() {
    if (m_notifier)
        return true;
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and readPipe's loop ends
    // once the pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(Log::app()).noquote()
            << "No quit on signals:" << logSummary(std::error_code(errno, std::system_category()));
        return false;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalQuit::readPipe);
    struct sigaction action {};
    action.sa_handler = &SignalQuit::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT})
        ::sigaction(signalNumber, &action, nullptr);
    return true;
}

void SignalQuit::handle(int signalNumber) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void SignalQuit::readPipe() {
    QList<int> signalNumbers;
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        signalNumbers.append(int(byte));
    if (signalNumbers.isEmpty())
        return;
    // What the user typed or clicked just before the signal (a logout's) is taken in first, so
    // that the quit keeps it with the rest. Once: a second signal meanwhile needs no second pass.
    if (!m_takingInInput) {
        m_takingInInput = true;
        DisplayPlatform::takeInDeliveredInput();
        m_takingInInput = false;
    }
    for (const int signalNumber : signalNumbers)
        emit received(signalNumber);
}

} // namespace brindlet
