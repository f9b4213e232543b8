#include "app/Profiles/ProfileManager.h"

#include "app/Environment/ServiceTrace.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Displays/Displays.h"

namespace brindlet {

ProfileManager::ProfileManager(SettingsStore& settings, Displays& displays, ServiceTrace& trace)
    : m_settings(settings), m_displays(displays), m_trace(trace) {
    m_trace.note(QStringLiteral("profiles.make"));
}

void ProfileManager::start() {
    m_trace.note(QStringLiteral("profiles.start"));
    const QList<Profile> profiles = list();
    const QString activeID = m_settings.value(Setting::activeProfile());
    const bool known =
        std::any_of(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.id == activeID; });
    if (!known && !profiles.isEmpty())
        m_settings.set(Setting::activeProfile(), profiles.first().id);
}

QList<Profile> ProfileManager::list() const {
    QList<Profile> profiles = m_settings.value(Setting::profiles());
    if (profiles.isEmpty())
        profiles.append(Profiles::standardDefault());
    return profiles;
}

Profile ProfileManager::active() const {
    const QList<Profile> profiles = list();
    const QString activeID = m_settings.value(Setting::activeProfile());
    for (const Profile& profile : profiles)
        if (profile.id == activeID)
            return profile;
    return profiles.first();
}

std::optional<double> ProfileManager::screenWidth() const {
    return m_displays.displayUnderPointer().frame.width();
}

QList<Profile> ProfileManager::shown(std::optional<double> width) const {
    const QList<Profile> profiles = list();
    if (!width || !m_settings.value(Setting::profilesOnlyFitting()))
        return profiles;
    QList<Profile> fitting;
    for (const Profile& profile : profiles)
        if (profile.screens.fits(*width))
            fitting.append(profile);
    return fitting.isEmpty() ? profiles : fitting;
}

void ProfileManager::switchTo(const Profile& profile, bool byHand) {
    m_trace.note(QStringLiteral("profiles.switchTo ") + profile.id +
                 (byHand ? QStringLiteral(" byHand") : QString()));
    m_settings.set(Setting::activeProfile(), profile.id);
}

void ProfileManager::select(int number) {
    const QList<Profile> profiles = shown(screenWidth());
    if (number < 1 || number > profiles.size())
        return;
    switchTo(profiles.at(number - 1), true);
}

std::optional<Profile> ProfileManager::next(const QString& after, const QList<Profile>& profiles,
                                            bool backwards) {
    QList<Profile> ring;
    for (const Profile& profile : profiles)
        if (profile.cycles || profile.id == after)
            ring.append(profile);
    if (ring.isEmpty())
        return std::nullopt;
    const auto here = std::find_if(ring.begin(), ring.end(), [&](const Profile& p) { return p.id == after; });
    if (ring.size() == 1 || here == ring.end()) {
        for (const Profile& profile : ring)
            if (profile.id != after)
                return profile;
        return std::nullopt;
    }
    const qsizetype count = ring.size();
    qsizetype place = here - ring.begin();
    for (qsizetype step = 0; step < count; ++step) {
        place = (place + (backwards ? count - 1 : 1)) % count;
        if (ring.at(place).cycles)
            return ring.at(place);
    }
    return std::nullopt;
}

} // namespace brindlet
