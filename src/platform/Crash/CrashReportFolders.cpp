/*
 * Gathers crash reports from a payload folder and, when one is given, a folder of ".ips" files,
 * and turns them into one list. sourcesFor() collects the paths, names and time as plain copies;
 * read() works from those alone, which is what lets reports() run it on another thread. Age is
 * checked twice: by file time while listing, then by the report's own date once parsed. Expired
 * payloads are also deleted, whereas expired ".ips" files are merely skipped.
 */
#include "platform/Crash/CrashReportFolders.h"

#include "core/Storage/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace brindlet {

namespace {

// The folder's own entries, hidden ones too; a folder that cannot be listed has none.
QFileInfoList entries(const QString& folder) {
    // QDir takes an empty path as the working directory, so without this check the callers would
    // list, and delete from, whatever folder the process was started in.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// A date that cannot be read counts as the most distant past.
bool isOlderThan(const QFileInfo& entry, const QDateTime& cutOff) {
    const QDateTime modified = entry.lastModified().toUTC();
    return !modified.isValid() || modified < cutOff;
}

QList<CrashReport> payloadReports(const QString& folder, const QString& appName, const QDateTime& cutOff) {
    QList<CrashReport> reports;
    for (const QFileInfo& entry : entries(folder)) {
        if (entry.suffix() != QLatin1String("json"))
            continue;
        // Age comes before size, so an expired payload is deleted even when it is too large to be
        // parsed.
        if (isOlderThan(entry, cutOff)) {
            QFile::remove(entry.filePath());
            continue;
        }
        // Too large to parse: not read at all.
        if (entry.size() >= CrashReport::payloadLimit)
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = file.size();
        QByteArray bytes;
        // The mapped bytes are not copied: they point into memory that goes away with `file` at
        // the end of this turn of the loop, so nothing may keep them longer without a deep copy.
        // An empty file, or one that cannot be mapped, is read the ordinary way.
        if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr)
            bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
        else
            bytes = file.readAll();
        reports.append(CrashReport::fromMetricKit(bytes, entry.lastModified().toUTC(), appName));
    }
    return reports;
}

QList<CrashReport> ipsReports(const QString& folder, const QString& appName, const QDateTime& cutOff) {
    QList<CrashReport> reports;
    QSet<QString> taken;
    QFileInfoList all = entries(folder);
    // "Retired" is listed last, so of two files with the same name the one in the folder itself is
    // met first and wins.
    all.append(entries(folder + QStringLiteral("/Retired")));
    for (const QFileInfo& entry : all) {
        if (!entry.fileName().startsWith(QLatin1String("Brindlet")) ||
            entry.suffix() != QLatin1String("ips") || isOlderThan(entry, cutOff) ||
            taken.contains(entry.fileName()))
            continue;
        // An expired file has not claimed its name by now, but one that turns out too large or
        // unreadable below has, and a namesake in "Retired" is then skipped too.
        taken.insert(entry.fileName());
        if (entry.size() >= CrashReportFolders::ipsSizeLimit)
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(file.readAll());
        if (utf8.hasError())
            continue;
        if (std::optional<CrashReport> report = CrashReport::fromIps(text, appName))
            reports.append(std::move(*report));
    }
    return reports;
}

} // namespace

QString CrashReportFolders::payloadFolder(const DataRoot& dataRoot) {
    return dataRoot.path() + QStringLiteral("/Diagnostics");
}

QString CrashReportFolders::appName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool CrashReportFolders::readsCrashReports(const BuildInfo& build) {
    return build.channel == DistributionChannel::direct && build.majorVersion() <= 0;
}

CrashReportFolders::Sources CrashReportFolders::sourcesFor(const BuildInfo& build, bool testMode,
                                                           const DataRoot& dataRoot, QDateTime now) {
    // Left unset, this tells read() to look for no ".ips" files at all.
    std::optional<QString> ips;
    if (testMode && readsCrashReports(build))
        ips = dataRoot.path() + QStringLiteral("/Test Crash Reports");
    return Sources{
        .payloadFolder = payloadFolder(dataRoot),
        .ipsFolder = ips,
        .bundleIdentifier = build.bundleIdentifier,
        .appName = appName(),
        .now = std::move(now),
    };
}

QList<CrashReport> CrashReportFolders::read(const Sources& sources) {
    // With `now` at 31 March 12:00 UTC the cut-off is 1 March 12:00 UTC; a report from exactly
    // that moment is kept.
    const QDateTime cutOff = sources.now.addSecs(-keptSeconds);
    QList<CrashReport> reports = payloadReports(sources.payloadFolder, sources.appName, cutOff);
    if (sources.ipsFolder)
        reports.append(ipsReports(*sources.ipsFolder, sources.appName, cutOff));
    // A fresh file can hold an older report or one of another application, which shows only after
    // parsing. This drops it from the list and leaves the file alone.
    reports.removeIf([&](const CrashReport& report) {
        return !report.belongs(sources.bundleIdentifier) || report.date < cutOff;
    });
    // Stable, so reports with equal dates stay in reading order: payloads before ".ips" files.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const CrashReport& a, const CrashReport& b) { return a.date > b.date; });
    return reports;
}

QFuture<QList<CrashReport>> CrashReportFolders::reports(Sources sources) {
    return QtConcurrent::run([sources = std::move(sources)] { return read(sources); });
}

void CrashReportFolders::removeExpired(const QString& payloadFolder, const QDateTime& now) {
    const QDateTime cutOff = now.addSecs(-keptSeconds);
    for (const QFileInfo& entry : entries(payloadFolder))
        if (entry.suffix() == QLatin1String("json") && isOlderThan(entry, cutOff))
            QFile::remove(entry.filePath());
}

} // namespace brindlet
