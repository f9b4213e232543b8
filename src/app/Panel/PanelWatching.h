#pragma once

#include "core/Timers/TimerHandle.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class QWidget;
class QWindow;

namespace brindlet {

class PanelController;

// What the panel watches while it is shown and turns into close requests: the pointer staying
// away, presses in other applications, other applications becoming active and drags leaving
// the panel; and, for the controller's whole life, the displays' changes.
// Times come from the controller's clock (monotonic). Main thread only.
class PanelWatching : public QObject {
    Q_OBJECT

public:
    static constexpr double pointerInterval = 0.05;
    static constexpr double dragOutInterval = 0.03;
    // A press in another application already asked to close; its activation follows within this.
    static constexpr double clickActivationGap = 0.5;
    // The panel window losing the keyboard this recently means the user left it.
    static constexpr double keyResignGap = 0.2;

    explicit PanelWatching(PanelController& panel);
    ~PanelWatching() override;

    // Every fresh opening: the pointer has not been inside yet.
    void resetForOpening();
    void start();
    void stop();

    bool isPointerInside() const;
    // A window of ours above the panel that holds the pointer (a dialog, a menu), or null.
    const QWidget* ownWindowUnderPointer() const;
    void pointerTick();
    void outsideClick();
    void otherAppActivated(std::optional<qint64> pid);
    void focusWindowChanged(QWindow* window);

    void dragOutBegan();
    void dragOutEnded();
    bool dragOutRunning() const { return bool(m_dragOutTimer); }

private:
    PanelController& m_panel;
    TimerHandle m_pointerTimer;
    TimerHandle m_dragOutTimer;
    bool m_pointerHasEntered = false;
    // The window of ours that held the pointer at the last tick inside.
    QPointer<const QWidget> m_windowUnderPointer;
    bool m_inOwnWindow = false;
    std::optional<double> m_outsideSince;
    std::optional<double> m_lastOutsideClick;
    bool m_watchingDesktop = false;
    // A window of ours other than the panel took the keyboard while the panel was shown, and the
    // window manager has not told since that the keyboard is back with us.
    bool m_keyboardLent = false;
    QPointer<QWindow> m_keyboardLentTo;
};

} // namespace brindlet
