#pragma once

#include "core/Profiles/Profile.h"

#include <QSet>
#include <QString>

namespace brindlet {

namespace Profiles {

inline const QString defaultID = QStringLiteral("default");
inline const QString standardDefaultName = QStringLiteral("Default");

// id "default", name "Default", any screen, cycling, no values, no scroll key, owning nothing.
Profile standardDefault();
// The seven settings every profile keeps for itself.
QSet<QString> arrangementSettings();
// The arrangement settings and the settings of all four areas: the only names a profile's values
// or the shared values may hold.
QSet<QString> ownableSettings();

} // namespace Profiles

} // namespace brindlet
