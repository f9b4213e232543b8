/*
 * Draws the frame round one bar and switches it between a card and a divided strip; the style
 * field must be set before applyStyle(), which restyles the parts and lays them out.
 */
#include "app/Panel/PanelBarView.h"

#include "app/Kit/FillView.h"
#include "core/Look/ThemePalette.h"

namespace brindlet {

PanelBarView::PanelBarView(QWidget* bar, QWidget* parent)
    : QWidget(parent), m_background(new FillView(this)), m_divider(new FillView(this)), m_bar(bar) {
    setObjectName(bar->objectName() + QStringLiteral(".frame"));
    m_divider->fillColor = ThemePalette::divider();
    m_divider->setDecoration(true);
    bar->setParent(this);
    // Reparenting hides a widget, so the bar has to be shown again inside its frame.
    bar->show();
    applyStyle();
}

void PanelBarView::applyStyle() {
    m_background->fillColor = ThemePalette::columnBackground();
    m_background->borderColor = ThemePalette::cardBorder();
    const bool cards = style == PanelStyle::cards;
    m_background->cornerRadius = cards ? 12 : 0;
    m_background->borderWidth = cards ? 1 : 0;
    m_divider->setVisible(!cards);
    m_background->update();
    layoutParts();
}

void PanelBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void PanelBarView::layoutParts() {
    m_background->setGeometry(rect());
    m_divider->setGeometry(0, 0, width(), 1);
    // A strip 40 high gives its bar the upper 32; a strip lower than 8 would give a negative
    // height, which is cut to 0.
    const int contentHeight = style == PanelStyle::edgeToEdge ? height() - 8 : height();
    m_bar->setGeometry(0, 0, width(), std::max(contentHeight, 0));
}

} // namespace brindlet
