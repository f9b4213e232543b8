#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The web engine's own cookie database in a store's folder, read as it lies on disk: the names,
// domains and paths of the cookies the store will hold when it opens, never their values. The
// engine tells of the cookies that change while it runs, not of those it loads.
namespace CookieDatabase {

inline const QString fileName = QStringLiteral("Cookies");

// The cookies of the database at `path`; none when it cannot be read, empty when there is none.
// Read from a copy: a second connection of this process to the engine's open file would take the
// engine's locks away with it and could roll back a write of the engine.
std::optional<QList<QNetworkCookie>> read(const QString& path);

enum class Journal {
    onDisk,
    // Once more with the journal in memory when that fails (the journal cannot be written on a full
    // disk): the database is then changed in place, which a kill in the midst of it may damage.
    inMemoryOnFailure,
};

// Deletes, in one transaction, the cookies that `selects` picks by their host (without leading
// dots) and the time they were made (milliseconds since 1970). Only for a store the engine has not
// opened in this run. False when the database could not be changed.
bool remove(const QString& path, const std::function<bool(const QString& host, qint64 made)>& selects,
            Journal journal = Journal::onDisk);

} // namespace CookieDatabase

} // namespace brindlet
