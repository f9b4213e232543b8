/*
 * Keeps one count per raw hold value and joins the kinds still counted with the probe's answer.
 */
#include "core/Panel/PanelHoldTracker.h"

namespace brindlet {

void PanelHoldTracker::begin(PanelHolds holds) {
    m_counts[holds.rawValue()] += 1;
}

void PanelHoldTracker::end(PanelHolds holds) {
    const int count = m_counts.value(holds.rawValue(), 0);
    // A finished kind stays in the hash with 0, which current() skips.
    m_counts[holds.rawValue()] = count > 1 ? count - 1 : 0;
}

PanelHolds PanelHoldTracker::current() const {
    PanelHolds holds;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (it.value() > 0)
            holds.insert(PanelHolds(it.key()));
    }
    if (m_probe)
        holds.insert(m_probe());
    return holds;
}

} // namespace brindlet
