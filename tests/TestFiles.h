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
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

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

// A tmpfs of its own (mounting needs root, as in CI), another volume than the temporary folder's,
// unmounted when it goes. Small by default: a disk that fills up for real. fill() takes every free
// byte, makeRoom() gives them back.
class TemporaryVolume {
public:
    static constexpr qint64 largeVolume = qint64(256) << 20;

    // Mounted over the folder `at` when given (an existing folder), else over a new one.
    explicit TemporaryVolume(const QString& at = {}, qint64 bytes = 256 * 1024)
        : m_path(at.isEmpty() ? m_folder.path() : at) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted =
            (!at.isEmpty() || m_folder.isValid()) &&
            ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TemporaryVolume() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    TemporaryVolume(const TemporaryVolume&) = delete;
    TemporaryVolume& operator=(const TemporaryVolume&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    // True when the volume is full: a write of one more byte fails with ENOSPC.
    bool fill() const {
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        for (qsizetype size = block.size(); size > 0;) {
            if (::write(fd, block.constData(), size_t(size)) < 0) {
                if (errno != ENOSPC) {
                    ::close(fd);
                    return false;
                }
                size /= 2;
            }
        }
        ::close(fd);
        return true;
    }
    bool makeRoom() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return filePath(QStringLiteral(".filler")); }

    QTemporaryDir m_folder;
    QString m_path;
    bool m_mounted = false;
};

#define BRINDLET_NEEDS_VOLUME(volume)                                                                        \
    BRINDLET_REQUIRE((volume).isMounted(), "a tmpfs cannot be mounted here (the test needs root)")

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
