/*
 * Turns a layout tree into geometry for cards, handles and the dashed placeholder, at once or as a
 * timed slide. show() matches the cards to the tree's columns and ends in apply(), which stores
 * the tree and runs layoutPass(). That takes its targets from the preview's tree if there is one,
 * else from the stored tree, and gives them to place() or startSlide(). A drag only sets and
 * clears the preview; the stored tree changes through apply() alone. A slide is asked for by a
 * flag that must be set before layoutPass(), which consumes it.
 */
#include "app/Columns/ColumnsContainerView.h"

#include "app/Columns/ColumnContent.h"
#include "app/Columns/Header/ColumnHeaderView.h"
#include "app/Columns/LayoutHandleView.h"
#include "app/Columns/PlaceholderCardView.h"
#include "app/Look/Theme.h"
#include "core/Columns/LayoutDropZones.h"
#include "core/Timers/Clock.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>
#include <utility>

namespace brindlet {

namespace {

int rounded(double value) {
    return static_cast<int>(std::round(value));
}

// Width and height are rounded apart from the position, so frames of equal size stay equal in
// pixels wherever they start: 20.4 wide gives 20 at x 10.4 and at x 38.8.
QRect wholeRect(const QRectF& rect) {
    return QRect(rounded(rect.x()), rounded(rect.y()), rounded(rect.width()), rounded(rect.height()));
}

// Mixes position and size separately; `e` runs from 0 (`from`) to 1 (`to`). An x going from 100 to
// 200 is 125 at e = 0.25.
QRect interpolate(const QRect& from, const QRect& to, double e) {
    const auto mix = [e](int a, int b) { return rounded(a + (b - a) * e); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

} // namespace

ColumnsContainerView::ColumnsContainerView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_placeholder(new PlaceholderCardView(this)) {
    setObjectName(QStringLiteral("columns"));
    //: Accessibility: the tools in the panel, like Files and Notes
    setAccessibleName(tr("Tools"));
    m_placeholder->hide();
}

ColumnsContainerView::~ColumnsContainerView() {
    // Cards give their content views back before the contents (owned elsewhere) outlive them.
    qDeleteAll(m_cards);
    // Parked page cards have no parent, so Qt's deletion of child widgets would not reach them.
    qDeleteAll(m_parked);
}

QWidget* ColumnsContainerView::placeholder() const {
    return m_placeholder;
}

// Reaches only the cards in use; a parked card gets the style when show() brings it back.
void ColumnsContainerView::setStyle(PanelStyle style) {
    m_style = style;
    for (ColumnCardView* card : std::as_const(m_cards)) {
        card->style = style;
        card->applyStyle();
    }
    layoutPass();
}

void ColumnsContainerView::show(const LayoutTree& tree, const LayoutSizes& sizes) {
    // Kept even while holding, because buildHeld() passes m_sizes back to show().
    m_sizes = sizes;
    if (m_holding) {
        m_heldTree = tree;
        return;
    }
    const QList<ColumnID> ids = tree.columns();
    const QSet<ColumnID> idSet(ids.begin(), ids.end());
    const QList<ColumnID> cardKeys = m_cards.keys();
    // The card keys are compared too: a column whose content was missing is in m_shown without a
    // card, and this sends the next show() on to try it again.
    if (ids == m_shown && QSet<ColumnID>(cardKeys.begin(), cardKeys.end()) == idSet) {
        apply(tree);
        return;
    }
    m_shown = ids;
    // Walks the copied key list, since take() changes m_cards on the way.
    for (const ColumnID& id : cardKeys)
        if (!idSet.contains(id))
            park(id, m_cards.take(id));

    const QList<ColumnID> all = m_services.allColumns ? m_services.allColumns() : QList<ColumnID>{};
    // Runs after the parking above, so the card of a column that no longer exists is deleted in
    // the same pass. Without an allColumns function the list is empty and every parked card goes.
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (!all.contains(it.key())) {
            delete it.value();
            it = m_parked.erase(it);
        } else {
            ++it;
        }
    }

    for (const ColumnID& id : ids) {
        if (m_cards.contains(id))
            continue;
        const std::shared_ptr<ColumnContent> content = m_services.content ? m_services.content(id) : nullptr;
        if (!content)
            continue;
        // take() removes the entry whether or not the card can be used again, so a card is never
        // in both hashes.
        if (ColumnCardView* parked = m_parked.take(id)) {
            // Reused only for the same content object, and only while the view is still inside;
            // otherwise the card would show an old tool or an empty body.
            if (parked->content() == content && parked->holdsContentView()) {
                parked->updateHeader();
                parked->style = m_style;
                parked->applyStyle();
                parked->hide();
                m_cards.insert(id, parked);
                // A page card lost its parent in park(); a built-in one stayed a child and keeps
                // its stacking. A new parent puts the card on top, hence the move below the
                // placeholder.
                if (parked->parentWidget() != this) {
                    parked->setParent(this);
                    parked->stackUnder(m_placeholder);
                }
                continue;
            }
            delete parked; // its content view has moved to another card
        }
        QWidget* view = content->view();
        const QSize viewSize = view ? view->size() : QSize();
        if (view)
            view->setParent(nullptr);
        ColumnCardView* card = makeCard(id, content);
        // Starts from the view's present size: a view 300 by 400 gives a card 300 wide and 400
        // plus the header high.
        card->setGeometry(0, 0, viewSize.width(), ColumnCardView::headerHeight() + viewSize.height());
        card->style = m_style;
        card->applyStyle();
        // A hidden card has no starting frame for startSlide(), so it appears at its target
        // instead of growing out of this provisional geometry.
        card->hide();
        card->stackUnder(m_placeholder);
        m_cards.insert(id, card);
    }
    apply(tree);
}

ColumnCardView* ColumnsContainerView::makeCard(const ColumnID& id,
                                               const std::shared_ptr<ColumnContent>& content) {
    auto* card = new ColumnCardView(id, content, false, this);
    connect(card, &ColumnCardView::closeRequested, this, &ColumnsContainerView::cardCloseRequested);
    connect(card, &ColumnCardView::windowButtonClicked, this, &ColumnsContainerView::cardWindowButtonClicked);
    connect(card, &ColumnCardView::dragStarted, this, &ColumnsContainerView::cardDragStarted);
    return card;
}

// The caller has already taken the card out of m_cards. Built-in cards stay hidden children of the
// container; page cards leave the widget tree, and m_parked alone then keeps them.
void ColumnsContainerView::park(const ColumnID& id, ColumnCardView* card) {
    if (id.isBuiltIn()) {
        // The window's focus, not the application's: a closed panel keeps its focus widget for
        // the next opening, and a hidden one there would take the keyboard nowhere.
        QWidget* focus = card->window()->focusWidget();
        if (focus && card->isAncestorOf(focus))
            focus->clearFocus();
        card->hide();
    } else {
        card->hide();
        card->setParent(nullptr);
    }
    m_parked.insert(id, card);
}

void ColumnsContainerView::apply(const LayoutTree& tree) {
    if (m_holding) {
        m_heldTree = tree;
        return;
    }
    // Compared before m_tree is overwritten; applying an equal tree lets a running slide go on.
    const bool same = tree.root == m_tree.root;
    m_tree = tree;
    if (animatesNextChange) {
        // Good for one change: the request is used up even when motion may not run now.
        animatesNextChange = false;
        m_slideNextLayout = maySlide();
    } else if (!same) {
        // Without this, layoutPass() would return early for the running slide and the new tree
        // would not show until its end. m_tree is already the new one, so finishing lays that out.
        finishSlide();
    }
    layoutPass();
}

void ColumnsContainerView::buildHeld() {
    if (!m_holding)
        return;
    // Cleared first, or show() would only store the tree again.
    m_holding = false;
    if (const std::optional<LayoutTree> tree = std::exchange(m_heldTree, std::nullopt))
        show(*tree, m_sizes);
}

void ColumnsContainerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    buildHeld();
}

bool ColumnsContainerView::maySlide() const {
    return window() && window()->isVisible() && m_services.mayAnimate && m_services.mayAnimate();
}

// Only sets the flag, never clears it; callers follow with layoutPass().
void ColumnsContainerView::askForSlide() {
    if (maySlide())
        m_slideNextLayout = true;
}

ColumnsContainerView::Targets ColumnsContainerView::targets() const {
    Targets result;
    const LayoutTree& shownTree = m_preview ? m_preview->tree : m_tree;
    result.cards = shownTree.frames(QRectF(rect()), m_sizes);
    // A preview has no handles, so the layout removes their views for as long as it lasts. The
    // dragged column keeps its entry in `cards`; it is `lifted` that hides the card itself.
    if (m_preview) {
        if (result.cards.contains(m_preview->column))
            result.placeholder = result.cards.value(m_preview->column);
    } else {
        result.handles = shownTree.handles(QRectF(rect()), m_sizes);
    }
    return result;
}

void ColumnsContainerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPass();
}

void ColumnsContainerView::layoutPass() {
    const Targets goal = targets();
    if (m_slideNextLayout) {
        m_slideNextLayout = false;
        // startSlide() gives targets to handle views by index and needs the counts to match.
        ensureHandleViews(goal.handles.size());
        startSlide(goal);
        return;
    }
    // Frames set now would be overwritten by the next step. finishSlide() lays out again, which
    // also picks up a resize made during the slide.
    if (m_slide)
        return;
    place(goal);
}

// Widens the handle by 3 pixels on both sides across the gap, so it is easier to hit: in a row, x
// 100 and width 8 become x 97 and width 14.
QRect ColumnsContainerView::grownHandleRect(const LayoutHandle& handle) {
    const QRect rect = wholeRect(handle.rect);
    return handle.axis == LayoutAxis::row ? rect.adjusted(-3, 0, 3, 0) : rect.adjusted(0, -3, 0, 3);
}

// Leaves the geometry alone: place() sets it at once, a slide moves it step by step.
void ColumnsContainerView::placeHandleView(LayoutHandleView* view, const LayoutHandle& handle) {
    view->handle = handle;
    view->showsLine = m_style == PanelStyle::edgeToEdge;
    view->updateCursor();
    view->update();
}

void ColumnsContainerView::place(const Targets& goal) {
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        ColumnCardView* card = it.value();
        const auto frame = goal.cards.find(it.key());
        if (frame != goal.cards.end())
            card->setGeometry(wholeRect(*frame));
        // An empty `lifted` equals no key, so outside a drag the frame alone decides.
        card->setVisible(frame != goal.cards.end() && lifted != it.key());
        card->setShowsTrailingDivider(false);
    }
    if (goal.placeholder) {
        m_placeholder->setGeometry(wholeRect(*goal.placeholder));
        m_placeholder->show();
        m_placeholder->raise();
    } else {
        m_placeholder->hide();
    }
    ensureHandleViews(goal.handles.size());
    for (qsizetype i = 0; i < goal.handles.size(); ++i) {
        LayoutHandleView* view = m_handleViews.at(i);
        placeHandleView(view, goal.handles.at(i));
        view->setGeometry(grownHandleRect(goal.handles.at(i)));
        view->show();
        view->raise();
    }
}

// Views are reused by index and belong to no particular gap; placeHandleView() gives them their
// handle at each layout.
void ColumnsContainerView::ensureHandleViews(qsizetype count) {
    while (m_handleViews.size() < count) {
        auto* view = new LayoutHandleView(this);
        connect(view, &LayoutHandleView::moved, this, &ColumnsContainerView::handleMoved);
        connect(view, &LayoutHandleView::evenOutRequested, this,
                [this](const LayoutHandle& handle, EvenOut scope) {
                    emit evenOutRequested(handle, scope, true);
                });
        connect(view, &LayoutHandleView::draggingChanged, this, &ColumnsContainerView::handleDraggingChanged);
        view->showsLine = m_style == PanelStyle::edgeToEdge;
        view->hide();
        m_handleViews.append(view);
    }
    while (m_handleViews.size() > count)
        delete m_handleViews.takeLast();
}

void ColumnsContainerView::startSlide(const Targets& goal) {
    Slide slide;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        ColumnCardView* card = it.value();
        const auto frame = goal.cards.find(it.key());
        if (frame == goal.cards.end() || lifted == it.key()) {
            card->hide();
            continue;
        }
        const QRect to = wholeRect(*frame);
        // A visible card starts where it stands now, so a slide begun halfway through another goes
        // on without a jump.
        const QRect from = card->isHidden() ? to : card->geometry();
        card->show();
        card->setShowsTrailingDivider(false);
        slide.cards.insert(it.key(), {from, to});
    }
    if (goal.placeholder) {
        const QRect to = wholeRect(*goal.placeholder);
        slide.placeholder = std::pair{m_placeholder->isHidden() ? to : m_placeholder->geometry(), to};
        m_placeholder->show();
        m_placeholder->raise();
    } else {
        m_placeholder->hide();
    }
    if (!goal.handles.isEmpty() && goal.handles.size() == m_handleViews.size()) {
        for (qsizetype i = 0; i < goal.handles.size(); ++i) {
            LayoutHandleView* view = m_handleViews.at(i);
            placeHandleView(view, goal.handles.at(i));
            const QRect to = grownHandleRect(goal.handles.at(i));
            slide.handles.append({view->isHidden() ? to : view->geometry(), to});
            view->show();
            view->raise();
        }
    } else {
        for (LayoutHandleView* view : std::as_const(m_handleViews))
            view->hide();
    }
    // Set before the animation starts, because slideStep() ignores values while there is no slide.
    m_slide = slide;
    if (!m_slideAnimation) {
        m_slideAnimation = new QVariantAnimation(this);
        m_slideAnimation->setStartValue(0.0);
        m_slideAnimation->setEndValue(1.0);
        m_slideAnimation->setEasingCurve(QEasingCurve::InOutCubic); // 4p³, then 1 − (2 − 2p)³ / 2
        connect(m_slideAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { slideStep(value.toDouble()); });
        connect(m_slideAnimation, &QVariantAnimation::finished, this, [this] { finishSlide(); });
    }
    // stop() does not emit finished, so restarting a running animation does not end the slide just
    // set up.
    m_slideAnimation->stop();
    m_slideAnimation->setDuration(static_cast<int>(slideDuration * 1000));
    m_slideAnimation->start();
    // Every slide ends a little after its time at the latest, even when the animation stalls.
    m_slideDeadline = m_services.clock ? m_services.clock->schedule(slideDuration + slideGrace, false, 0,
                                                                    [this] { finishSlide(); })
                                       : TimerHandle();
}

void ColumnsContainerView::slideStep(double e) {
    if (!m_slide)
        return;
    // Looks cards up by key, since one may have left m_cards after the slide recorded it; value()
    // then gives null.
    for (auto it = m_slide->cards.cbegin(); it != m_slide->cards.cend(); ++it)
        if (ColumnCardView* card = m_cards.value(it.key()))
            card->setGeometry(interpolate(it->first, it->second, e));
    if (m_slide->placeholder)
        m_placeholder->setGeometry(interpolate(m_slide->placeholder->first, m_slide->placeholder->second, e));
    for (qsizetype i = 0; i < std::min(m_slide->handles.size(), m_handleViews.size()); ++i)
        m_handleViews.at(i)->setGeometry(
            interpolate(m_slide->handles.at(i).first, m_slide->handles.at(i).second, e));
}

// Reached from the animation, the deadline and apply(); whichever comes second finds nothing
// running and returns.
void ColumnsContainerView::finishSlide() {
    const bool running =
        m_slide.has_value() || (m_slideAnimation && m_slideAnimation->state() != QAbstractAnimation::Stopped);
    if (!running)
        return;
    // Must come before layoutPass(), which places nothing while a slide is set.
    m_slide.reset();
    m_slideDeadline.stop();
    if (m_slideAnimation)
        m_slideAnimation->stop();
    layoutPass();
}

std::optional<LayoutPlacement> ColumnsContainerView::candidatePlacement(const QPointF& p,
                                                                        const ColumnID& column) const {
    LayoutDropZones::Geometry geometry;
    geometry.bounds = rect();
    if (!geometry.bounds.contains(p))
        return std::nullopt;
    geometry.slack =
        m_style == PanelStyle::cards ? LayoutDropZones::cardsSlack : LayoutDropZones::edgeToEdgeSlack;
    const double k = geometry.slack;
    // The placement shown keeps holding while the pointer stays on the dashed card it made.
    if (m_shownPlacement && m_preview && m_preview->column == column) {
        // Tested against the preview's own frame grown by the slack, so small pointer movements
        // near its edge do not make the preview flicker.
        const QHash<ColumnID, QRectF> frames = m_preview->tree.frames(geometry.bounds, m_sizes);
        if (frames.contains(column) && frames.value(column).adjusted(-k, -k, k, k).contains(p))
            return m_shownPlacement;
    }
    const LayoutMode mode = m_services.layoutMode ? m_services.layoutMode() : LayoutMode::free;
    geometry.free = mode == LayoutMode::free;
    // Measured in the stored tree, not the preview, so the drop zones stand still while the cards
    // move aside.
    const QHash<ColumnID, QRectF> own = m_tree.frames(geometry.bounds, m_sizes);
    if (own.contains(column))
        geometry.ownFrame = own.value(column);
    // The other columns' frames are taken as if the dragged one had left and they had filled its
    // space.
    LayoutTree without = m_tree;
    without.remove(column);
    const QHash<ColumnID, QRectF> frames = without.frames(geometry.bounds, m_sizes);
    for (const ColumnID& id : without.columns())
        geometry.others.append({id, frames.value(id)});
    return LayoutDropZones::placement(geometry, p);
}

std::optional<LayoutPlacement> ColumnsContainerView::placement(const QPointF& point,
                                                               const ColumnID& column) const {
    const std::optional<LayoutPlacement> candidate = candidatePlacement(point, column);
    // A swap is passed on without the size check below.
    if (!candidate || candidate->kind == LayoutPlacement::Kind::swap)
        return candidate;
    // Tries the insertion on a copy and refuses it if the tree's minimum size no longer fits. Half
    // a pixel is allowed for fractions: in a width of 500, 500.4 passes and 500.6 does not.
    LayoutTree trial = m_tree;
    trial.insert(column, *candidate);
    const QSizeF needed = trial.minimumSize(m_sizes);
    if (needed.width() > width() + 0.5 || needed.height() > height() + 0.5)
        return std::nullopt;
    return candidate;
}

void ColumnsContainerView::showPreview(const ColumnID& column,
                                       const std::optional<LayoutPlacement>& placement) {
    m_shownPlacement = placement;
    if (!placement) {
        if (m_preview)
            askForSlide();
        m_preview.reset();
        layoutPass();
        return;
    }
    LayoutTree next = m_tree;
    next.insert(column, *placement);
    // Slides only when the previewed tree differs, so pointer moves that give the same result do
    // not restart the motion.
    if (!m_preview || !(m_preview->tree == next))
        askForSlide();
    m_preview = Preview{next, column};
    layoutPass();
}

void ColumnsContainerView::setPreview(const LayoutTree& tree, const ColumnID& column) {
    // This tree did not come from a pointer placement, so candidatePlacement() must not hold on to
    // an earlier one.
    m_shownPlacement.reset();
    if (!m_preview || !(m_preview->tree == tree))
        askForSlide();
    m_preview = Preview{tree, column};
    layoutPass();
}

// Ends the drag: the lifted card shows again and the stored tree takes over from the preview. If
// the two are equal the other cards already have their targets, and no slide is asked for.
void ColumnsContainerView::land() {
    lifted.reset();
    m_shownPlacement.reset();
    if (m_preview && !(m_preview->tree == m_tree))
        askForSlide();
    m_preview.reset();
    layoutPass();
}

std::optional<QRect> ColumnsContainerView::screenFrame(const ColumnID& column) const {
    if (!window() || !window()->isWindow())
        return std::nullopt;
    // Computed from the tree, not read from the card, so during a slide it gives the frame where
    // the column will end up.
    const LayoutTree& shownTree = m_preview ? m_preview->tree : m_tree;
    const QHash<ColumnID, QRectF> frames = shownTree.frames(QRectF(rect()), m_sizes);
    if (!frames.contains(column))
        return std::nullopt;
    const QRect local = wholeRect(frames.value(column));
    return QRect(mapToGlobal(local.topLeft()), local.size());
}

} // namespace brindlet
