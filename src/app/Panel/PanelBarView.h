#pragma once

#include "core/Settings/PanelStyle.h"

#include <QWidget>

namespace brindlet {

class FillView;

// The frame of one bottom bar: a card (cards style) or a strip with a divider along its top
// (edge to edge, 8 points taller, its content in the upper part). It holds the bar's own widget.
class PanelBarView : public QWidget {
    Q_OBJECT

public:
    explicit PanelBarView(QWidget* bar, QWidget* parent = nullptr);

    QWidget* bar() const { return m_bar; }
    PanelStyle style = PanelStyle::cards;
    void applyStyle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    FillView* m_background;
    FillView* m_divider;
    QWidget* m_bar;
};

} // namespace brindlet
