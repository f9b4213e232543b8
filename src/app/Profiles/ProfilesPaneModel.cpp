/*
 * Answers what the Profiles pane asks and hands its changes to the manager. For the active
 * profile, columns and layout come from the live panel; for the others they come from the
 * profile's stored values, with a fallback where one is missing. Name, screens and cycling are
 * edited by a lambda given to the manager's update(), while separate areas, order, adding and
 * removing go through calls of their own.
 */
#include "app/Profiles/ProfilesPaneModel.h"

#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/MainThread.h"
#include "core/Profiles/ProfileTexts.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"

#include <cmath>

namespace brindlet {

ProfilesPaneModel::ProfilesPaneModel(ProfileManager& manager, ProfileHost& host, QObject* parent)
    : QObject(parent), m_manager(manager), m_host(host) {}

SettingsStore& ProfilesPaneModel::settings() const {
    return m_host.settings();
}

QList<Profile> ProfilesPaneModel::profiles() const {
    Q_ASSERT(isMainThread());
    return m_manager.profiles();
}

bool ProfilesPaneModel::isActive(const Profile& profile) const {
    return settings().value(Setting::activeProfile()) == profile.id;
}

int ProfilesPaneModel::screenWidth() const {
    // The fraction is cut, not rounded: 1365.6 reads as 1365, so the number is not larger than the
    // real screen.
    return int(std::trunc(m_manager.screenWidth().value_or(1512)));
}

QString ProfilesPaneModel::nextProfileText() const {
    const QString keys = m_host.nextProfileKeys();
    //: Settings › Profiles: the name of the Next Profile shortcut, while it has no keys
    return keys.isEmpty() ? tr("Next Profile") : keys;
}

void ProfilesPaneModel::rename(const QString& id, const QString& name) {
    const QList<Profile> all = profiles();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const Profile& p) { return p.id == id; });
    // The pane renames as a row closes, and by then the profile may be gone; nothing is stored in
    // that case.
    if (found == all.cend())
        return;
    // newName weighs the typed text against the current profile. When it returns nothing, update()
    // is not called and the name stays as it was.
    const std::optional<QString> chosen = ProfileTexts::newName(*found, name);
    if (chosen)
        m_manager.update(id, [&](Profile& profile) { profile.name = *chosen; });
}

void ProfilesPaneModel::setSeparate(const QString& id, bool on) {
    // One switch stands for all the areas: a profile that owned only some of them ends up owning
    // every one or none.
    for (const auto& [area, name] : SettingEnumCases<ProfileArea>::cases)
        m_manager.setOwn(area, on, id);
}

void ProfilesPaneModel::setScreens(const QString& id, int kind, int width) {
    // The width matters only for kinds 1 and 2: kind 1 with 1920 gives a rule from 1920, kind 2
    // one up to 1920, and kind 0 ignores it.
    const ScreenRule rule = kind == 1   ? ScreenRule::from(width)
                            : kind == 2 ? ScreenRule::upTo(width)
                                        : ScreenRule::any();
    m_manager.update(id, [&](Profile& profile) { profile.screens = rule; });
}

void ProfilesPaneModel::setCycles(const QString& id, bool on) {
    m_manager.update(id, [&](Profile& profile) { profile.cycles = on; });
}

QList<ColumnID> ProfilesPaneModel::columns(const Profile& profile) const {
    if (isActive(profile))
        return m_host.visibleColumns();
    const QString name = Setting::visibleColumns().name();
    // Absence is tested first, because value() on a missing name would hand the setting a
    // default-made JSONValue instead of leading to the built-in columns.
    if (!profile.values.contains(name))
        return ColumnID::builtIn;
    QList<ColumnID> ids;
    for (const QString& id : Setting::visibleColumns().value(profile.values.value(name)))
        ids.append(ColumnID(id));
    return ids;
}

QString ProfilesPaneModel::columnNames(const Profile& profile) const {
    const QList<std::pair<ColumnID, QString>> titled = m_host.columns();
    QStringList names;
    for (const ColumnID& id : columns(profile)) {
        const auto found =
            std::find_if(titled.cbegin(), titled.cend(), [&](const auto& c) { return c.first == id; });
        // A column the host has no title for is listed by its raw id, so the text still names as
        // many columns as the profile has.
        names.append(found == titled.cend() ? id.rawValue : found->second);
    }
    return names.join(QStringLiteral(", "));
}

LayoutMode ProfilesPaneModel::layout(const Profile& profile) const {
    const QString name = Setting::layoutMode().name();
    // Without a stored layout the live one stands in, unlike columns(), which falls back to the
    // built-in list.
    if (isActive(profile) || !profile.values.contains(name))
        return settings().value(Setting::layoutMode());
    return Setting::layoutMode().value(profile.values.value(name));
}

// Reads the same shown() list that ProfileManager::select picks from; if the two lists differed, a
// row would show a number that chooses another profile.
std::optional<int> ProfilesPaneModel::number(const Profile& profile) const {
    // The keys count the profiles the sidebar offers, so hidden ones have no number.
    return ProfileTexts::number(profile.id, m_manager.shown(m_manager.screenWidth()));
}

void ProfilesPaneModel::move(int from, int to) {
    QStringList ids;
    for (const Profile& profile : profiles())
        ids.append(profile.id);
    // The positions come from a drag and are checked against the list as it is now. Moving 0 to 2
    // in a, b, c gives b, c, a, and the manager gets the whole new order.
    if (from == to || from < 0 || to < 0 || from >= ids.size() || to >= ids.size())
        return;
    ids.move(from, to);
    m_manager.reorder(ids);
}

bool ProfilesPaneModel::canAdd() const {
    return m_manager.canAdd();
}

// The new profile fits any screen and starts with the columns visible now. Only its id is
// returned, which is enough for the pane to open its row.
std::optional<QString> ProfilesPaneModel::addProfile() {
    //: The name a profile gets when it is added
    const std::optional<Profile> added =
        m_manager.add(tr("New Profile"), ScreenRule::any(), m_host.visibleColumns());
    if (!added)
        return std::nullopt;
    return added->id;
}

bool ProfilesPaneModel::confirmDelete(const Profile& profile) {
    Alert alert;
    //: Settings › Profiles: asks before deleting; the profile's name between the quotes
    alert.message = tr("Delete “%1”?").arg(profile.displayName());
    alert.informativeText =
        tr("Its arrangement of the panel goes with it. The tools and their contents stay.");
    //: Settings › Profiles: the button that deletes a profile
    alert.buttons = {tr("Delete"), tr("Cancel")};
    // The hold covers just the time the dialog runs and ends before the answer is looked at, so it
    // is released whichever button was chosen.
    m_host.beginHold(PanelHolds::modal);
    const int answer = m_host.dialogs().run(alert);
    m_host.endHold(PanelHolds::modal);
    // Delete is the first button in the list, so any other answer leaves the profile alone.
    if (answer != Dialogs::firstButton)
        return false;
    m_manager.remove(profile.id);
    // The list is read again after the removal, so a profile the manager kept is reported as not
    // deleted.
    const QList<Profile> left = profiles();
    return std::none_of(left.cbegin(), left.cend(), [&](const Profile& p) { return p.id == profile.id; });
}

} // namespace brindlet
