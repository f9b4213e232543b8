/*
 * Lists the cookies in the web engine's SQLite file and deletes chosen ones from it. Both jobs go
 * through withDatabase, which opens a connection under a name of its own, runs the work it is
 * given and drops the connection again. Reading uses a temporary copy, while deleting changes the
 * file itself in a transaction that may be tried a second time with its journal in memory.
 */
#include "web/Web/CookieDatabase.h"

#include "core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>

namespace brindlet {

namespace {

// The engine counts microseconds since 1601.
constexpr qint64 since1601 = 11644473600;

// The offset is in seconds, so it is scaled to milliseconds before the sum is scaled to
// microseconds: 0 becomes 11644473600000000.
qint64 engineTime(qint64 msecsSinceEpoch) {
    return (msecsSinceEpoch + since1601 * 1000) * 1000;
}

// The way back drops what is smaller than a millisecond: 11644473600001999 gives 1.
qint64 epochTime(qint64 engine) {
    return engine / 1000 - since1601 * 1000;
}

QString connectionName() {
    // Qt keeps connections in one table by name, and adding a name again replaces the earlier
    // connection. The atomic counter keeps names apart across threads too.
    static std::atomic<int> connections = 0;
    return QStringLiteral("brindlet-cookies-%1").arg(++connections);
}

// Runs `work` on a connection to the database at `path`; false with the problem logged when the
// database does not open or `work` fails.
bool withDatabase(const QString& path, const std::function<bool(QSqlDatabase&, QString&)>& work) {
    const QString connection = connectionName();
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        QString problem;
        if (database.open())
            done = work(database, problem);
        else
            problem = database.lastError().text();
        if (!done)
            qCWarning(Log::storage, "The engine's cookies could not be read or changed: %s",
                      qUtf8Printable(problem));
        database.close();
    }
    // Has to stand after the block: the QSqlDatabase and the queries of `work` must be gone before
    // their connection is removed, or Qt warns that it is still in use.
    QSqlDatabase::removeDatabase(connection);
    return done;
}

} // namespace

std::optional<QList<QNetworkCookie>> CookieDatabase::read(const QString& path) {
    if (!QFileInfo::exists(path))
        return QList<QNetworkCookie>();
    // Deletes its folder, and the copy in it, when this function returns; by then withDatabase has
    // closed its connection.
    QTemporaryDir copy;
    const QString copied = copy.filePath(fileName);
    // With the journal of a write under way, so that the copy opens as it was before that write.
    if (!copy.isValid() || !QFile::copy(path, copied))
        return std::nullopt;
    // SQLite finds these files by the database's name plus the suffix, so they take the name of
    // the copy.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")})
        if (QFileInfo::exists(path + suffix))
            QFile::copy(path + suffix, copied + suffix);
    std::optional<QList<QNetworkCookie>> cookies;
    withDatabase(copied, [&cookies](QSqlDatabase& database, QString& problem) {
        QSqlQuery query(database);
        // The engine drops what has expired as it loads.
        query.prepare(QStringLiteral(
            "SELECT host_key, name, path FROM cookies WHERE has_expires = 0 OR expires_utc > ?"));
        query.addBindValue(engineTime(QDateTime::currentMSecsSinceEpoch()));
        if (!query.exec()) {
            problem = query.lastError().text();
            return false;
        }
        // Filled only once the query has run, so a failure returns no value and a database without
        // cookies returns an empty list.
        cookies.emplace();
        while (query.next()) {
            // Names are bytes; the engine writes them as they came.
            QNetworkCookie cookie(query.value(1).toString().toUtf8());
            cookie.setDomain(query.value(0).toString());
            cookie.setPath(query.value(2).toString());
            if (!cookie.domain().isEmpty())
                cookies->append(cookie);
        }
        return true;
    });
    return cookies;
}

bool CookieDatabase::remove(const QString& path,
                            const std::function<bool(const QString& host, qint64 made)>& selects,
                            Journal journal) {
    if (!QFileInfo::exists(path))
        return true;
    // Builds the work for either attempt from the same steps. After a failed first attempt
    // `selects` can be asked about the same rows again.
    const auto deleteSelected = [&selects](bool journalInMemory) {
        return [&selects, journalInMemory](QSqlDatabase& database, QString& problem) {
            // SQLite does not change the journal mode inside a transaction, so this comes before
            // one begins.
            if (journalInMemory &&
                !QSqlQuery(database).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"))) {
                problem = database.lastError().text();
                return false;
            }
            if (!database.transaction()) {
                problem = database.lastError().text();
                return false;
            }
            QSqlQuery rows(database);
            // The row ids are gathered first and the SELECT is finished before the first DELETE,
            // so the table does not change under a running query.
            QList<qint64> chosen;
            bool read = rows.exec(QStringLiteral("SELECT rowid, host_key, creation_utc FROM cookies"));
            while (read && rows.next()) {
                QString host = rows.value(1).toString();
                // A host stored as .example.com reaches `selects` as example.com.
                while (host.startsWith(u'.'))
                    host.remove(0, 1);
                if (selects(host, epochTime(rows.value(2).toLongLong())))
                    chosen.append(rows.value(0).toLongLong());
            }
            rows.finish();
            bool removed = read;
            QSqlQuery deletion(database);
            deletion.prepare(QStringLiteral("DELETE FROM cookies WHERE rowid = ?"));
            // The first failure ends the loop, and the rollback below brings back the rows deleted
            // so far.
            for (qsizetype n = 0; removed && n < chosen.size(); ++n) {
                deletion.addBindValue(chosen[n]);
                removed = deletion.exec();
            }
            deletion.finish();
            if (!removed || !database.commit()) {
                // Takes the error from the step that failed (commit, deletion or selection), and
                // does so before the rollback, which could replace the connection's last error.
                problem = removed ? database.lastError().text()
                                  : (read ? deletion.lastError().text() : rows.lastError().text());
                database.rollback();
                return false;
            }
            return true;
        };
    };
    if (withDatabase(path, deleteSelected(false)))
        return true;
    // Any failure of the first attempt leads here, but the second one runs only if the caller
    // asked for it.
    return journal == Journal::inMemoryOnFailure && withDatabase(path, deleteSelected(true));
}

} // namespace brindlet
