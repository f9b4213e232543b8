/*
 * Builds the Profiles form and keeps its rows in step with the settings. Toggling, adding,
 * deleting and changes to the observed settings lead to scheduleRefresh, which gathers them into
 * one later refreshRows. That call makes new rows from the model, so what has to survive a
 * rebuild, the open row's id and the typed texts, is kept in the pane. m_reshaping carries one
 * more thing over to the next refresh: whether the new height is animated.
 */
#include "app/Profiles/ProfilesPane.h"

#include "app/Kit/Settings/AddRowButton.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "app/Profiles/ProfilesPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Profiles/ProfileTexts.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace brindlet {

ProfilesPane::ProfilesPane(ProfilesPaneModel& model, SettingsNavigation* navigation, QWidget* parent)
    : SettingsForm(navigation, parent), m_model(model), m_navigation(navigation) {
    // The list goes beyond the profiles themselves because the model answers for the active
    // profile from the panel's live columns and layout, not from the profile's stored values.
    m_observation = m_model.settings().observe(
        QList<AnySettingKey>{Setting::profiles().erased(), Setting::activeProfile().erased(),
                             Setting::visibleColumns().erased(), Setting::layoutMode().erased(),
                             Setting::panelStyle().erased(), Setting::colourWash().erased(),
                             Setting::shortcuts().erased()},
        [this](const QString&) { scheduleRefresh(); });
    setBuilder([this] { return sections(); });
}

// Found by object name, since rows are replaced at each refresh and a kept pointer would go stale.
// Null before the form has a widget, or when no row has this id.
ProfileRow* ProfilesPane::row(const QString& id) const {
    return widget() ? widget()->findChild<ProfileRow*>(QStringLiteral("profile.") + id) : nullptr;
}

QList<SettingsSection> ProfilesPane::sections() {
    auto* rows = new ReorderableRows(1, 60);
    rows->setObjectName(QStringLiteral("profiles.rows"));
    connect(rows, &ReorderableRows::moveRequested, this,
            [this](int from, int to) { m_model.move(from, to); });
    // Both members are set before refreshRows(), which does nothing without m_rows and sets the
    // button's state through m_add.
    m_rows = rows;
    m_add = static_cast<SettingsButton*>(makeAddButton());
    refreshRows();
    QList<SettingsSection> out{
        //: Settings › Profiles: the section of the profiles
        {tr("Profiles"),
         {rows, m_add},
         tr("A profile is an arrangement of the panel: its tools, how they are arranged, its height and the "
            "floating windows. Changing the panel changes the profile in use."),
         std::nullopt,
         nullptr}};
    out.append(AdvancedSections::sections(m_navigation, pane(), [this] { return screensSection(); }));
    return out;
}

QList<SettingsSection> ProfilesPane::screensSection() {
    SettingsStore& settings = m_model.settings();
    auto* byWidth = new SettingsSwitch;
    SettingBinding::bind(byWidth, settings, Setting::profilesByScreenWidth());
    //: Settings › Profiles: a switch
    byWidth->setAccessibleName(tr("Switch profiles by screen width"));
    auto* onlyFitting = new SettingsSwitch;
    SettingBinding::bind(onlyFitting, settings, Setting::profilesOnlyFitting());
    //: Settings › Profiles: a switch
    onlyFitting->setAccessibleName(tr("Only profiles that fit the screen"));
    // Each switch's accessible name is also its row's title, so the names have to be set before
    // this point.
    return {
        {//: Settings › Profiles: the section about screen widths
         tr("Screens"),
         {SettingsForm::row(byWidth->accessibleName(),
                            tr("The panel uses the profile that fits the screen it opens on. This screen is "
                               "%1 px wide.")
                                .arg(m_model.screenWidth()),
                            byWidth),
          SettingsForm::row(
              onlyFitting->accessibleName(),
              //: The Next Profile keys (or name) go first; Meta+1–9 choose a profile
              tr("Others stay out of the sidebar, menus, %1 and Meta+1–9.").arg(m_model.nextProfileText()),
              onlyFitting)},
         {},
         std::nullopt,
         nullptr}};
}

QWidget* ProfilesPane::makeAddButton() {
    auto* add = new AddRowButton(
        //: Settings › Profiles: adds a profile
        tr("Add Profile"),
        //: Settings › Profiles: after "Add Profile": the new profile takes the panel's arrangement
        tr("as the panel is now"));
    add->setObjectName(QStringLiteral("profiles.add"));
    connect(add, &QPushButton::clicked, this, [this] {
        // Without room for another profile there is no id, and the row that was open stays open.
        if (const std::optional<QString> id = m_model.addProfile())
            setExpanded(*id);
    });
    return add;
}

// With "a" open, toggling "a" closes it, and toggling "b" opens "b" and closes "a", as there is a
// single expanded id.
void ProfilesPane::toggle(const QString& id) {
    setExpanded(m_expanded == id ? std::nullopt : std::optional<QString>(id));
}

void ProfilesPane::setExpanded(const std::optional<QString>& id) {
    m_reshaping = true;
    const std::optional<QString> closing = m_expanded;
    m_expanded = id;
    // A name typed in a row is stored as that row closes; opening the row that is already open
    // stores nothing.
    if (closing && closing != id) {
        // Looked up with find, because operator[] would add empty edits for an unknown id and pass
        // their empty name to rename.
        const auto edits = m_edits.find(*closing);
        if (edits != m_edits.end())
            m_model.rename(*closing, edits->second.name);
    }
    scheduleRefresh();
}

void ProfilesPane::scheduleRefresh() {
    if (m_refreshPending)
        return;
    // Calls made before the timer fires share one refresh, such as a rename and the toggle that
    // caused it.
    m_refreshPending = true;
    // Later: a row may be in the middle of handling a click.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rows are rebuilt, so a change made during the rebuild can schedule
        // another refresh.
        m_refreshPending = false;
        refreshRows();
    });
}

void ProfilesPane::refreshRows() {
    if (!m_rows)
        return;
    const QList<Profile> profiles = m_model.profiles();
    const bool dark = Theme::appearance(this).dark;
    QList<ReorderableRows::Item> items;
    // The open profile may have left the list since the last refresh; its id is dropped so that
    // expandedID() does not name a missing row.
    if (m_expanded && std::none_of(profiles.cbegin(), profiles.cend(),
                                   [&](const Profile& p) { return p.id == *m_expanded; }))
        m_expanded.reset();
    for (const Profile& profile : profiles) {
        const QString id = profile.id;
        // m_edits[id] makes empty edits the first time an id turns up, and the row keeps a
        // reference to them. This relies on std::map, whose elements stay in place when others are
        // added; a container that moves its elements would leave earlier rows with dangling
        // references.
        auto* view = new ProfileRow(m_model, profile, m_expanded == id, dark, m_edits[id],
                                    {[this, id] { toggle(id); },
                                     [this] {
                                         // Cleared directly, since setExpanded would first try to
                                         // store the typed name, and a deleted profile has no use
                                         // for it.
                                         m_expanded.reset();
                                         scheduleRefresh();
                                     },
                                     [this] { m_reshaping = true; }});
        items.append({id, view});
    }
    // Read before setItems() replaces the rows, as the animation starts from the old height.
    const int before = m_rows->height();
    m_rows->setItems(items);
    // A row that opens or closes, or its areas that come and go, ease into their new height.
    if (std::exchange(m_reshaping, false))
        Motion::easeOut(rowMilliseconds).resize(m_rows, before, [rows = m_rows.data()] {
            return Motion::heightFor(rows, rows->width());
        });
    if (m_add) {
        // When no more profiles fit, the button is disabled and its tooltip gives the reason.
        m_add->setEnabled(m_model.canAdd());
        m_add->setToolTip(m_model.canAdd() ? QString() : ProfileTexts::tooManyText());
    }
}

} // namespace brindlet
