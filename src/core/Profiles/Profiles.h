#pragma once

#include "core/Profiles/Profile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace brindlet {

// The profile constants and the rules over lists of profiles. Pure functions; every result keeps
// the order of the list it was given.
namespace Profiles {

inline const QString defaultID = QStringLiteral("default");
inline const QString standardDefaultName = QStringLiteral("Default");
// What "profiles.list" holds at most.
inline constexpr qsizetype maximumCount = 30;

// id "default", name "Default", any screen, cycling, no values, no scroll key, owning nothing.
Profile standardDefault();
// The seven settings every profile keeps for itself.
QSet<QString> arrangementSettings();
// The arrangement settings and the settings of all four areas: the only names a profile's values
// or the shared values may hold.
QSet<QString> ownableSettings();

// The first of each id, the standard profile first (made when missing). Not cut to 30.
QList<Profile> sanitized(const QList<Profile>& profiles);
// The profiles offered at a screen width: all of them without a width or when onlyFitting is off,
// else those that fit and the standard profile.
QList<Profile> shown(const QList<Profile>& profiles, std::optional<double> width, bool onlyFitting);
// The width rule with the smallest margin (the earlier one on a tie); without one, the standard
// profile, else the first.
std::optional<Profile> bestFit(const QList<Profile>& profiles, double width);
std::optional<Profile> forScrollKey(EdgeModifier key, const QList<Profile>& profiles);
// The key goes to the profile with that id and is taken from every other one.
QList<Profile> givingScrollKey(std::optional<EdgeModifier> key, const QString& id,
                               const QList<Profile>& profiles);
// Next (or Previous) Profile from the given one, among the cycling ones.
std::optional<Profile> next(const QString& after, const QList<Profile>& profiles, bool backwards);

} // namespace Profiles

} // namespace brindlet
