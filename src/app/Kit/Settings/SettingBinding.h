#pragma once

#include "app/Kit/Settings/SettingsForm.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/Settings/SettingsSlider.h"
#include "app/Kit/SettingsSwitch.h"
#include "core/Settings/SettingKey.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Settings/SettingsStore.h"

#include <QList>
#include <QObject>
#include <functional>
#include <utility>

namespace brindlet {

// Ties one control to one setting key, both ways: the control shows the stored value (or the
// default) and follows every change of the key, whoever made it; what the user does is written
// through the store, which refuses values the key does not accept. The control is named
// "setting.<key>"; the binding lives as long as the control.
class SettingBinding : public QObject {
    Q_OBJECT

public:
    template <SettingValueType T, typename Show>
    static SettingBinding* make(QWidget* control, SettingsStore& store, const SettingKey<T>& key, Show show) {
        control->setObjectName(QStringLiteral("setting.") + key.name());
        auto* binding = new SettingBinding(control);
        auto refresh = [&store, key, show] { show(store.value(key)); };
        binding->m_observation =
            store.observe(QList<AnySettingKey>{key.erased()}, [refresh](const QString&) { refresh(); });
        refresh();
        return binding;
    }

    static SettingBinding* bind(SettingsSwitch* control, SettingsStore& store, const SettingKey<bool>& key) {
        SettingBinding* binding = make(control, store, key, [control](bool on) {
            const QSignalBlocker quiet(control);
            control->setChecked(on);
        });
        connect(control, &QAbstractButton::toggled, binding, [&store, key](bool on) { store.set(key, on); });
        return binding;
    }

    template <typename Number>
    static SettingBinding* bind(SettingsSlider* control, SettingsStore& store,
                                const SettingKey<Number>& key) {
        SettingBinding* binding =
            make(control, store, key, [control](Number value) { control->setValue(double(value)); });
        connect(control, &SettingsSlider::valueEdited, binding, [control, &store, key](double value) {
            store.set(key, Number(value));
            // A refused value springs back to what is stored.
            control->setValue(double(store.value(key)));
        });
        return binding;
    }

    // A labelled row with a switch bound to the key; the switch is named for accessibility by the title.
    static QWidget* switchRow(SettingsStore& store, const SettingKey<bool>& key, const QString& title,
                              const QString& detail = {}) {
        auto* control = new SettingsSwitch;
        control->setAccessibleName(title);
        bind(control, store, key);
        return SettingsForm::row(title, detail, control);
    }

    // The menu's options are `values`, in the order of its titles.
    template <SettingValueType T>
    static SettingBinding* bind(SettingsMenuButton* control, SettingsStore& store, const SettingKey<T>& key,
                                QList<T> values) {
        SettingBinding* binding = make(control, store, key, [control, values](const T& value) {
            control->setCurrent(int(values.indexOf(value)));
        });
        connect(control, &SettingsMenuButton::chosen, binding, [control, &store, key, values](int index) {
            if (index >= 0 && index < values.size())
                store.set(key, values[index]);
            control->setCurrent(int(values.indexOf(store.value(key))));
        });
        return binding;
    }

private:
    explicit SettingBinding(QObject* parent) : QObject(parent) {}

    SettingsObservation m_observation;
};

} // namespace brindlet
