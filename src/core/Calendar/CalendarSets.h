#pragma once

#include "core/Calendar/CalendarSet.h"
#include "core/Calendar/CalendarSetMember.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace brindlet {

// The rules every part of the system applies to calendar sets. Lengths count user-perceived
// characters; texts compare case-sensitively, canonically equivalent texts counting as equal.
namespace CalendarSets {

inline const QString defaultID = QStringLiteral("default");
inline constexpr qsizetype maximum = 20;
inline constexpr qsizetype maximumCalendars = 500;
inline constexpr qsizetype maximumNameLength = 60;
inline constexpr qsizetype maximumIDLength = 64;

// Canonical equivalence: equal once both are in Normalization Form C.
bool sameText(const QString& a, const QString& b);

// Drops sets with the id "default" and repeats of an earlier id; keeps the first maximum.
QList<CalendarSet> sanitized(const QList<CalendarSet>& sets);
// Trimmed, cut to maximumNameLength characters, trimmed again; none when empty.
std::optional<QString> cleanName(const QString& name);
// The ids of the current calendars that the set's members find.
QSet<QString> shownIDs(const CalendarSet& set, const QList<CalendarSetMember>& current);
std::optional<QString> newEventCalendar(const CalendarSet& set, const QList<CalendarSetMember>& current);
// The set with its members rewritten after the user ticked the calendars in shown.
CalendarSet setting(const CalendarSet& set, const QSet<QString>& shown,
                    const QList<CalendarSetMember>& current);
// The list with the set of that id moved to index (clamped).
QList<CalendarSet> moving(const QString& id, qsizetype index, const QList<CalendarSet>& sets);

} // namespace CalendarSets

} // namespace brindlet
