/*
 * Carries out the edits a user makes to profiles: adding, removing, renaming, reordering, and
 * choosing which areas a profile owns. An edit takes a fresh copy of the list from profiles(),
 * changes the copy and hands it to store(), which tells whether the settings now hold it. Edits
 * that also write live settings raise m_applying meanwhile, so that remember() does not save a
 * half-made state into the active profile. The sidebar is told after the list has been dealt with.
 */
#include "app/Profiles/ProfileForm.h"
#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Reordering.h"
#include "core/Text/UserCharacters.h"
#include "platform/Dialogs/Dialogs.h"

#include <QWidget>

namespace brindlet {

namespace {

// Spaces and tabs from both ends, then at most 60 characters as the user counts them.
QString trimmedName(const QString& name) {
    // "  Work" with a tab after it has 7 characters: start stops at 2, end at 6, and the 4 between
    // are kept. A name of blanks alone comes out empty, which add() replaces with a standard name
    // and askRename() ignores.
    qsizetype start = 0;
    qsizetype end = name.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    return UserCharacters::prefix(name.mid(start, end - start), Profile::maximumNameLength);
}

// Gives -1 for an unknown ID; callers test for that before they index the list.
qsizetype indexOf(const QList<Profile>& profiles, const QString& id) {
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

void ProfileManager::setOwn(ProfileArea area, bool own, const QString& id) {
    // Brings the active profile's saved values up to date before the list is read, so that storing
    // the list below does not put older ones back.
    remember();
    QList<Profile> list = profiles();
    const qsizetype index = indexOf(list, id);
    // An unknown profile, or an area already in the wanted state, ends here with nothing written.
    if (index < 0 || list.at(index).own.contains(area) == own)
        return;
    const Profile current = active();
    const bool isActive = id == current.id;
    const Values shared = sharedValues();
    const Values live = liveValues(settings(area));
    Values sharedNow;
    // Finds the shared value of each setting in the area. Where the active profile owns the
    // setting, the live value is its private one and the shared one lies in the store of shared
    // values; otherwise the live value is itself the shared one. The live value also serves when
    // nothing was put aside.
    for (const QString& name : settings(area)) {
        const bool activeOwns = current.ownSettings().contains(name);
        sharedNow.insert(name, activeOwns && shared.contains(name) ? shared.value(name) : live.value(name));
    }
    const ProfileSwitch::Owned owned =
        ProfileSwitch::setting(area, own, list.at(index), isActive, live, shared, sharedNow);
    list[index] = owned.profile;

    // remember() returns at once while this is set, so a change notice between these writes cannot
    // copy a mix of old and new values into the active profile.
    m_applying = true;
    const bool stored = store(list);
    // The live and shared values follow only if the list was stored; otherwise ownership and
    // values would disagree.
    if (stored) {
        writeChanged(live, owned.live);
        storeShared(owned.shared);
    }
    m_applying = false;
    if (!stored)
        return;

    // The live settings belong to the active profile, so a change to another one gives the columns
    // nothing to show anew.
    if (isActive)
        ownAreasChanged({area});
    // A profile that gives up its own pages goes back to the shared session, and its separate
    // sign-ins have no more use.
    if (area == ProfileArea::pages && !own)
        m_host.forgetSignIns(id);
    m_host.updateSidebarProfiles();
    m_host.usage(QStringLiteral("profiles.own"),
                 {{QStringLiteral("area"), rawValue(area)}, {QStringLiteral("on"), own ? "yes" : "no"}});
}

bool ProfileManager::canAdd() const {
    return profiles().size() < Profiles::maximumCount;
}

std::optional<Profile> ProfileManager::add(const QString& name, const ScreenRule& screens,
                                           const QList<ColumnID>& columns) {
    QList<Profile> list = profiles();
    // The limit is tested here as well as in the form, because the list may have grown since the
    // form set its Add button.
    if (list.size() >= Profiles::maximumCount)
        return std::nullopt;
    Profile profile;
    profile.name = trimmedName(name);
    if (profile.name.isEmpty()) {
        //: The name of a new profile given no name
        profile.name = tr("Profile");
    }
    profile.id = Profile::newID();
    profile.screens = screens;
    profile.cycles = true;
    const SettingsStore& settings = m_host.settings();
    // The new profile starts with the height and layout in use now. A setting with nothing stored
    // is left out of its values.
    for (const char* copied :
         {"panel.height", "layout.mode", "layout.arrangements", "notes.listBesideNote"}) {
        const QString key = QString::fromLatin1(copied);
        if (const std::optional<JSONValue> stored = settings.rawValue(key))
            profile.values.insert(key, *stored);
    }
    JSONValue::Array visible;
    // With no box checked the profile gets the built-in columns instead of an empty panel.
    for (const ColumnID& column : columns.isEmpty() ? ColumnID::builtIn : columns)
        visible.append(JSONValue(column.rawValue));
    profile.values.insert(QStringLiteral("columns.visible"), JSONValue(std::move(visible)));

    list.append(profile);
    if (!store(list))
        return std::nullopt;
    // The switch comes after the list is stored, since active() finds a profile by looking its ID
    // up there.
    switchTo(profile.id, true);
    m_host.usage(QStringLiteral("profiles.added"));
    return profile;
}

void ProfileManager::showAddForm(QWidget* from) {
    // An earlier form is closed first, so a second request replaces it.
    if (m_addForm)
        m_addForm->close();
    QList<std::pair<ColumnID, QString>> columns = m_host.columns();
    const QList<ColumnID> visible = m_host.visibleColumns();
    // The width named in the form's screen choices: that of the panel's display, else of the first
    // screen, else 1512, brought into the range a screen rule takes.
    const int width = ScreenRule::clampedWidth(screenWidth().value_or(1512));
    auto* form = new ProfileForm(columns, QSet<ColumnID>(visible.begin(), visible.end()), width);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setCanAdd(canAdd());
    connect(form, &ProfileForm::finished, this,
            [this, form](const std::optional<ProfileForm::Result>& result) {
                // Closing a widget with WA_DeleteOnClose deletes it later, from the event loop, so
                // the form is still there when the signal returns to it.
                form->close();
                if (result)
                    add(result->name, result->screens, result->columns);
            });
    m_addForm = form;
    form->showBeside(from);
}

// The default profile cannot be removed, as it is the one to fall back on.
void ProfileManager::remove(const QString& id) {
    if (id == Profiles::defaultID)
        return;
    // Leaves the profile while it is still in the list. The list is read after the switch and so
    // includes what the switch stored.
    if (id == active().id)
        switchTo(Profiles::defaultID, true);
    QList<Profile> list = profiles();
    const qsizetype index = indexOf(list, id);
    // Ownership is read from the entry, so this has to come before the entry is taken out.
    if (index >= 0 && list.at(index).own.contains(ProfileArea::pages))
        m_host.forgetSignIns(id);
    list.removeIf([&](const Profile& p) { return p.id == id; });
    store(list);
    m_host.updateSidebarProfiles();
    m_host.usage(QStringLiteral("profiles.deleted"));
}

void ProfileManager::resetDefault() {
    if (active().id != Profiles::defaultID)
        switchTo(Profiles::defaultID, true);
    // Holds remember() back while the arrangement settings are cleared one by one; the call after
    // the loop then saves the cleared arrangement in a single step.
    m_applying = true;
    for (const QString& name : Profiles::arrangementSettings())
        m_host.settings().setRawValue(std::nullopt, name);
    m_applying = false;
    remember();
    relay();
}

void ProfileManager::update(const QString& id, const std::function<void(Profile&)>& change) {
    QList<Profile> list = profiles();
    const qsizetype index = indexOf(list, id);
    if (index < 0)
        return;
    // The change is made in the copy and has no effect until store() writes it. For an unknown ID
    // the function is not called.
    change(list[index]);
    store(list);
    m_host.updateSidebarProfiles();
}

void ProfileManager::askRename(const QString& id) {
    const QList<Profile> list = profiles();
    const qsizetype index = indexOf(list, id);
    if (index < 0)
        return;
    const QString shownName = list.at(index).displayName();
    Alert alert;
    alert.message = tr("Rename Profile");
    //: A button that renames the profile
    alert.buttons = {tr("Rename"), tr("Cancel")};
    alert.style = Alert::Style::informational;
    // The hold spans just the dialog and ends before the answer is looked at, so Cancel releases
    // it too.
    m_host.beginHold(PanelHolds::modal);
    const std::optional<QString> answer = m_host.dialogs().askText(alert, shownName);
    m_host.endHold(PanelHolds::modal);
    if (!answer)
        return;
    const QString name = trimmedName(*answer);
    // Compares with the name as shown, so confirming the dialog untouched does not save a display
    // name as the profile's own.
    if (name.isEmpty() || name == shownName)
        return;
    // Looks the profile up again by ID, since the list may have changed while the dialog was open.
    update(id, [&](Profile& profile) { profile.name = name; });
}

void ProfileManager::reorder(const QStringList& shownIDs) {
    const QList<Profile> list = profiles();
    QStringList ids;
    for (const Profile& profile : list)
        ids.append(profile.id);
    QList<Profile> reordered;
    // The shown IDs may be fewer than the stored ones, so the new order is worked out over the
    // full list of IDs.
    for (const QString& id : Reordering::apply(shownIDs, ids)) {
        if (const qsizetype index = indexOf(list, id); index >= 0)
            reordered.append(list.at(index));
    }
    reordered = Profiles::sanitized(reordered);
    // The order is stored only if no profile was lost or doubled on the way and something really
    // moved.
    if (reordered.size() == list.size() && reordered != list && store(reordered)) {
        m_host.updateSidebarProfiles();
        m_host.usage(QStringLiteral("profiles.reordered"));
        return;
    }
    // Nothing was stored, but the sidebar is updated all the same so that it goes back to the
    // stored order.
    m_host.updateSidebarProfiles();
}

void ProfileManager::setScrollKey(std::optional<EdgeModifier> key, const QString& id) {
    const QList<Profile> list = profiles();
    const QList<Profile> given = Profiles::givingScrollKey(key, id, list);
    // The whole list is compared, because giving the key to one profile may change another; an
    // equal list is neither written nor logged.
    if (given == list || !store(given))
        return;
    m_host.usage(QStringLiteral("profiles.scrollKey"));
}

} // namespace brindlet
