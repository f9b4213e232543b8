#pragma once

#include "core/BuildInfo.h"
#include "core/Feedback/CrashReport.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

class DataRoot;

// Finds this build's crash reports of the last 30 days: the payloads in the data folder's
// "Diagnostics" folder (our own handler's and any others stored there) and, where a build reads
// them, crash-report files of the ".ips" form. Every failure is local and silent: an unlistable
// folder gives nothing, an unreadable file is skipped, a failed delete leaves the file.
class CrashReportFolders {
public:
    static constexpr qint64 keptSeconds = 2'592'000; // 30 days
    static constexpr qint64 ipsSizeLimit = 5'000'000;

    // Copies only, so that the work can run on any thread.
    struct Sources {
        QString payloadFolder;
        std::optional<QString> ipsFolder;
        QString bundleIdentifier;
        QString appName;
        QDateTime now;
    };

    // The data folder's "Diagnostics" folder, where our handler writes.
    static QString payloadFolder(const DataRoot& dataRoot);
    // The executable's name: the name of our image in stack frames.
    static QString appName();
    // ".ips" files are read only by direct builds before 1.0, and on Linux only in test mode,
    // from the data folder's "Test Crash Reports": no system service writes that form here.
    static bool readsCrashReports(const BuildInfo& build);
    static Sources sourcesFor(const BuildInfo& build, bool testMode, const DataRoot& dataRoot, QDateTime now);

    // Newest first. Deletes payloads older than the cut-off on the way.
    static QList<CrashReport> read(const Sources& sources);
    // read() in a detached task, off the calling thread.
    static QFuture<QList<CrashReport>> reports(Sources sources);
    // Deletes payloads older than the cut-off without reading any; for the start.
    static void removeExpired(const QString& payloadFolder, const QDateTime& now);
};

} // namespace brindlet
