#pragma once

#include "core/JSONValue.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/ProfileArea.h"

#include <QMap>
#include <QString>

namespace brindlet {

// How setting values move between the live settings, the shared values and a profile's own values.
// The rule kept: for each setting of an area, the profiles that do not own it see the live value
// when the active profile does not own it, and the shared value when it does. JSON null stands for
// a setting with no stored value.
namespace ProfileSwitch {

using Values = QMap<QString, JSONValue>;

struct Switched {
    Values live;
    Values shared;
};

struct Owned {
    Profile profile;
    Values live;
    Values shared;
};

// The active profile changes from `from` to `to`; `live` covers the settings either one owns. The
// arrangement settings are not touched.
Switched switching(const Profile& from, const Profile& to, Values live, Values shared);

// `profile` starts or stops owning `area`. `sharedNow` is what the profiles not owning the area see
// at this moment.
Owned setting(ProfileArea area, bool own, Profile profile, bool isActive, Values live, Values shared,
              const Values& sharedNow);

} // namespace ProfileSwitch

} // namespace brindlet
