#pragma once

#include "app/x11/XProperties.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace brindlet::test {

// Openbox on the test's X server while the object lives, as on a user's desktop: it manages the
// windows, gives them the keyboard and takes its marks off the root window when it goes.
class WindowManager {
public:
    WindowManager() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        m_xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (openbox.isEmpty() || m_xprop.isEmpty())
            return;
        m_process.start(openbox, {QStringLiteral("--sm-disable")});
        // Up once it names its check window on the root and has finished starting: until then it
        // may still take the keyboard from a window shown meanwhile.
        m_runs = m_process.waitForStarted() && QTest::qWaitFor([this] { return managed(); }, 10000) &&
                 windowManagerCaughtUp();
    }
    ~WindowManager() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(5000);
        // The next test's window manager must not be taken for running before it is.
        forgetWindowManager();
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // False when openbox or xprop is missing (scripts/install-deps) or openbox did not come up.
    bool runs() const { return m_runs; }

private:
    bool managed() const {
        QProcess query;
        query.start(m_xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        query.waitForFinished();
        return query.readAllStandardOutput().contains("window id");
    }

    QProcess m_process;
    QString m_xprop;
    bool m_runs = false;
};

} // namespace brindlet::test
