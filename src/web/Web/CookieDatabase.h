#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <optional>

namespace brindlet {

// The web engine's own cookie database in a store's folder, read as it lies on disk: the names,
// domains and paths of the cookies the store will hold when it opens, never their values. The
// engine tells of the cookies that change while it runs, not of those it loads.
namespace CookieDatabase {

inline const QString fileName = QStringLiteral("Cookies");

// The cookies of the database at `path`; none when it cannot be read, empty when there is none.
std::optional<QList<QNetworkCookie>> read(const QString& path);

} // namespace CookieDatabase

} // namespace brindlet
