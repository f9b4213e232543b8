#pragma once

#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/SettingsObservation.h"

#include <QList>
#include <QPointer>

namespace brindlet {

class GeneralPaneModel;
class PanelShortcutRows;
class SettingsNavigation;

// The General pane: how the panel opens, closes and looks, how Brindlet starts and updates, its
// language, and export, import and reset of every setting. It keeps no state: its sections are
// made again whenever a value they depend on changes.
class GeneralPane : public SettingsForm {
    Q_OBJECT

public:
    static const QList<int>& standardLeaveDelays();

    GeneralPane(SettingsNavigation& navigation, GeneralPaneModel& model, PanelShortcutRows* shortcut,
                QList<int> leaveDelays = standardLeaveDelays(), QWidget* parent = nullptr);
    ~GeneralPane() override;

    // Makes the sections again now, keeping the scroll place (a change does it on the next turn
    // of the event loop).
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> advancedSections();
    void scheduleRebuild();

    SettingsSection welcome();
    SettingsSection opening();
    SettingsSection startup();
    SettingsSection appearance();
    SettingsSection panel();
    SettingsSection updates();
    SettingsSection language();
    SettingsSection closing();
    SettingsSection scrollDirection();
    QList<SettingsSection> lookDetails();
    SettingsSection version();

    SettingsNavigation& m_navigation;
    GeneralPaneModel& m_model;
    QPointer<PanelShortcutRows> m_shortcut;
    QList<int> m_leaveDelays;
    SettingsObservation m_observation;
    bool m_rebuildScheduled = false;
};

} // namespace brindlet
