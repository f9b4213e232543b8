#pragma once

#include "Reach.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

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

// A tmpfs of its own, another volume than the temporary folder's (mounting needs root).
class ScratchVolume {
public:
    ScratchVolume() {
        m_mounted = m_folder.isValid() && ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(),
                                                  "tmpfs", 0, "size=256m,mode=0755") == 0;
    }
    ~ScratchVolume() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

#define BRINDLET_NEEDS_MOUNT(volume)                                                                         \
    BRINDLET_REQUIRE((volume).isMounted(), "a tmpfs cannot be mounted (not root?)")

} // namespace brindlet::test
