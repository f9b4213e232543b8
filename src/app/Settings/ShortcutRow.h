#pragma once

#include "core/Settings/SettingsObservation.h"
#include "core/Settings/ShortcutDefinition.h"

#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace brindlet {

class SettingsButton;
class SettingsStore;
class ShortcutsPaneModel;

// One shortcut: its title, a reset to the standard keys while it differs from them, and a button
// showing its keys that records new ones; under it, why the last key typed was refused. Named
// "shortcut.<id>" (its parts ".key", ".reset" and ".problem").
class ShortcutRow : public QWidget {
    Q_OBJECT

public:
    // `title` replaces the definition's; `showsReset` lets the row offer its reset.
    ShortcutRow(ShortcutsPaneModel& model, SettingsStore& settings, ShortcutDefinition definition,
                const std::optional<QString>& title = std::nullopt, bool showsReset = true,
                QWidget* parent = nullptr);

    SettingsButton* keyButton() const { return m_key; }
    QToolButton* resetButton() const { return m_reset; }
    QLabel* problemLabel() const { return m_problem; }
    // What the key button shows: "Type a shortcut", the keys, or "None".
    QString keyText() const;

private:
    void refresh();

    ShortcutsPaneModel& m_model;
    ShortcutDefinition m_definition;
    QString m_title;
    bool m_showsReset;
    SettingsButton* m_key;
    QToolButton* m_reset;
    QLabel* m_problem;
    SettingsObservation m_observation;
};

} // namespace brindlet
