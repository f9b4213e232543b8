/*
 * Switches the panel shortcut by editing its entry in the stored overrides, with a second setting
 * keeping the keys while it is off. The entry has three states: absent means the standard keys, an
 * empty text means off, and other text is the user's own key. setOn() moves between them, and the
 * observation turns each change of the stored shortcuts into changed().
 */
#include "app/Settings/StoredPanelShortcut.h"

#include "app/Settings/SettingsForm.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutRules.h"
#include "core/Text/ShortcutCatalog.h"

#include <QLabel>

namespace brindlet {

namespace {

// The key in force after the overrides are applied to the catalogue's definition. Without a
// definition there is none, and the switch reads as off.
std::optional<ShortcutKey> currentKey(const SettingsStore& settings) {
    const std::optional<ShortcutDefinition> definition =
        ShortcutCatalog::definition(QString::fromLatin1(StoredPanelShortcut::id));
    if (!definition)
        return std::nullopt;
    return ShortcutRules::key(*definition, settings.value(Setting::shortcuts()));
}

} // namespace

StoredPanelShortcut::StoredPanelShortcut(SettingsStore& settings, QObject* parent)
    : PanelShortcutRows(parent), m_settings(settings) {
    m_observation = settings.observe(QList<AnySettingKey>{Setting::shortcuts().erased()},
                                     [this](const QString&) { emit changed(); });
}

bool StoredPanelShortcut::hasKeys() const {
    return currentKey(m_settings).has_value();
}

void StoredPanelShortcut::setOn(bool on) {
    const QString name = QLatin1String(id);
    if (on) {
        // Already on: returning here keeps the user's present key from being replaced by an older
        // kept one.
        if (hasKeys())
            return;
        const std::optional<ShortcutKey> kept =
            ShortcutKey::fromString(m_settings.value(Setting::panelShortcutWhenOff()));
        // With a kept key its text becomes the entry again. With none, or one that cannot be read,
        // the entry is removed, which also clears the empty text that meant off.
        m_settings.modify(Setting::shortcuts(), [&](ShortcutOverrides& overrides) {
            if (kept)
                overrides.keys.insert(name, kept->string());
            else
                overrides.keys.remove(name);
        });
        return;
    }
    // Kept before the entry is emptied, since afterwards there is no current key to read. Turning
    // it off twice does not overwrite the kept key.
    if (const std::optional<ShortcutKey> key = currentKey(m_settings))
        m_settings.set(Setting::panelShortcutWhenOff(), key->string());
    m_settings.modify(Setting::shortcuts(),
                      [&](ShortcutOverrides& overrides) { overrides.keys.insert(name, QString()); });
}

QWidget* StoredPanelShortcut::makeKeysRow() {
    // The label is a snapshot of the keys and does not follow later changes; a new row has to be
    // made to show them.
    const std::optional<ShortcutKey> key = currentKey(m_settings);
    auto* keys = new QLabel(key ? key->symbol() : QString());
    keys->setTextInteractionFlags(Qt::TextSelectableByMouse);
    //: The row of the panel shortcut's keys in General
    return SettingsForm::row(tr("Keys"), {}, keys);
}

} // namespace brindlet
