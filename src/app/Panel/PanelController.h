#pragma once

#include "app/Panel/PanelSurface.h"
#include "core/Displays/DisplayInfo.h"
#include "core/Panel/PanelCloseReason.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Panel/PanelOpenReason.h"
#include "core/Timers/TimerHandle.h"
#include "platform/Desktop/DesktopFocus.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class DesktopEvents;
class Displays;
class PanelHoldWatcher;
class PanelWatching;
class SettingsStore;

// The panel that drops down from the top of the screen: its open and close state machine, its
// place and height on a display, the focus hand-back on closing and the resize from its bottom
// edge. Everything that opens or closes the panel goes through open(), close(), toggle() or
// requestClose(). Made once by the application controller and kept. Main thread only.
class PanelController : public QObject {
    Q_OBJECT

public:
    enum class State { closed, opening, open, closing };
    Q_ENUM(State)
    static QString rawValue(State state);

    // The services the panel works with; all outlive the controller.
    struct Services {
        SettingsStore& settings;
        Displays& displays;
        Clock& clock;
        DesktopFocus& focus;
        DesktopEvents& events;
    };

    // What the panel asks of the rest of the application; each may be left empty.
    struct Hooks {
        // The look provider's reduce-motion setting.
        std::function<bool()> reduceMotion;
        // StatusItemController::contains, with a point in the application's screen coordinates.
        std::function<bool(const QPointF& point)> statusItemContains;
    };

    static constexpr double openDuration = 0.24;
    static constexpr double closeDuration = 0.16;
    static constexpr double reducedMotionDuration = 0.12;

    PanelController(Services services, std::unique_ptr<PanelSurface> surface, Hooks hooks = {},
                    QObject* parent = nullptr);
    ~PanelController() override;

    // Opens on the display, by default the one under the pointer. Open on the same display:
    // nothing changes; open on another display: the panel vanishes and opens there afresh.
    void open(PanelOpenReason reason, std::optional<DisplayInfo> display = std::nullopt);
    // Closes at once for any reason; holds and preferences are not asked.
    void close(PanelCloseReason reason);
    // Closes an opening or open panel with the reason "menu", whatever the reason given;
    // otherwise opens it with the reason on the display under the pointer.
    void toggle(PanelOpenReason reason);
    // Closes only when the closing rules allow it now; a refused request leaves no trace.
    void requestClose(PanelCloseReason reason);

    // Places the window on the display at the stored height ("panel.height").
    void applyFrame(const DisplayInfo& display);
    // Frames and lays out the closed panel in advance.
    void prewarm();
    // Frames the panel again on its display when it is not closed; asks for a new layout.
    // Call on every change of "panel.height" and after a profile switch.
    void refreshLayout();
    // The reaction to a change of the screens; run for every change the displays announce.
    void screensChanged();

    // The resize handle at the bottom edge: a dragged height (final at the end of the drag),
    // the reset gesture, and the start and end of the drag.
    void resize(double height, bool isFinal);
    void resetHeight();
    void resizeDragging(bool dragging);

    // A drag of items out of the panel started / ended: the panel steps aside as soon as the
    // dragged items leave it.
    void dragOutBegan();
    void dragOutEnded();

    // The pointer is over the panel, its display's top band, or one of this application's
    // windows above the panel.
    bool isPointerInside() const;

    State state() const { return m_state; }
    // The display the panel was last opened on; nothing before the first opening.
    const std::optional<DisplayInfo>& display() const { return m_display; }
    PanelSurface& surface() { return *m_surface; }
    PanelHoldTracker& holds() { return m_holds; }

    // The panel's frame on a display at a height, in the application's screen coordinates:
    // the whole width between the docks, hanging from the lower edge of the top band.
    static QRectF panelFrame(const DisplayInfo& display, double height);
    static double availableHeight(const DisplayInfo& display);

signals:
    // Every change of the state.
    void stateChanged(PanelController::State state);
    // A usage event, for the usage log.
    void usage(const QString& event, const QMap<QString, QString>& fields);
    // A fresh opening is about to start, with the width of the display the panel opens on.
    void panelWillOpen(double width);
    // The panel closes or its height is dragged: a note shown over it goes.
    void noteCloseRequested();
    // The panel opens: the keyboard goes to its content.
    void contentFocusRequested();
    // The screens changed; told before the panel looks at its own display.
    void displaysChanged();

private:
    friend class PanelWatching;

    void setState(State state);
    void placeWindow(const QRectF& frame);
    void finishClosing();
    void returnToPreviousApp(PanelCloseReason reason);
    void keepKeyboardWithApp();
    void escapePressed();
    void record(const QString& event, const QMap<QString, QString>& fields = {});
    bool reduceMotion() const;

    Services m_services;
    std::unique_ptr<PanelSurface> m_surface;
    Hooks m_hooks;
    PanelHoldTracker m_holds;
    std::unique_ptr<PanelHoldWatcher> m_holdWatcher;
    std::unique_ptr<PanelWatching> m_watching;

    State m_state = State::closed;
    std::optional<DisplayInfo> m_display;
    QRectF m_frame; // the window's frame in the application's coordinates
    quint64 m_animationGeneration = 0;
    std::optional<FrontWindow> m_frontmostAtOpen; // another application's window, never ours
    QPointer<QWidget> m_keyBeforeOpening;         // our key window before, unless the panel
    bool m_keyboardBackToApp = false;
};

} // namespace brindlet
