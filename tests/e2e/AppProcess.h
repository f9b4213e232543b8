#pragma once

// The application as a user starts it: the test flavour's executable in a process of its own,
// with its own XDG folders, reached over the session bus and the X server like any other client.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTest>
#include <csignal>
#include <optional>
#include <utility>

namespace brindlet::e2e {

inline const QString serviceName = QStringLiteral("app.brindlet.Brindlet.test");
inline const QString objectPath = QStringLiteral("/app/brindlet/Brindlet");
inline const QString interfaceName = QStringLiteral("app.brindlet.Brindlet.Scripting");

class AppProcess {
public:
    explicit AppProcess(const QString& home) : m_home(home) {}
    ~AppProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    static QProcessEnvironment environment(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home + QLatin1Char('/') + QString::fromLatin1(name);
            QDir().mkpath(path);
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), path);
        }
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    void start(const QStringList& extra = {}, const QList<std::pair<QString, QString>>& variables = {},
               bool testMode = true) {
        QProcessEnvironment env = environment(m_home);
        // A null value takes the variable away.
        for (const auto& [name, value] : variables) {
            if (value.isNull())
                env.remove(name);
            else
                env.insert(name, value);
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(BRINDLET_TEST_APP),
                        (testMode ? QStringList{QStringLiteral("--test-mode")} : QStringList()) + extra);
    }

    QProcess& process() { return m_process; }
    QString output() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    QString errors() {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    void terminate() { ::kill(pid_t(m_process.processId()), SIGTERM); }
    const QString& home() const { return m_home; }

private:
    QString m_home;
    QProcess m_process;
    QString m_errors;
    QString m_output;
};

// Prints the application's log when the test has failed by the time the guard goes.
inline auto logOnFailure(AppProcess& app) {
    return qScopeGuard([&app] {
        if (!QTest::currentTestFailed())
            return;
        qWarning().noquote() << app.errors();
        // A stall of the main thread explains many a missed answer under load.
        QDirIterator reports(app.home(), {QStringLiteral("hang-*.json")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (reports.hasNext()) {
            QFile report(reports.next());
            if (report.open(QIODevice::ReadOnly))
                qWarning().noquote() << report.fileName() << report.readAll();
        }
    });
}

inline bool published() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(serviceName).value();
}

inline QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// Whether a process has the web engine's library and a GL driver (Mesa's *_dri.so) mapped.
struct Mapped {
    bool webEngine = false;
    bool glDriver = false;
    bool calendarStore = false;
};

inline Mapped mapped(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = maps.readAll();
    return {all.contains("libQt6WebEngineCore"), all.contains("_dri.so"),
            all.contains("libbrindlet-calendar")};
}

// The web engine's helper processes among the descendants of a process.
inline QList<qint64> webEngineProcesses(qint64 ancestor) {
    QHash<qint64, qint64> parents;
    QList<qint64> engines;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the parenthesised name: state, then the parent.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields[1].toLongLong());
        // The program, not its command line: the helpers rewrite their process titles.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                .symLinkTarget()
                .endsWith(QLatin1String("QtWebEngineProcess")))
            engines.append(pid);
    }
    QList<qint64> found;
    for (const qint64 engine : engines) {
        for (qint64 pid = parents.value(engine); pid > 1; pid = parents.value(pid)) {
            if (pid == ancestor) {
                found.append(engine);
                break;
            }
        }
    }
    return found;
}

// The variables that preload a test's fixture `library` into the program, beside `more`. A
// sanitized program's runtime asks to come first among its libraries; the fixture does.
inline QList<std::pair<QString, QString>> preloading(const char* library,
                                                     QList<std::pair<QString, QString>> more) {
    QStringList sanitizer = qEnvironmentVariable("ASAN_OPTIONS").split(u':', Qt::SkipEmptyParts);
    sanitizer.append(QStringLiteral("verify_asan_link_order=0"));
    more.append({QStringLiteral("LD_PRELOAD"), QString::fromUtf8(library)});
    more.append({QStringLiteral("ASAN_OPTIONS"), sanitizer.join(u':')});
    return more;
}

template <typename T> std::optional<T> awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        return std::nullopt;
    return future.result();
}

} // namespace brindlet::e2e
