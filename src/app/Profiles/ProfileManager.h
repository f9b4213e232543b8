#pragma once

#include "core/Profiles/Profile.h"

#include <QList>
#include <optional>

namespace brindlet {

class Displays;
class ServiceTrace;
class SettingsStore;

// Profiles: which one is active and which are shown for a screen width. This one switches the
// active profile by its id; applying a profile's own settings comes with the profiles' own work.
class ProfileManager {
public:
    ProfileManager(SettingsStore& settings, Displays& displays, ServiceTrace& trace);

    void start();
    Profile active() const;
    // The width of the screen the panel is on or will open on.
    std::optional<double> screenWidth() const;
    // The profiles shown in the sidebar and menus for a screen width, in order.
    QList<Profile> shown(std::optional<double> width) const;
    void switchTo(const Profile& profile, bool byHand);
    // Switches by hand to the n-th shown profile (1-based); nothing when there is none.
    void select(int number);

    // The profile after (or before) the given one under the cycling rules, or none.
    static std::optional<Profile> next(const QString& after, const QList<Profile>& profiles, bool backwards);

private:
    QList<Profile> list() const;

    SettingsStore& m_settings;
    Displays& m_displays;
    ServiceTrace& m_trace;
};

} // namespace brindlet
