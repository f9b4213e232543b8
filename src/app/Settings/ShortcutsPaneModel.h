#pragma once

#include "app/Settings/PanelShortcutRows.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Settings/ShortcutDefinition.h"
#include "core/Settings/ShortcutOverrides.h"
#include "core/Storage/UsageLog.h"
#include "core/Text/KeyPress.h"

#include <QMap>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace brindlet {

class HotKeyService;
class SettingsStore;

// Records new keys for shortcuts, checks them against the rules and stores the user's keys in
// "shortcuts.keys"; turns the panel shortcut off and on, remembering its keys in
// "shortcuts.panelWhenOff". One per settings window, shared by the Shortcuts pane and the General
// pane. While recording it watches the application's key presses, and takes only those meant for
// the settings window, before any shortcut of that window sees them; while that window is active it
// holds the whole keyboard, so keys grabbed by others reach it too. It tells of every change of
// `recording`, `problems` or the stored keys through changed(). Main thread only.
class ShortcutsPaneModel : public PanelShortcutRows {
    Q_OBJECT

public:
    using Usage = std::function<void(const QString& event, const UsageLog::Fields& fields)>;

    // Without a hot-key service, global keys are not tried on the display before they are stored.
    ShortcutsPaneModel(SettingsStore& settings, HotKeyService* hotKeys, Usage usage,
                       QObject* parent = nullptr);
    ~ShortcutsPaneModel() override;

    // The settings window: only its key presses are recorded.
    void setWindow(QWidget* window) { m_window = window; }

    std::optional<QString> recording() const { return m_recording; }
    // Shortcut id to the reason its last typed key was refused, or its key stayed taken.
    QMap<QString, QString> problems() const;

    static ShortcutDefinition panelShortcut();
    std::optional<ShortcutKey> currentKey(const ShortcutDefinition& definition) const;
    bool opensPanelByShortcut() const;
    bool panelSwitchIsOn() const;
    void setOpensPanelByShortcut(bool on);
    // "shortcuts.keys" holds an entry for it ("" included).
    bool isChanged(const ShortcutDefinition& definition) const;

    void startRecording(const ShortcutDefinition& definition);
    void stopRecording();
    // One key press while recording the definition: Escape keeps the key, Backspace turns it off,
    // a nameable key is applied; any other press is swallowed and recording goes on.
    void record(const KeyPress& press, const ShortcutDefinition& definition);
    // Stores the key, or keeps the problem; recording ends either way.
    void apply(const ShortcutKey& key, const ShortcutDefinition& definition);
    void reset(const ShortcutDefinition& definition);
    // Every shortcut back to its standard key; the problems go, a recording goes on.
    void restoreStandard();

    // The General pane's switch and "Keys" row of the panel shortcut.
    bool switchIsOn() const override { return panelSwitchIsOn(); }
    bool hasKeys() const override { return opensPanelByShortcut(); }
    bool hasProblem() const override;
    void setOn(bool on) override { setOpensPanelByShortcut(on); }
    QWidget* makeKeysRow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set(const ShortcutDefinition& definition, const std::optional<QString>& text);
    void setRecording(const std::optional<QString>& id);
    void setProblems(const QMap<QString, QString>& problems);
    bool removeProblem(const QString& id);
    bool inWindow(QObject* watched) const;
    // While recording in the active window every key comes to it, also those that another client
    // or this application has grabbed for itself.
    void holdKeyboard(bool hold);
    // Why the display refuses to grab a global key for us; none when it grabs it.
    std::optional<QString> grabProblem(const ShortcutKey& key) const;

    SettingsStore& m_settings;
    HotKeyService* m_hotKeys;
    Usage m_usage;
    QPointer<QWidget> m_window;
    std::optional<QString> m_recording;
    QMap<QString, QString> m_problems;
    bool m_monitoring = false;
    bool m_holdsKeyboard = false;
    SettingsObservation m_observation;
};

} // namespace brindlet
