#pragma once

#include "core/Settings/PanelStyle.h"

#include <QList>
#include <QObject>

class QWidget;

namespace brindlet {

class PanelBarView;

// The panel's bottom bars, in a fixed order, of which at most one shows. Each is framed in a
// PanelBarView that is a child of the body from the start and only ever shown or hidden.
class BottomBars {
public:
    // `bars` in order of precedence; each is reparented into its frame inside `body`.
    BottomBars(const QList<QWidget*>& bars, QWidget* body);

    const QList<PanelBarView*>& frames() const { return m_frames; }
    // Shows the chosen bar (-1: none) and hides the others; true when anything changed.
    bool choose(int index);
    // The frame of the bar on show, or none.
    PanelBarView* shown() const;
    void setStyle(PanelStyle style);

private:
    QList<PanelBarView*> m_frames;
};

} // namespace brindlet
