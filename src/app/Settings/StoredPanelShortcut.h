#pragma once

#include "app/Settings/PanelShortcutRows.h"
#include "core/Settings/SettingsObservation.h"

namespace brindlet {

class SettingsStore;

// The panel shortcut read and written straight in the settings ("shortcuts.keys" and
// "shortcuts.panelWhenOff"), for a window without a Shortcuts pane model: turning it on brings
// back the kept keys, else the standard ones; its row shows the keys without recording.
class StoredPanelShortcut final : public PanelShortcutRows {
    Q_OBJECT

public:
    static constexpr const char* id = "global.togglePanel";

    explicit StoredPanelShortcut(SettingsStore& settings, QObject* parent = nullptr);

    bool switchIsOn() const override { return hasKeys(); }
    bool hasKeys() const override;
    bool hasProblem() const override { return false; }
    void setOn(bool on) override;
    QWidget* makeKeysRow() override;

private:
    SettingsStore& m_settings;
    SettingsObservation m_observation;
};

} // namespace brindlet
