/*
 * Decides when the panel changes profile and carries the change out. Opening the panel, picking by
 * number, stepping and a scroll key all end in switchTo, which stores the new id, the arrangement
 * settings and the values the two profiles own, and then tells the host. m_pickedByHandForWidth
 * ties the paths together: a pick by hand records a screen width, and panelWillOpen leaves that
 * choice alone while the width stays the same.
 */
#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <cmath>

namespace brindlet {

void ProfileManager::panelWillOpen(double width) {
    if (!m_host.settings().value(Setting::profilesByScreenWidth()))
        return;
    // Widths less than one apart count as the same screen: after a pick at 1920, opening at 1920.4
    // keeps it, while opening at 2560 forgets it and looks for the best fit again.
    if (m_pickedByHandForWidth && std::abs(*m_pickedByHandForWidth - width) < 1)
        return;
    m_pickedByHandForWidth.reset();
    const std::optional<Profile> best = Profiles::bestFit(profiles(), width);
    if (!best || best->id == active().id)
        return;
    switchTo(best->id, false);
}

void ProfileManager::select(int number) {
    const QList<Profile> offered = shown(screenWidth());
    // Numbers start at 1 and count only the profiles shown at this width, so 2 takes index 1.
    if (number < 1 || number > offered.size())
        return;
    switchTo(offered.at(number - 1).id, true);
}

void ProfileManager::step(bool backwards) {
    if (const std::optional<Profile> next = Profiles::next(active().id, shown(screenWidth()), backwards))
        switchTo(next->id, true);
}

void ProfileManager::switchTo(const QString& id, bool byHand) {
    if (id == active().id)
        return;
    remember();
    const Profile old = active();
    const QList<Profile> list = profiles();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Profile& p) { return p.id == id; });
    if (found == list.end())
        return;
    const Profile next = *found;

    SettingsStore& settings = m_host.settings();
    // No return may come between this and the reset below, or the flag would stay set after the
    // switch.
    m_applying = true;
    settings.set(Setting::activeProfile(), id);
    // A setting the new profile has no value for is written as nullopt, not skipped, so the old
    // profile's value is not left in force.
    for (const QString& name : Profiles::arrangementSettings()) {
        const auto value = next.values.constFind(name);
        settings.setRawValue(value == next.values.cend() ? std::nullopt : std::optional<JSONValue>(*value),
                             name);
    }
    const Values live = liveValues(old.ownSettings() | next.ownSettings());
    const ProfileSwitch::Switched switched = ProfileSwitch::switching(old, next, live, sharedValues());
    writeChanged(live, switched.live);
    storeShared(switched.shared);
    m_applying = false;

    if (byHand)
        m_pickedByHandForWidth = screenWidth();
    ownAreasChanged(old.own | next.own);
    relay();
    m_host.updateSidebarProfiles();
    m_host.usage(QStringLiteral("profiles.switched"));
}

bool ProfileManager::openByScrollKey(EdgeModifier key, const std::optional<DisplayInfo>& display) {
    const std::optional<Profile> profile = Profiles::forScrollKey(key, profiles());
    if (!profile)
        return false;
    const DisplayInfo target = display.value_or(m_host.displayUnderPointer());
    switchTo(profile->id, true);
    // switchTo records the current screen's width, or nothing if the profile was already active.
    // The target's width replaces it, so that panelWillOpen keeps this pick on that display.
    m_pickedByHandForWidth = target.frame.width();
    m_host.openPanelByScroll(target);
    return true;
}

} // namespace brindlet
