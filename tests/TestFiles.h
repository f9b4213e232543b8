#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace brindlet::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The interop tests read and write our formats with Python's own libraries. In CI (CI=true) a missing
// python3 fails the test and says why, so a broken set-up cannot pass unseen; elsewhere it skips.
#define BRINDLET_NEEDS_PYTHON3()                                                                             \
    do {                                                                                                     \
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {                           \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL("python3 is not installed, and CI runs the interop tests");                            \
            QSKIP("python3 is not installed");                                                               \
        }                                                                                                    \
    } while (false)

// Runs a Python script with the path as its argument: the independent reader and writer of
// formats that other programs share with us.
inline bool runPython(const QString& script, const QString& path, QByteArray* output = nullptr) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit)
        return false;
    if (output)
        *output = python.readAllStandardOutput();
    if (python.exitCode() != 0)
        qWarning() << python.readAllStandardError();
    return python.exitCode() == 0;
}

} // namespace brindlet::test
