#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace brindlet {

// One crash or hang of this application, read from a crash-report file (".ips": a JSON header
// line, then a JSON body) or from a stored diagnostic payload. Readers never throw: whatever a
// report lacks falls back ("?", empty, none, the 1970 date).
struct CrashReport {
    enum class Kind { crash, hang, diagnostic };
    // Fixes the order of the counts in the summary.
    static constexpr std::array<Kind, 3> allCasesInOrder{Kind::crash, Kind::hang, Kind::diagnostic};

    // At most this many own frames, innermost first.
    static constexpr qsizetype maximumLocations = 6;
    // Payloads this large or larger are not parsed.
    static constexpr qsizetype payloadLimit = 4'000'000;
    // Bounds the walk over deep or broad call-stack trees.
    static constexpr int frameBudget = 10'000;

    Kind kind = Kind::crash;
    QDateTime date;
    QString version;
    QString exception;
    QStringList locations;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> build;

    // Nothing when the text is not a header line and a body of JSON.
    static std::optional<CrashReport> fromIps(const QString& text, const QString& appName);
    // Every crash and hang of one stored diagnostic payload (the form our own crash handler also
    // writes), crashes first; empty when it cannot be read. received dates them when it gives no date.
    static QList<CrashReport> fromMetricKit(const QByteArray& payload, const QDateTime& received,
                                            const QString& appName);

    // Of this application (bundleIdentifier) and of a build no older than the first one.
    bool belongs(const QString& bundleIdentifier) const;

    // The text the feedback form carries: a line of counts, then the newest reports, one line each.
    static QString summary(const QList<CrashReport>& reports, qsizetype newest);

    friend bool operator==(const CrashReport&, const CrashReport&) = default;
};

QString rawText(CrashReport::Kind kind);
std::optional<CrashReport::Kind> crashReportKindFromRawText(QStringView text);

} // namespace brindlet
