/*
 * Starts detached processes and later tests or ends them by process id. start() records the
 * resolved executable for each id, isRunning() compares it with what /proc shows for that id now,
 * and terminate() signals only after that test and then drops the record.
 */
#include "platform/Language/SystemProcessLauncher.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QProcess>
#include <signal.h>

namespace brindlet {
namespace {

// Empty when the process is gone or its link cannot be resolved, which isRunning() then takes as a
// mismatch with the recorded path.
QString executableOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

} // namespace

std::expected<qint64, ProcessLauncher::Failure> SystemProcessLauncher::start(const QString& program,
                                                                             const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return std::unexpected(
            Failure{QStringLiteral("QProcess::") +
                        QString::fromLatin1(
                            QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(process.error())),
                    process.errorString()});
    m_programs.insert(pid, QFileInfo(program).canonicalFilePath());
    return pid;
}

bool SystemProcessLauncher::isRunning(qint64 pid) const {
    // Signal 0 delivers nothing and only tests for the process. Zero and negative ids would
    // address process groups, and 1 is the init process.
    if (pid <= 1 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QString expected = m_programs.value(pid);
    return expected.isEmpty() || executableOf(pid) == expected;
}

void SystemProcessLauncher::terminate(qint64 pid) {
    if (isRunning(pid))
        ::kill(pid_t(pid), SIGTERM);
    m_programs.remove(pid);
}

} // namespace brindlet
