#pragma once

#include "core/Displays/DisplayInfo.h"
#include "core/Displays/ScreenCoordinates.h"
#include "core/Panel/ScrollIntentTracker.h"
#include "core/Panel/ScrollSample.h"
#include "core/Profiles/EdgeModifier.h"
#include "core/Settings/SettingsObservation.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Displays;
class DropSensorWindow;
class EdgeInput;
class SettingsStore;

// Opens and closes the panel without a click: a scroll down at the top edge of a display pulls
// the panel down there, a scroll up pushes it back, and a drag of another application that
// reaches the top edge opens the panel so the item can be dropped into a column. Holding one
// modifier key alone while scrolling down can pick the profile that has it as its scroll key.
// A plain wheel step in the band that does any of that (or one with a profile's key alone)
// reaches no other window; every other step, those with other modifiers (another program's
// bindings), and all motion reach the window below. Made once by the application controller, started once,
// kept for the process. Main thread only.
class EdgeSensor : public QObject {
    Q_OBJECT

public:
    // What the sensor asks; the application controller wires it.
    struct Actions {
        // ProfileManager::openByScrollKey; true when a profile took the key and opened the panel.
        std::function<bool(EdgeModifier key, std::optional<DisplayInfo> display)> openByScrollKey;
    };

    // Points below the top band that still count as the edge.
    static constexpr double bandSlack = 6;

    EdgeSensor(SettingsStore& settings, Displays& displays, std::unique_ptr<EdgeInput> input,
               Actions actions = {}, QObject* parent = nullptr);
    ~EdgeSensor() override;

    // Starts listening; false when the desktop offers no global input (logged).
    bool start();
    bool isOn() const { return m_on; }
    // Whether the panel is shown (opening, open or closing): which steps the band takes.
    void setPanelShown(bool shown);
    // Another program holds wheel steps the band needs: those steps at the top edge also reach
    // the windows there.
    bool wheelStepsRefused() const;

    // The steps, open for tests.
    void scrolled(const ScrollSample& sample, Qt::KeyboardModifiers keys);
    void handle(ScrollSample sample, bool inBand, const std::optional<DisplayInfo>& display,
                Qt::KeyboardModifiers keys);
    void dragStarted();
    void dragEnded();

    bool dragActive() const { return m_dragActive; }
    const QList<DropSensorWindow*>& dropSensors() const { return m_dropSensors; }

    // The top band of a display: its top bar and 6 points below it (application coordinates).
    static bool inBand(const DisplayInfo& display, const QPointF& point);
    // The band in Qt's coordinates, whole pixel rows: every row in which a step counts.
    static QRect bandRows(const DisplayInfo& display, const ScreenCoordinates& coordinates);
    // The one modifier held alone, of Ctrl, Alt, Meta and Shift.
    static std::optional<EdgeModifier> onlyHeld(Qt::KeyboardModifiers keys);

signals:
    // A scroll down at the edge: PanelController::open(.scroll, on:); no display: the one under
    // the pointer.
    void openByScrollRequested(std::optional<DisplayInfo> display);
    // A scroll up: PanelController::requestClose(.scrollUp).
    void closeByScrollRequested();
    // A drag reached the edge: PanelController::open(.drop, on:).
    void openByDropRequested(const DisplayInfo& display);
    void wheelStepsRefusedChanged(bool refused);

private:
    void updateWheelStrips();

    SettingsStore& m_settings;
    Displays& m_displays;
    std::unique_ptr<EdgeInput> m_input;
    Actions m_actions;
    bool m_on = false;
    ScrollIntentTracker m_tracker;
    bool m_gestureBeganInBand = false;
    bool m_inGesture = false;
    bool m_dragActive = false;
    bool m_panelShown = false;
    QList<DropSensorWindow*> m_dropSensors;
    SettingsObservation m_wheelSettings;
};

} // namespace brindlet
