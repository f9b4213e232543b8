/*
 * Checks a new order of the shown profiles against the stored list, merges it in and saves it.
 */
#include "app/Sidebar/ProfileOrder.h"

#include "core/Profiles/Profile.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Reordering.h"

namespace brindlet {

bool ProfileOrder::store(SettingsStore& settings, const QStringList& shownIDs) {
    const QList<Profile> all = settings.value(Setting::profiles());
    QList<Profile> shown;
    for (const QString& id : shownIDs) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const Profile& p) { return p.id == id; });
        // One unknown id rejects the whole order before anything is written.
        if (found == all.end())
            return false;
        shown.append(*found);
    }
    const QList<Profile> reordered = Reordering::apply(shown, all);
    if (reordered == all)
        return false;
    settings.set(Setting::profiles(), reordered);
    // Reads the setting back, so success means that the store holds the new order.
    return settings.value(Setting::profiles()) == reordered;
}

} // namespace brindlet
