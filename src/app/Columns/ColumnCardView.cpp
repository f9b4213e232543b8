/*
 * Frames a column's content with a background, an outline and a header, or with a narrow grip at
 * the side when a floating card gets very low. The card only borrows the content's view: it takes
 * it as a child when made and gives it back when destroyed. Closing, dragging and floating are not
 * done here but sent out as signals. All geometry is set in layoutParts(), which runs on each
 * resize and style change.
 */
#include "app/Columns/ColumnCardView.h"

#include "app/Columns/ColumnContent.h"
#include "app/Columns/DropHighlightView.h"
#include "app/Columns/Header/ColumnHeaderView.h"
#include "app/Kit/FillView.h"
#include "app/Kit/StripGripView.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <cmath>

namespace brindlet {

int ColumnCardView::headerHeight() {
    // Follows the text size: 36 at scale 1, 45 at scale 1.25.
    return static_cast<int>(std::round(36 * Theme::textScale()));
}

ColumnCardView::ColumnCardView(ColumnID column, std::shared_ptr<ColumnContent> content, bool floating,
                               QWidget* parent)
    : QWidget(parent), m_column(std::move(column)), m_content(std::move(content)), m_floating(floating),
      m_background(new FillView(this)), m_header(new ColumnHeaderView(m_content->title(), floating, this)),
      m_outline(new FillView(this)), m_divider(new FillView(this)),
      m_dropHighlight(new DropHighlightView(this)) {
    setObjectName(QStringLiteral("column.") + m_column.rawValue);
    QWidget* view = m_content->view();
    if (view) {
        // Taking the view as a child removes it from a card that held it before. Reparenting hides
        // a widget, hence the show() below. It lies under the header, and the later raise() calls
        // put outline, divider and drop highlight above both, in that order.
        view->setParent(this);
        view->stackUnder(m_header);
        view->show();
    }
    m_outline->setDecoration(true);
    m_outline->raise();
    m_divider->fillColor = ThemePalette::divider();
    m_divider->hide();
    m_divider->raise();
    m_dropHighlight->hide();
    m_dropHighlight->raise();

    connect(m_header, &ColumnHeaderView::closeRequested, this,
            [this](QWidget* from) { emit closeRequested(m_column, from); });
    //: The name of a tool, like Notes
    m_header->closeButton()->setToolTip(
        tr("Close %1. Turn it on again from its icon in the sidebar.").arg(m_content->title()));
    connect(m_header, &ColumnHeaderView::windowButtonClicked, this,
            [this] { emit windowButtonClicked(this); });
    connect(m_header, &ColumnHeaderView::dragStarted, this,
            [this](QMouseEvent* press) { emit dragStarted(this, press); });
    // The callbacks below are stored in other objects, and the content can outlive this card, so
    // they hold a guarded pointer that turns null with the card.
    const QPointer<ColumnCardView> self(this);
    m_header->extraMenu = [self]() -> std::unique_ptr<QMenu> { return self ? self->contextMenu() : nullptr; };
    updateHeader();
    // The content has a single such callback, so the card made last for it is the one that gets
    // the updates.
    m_content->headerNeedsUpdate = [self] {
        if (self)
            self->updateHeader();
    };
    setAccessibleName(m_content->title());
    // Comes last because it lays out the parts, which must all exist by then.
    applyStyle();
}

ColumnCardView::~ColumnCardView() {
    // The content outlives its cards: its view goes back to it, and it stops calling this card.
    if (holdsContentView()) {
        // A child left here would be deleted along with the card. The test above leaves the view
        // alone when another card has taken it meanwhile.
        m_content->view()->hide();
        m_content->view()->setParent(nullptr);
    }
}

// The view can be null, or can have moved to another parent. Code that places or releases the view
// has to ask here first.
bool ColumnCardView::holdsContentView() const {
    QWidget* view = m_content->view();
    return view && view->parentWidget() == this;
}

void ColumnCardView::updateHeader() {
    m_header->updateFrom(m_content);
}

// Builds a new menu for each call, with the content's own items first. The caller owns it.
std::unique_ptr<QMenu> ColumnCardView::contextMenu() {
    auto menu = std::make_unique<QMenu>();
    const QList<QAction*> items = m_content->headerMenuItems(m_floating);
    for (QAction* item : items) {
        // The menu becomes the owner of the actions and deletes them with itself, so they cannot
        // be used again for a later menu.
        item->setParent(menu.get());
        menu->addAction(item);
    }
    if (!items.isEmpty())
        menu->addSeparator();
    const QString title = m_floating ?
                                     //: Moves a floating tool back into the panel
                              tr("Dock in Panel")
                                     :
                                     //: Moves a tool out of the panel into a window of its own
                              tr("Float");
    // One signal serves both directions; the receiver gets the card and decides by its state. With
    // the card as context, the connection ends if the card goes before the menu.
    connect(menu->addAction(title), &QAction::triggered, this, [this] { emit windowButtonClicked(this); });
    return menu;
}

void ColumnCardView::applyStyle() {
    m_background->fillColor = ThemePalette::columnBackground();
    applyCornerRadius();
    m_outline->borderColor = ThemePalette::cardBorder();
    // Only the cards style draws an outline; in the others its width is 0.
    m_outline->borderWidth = style == PanelStyle::cards ? 1 : 0;
    m_background->update();
    m_outline->update();
    layoutParts();
}

// Only floating columns that are not built in can be compact. At text scale 1 the limit is 36 + 40
// = 76: a card 75 high is compact, one 76 high is not.
bool ColumnCardView::isCompact() const {
    return m_floating && !m_column.isBuiltIn() && height() < headerHeight() + 40;
}

// Called by layoutParts() the first time the card is compact; afterwards the grip is kept and only
// shown or hidden.
void ColumnCardView::makeGrip() {
    m_grip = new StripGripView(this);
    // A new child starts on top of its siblings, so it is put back under the outline.
    m_grip->stackUnder(m_outline);
    connect(m_grip, &StripGripView::dragStarted, this,
            [this](QMouseEvent* press) { emit dragStarted(this, press); });
    const QPointer<ColumnCardView> self(this);
    m_grip->menuMaker = [self]() -> std::unique_ptr<QMenu> {
        if (!self || !self->m_grip)
            return std::make_unique<QMenu>();
        // The header is hidden while the card is compact, so the grip offers the header's menu in
        // its place.
        return self->m_header->fullMenu(self->m_grip);
    };
}

void ColumnCardView::applyCornerRadius() {
    // Square settings win over everything, then a compact card gets 6 and a normal one 12.
    const double radius = style == PanelStyle::edgeToEdge || squareCorners ? 0 : isCompact() ? 6 : 12;
    // Each resize comes through here, so an unchanged radius skips the repaints.
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    m_background->cornerRadius = radius;
    m_outline->cornerRadius = radius;
    m_background->update();
    m_outline->update();
}

void ColumnCardView::setShowsTrailingDivider(bool on) {
    m_showsTrailingDivider = on;
    m_divider->setVisible(on);
}

void ColumnCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

// At text scale 1, a normal card of 300 by 400 gives its content 300 by 364 below the header. A
// compact one of 300 by 60 gives it 282 by 60 beside the grip.
void ColumnCardView::layoutParts() {
    const int w = width();
    const int h = height();
    const int H = headerHeight();
    m_background->setGeometry(rect());
    m_outline->setGeometry(rect());
    const bool compact = isCompact();
    if (compact && !m_grip)
        makeGrip();
    // The height may just have made the card compact or normal, which changes the radius. This has
    // to come before the drop highlight copies m_cornerRadius at the end.
    applyCornerRadius();
    m_header->setVisible(!compact);
    if (m_grip)
        m_grip->setVisible(compact);
    m_header->setGeometry(0, 0, w, H);
    const int G = static_cast<int>(std::round(18 * Theme::textScale()));
    if (m_grip)
        m_grip->setGeometry(0, 0, G, h);
    // A view that now belongs to another card must not be moved from here. The max calls below
    // keep sizes from going negative when the card is smaller than its header or grip.
    if (holdsContentView()) {
        if (compact)
            m_content->view()->setGeometry(G, 0, std::max(w - G, 0), h);
        else
            m_content->view()->setGeometry(0, H, w, std::max(h - H, 0));
    }
    m_divider->setGeometry(w - 1, 0, 1, h);
    m_dropHighlight->setGeometry(rect());
    m_dropHighlight->cornerRadius = m_cornerRadius;
}

} // namespace brindlet
