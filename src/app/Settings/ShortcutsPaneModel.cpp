/*
 * Runs the recording of shortcut keys as a small state machine and writes the outcome to the
 * settings. startRecording() installs an application-wide event filter; eventFilter() passes the
 * settings window's key presses to record(), which ends the recording, turns the shortcut off or
 * calls apply(). apply() checks the key and either stores it through set() or keeps a problem
 * text. Stored keys come back to the views through the settings observation, while changes of the
 * recording and of the problems emit changed() directly.
 */
#include "app/Settings/ShortcutsPaneModel.h"

#include "app/Settings/ShortcutRow.h"
#include "core/MainThread.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutRules.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/ShortcutCatalog.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/Keys/KeyEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace brindlet {

namespace {
const QString panelID = QStringLiteral("global.togglePanel");

QString takenText() {
    //: Settings › Shortcuts: under a shortcut whose keys another application holds
    return ShortcutsPaneModel::tr("Another application uses this key combination.");
}
} // namespace

ShortcutsPaneModel::ShortcutsPaneModel(SettingsStore& settings, HotKeyService* hotKeys, Usage usage,
                                       QObject* parent)
    : PanelShortcutRows(parent), m_settings(settings), m_hotKeys(hotKeys), m_usage(std::move(usage)) {
    m_observation = m_settings.observe(QList<AnySettingKey>{Setting::shortcuts().erased()},
                                       [this](const QString&) { emit changed(); });
    // Keys can be lost or won without any settings change, so the service's own signal is passed
    // on as changed() too.
    if (m_hotKeys)
        connect(m_hotKeys, &HotKeyService::takenForGoodChanged, this, &PanelShortcutRows::changed);
}

// Joins two sources: refusals noted here while recording, and ids the hot-key service reports as
// taken. A noted refusal wins, so an id present in both keeps the text about the key last typed.
QMap<QString, QString> ShortcutsPaneModel::problems() const {
    QMap<QString, QString> problems = m_problems;
    if (m_hotKeys) {
        for (const QString& id : m_hotKeys->takenForGood())
            if (!problems.contains(id))
                problems.insert(id, takenText());
    }
    return problems;
}

ShortcutsPaneModel::~ShortcutsPaneModel() {
    Q_ASSERT(isMainThread());
    // The filter and the keyboard are released by hand here, since stopRecording() would also emit
    // changed() from an object being destroyed. The application object may already be gone, hence
    // the test of qApp.
    if (m_monitoring && qApp)
        qApp->removeEventFilter(this);
    holdKeyboard(false);
}

ShortcutDefinition ShortcutsPaneModel::panelShortcut() {
    return ShortcutCatalog::definition(panelID).value_or(
        ShortcutDefinition{panelID, {}, ShortcutScope::global, std::nullopt, false});
}

std::optional<ShortcutKey> ShortcutsPaneModel::currentKey(const ShortcutDefinition& definition) const {
    return ShortcutRules::key(definition, m_settings.value(Setting::shortcuts()));
}

bool ShortcutsPaneModel::opensPanelByShortcut() const {
    return currentKey(panelShortcut()).has_value();
}

// Counts a running recording as on. With no keys stored, turning the switch on starts a recording
// and the switch stays on; Escape then ends it and the switch falls back to off.
bool ShortcutsPaneModel::panelSwitchIsOn() const {
    return opensPanelByShortcut() || m_recording == panelID;
}

bool ShortcutsPaneModel::hasProblem() const {
    return problems().contains(panelID);
}

QWidget* ShortcutsPaneModel::makeKeysRow() {
    //: Settings › General: the row of the keys that open the panel
    return new ShortcutRow(*this, m_settings, panelShortcut(), tr("Keys"), false);
}

// Tests for an entry, not for a difference in keys. This works because apply() removes the entry
// when the standard key is typed.
bool ShortcutsPaneModel::isChanged(const ShortcutDefinition& definition) const {
    return m_settings.value(Setting::shortcuts()).keys.contains(definition.id);
}

void ShortcutsPaneModel::setOpensPanelByShortcut(bool on) {
    const ShortcutDefinition panel = panelShortcut();
    if (on) {
        if (opensPanelByShortcut())
            return;
        // The remembered key goes through apply(), so it is checked again: another shortcut or
        // application may have claimed it in the meantime.
        if (const auto remembered =
                ShortcutKey::fromString(m_settings.value(Setting::panelShortcutWhenOff())))
            apply(*remembered, panel);
        // Still no key means that nothing was remembered or that it was refused. The refusal is
        // dropped and the user is asked for a new key instead.
        if (opensPanelByShortcut())
            return;
        removeProblem(panel.id);
        startRecording(panel);
        return;
    }
    if (m_recording == panel.id)
        stopRecording();
    removeProblem(panel.id);
    // Must come before set() below, which stores the empty text and so leaves currentKey() with
    // nothing to remember. If the shortcut is already off, the key remembered earlier is kept.
    if (const std::optional<ShortcutKey> key = currentKey(panel))
        m_settings.set(Setting::panelShortcutWhenOff(), key->string());
    set(panel, QString());
}

void ShortcutsPaneModel::startRecording(const ShortcutDefinition& definition) {
    Q_ASSERT(isMainThread());
    if (definition.fixed)
        return;
    // Ends a recording of another shortcut first, so at most one runs and the filter is installed
    // once.
    stopRecording();
    // Written directly, not through setRecording() and removeProblem(), so that the one changed()
    // at the end is sent when the filter and the keyboard are in place.
    m_recording = definition.id;
    m_problems.remove(definition.id);
    // Ahead of every window's shortcuts, so that Ctrl+W and Ctrl+Q can be typed.
    qApp->installEventFilter(this);
    m_monitoring = true;
    holdKeyboard(true);
    emit changed();
}

// Can be called at any time: each step checks its own state, and changed() is sent only if a
// recording was running.
void ShortcutsPaneModel::stopRecording() {
    holdKeyboard(false);
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
    setRecording(std::nullopt);
}

// A key event passes through the native window as well as the focused widget, so both kinds of
// object are recognised. Widgets in a separate dialog or popup have another window() and are not
// matched.
bool ShortcutsPaneModel::inWindow(QObject* watched) const {
    if (!m_window)
        return false;
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched)->window() == m_window;
    return watched->isWindowType() && watched == m_window->windowHandle();
}

// m_holdsKeyboard follows what was really achieved: it stays false when the window is inactive or
// the grab is refused, so a later call tries again. On release it is cleared even if the window no
// longer exists.
void ShortcutsPaneModel::holdKeyboard(bool hold) {
    if (hold == m_holdsKeyboard)
        return;
    QWindow* window = m_window ? m_window->windowHandle() : nullptr;
    if (hold) {
        if (!window || !m_window->isActiveWindow())
            return;
        // Refused while another client holds the whole keyboard; tried again when the window is
        // activated next.
        if (!window->setKeyboardGrabEnabled(true))
            return;
    } else if (window) {
        window->setKeyboardGrabEnabled(false);
    }
    m_holdsKeyboard = hold;
}

bool ShortcutsPaneModel::eventFilter(QObject* watched, QEvent* event) {
    // The keyboard goes back when the window loses the focus, and comes again with it.
    if (m_recording && m_window && watched == m_window) {
        if (event->type() == QEvent::WindowDeactivate)
            holdKeyboard(false);
        else if (event->type() == QEvent::WindowActivate)
            holdKeyboard(true);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!m_recording || !inWindow(watched))
        return false;
    // A copy of the definition, so record() can clear m_recording while still using it.
    const std::optional<ShortcutDefinition> definition = ShortcutCatalog::definition(*m_recording);
    if (!definition)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken from the window's shortcuts: the press follows as a plain key press.
        event->accept();
        return true;
    }
    record(KeyEvents::press(*static_cast<QKeyEvent*>(event)), *definition);
    return true;
}

void ShortcutsPaneModel::record(const KeyPress& press, const ShortcutDefinition& definition) {
    // Escape and Backspace are commands only without shortcut modifiers; Ctrl+Backspace goes on to
    // be tried as a key.
    if (KeyPress::shortcutModifiers(press.modifiers) == Qt::NoModifier) {
        if (press.key == Qt::Key_Escape) {
            stopRecording();
            return;
        }
        if (press.key == Qt::Key_Backspace) {
            set(definition, QString());
            stopRecording();
            return;
        }
    }
    if (const std::optional<ShortcutKey> key = KeyCombo::shortcutKey(press))
        apply(*key, definition);
}

// Runs the rules first and tries the display only for a global key that passed them. A refused key
// leaves the stored one untouched. stopRecording() comes last in both cases, and ends a recording
// of any shortcut, not just this one.
void ShortcutsPaneModel::apply(const ShortcutKey& key, const ShortcutDefinition& definition) {
    std::optional<QString> problem = ShortcutRules::problem(key, definition, ShortcutCatalog::all(),
                                                            m_settings.value(Setting::shortcuts()));
    if (!problem && definition.scope == ShortcutScope::global)
        problem = grabProblem(key);
    if (problem) {
        QMap<QString, QString> problems = m_problems;
        problems.insert(definition.id, *problem);
        setProblems(problems);
    } else {
        set(definition, definition.standard == key ? std::nullopt : std::optional<QString>(key.string()));
        removeProblem(definition.id);
    }
    stopRecording();
}

std::optional<QString> ShortcutsPaneModel::grabProblem(const ShortcutKey& key) const {
    if (!m_hotKeys)
        return std::nullopt;
    // A trial grab, let go at once; the application grabs the key for real when the key is stored.
    const auto trial = GlobalHotKey::create(*m_hotKeys, key, {});
    if (trial)
        return std::nullopt;
    switch (trial.error()) {
    case HotKeyError::unavailable:
        // Nothing can be grabbed in this session; the key is kept for one that can.
        return std::nullopt;
    case HotKeyError::taken:
        return takenText();
    case HotKeyError::noKeyCode:
    case HotKeyError::failed:
        break;
    }
    return description(trial.error());
}

// The text has three meanings: none removes the entry and brings back the standard key, an empty
// text turns the shortcut off, and other text is the new key. The usage event carries the id but
// not the keys.
void ShortcutsPaneModel::set(const ShortcutDefinition& definition, const std::optional<QString>& text) {
    ShortcutOverrides overrides = m_settings.value(Setting::shortcuts());
    if (text)
        overrides.keys.insert(definition.id, *text);
    else
        overrides.keys.remove(definition.id);
    m_settings.set(Setting::shortcuts(), overrides);
    if (m_usage)
        m_usage(QStringLiteral("shortcuts.changed"), {{QStringLiteral("id"), definition.id}});
}

void ShortcutsPaneModel::reset(const ShortcutDefinition& definition) {
    set(definition, std::nullopt);
    removeProblem(definition.id);
}

void ShortcutsPaneModel::restoreStandard() {
    m_settings.set(Setting::shortcuts(), ShortcutOverrides());
    // Clears the refusals noted here; ids the hot-key service still reports as taken stay in
    // problems().
    setProblems({});
}

void ShortcutsPaneModel::setRecording(const std::optional<QString>& id) {
    if (m_recording == id)
        return;
    m_recording = id;
    emit changed();
}

// Callers pass an edited copy, so the comparison with the old map works and changed() is sent only
// for a real difference.
void ShortcutsPaneModel::setProblems(const QMap<QString, QString>& problems) {
    if (m_problems == problems)
        return;
    m_problems = problems;
    emit changed();
}

bool ShortcutsPaneModel::removeProblem(const QString& id) {
    QMap<QString, QString> problems = m_problems;
    const bool removed = problems.remove(id) > 0;
    setProblems(problems);
    return removed;
}

} // namespace brindlet
