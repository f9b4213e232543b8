#pragma once

#include "Reach.h"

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

// The interop tests read and write our formats with Python's own libraries.
#define BRINDLET_NEEDS_PYTHON3()                                                                             \
    BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty(),                   \
                     "python3 is not installed")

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
