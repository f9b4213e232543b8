/*
 * Stacks and lays out the parts of the panel's body. The constructor builds them and sets their
 * stacking, applyLook() reads the settings and passes the style on, and layoutParts() turns the
 * current size into a geometry for each part. A change of size, look or visible bar ends in
 * layoutParts(), which also reports the size of the columns.
 */
#include "app/Panel/PanelBodyView.h"

#include "app/Kit/FillView.h"
#include "app/Login/LoginBarView.h"
#include "app/Look/Theme.h"
#include "app/Panel/BottomBars.h"
#include "app/Panel/PanelBarView.h"
#include "app/Panel/PanelResizeHandle.h"
#include "core/Look/ThemePalette.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <cmath>

namespace brindlet {

namespace {
// At a text scale of 1.25, 52 points become 65.
int scaled(double points) {
    return static_cast<int>(std::round(points * Theme::textScale()));
}
} // namespace

int PanelBodyView::sidebarWidth() {
    return scaled(52);
}

PanelBodyView::PanelBodyView(SettingsStore& settings, ColumnsContainerView::Services columns,
                             QWidget* sidebar, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_backdrop(new QWidget(this)), m_wash(new FillView(this)),
      m_sidebar(sidebar ? sidebar : new QWidget),
      m_columns(new ColumnsContainerView(std::move(columns), this)), m_loginBar(new LoginBarView),
      m_edge(new FillView(this)), m_resizeHandle(new PanelResizeHandle(this)) {
    setObjectName(QStringLiteral("panel.body"));
    //: Accessibility: the panel that slides down from the menu bar
    setAccessibleName(tr("Brindlet panel"));
    // No translucent material without a compositor: the window colour stands in for it.
    m_backdrop->setObjectName(QStringLiteral("panel.backdrop"));
    m_backdrop->setAutoFillBackground(true);
    m_backdrop->setBackgroundRole(QPalette::Window);
    m_wash->setObjectName(QStringLiteral("panel.wash"));
    m_wash->setDecoration(true);
    if (m_sidebar->objectName().isEmpty())
        m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_sidebar->setParent(this);
    m_sidebar->show();
    // The stacking from back to front is backdrop, wash, sidebar, columns, bar frames, edge,
    // handle; the handle is raised last so that it gets the mouse in the strip it shares with the
    // others.
    m_wash->stackUnder(m_sidebar);
    m_backdrop->stackUnder(m_wash);
    m_columns->raise();
    m_bars = std::make_unique<BottomBars>(QList<QWidget*>{m_loginBar}, this);
    for (PanelBarView* frame : m_bars->frames())
        frame->raise();
    m_edge->setDecoration(true);
    m_edge->borderWidth = 1;
    m_edge->raise();
    m_resizeHandle->raise();
    applyLook();
}

// Defined here because the unique_ptr needs the full BottomBars type to delete it, and the header
// just declares that class.
PanelBodyView::~PanelBodyView() = default;

void PanelBodyView::applyLook() {
    m_style = m_settings.value(Setting::panelStyle());
    m_wash->fillColor = ThemePalette::wash(m_settings.value(Setting::colourWash()));
    m_wash->update();
    m_edge->borderColor = ThemePalette::panelEdge();
    m_edge->update();
    m_columns->setStyle(m_style);
    // The frames need the new style before the layout, which reads it to find the bar's height.
    m_bars->setStyle(m_style);
    layoutParts();
}

void PanelBodyView::updateBars() {
    if (m_bars->choose(showsLoginBar ? 0 : -1))
        layoutParts();
}

void PanelBodyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void PanelBodyView::layoutParts() {
    const QRect bounds = rect();
    m_backdrop->setGeometry(bounds);
    m_wash->setGeometry(bounds);
    m_edge->setGeometry(bounds);
    const int w = sidebarWidth();
    m_sidebar->setGeometry(0, 0, w, bounds.height());
    const int m = m_style == PanelStyle::cards ? 8 : 0;
    const int c = std::max(0, bounds.width() - w - m);
    // In cards style at text scale 1, a body of 460 by 400 gives a column width of 400; a bar
    // stands at y 360 with height 32, and the columns run from 8 to 352, which leaves gaps of 8.
    int remaining = bounds.height() - m;
    if (PanelBarView* bar = m_bars->shown()) {
        const int b = scaled(32) + (bar->style == PanelStyle::edgeToEdge ? 8 : 0);
        bar->setGeometry(w, remaining - b, c, b);
        remaining -= b + m;
    }
    m_columns->setGeometry(w, m, c, std::max(0, remaining - m));
    m_resizeHandle->setGeometry(0, bounds.height() - 8, bounds.width(), 8);
    emit columnsResized(QSizeF(m_columns->size()));
}

} // namespace brindlet
