/*
 * Repairs, filters and searches lists of profiles, working on copies and leaving the caller's list
 * as it was. sanitized() produces a list with one profile per id and the default one first.
 * shown() can narrow a list to a screen width, while bestFit(), forScrollKey() and next() each
 * pick at most one profile from the list they are given.
 */
#include "core/Profiles/Profiles.h"

namespace brindlet::Profiles {

Profile standardDefault() {
    Profile profile;
    profile.id = defaultID;
    profile.name = standardDefaultName;
    profile.screens = ScreenRule::any();
    profile.cycles = true;
    return profile;
}

QSet<QString> arrangementSettings() {
    return {QStringLiteral("columns.visible"),     QStringLiteral("layout.arrangements"),
            QStringLiteral("layout.mode"),         QStringLiteral("panel.height"),
            QStringLiteral("floating.columns"),    QStringLiteral("floating.memory"),
            QStringLiteral("notes.listBesideNote")};
}

QSet<QString> ownableSettings() {
    QSet<QString> names = arrangementSettings();
    for (ProfileArea area : allCases<ProfileArea>())
        names.unite(settings(area));
    return names;
}

QList<Profile> sanitized(const QList<Profile>& profiles) {
    QList<Profile> kept;
    QSet<QString> seen;
    std::optional<Profile> standard;
    for (const Profile& profile : profiles) {
        // The first profile with an id wins: ids b, default, b, c come out as default, b, c.
        if (seen.contains(profile.id))
            continue;
        seen.insert(profile.id);
        if (profile.id == defaultID)
            standard = profile;
        else
            kept.append(profile);
    }
    kept.prepend(standard.value_or(standardDefault()));
    return kept;
}

QList<Profile> shown(const QList<Profile>& profiles, std::optional<double> width, bool onlyFitting) {
    if (!width || !onlyFitting)
        return profiles;
    QList<Profile> fitting;
    for (const Profile& profile : profiles) {
        if (profile.id == defaultID || profile.screens.fits(*width))
            fitting.append(profile);
    }
    return fitting;
}

// At width 1512, "from 1200" has a margin of 312 and "up to 1600" one of 88, so the second wins.
// Rules for any screen have no margin and are passed over; such profiles come back only through
// the fallbacks below.
std::optional<Profile> bestFit(const QList<Profile>& profiles, double width) {
    std::optional<Profile> best;
    double bestMargin = 0;
    for (const Profile& profile : profiles) {
        if (profile.screens.kind == ScreenRule::Kind::any || !profile.screens.fits(width))
            continue;
        const double bound = profile.screens.width;
        const double margin = profile.screens.kind == ScreenRule::Kind::from ? width - bound : bound - width;
        if (!best || margin < bestMargin) {
            best = profile;
            bestMargin = margin;
        }
    }
    if (best)
        return best;
    for (const Profile& profile : profiles) {
        if (profile.id == defaultID)
            return profile;
    }
    if (profiles.isEmpty())
        return std::nullopt;
    return profiles.first();
}

std::optional<Profile> forScrollKey(EdgeModifier key, const QList<Profile>& profiles) {
    for (const Profile& profile : profiles) {
        if (profile.scrollKey == key)
            return profile;
    }
    return std::nullopt;
}

// Without a key, only the named profile changes. With one, the same pass takes it from its other
// holders, so with unique ids at most one profile ends up with it and forScrollKey() has no tie to
// break.
QList<Profile> givingScrollKey(std::optional<EdgeModifier> key, const QString& id,
                               const QList<Profile>& profiles) {
    QList<Profile> result = profiles;
    for (Profile& profile : result) {
        if (profile.id == id)
            profile.scrollKey = key;
        else if (key && profile.scrollKey == key)
            profile.scrollKey.reset();
    }
    return result;
}

std::optional<Profile> next(const QString& after, const QList<Profile>& profiles, bool backwards) {
    QList<Profile> ring;
    for (const Profile& profile : profiles) {
        // The starting profile joins the ring even when it does not cycle, because its place
        // decides which neighbour comes next.
        if (profile.cycles || profile.id == after)
            ring.append(profile);
    }
    if (ring.isEmpty())
        return std::nullopt;
    const auto here = std::find_if(ring.begin(), ring.end(), [&](const Profile& p) { return p.id == after; });
    if (ring.size() == 1 || here == ring.end()) {
        for (const Profile& profile : ring) {
            if (profile.id != after)
                return profile;
        }
        return std::nullopt;
    }
    const qsizetype count = ring.size();
    qsizetype place = here - ring.begin();
    for (qsizetype step = 0; step < count; ++step) {
        // Adding count - 1 steps back without a negative remainder: from place 0 of 3, (0 + 2) % 3
        // gives 2, the last.
        place = (place + (backwards ? count - 1 : 1)) % count;
        if (ring.at(place).cycles)
            return ring.at(place);
    }
    return std::nullopt;
}

} // namespace brindlet::Profiles
