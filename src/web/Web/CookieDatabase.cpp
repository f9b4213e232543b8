#include "web/Web/CookieDatabase.h"

#include "core/Log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace brindlet {

std::optional<QList<QNetworkCookie>> CookieDatabase::read(const QString& path) {
    if (!QFileInfo::exists(path))
        return QList<QNetworkCookie>();
    static std::atomic<int> connections = 0;
    const QString connection = QStringLiteral("brindlet-cookies-%1").arg(++connections);
    std::optional<QList<QNetworkCookie>> cookies;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        QString problem;
        if (database.open()) {
            QSqlQuery query(database);
            // The engine counts microseconds since 1601 and drops what has expired as it loads.
            constexpr qint64 since1601 = 11644473600;
            query.prepare(QStringLiteral(
                "SELECT host_key, name, path FROM cookies WHERE has_expires = 0 OR expires_utc > ?"));
            query.addBindValue((QDateTime::currentSecsSinceEpoch() + since1601) * 1000000);
            if (query.exec()) {
                cookies.emplace();
                while (query.next()) {
                    // Names are bytes; the engine writes them as they came.
                    QNetworkCookie cookie(query.value(1).toString().toUtf8());
                    cookie.setDomain(query.value(0).toString());
                    cookie.setPath(query.value(2).toString());
                    if (!cookie.domain().isEmpty())
                        cookies->append(cookie);
                }
            } else {
                problem = query.lastError().text();
            }
        } else {
            problem = database.lastError().text();
        }
        if (!cookies)
            qCWarning(Log::storage, "The engine's cookies could not be listed: %s", qUtf8Printable(problem));
    }
    QSqlDatabase::removeDatabase(connection);
    return cookies;
}

} // namespace brindlet
