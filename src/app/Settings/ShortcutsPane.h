#pragma once

#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/SettingsObservation.h"

class QLineEdit;

namespace brindlet {

class SettingsStore;
class ShortcutsPaneModel;

// The Shortcuts pane: a search, every shortcut of the catalogue in its groups, and a restore of
// all standard keys. Leaving the pane ends a recording.
class ShortcutsPane : public SettingsForm {
    Q_OBJECT

public:
    ShortcutsPane(ShortcutsPaneModel& model, SettingsStore& settings, SettingsNavigation* navigation,
                  QWidget* parent = nullptr);
    ~ShortcutsPane() override;

    QLineEdit* searchField() const { return m_search; }
    // The ids of the shortcuts shown, in order.
    QStringList shownIDs() const;

private:
    QList<SettingsSection> sections();
    void scheduleRebuild();

    ShortcutsPaneModel& m_model;
    SettingsStore& m_settings;
    QWidget* m_searchRow;
    QLineEdit* m_search;
    QStringList m_shown;
    bool m_rebuildPending = false;
    SettingsObservation m_observation;
};

} // namespace brindlet
