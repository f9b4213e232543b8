#pragma once

#include "app/Kit/ReorderDrag.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Profiles/ProfileRow.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>
#include <map>
#include <optional>

namespace brindlet {

class ProfilesPaneModel;

// The Profiles pane: every profile as a row that opens to its settings (one open at a time), in an
// order the user drags, "Add Profile" from the panel as it is, and under Advanced whether profiles
// follow the screen width.
class ProfilesPane : public SettingsForm {
    Q_OBJECT

public:
    static constexpr int rowMilliseconds = 180;

    ProfilesPane(ProfilesPaneModel& model, SettingsNavigation* navigation, QWidget* parent = nullptr);

    std::optional<QString> expandedID() const { return m_expanded; }
    ReorderableRows* rows() const { return m_rows; }
    ProfileRow* row(const QString& id) const;
    SettingsButton* addButton() const { return m_add; }
    // Opens or closes a profile's row; closing stores a name typed there.
    void toggle(const QString& id);

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> screensSection();
    QWidget* makeAddButton();
    void refreshRows();
    void scheduleRefresh();
    void setExpanded(const std::optional<QString>& id);

    ProfilesPaneModel& m_model;
    SettingsNavigation* m_navigation;
    std::optional<QString> m_expanded;
    // The texts typed into a row live while the pane shows its profile; rows hold them by reference.
    std::map<QString, ProfileRow::Edits> m_edits;
    QPointer<ReorderableRows> m_rows;
    QPointer<SettingsButton> m_add;
    bool m_refreshPending = false;
    // The next refresh opens or closes part of the rows.
    bool m_reshaping = false;
    SettingsObservation m_observation;
};

} // namespace brindlet
