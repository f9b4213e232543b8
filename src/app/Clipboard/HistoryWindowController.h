#pragma once

#include "app/Clipboard/ClipFilter.h"
#include "app/Clipboard/ClipRowAction.h"
#include "core/Clipboard/Clip.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Text/SearchQuery.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Desktop/DesktopFocus.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace brindlet {

class AppShell;
class ClipRowView;
class ClipboardService;
class Clock;
class Displays;
class HistoryClipList;
class HistoryKeysFooter;
class HistoryPanel;
class HistoryTabs;
class HotKeyService;
class PasteDriver;
class ServiceTrace;
class SettingsStore;
class WaitingHotKey;
class WindowManager;

// The clipboard history window: its global shortcut, its lists, search and keys, and pasting the
// chosen clip into the window that had the keyboard before it opened. Main thread only.
class HistoryWindowController : public QObject {
    Q_OBJECT

public:
    struct Services {
        ServiceTrace& trace;
        SettingsStore& settings;
        Clock& clock;
        Displays& displays;
        HotKeyService& hotKeys;
        DesktopFocus& focus;
        WindowManager* windowManager = nullptr;
        PasteDriver* paste = nullptr;
        AppShell* shell = nullptr; // the usage log
        // Whether a chosen clip is pasted into the window in front; otherwise it is only put back
        // on the clipboard, and the footer speaks as if pasting were allowed.
        bool pastesIntoFront = true;
        // The modifier keys held now; the desktop's when empty.
        std::function<Qt::KeyboardModifiers()> heldModifiers;
        // Whether the window's shortcut is taken from the desktop.
        bool globalShortcut = true;
    };

    // Seconds.
    static constexpr double pasteDelay = 0.06;
    static constexpr double letGoInterval = 0.05;
    static constexpr double handBackWait = 0.5;
    // After the window is made: it is then made ready to show, while nobody waits for it.
    static constexpr double prepareDelay = 2;

    HistoryWindowController(const Services& services, ClipboardService& service);
    ~HistoryWindowController() override;

    // Does ahead what a window's first showing costs (its native window, style, fonts, icons and
    // rows), so that the first press of the shortcut shows it as fast as later ones. Once.
    void prepare();
    // Replaces the window's global hot key with the current key of its shortcut.
    void registerHotKey();
    // `keysHeld` says whether the shortcut's keys are still held; read from the keyboard when not
    // given. `userTime` is the X server time of the key press that asked for the window.
    void show(bool favorites, std::optional<bool> keysHeld = std::nullopt, quint32 userTime = 0);
    // Answers whether it used the event.
    bool handle(QKeyEvent& event);
    void paste(const std::optional<QString>& actionID);
    void close();
    void switchList(const std::optional<QString>& listID);
    void switchList(int step);
    void search(const QString& text);
    void move(int step);
    bool moveAction(int step);

    QList<ClipRowAction> pasteActions(const Clip& clip) const;
    std::optional<QString> otherFormatting(const Clip& clip) const;
    std::optional<QString> focusedActionID() const;

    HistoryPanel& window() const { return *m_panel; }
    HistoryTabs& tabs() const { return *m_tabs; }
    HistoryClipList& list() const { return *m_list; }
    HistoryKeysFooter& footer() const { return *m_footer; }
    QLineEdit& searchField() const { return *m_search; }
    QLabel& emptyLabel() const { return *m_empty; }
    const std::optional<QString>& listID() const { return m_listID; }
    bool holdsModifiers() const { return m_holdsModifiers; }
    std::optional<int> focusedAction() const { return m_focusedAction; }
    bool hasHotKey() const;
    const QString& shortcutLetter() const { return m_shortcutLetter; }
    // A clip went back onto the clipboard and its paste waits for its moment.
    bool isWaitingToPaste() const { return m_pasteWaiting; }

private:
    struct Place {
        std::optional<QString> clip;
        int offset = 0;
    };
    // Whoever had the keyboard when the window opened: one of our windows or another
    // application's.
    struct KeyHolder {
        QPointer<QWidget> own;
        std::optional<FrontWindow> other;
    };

    void historyChanged();
    void reload();
    void releaseRows();
    void layoutContent();
    void placeTabs();
    void placeWindow();
    void updateFooter();
    void select(qsizetype row);
    void showActions();
    void selectionChanged();
    void endLetGo();
    void watchLetGo();
    void giveKeyboardBack();
    void configureRow(ClipRowView& row, const Clip& clip);
    void rowClicked(const QString& clipID);
    void actionClicked(const QString& clipID, const QString& actionID);
    void starClicked(const QString& clipID);
    std::optional<Clip> selectedClip() const;
    bool selectRowOf(const QString& clipID);
    Qt::KeyboardModifiers heldModifiers() const;
    // Posts Ctrl+V once the window given the keyboard back is active, checking until `deadline`.
    void pasteWhenTargetActive(quint64 generation, double deadline);
    bool pasteTargetActive() const;

    Services m_services;
    ClipboardService& m_service;
    std::unique_ptr<HistoryPanel> m_panel;
    HistoryTabs* m_tabs;
    QLineEdit* m_search;
    QLabel* m_empty;
    HistoryClipList* m_list;
    HistoryKeysFooter* m_footer;
    ClipFilter m_filter;
    std::optional<std::pair<quint64, std::optional<QString>>> m_tabsShownFor;
    SearchQuery m_query;
    std::optional<QString> m_listID;
    QHash<QString, Place> m_places;
    bool m_holdsModifiers = false;
    std::optional<int> m_focusedAction;
    bool m_navigated = false;
    std::unique_ptr<WaitingHotKey> m_hotKey;
    SettingsObservation m_observation;
    KeyHolder m_keyBeforeOpening;
    KeyHolder m_pasteTarget;
    QString m_shortcutLetter = QStringLiteral("v");
    bool m_shortcutHoldsAlt = false;
    TimerHandle m_prepareTimer;
    bool m_prepared = false;
    TimerHandle m_letGoTimer;
    TimerHandle m_pasteTimer;
    quint64 m_pasteGeneration = 0;
    bool m_pasteWaiting = false;
};

} // namespace brindlet
