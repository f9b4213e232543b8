/*
 * Appends events as JSON lines to a file named after the local day. Calls from outside only queue
 * work, and the worker thread does all the file handling, so the open handle and its day need no
 * lock. A write whose day differs from the open one first switches files and then deletes those
 * past their keeping time.
 */
#include "core/Storage/UsageLog.h"

#include "core/JSONValue.h"
#include "core/Storage/DataRoot.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace brindlet {

namespace {
const QString dayForm = QStringLiteral("yyyy-MM-dd");
const QString extension = QStringLiteral(".jsonl");
} // namespace

UsageLog::UsageLog(QString folder, Clock clock, QTimeZone timeZone)
    : m_folder(std::move(folder)), m_clock(std::move(clock)), m_timeZone(std::move(timeZone)) {}

UsageLog::~UsageLog() {
    m_worker.reset(); // runs the queued work first; the day's file closes after
}

QFuture<void> UsageLog::enqueue(std::function<void()> work) {
    return m_worker->run(std::move(work));
}

QFuture<void> UsageLog::record(const QString& event, const Fields& fields) {
    // Event and fields are captured by value, since the caller's may be gone when the worker gets
    // to them. Capturing this holds because the destructor drains the queue first.
    return enqueue([this, event, fields] { write(event, fields); });
}

QFuture<void> UsageLog::flush() {
    return enqueue([this] {
        if (m_handle.isOpen())
            ::fsync(m_handle.get());
    });
}

void UsageLog::write(const QString& event, const Fields& fields) {
    const QDateTime now = m_clock();
    JSONValue::Object object;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        object.insert(field.key(), field.value());
    object.insert(QStringLiteral("t"), now.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("event"), event);
    const auto encoded = JSONValue(object).encoded(JSONValue::Layout::Compact);
    if (!encoded)
        return;
    const QByteArray line = *encoded + '\n';

    // The remembered day starts out empty, so the first write opens a file as well; pruning thus
    // runs once per change of day, not per line.
    if (const QString day = dayOf(now); day != m_handleDay) {
        openDay(day);
        prune(now);
    }
    // O_APPEND: each line lands whole at the end.
    if (m_handle.isOpen())
        m_handle.writeAll(line);
}

void UsageLog::openDay(const QString& day) {
    m_handleDay = day;
    (void)DataRoot::makePrivateFolder(m_folder);
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + day + extension);
    m_handle.reset(::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
}

void UsageLog::prune(const QDateTime& now) {
    static const QRegularExpression dayName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // With now at 10 May 15:00 the cutoff is 3 May 15:00: the file of 3 May began before it and
    // goes, that of 4 May stays.
    const QDateTime cutoff = now.addSecs(-qint64(keepDays) * 86'400);
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.endsWith(extension))
            continue;
        const QString stem = name.chopped(extension.size());
        const QDate day = QDate::fromString(stem, dayForm);
        // The pattern fixes the shape and the validity check refuses days such as 2023-02-30, so
        // other .jsonl files in the folder are left alone.
        if (!dayName.match(stem).hasMatch() || !day.isValid())
            continue;
        if (day.startOfDay(m_timeZone) < cutoff)
            QFile::remove(m_folder + QLatin1Char('/') + name);
    }
}

QString UsageLog::dayOf(const QDateTime& instant) const {
    // The day is local although "t" is in UTC: 23:30 UTC in a zone two hours ahead belongs to the
    // next day's file.
    return instant.toTimeZone(m_timeZone).date().toString(dayForm);
}

} // namespace brindlet
