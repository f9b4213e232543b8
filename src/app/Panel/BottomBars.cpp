/*
 * Frames the bars once, then picks the one on show by hiding the rest; callers need a new layout
 * only when choose() reports a change.
 */
#include "app/Panel/BottomBars.h"

#include "app/Panel/PanelBarView.h"

namespace brindlet {

BottomBars::BottomBars(const QList<QWidget*>& bars, QWidget* body) {
    for (QWidget* bar : bars) {
        auto* frame = new PanelBarView(bar, body);
        frame->hide();
        m_frames.append(frame);
    }
}

bool BottomBars::choose(int index) {
    bool changed = false;
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        // An index of -1 matches no frame and so hides them all; isHidden() gives each frame's own
        // flag, even while the body is not on screen.
        const bool hidden = i != index;
        if (m_frames.at(i)->isHidden() == hidden)
            continue;
        m_frames.at(i)->setHidden(hidden);
        changed = true;
    }
    return changed;
}

PanelBarView* BottomBars::shown() const {
    for (PanelBarView* frame : m_frames)
        if (!frame->isHidden())
            return frame;
    return nullptr;
}

void BottomBars::setStyle(PanelStyle style) {
    for (PanelBarView* frame : m_frames) {
        frame->style = style;
        frame->applyStyle();
    }
}

} // namespace brindlet
