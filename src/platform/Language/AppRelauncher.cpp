/*
 * Restarts the application by starting a second copy and then asking this process to quit. The
 * copy's process id is kept after a successful start, so that cancelReplacement can end the copy
 * if the quit is called off.
 */
#include "platform/Language/AppRelauncher.h"

#include "core/Log.h"
#include "core/RelaunchArguments.h"
#include "core/Timers/Clock.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/ProcessLauncher.h"

namespace brindlet {

AppRelauncher::Process AppRelauncher::Process::current() {
    return {QCoreApplication::applicationFilePath(), QCoreApplication::arguments(),
            QCoreApplication::applicationPid()};
}

AppRelauncher::AppRelauncher(ProcessLauncher& launcher, Clock& clock, std::function<void()> quit,
                             Process process)
    : m_launcher(launcher), m_clock(clock), m_quit(std::move(quit)), m_process(std::move(process)) {}

void AppRelauncher::relaunch(bool forLanguage) {
    const QStringList arguments =
        RelaunchArguments::forNewCopy(m_process.arguments, forLanguage, m_process.pid);
    const auto started = m_launcher.start(m_process.program, arguments);
    // Without a new copy the quit is never scheduled, so a failed start leaves the user with a
    // running application and a message.
    if (!started) {
        const QString summary = logSummary(started.error().name, started.error().description);
        qCWarning(Log::language, "Relaunch failed: %s", qUtf8Printable(summary));
        Alert alert;
        alert.message = tr("Brindlet could not restart");
        alert.informativeText =
            started.error().description + QStringLiteral("\n\n") + tr("Quit Brindlet and open it again.");
        Dialogs::current().run(alert);
        return;
    }
    m_replacement = *started;
    // The quit is left to the clock, so that it does not happen inside the call that asked for the
    // restart.
    m_quitTimer = m_clock.schedule(quitDelay, false, 0, [this] {
        if (m_quit)
            m_quit();
    });
}

void AppRelauncher::cancelReplacement() {
    if (!m_replacement)
        return;
    // Taking the id out clears it in the same step, so a second call finds nothing to end.
    const qint64 pid = *std::exchange(m_replacement, std::nullopt);
    if (!m_launcher.isRunning(pid))
        return;
    qCInfo(Log::language, "Quitting called off: the copy a restart started goes too");
    m_launcher.terminate(pid);
}

} // namespace brindlet
