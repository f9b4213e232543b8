/*
 * Moves values between maps it receives as copies and hands the changed copies back; nothing is
 * stored here.
 */
#include "core/Profiles/ProfileSwitch.h"

namespace brindlet::ProfileSwitch {

Switched switching(const Profile& from, const Profile& to, Values live, Values shared) {
    // Shared values return to live before the second loop parks the live ones. For a setting both
    // profiles own, with 5 shared and 7 live, live becomes 5, shared gets 5 again, and 7 never
    // reaches the other profiles.
    for (const QString& name : from.ownSettings()) {
        if (shared.contains(name))
            live.insert(name, shared.take(name));
    }
    for (const QString& name : to.ownSettings()) {
        shared.insert(name, live.value(name, JSONValue()));
        if (to.values.contains(name))
            live.insert(name, to.values.value(name));
    }
    return {std::move(live), std::move(shared)};
}

Owned setting(ProfileArea area, bool own, Profile profile, bool isActive, Values live, Values shared,
              const Values& sharedNow) {
    if (own == profile.own.contains(area))
        return {std::move(profile), std::move(live), std::move(shared)};
    for (const QString& name : settings(area)) {
        if (own) {
            profile.values.insert(name, sharedNow.value(name, JSONValue()));
            // For the active profile only shared changes: live keeps its value, which the others
            // go on seeing through shared.
            if (isActive)
                shared.insert(name, live.value(name, JSONValue()));
        } else {
            profile.values.remove(name);
            if (isActive && shared.contains(name))
                live.insert(name, shared.take(name));
        }
    }
    if (own)
        profile.own.insert(area);
    else
        profile.own.remove(area);
    return {std::move(profile), std::move(live), std::move(shared)};
}

} // namespace brindlet::ProfileSwitch
