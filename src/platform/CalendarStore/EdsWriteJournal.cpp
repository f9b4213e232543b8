/*
 * Keeps the steps of a two-calendar change in a JSON file, so that a change cut short can be made
 * again from it. record() turns the steps into objects through jsonOf(), and pending() turns them
 * back through stepOf(), so the keys in those two must stay the same. The write goes to a staging
 * path held in m_locks, and removeLeftovers() later deletes the staging files that nobody holds. A
 * caller records first, makes the steps, then calls clear(); a record still there at the next
 * start is what pending() hands back.
 */
#include "platform/CalendarStore/EdsWriteJournal.h"

#include "core/Log.h"
#include "core/Storage/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

const QString format = QStringLiteral("brindlet.calendarWrite");
constexpr int version = 1;

QJsonObject jsonOf(const EdsWriteJournal::Step& step) {
    QJsonObject o;
    o.insert(QStringLiteral("book"), step.book);
    o.insert(QStringLiteral("components"), QJsonArray::fromStringList(step.components));
    o.insert(QStringLiteral("zonesFrom"), step.zonesFrom);
    o.insert(QStringLiteral("uid"), step.uid);
    o.insert(QStringLiteral("recurrenceId"), step.recurrenceId);
    o.insert(QStringLiteral("reach"), step.reach);
    return o;
}

// Missing or mistyped keys read as an empty string or 0, so the check at the end decides: a step
// needs a book and either components or a UID.
std::optional<EdsWriteJournal::Step> stepOf(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    EdsWriteJournal::Step step;
    step.book = o.value(QStringLiteral("book")).toString();
    for (const QJsonValue& c : o.value(QStringLiteral("components")).toArray()) {
        // toString() would turn a non-string into an empty component, so the step is refused
        // instead.
        if (!c.isString())
            return std::nullopt;
        step.components.append(c.toString());
    }
    step.zonesFrom = o.value(QStringLiteral("zonesFrom")).toString();
    step.uid = o.value(QStringLiteral("uid")).toString();
    step.recurrenceId = o.value(QStringLiteral("recurrenceId")).toString();
    step.reach = o.value(QStringLiteral("reach")).toInt();
    if (step.book.isEmpty() || (step.components.isEmpty() && step.uid.isEmpty()))
        return std::nullopt;
    return step;
}

} // namespace

// m_path must stay declared before m_locks: the lock folder is worked out from the member, as the
// parameter has been moved from by then.
EdsWriteJournal::EdsWriteJournal(QString path)
    : m_path(std::move(path)),
      m_locks(QFileInfo(m_path).absolutePath() + QStringLiteral("/calendar-write-locks")) {}

QString EdsWriteJournal::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("calendar-write.json"));
}

bool EdsWriteJournal::record(const QList<Step>& steps) {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QJsonArray list;
    for (const Step& s : steps)
        list.append(jsonOf(s));
    QJsonObject root;
    root.insert(QStringLiteral("format"), format);
    root.insert(QStringLiteral("version"), version);
    root.insert(QStringLiteral("steps"), list);
    // The plan names events and times: a temporary a kill leaves must be found and removed.
    const QByteArray staging = StagingLocks::stagingPath(QFile::encodeName(m_path));
    const StagingLocks::Lock held = m_locks.hold(staging);
    // Without a recorded lock a leftover could not be found again, so the write is given up before
    // a staging file exists.
    if (held.recorded().isEmpty())
        return false;
    // The file is readable and writable by its owner alone.
    return WholeFile::write(m_path, QJsonDocument(root).toJson(QJsonDocument::Indented), S_IRUSR | S_IWUSR,
                            QFile::decodeName(staging))
        .has_value();
}

void EdsWriteJournal::removeLeftovers() {
    m_locks.removeUnheld([](const QByteArray& path) {
        struct stat status {};
        // lstat() does not follow a symbolic link, so a link or folder at the recorded path is
        // left alone.
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::unlink(path.constData()) == 0)
            qCInfo(Log::calendar) << "removed the unfinished write of a calendar change's record"
                                  << QFile::decodeName(path);
    });
}

std::optional<QList<EdsWriteJournal::Step>> EdsWriteJournal::pending() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QList<Step> steps;
    bool readable = root.value(QStringLiteral("format")).toString() == format &&
                    root.value(QStringLiteral("version")).toInt() == version;
    for (const QJsonValue& v : root.value(QStringLiteral("steps")).toArray()) {
        const auto step = stepOf(v);
        // One bad step spoils the whole record: making just the readable ones could leave the
        // change half done.
        readable = readable && step.has_value();
        if (step)
            steps.append(*step);
    }
    // Text that is no JSON gives an empty object, which fails the format check, and a record
    // without steps counts as damaged too.
    if (!readable || steps.isEmpty()) {
        const QString aside =
            m_path + QStringLiteral(".damaged-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        qCWarning(Log::calendar) << "unreadable record of a calendar change set aside as" << aside;
        // Although the method is const, this moves the file on disk; once moved, the next call
        // finds no record.
        QFile::rename(m_path, aside);
        return std::nullopt;
    }
    return steps;
}

void EdsWriteJournal::clear() {
    // Having no record is no error, so clearing twice is quiet.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        qCWarning(Log::calendar) << "record of a finished calendar change not removed:" << m_path;
}

} // namespace brindlet
