#pragma once

#include "core/Files/FileItem.h"

#include <QList>
#include <QString>
#include <expected>

struct dirent;
typedef struct __dirstream DIR;

namespace brindlet {

// Reads one folder's direct entries into FileItems, hidden entries left out. A name that is not
// UTF-8 is left out with a log line: no QString names it, so nothing could act on it safely.
class FolderReader {
public:
    enum class Problem { missing, unreadable };
    struct Failure {
        Problem problem = Problem::missing;
        QString text; // the system's reason for an unreadable folder
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    virtual ~FolderReader() = default;

    std::expected<QList<FileItem>, Failure> read(const QString& path) const;

protected:
    // The system calls, one place each, so that a stand-in can fail them.
    virtual DIR* openFolder(const QByteArray& path) const;
    virtual dirent* nextEntry(DIR* folder) const;
};

// Fails the chosen step with the chosen error, as a folder without read permission or a disk error would.
class FaultyFolderReader : public FolderReader {
public:
    enum class Step { open, read };
    FaultyFolderReader(Step step, int error) : m_step(step), m_error(error) {}

protected:
    DIR* openFolder(const QByteArray& path) const override;
    dirent* nextEntry(DIR* folder) const override;

private:
    Step m_step;
    int m_error;
};

} // namespace brindlet
