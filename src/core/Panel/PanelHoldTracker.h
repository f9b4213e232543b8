#pragma once

#include "core/Panel/PanelHolds.h"

#include <QHash>
#include <functional>

namespace brindlet {

// Counts what holds the panel open. Components report the start and end of their menus,
// popovers, sheets, drags and dialogs with begin()/end(); what can be seen at the moment of
// asking (a modal dialog running, text being edited in the panel) comes from the live probe.
// Main thread only.
class PanelHoldTracker {
public:
    using Probe = std::function<PanelHolds()>;

    // One more running hold of this kind. A set of several members counts under its own key:
    // only an end() with the same set ends it.
    void begin(PanelHolds holds);
    // One less; never below zero, so an unmatched end leaves no debt.
    void end(PanelHolds holds);

    // The holds in force now: every counted kind, plus what the probe sees.
    PanelHolds current() const;

    // Looked up afresh on every current(); the panel side sets it.
    void setProbe(Probe probe) { m_probe = std::move(probe); }

private:
    QHash<int, int> m_counts;
    Probe m_probe;
};

} // namespace brindlet
