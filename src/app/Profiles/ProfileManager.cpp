/*
 * Keeps the active profile's saved values in step with the live settings. start() repairs what is
 * stored and then watches the settings a profile can own; a change there leads to remember(),
 * which copies the live values into the active profile. While that profile owns a setting, the
 * live value is its private one and the shared value waits under a key of its own. Profiles are
 * read from the settings on each call, so there is no second copy to keep current.
 */
#include "app/Profiles/ProfileManager.h"

#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileMenu.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QMenu>

namespace brindlet {

ProfileManager::ProfileManager(ProfileHost& host, QObject* parent) : QObject(parent), m_host(host) {}

ProfileManager::~ProfileManager() {
    // The form is made without a parent, so an open one would otherwise outlive the manager its
    // signal goes to.
    if (m_addForm)
        m_addForm->deleteLater();
}

// The order matters: first the list, then the active ID, which must name a profile in it, then the
// shared values, which depend on who is active. Watching begins last, so these repairs do not set
// off remember() through the observer.
void ProfileManager::start() {
    SettingsStore& settings = m_host.settings();
    const QList<Profile> read = settings.value(Setting::profiles());
    const QList<Profile> clean = Profiles::sanitized(read);
    if (clean != read)
        store(clean);
    const QString activeID = settings.value(Setting::activeProfile());
    if (std::none_of(clean.begin(), clean.end(), [&](const Profile& p) { return p.id == activeID; }))
        settings.set(Setting::activeProfile(), Profiles::defaultID);
    returnStrayShared();

    QList<AnySettingKey> keys;
    const QSet<QString> ownable = Profiles::ownableSettings();
    for (const AnySettingKey& key : Setting::all()) {
        if (ownable.contains(key.name()))
            keys.append(key);
    }
    // The callback may run after the manager is gone; the guarded pointer is null by then.
    QPointer<ProfileManager> self(this);
    m_observations.push_back(settings.observe(keys, [self](const QString&) {
        if (self)
            self->remember();
    }));
}

QList<Profile> ProfileManager::profiles() const {
    // Cleaned on each read too, since the stored list can change after start().
    return Profiles::sanitized(m_host.settings().value(Setting::profiles()));
}

Profile ProfileManager::active() const {
    const QString activeID = m_host.settings().value(Setting::activeProfile());
    for (const Profile& profile : profiles()) {
        if (profile.id == activeID)
            return profile;
    }
    // Reached when the stored ID matches no profile, so callers get a usable profile in that case
    // as well.
    return Profiles::standardDefault();
}

std::optional<double> ProfileManager::screenWidth() const {
    // The panel's own display counts before the first screen, because the panel is where the
    // profile shows.
    if (const std::optional<DisplayInfo> display = m_host.panelDisplay())
        return display->frame.width();
    const QList<DisplayInfo> all = m_host.displays();
    if (all.isEmpty())
        return std::nullopt;
    return all.first().frame.width();
}

QList<Profile> ProfileManager::shown(std::optional<double> width) const {
    return Profiles::shown(profiles(), width, m_host.settings().value(Setting::profilesOnlyFitting()));
}

std::unique_ptr<QMenu> ProfileManager::menu(const QString& id) {
    return ProfileMenu::make(*this, m_host, id);
}

bool ProfileManager::store(const QList<Profile>& profiles) {
    SettingsStore& settings = m_host.settings();
    settings.set(Setting::profiles(), profiles);
    // Asks the settings whether they hold the list, so callers can stop before they write anything
    // that depends on it.
    return settings.holds(Setting::profiles(), profiles);
}

void ProfileManager::remember() {
    // A switch or edit is part way through its writes, and the live values do not yet belong
    // together.
    if (m_applying)
        return;
    const QString activeID = active().id;
    QList<Profile> list = profiles();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Profile& p) { return p.id == activeID; });
    if (found == list.end())
        return;
    const Values values = currentValues(found->ownSettings());
    // With equal values nothing is written, which spares a needless store and the notices it could
    // cause.
    if (found->values == values)
        return;
    found->values = values;
    store(list);
}

ProfileManager::Values ProfileManager::currentValues(const QSet<QString>& own) const {
    const SettingsStore& settings = m_host.settings();
    Values values;
    // An arrangement setting with nothing stored is left out, whereas an owned one below is
    // entered as null. The null records that the profile owns the setting and has it unset.
    for (const QString& name : Profiles::arrangementSettings()) {
        if (const std::optional<JSONValue> stored = settings.rawValue(name))
            values.insert(name, *stored);
    }
    for (const QString& name : own)
        values.insert(name, settings.rawValue(name).value_or(JSONValue()));
    return values;
}

ProfileManager::Values ProfileManager::liveValues(const QSet<QString>& names) const {
    const SettingsStore& settings = m_host.settings();
    Values values;
    // Gives an entry for each name, null where nothing is stored, so that two such maps can be
    // compared key by key.
    for (const QString& name : names)
        values.insert(name, settings.rawValue(name).value_or(JSONValue()));
    return values;
}

// Writes what differs. From a=1, b=2 to a=1, b=null, a is skipped and the stored b is cleared. A
// key found only in `before` is left alone.
void ProfileManager::writeChanged(const Values& before, const Values& after) {
    SettingsStore& settings = m_host.settings();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old != before.cend() && *old == *it)
            continue;
        settings.setRawValue(it->isNull() ? std::nullopt : std::optional<JSONValue>(*it), it.key());
    }
}

ProfileManager::Values ProfileManager::sharedValues() const {
    return m_host.settings().value(Setting::profilesShared()).values;
}

void ProfileManager::storeShared(const Values& shared) {
    // Unchanged shared values stay as stored (or absent).
    if (shared == sharedValues())
        return;
    m_host.settings().set(Setting::profilesShared(), ProfileSharedValues{shared});
}

// A shared value waits aside just as long as the active profile owns the setting. One found
// without such an owner is put back into the live settings and taken out of the store.
void ProfileManager::returnStrayShared() {
    const QSet<QString> owned = active().ownSettings();
    Values shared = sharedValues();
    bool moved = false;
    for (auto it = shared.begin(); it != shared.end();) {
        if (owned.contains(it.key())) {
            ++it;
            continue;
        }
        m_host.settings().setRawValue(it->isNull() ? std::nullopt : std::optional<JSONValue>(*it), it.key());
        // erase() gives the next entry, so the iterator is moved on by hand only where an entry is
        // kept.
        it = shared.erase(it);
        moved = true;
    }
    if (moved)
        storeShared(shared);
}

void ProfileManager::ownAreasChanged(const QSet<ProfileArea>& areas) {
    // Goes through the areas in their declared order instead of the set's, which is not fixed.
    for (ProfileArea area : allCases<ProfileArea>()) {
        if (!areas.contains(area))
            continue;
        if (area == ProfileArea::files || area == ProfileArea::notes)
            m_host.showSelectedTab(area);
        else if (area == ProfileArea::pages)
            m_host.pagesSessionChanged();
    }
}

void ProfileManager::relay() {
    m_host.refreshColumns();
    // A panel that is not shown is given no display. The columns are refreshed first, so the
    // layout works with the current ones.
    m_host.relayPanel(m_host.panelShown() ? m_host.panelDisplay() : std::nullopt);
}

} // namespace brindlet
