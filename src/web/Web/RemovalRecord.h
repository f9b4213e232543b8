#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <expected>
#include <optional>

namespace brindlet {

// The list of a store's removals of cookies that the engine may not have written yet, each
// {"site", "before"} (no site stands for all), kept in the store's folder. Two files of the same
// room take turns: the new list is written over the spare in place and the two are then exchanged
// in one step, so that writing down a removal needs no new room on a full disk, a kill never
// leaves half a list, and nothing is written through a link at the list's name.
namespace RemovalRecord {

inline const QString fileName = QStringLiteral("pending-removals.json");
inline const QString spareName = QStringLiteral(".pending-removals.json.spare");

// The list in `folder`, empty when there is none. Anything else at its name that is not a list (a
// damaged one, a link, a special file) is set aside under a time-stamped name of its own, made at
// `now`. The system's reason when it can neither be read nor set aside (a folder in its place):
// then nothing may be written there.
std::expected<QJsonArray, QString> read(const QString& folder,
                                        const QDateTime& now = QDateTime::currentDateTimeUtc());

// Writes the list and syncs it; the system's reason when it could not be. Never over a folder or a
// file its owner made read-only.
std::optional<QString> write(const QString& folder, const QJsonArray& removals);

// Takes the room of both files while there is some, keeping the list.
void keepRoom(const QString& folder);

} // namespace RemovalRecord

} // namespace brindlet
