#pragma once

#include "core/Storage/FileDescriptor.h"
#include "core/Storage/SerialWorker.h"

#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

// A local record of what the user does: one compact JSON line per event, one file per local day
// ("yyyy-MM-dd.jsonl", mode 0600), kept for seven days. Owns one worker thread and runs its
// work there in the order it was asked for; never reports an error.
class UsageLog {
public:
    using Clock = std::function<QDateTime()>;
    using Fields = QMap<QString, QString>;

    static constexpr int keepDays = 7;

    // Touches no file. The clock is read on the worker thread; the time zone decides the days.
    explicit UsageLog(QString folder, Clock clock = &QDateTime::currentDateTimeUtc,
                      QTimeZone timeZone = QTimeZone::systemTimeZone());
    // Finishes the queued work, then closes the day's file.
    ~UsageLog();
    UsageLog(const UsageLog&) = delete;
    UsageLog& operator=(const UsageLog&) = delete;

    // "event" and "t" replace fields of those names. The future ends once the line is written.
    QFuture<void> record(const QString& event, const Fields& fields = {});
    // Forces the day's file to disk.
    QFuture<void> flush();

    const QString& folder() const { return m_folder; }

private:
    void write(const QString& event, const Fields& fields);
    void openDay(const QString& day);
    void prune(const QDateTime& now);
    QString dayOf(const QDateTime& instant) const;
    QFuture<void> enqueue(std::function<void()> work);

    const QString m_folder;
    const Clock m_clock;
    const QTimeZone m_timeZone;
    // Touched only on the worker thread (and by the destructor once it is idle).
    FileDescriptor m_handle;
    std::optional<QString> m_handleDay;
    std::unique_ptr<SerialWorker> m_worker = std::make_unique<SerialWorker>(QStringLiteral("UsageLog"));
};

} // namespace brindlet
