/*
 * Lays thin scrollers over a scroll area's content in place of the built-in ones. The built-in
 * bars stay hidden but remain the source of range and value, and each slim bar is linked to its
 * source in both directions. Scrolling or entering the viewport reveals the slim bars and restarts
 * one shared timer, which hides them again when idle. Because they take no room from the viewport,
 * tile() places them, along with the back-to-top control, after each resize.
 */
#include "app/Kit/SlimScrollView.h"

#include "app/Kit/BackToTop.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace brindlet {
namespace {

// Must agree with the 8px width and height in the style sheet below, as tile() places the bars by
// this number.
constexpr int scrollerThickness = 8;
constexpr int scrollerIdleMilliseconds = 1200;

const char* scrollerStyle = R"(
QScrollBar { background: transparent; border: none; }
QScrollBar:vertical { width: 8px; margin: 2px 1px 2px 1px; }
QScrollBar:horizontal { height: 8px; margin: 1px 2px 1px 2px; }
QScrollBar::handle { background: rgba(128, 128, 128, 140); border-radius: 3px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

} // namespace

SlimScrollView::SlimScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The scroll area's own scrollers keep the ranges; the slim ones lie over the document.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hideScrollers = new QTimer(this);
    m_hideScrollers->setSingleShot(true);
    m_hideScrollers->setInterval(scrollerIdleMilliseconds);
    connect(m_hideScrollers, &QTimer::timeout, this, &SlimScrollView::hideIdleScrollers);
    m_vertical = makeScroller(verticalScrollBar());
    m_horizontal = makeScroller(horizontalScrollBar());
    m_backToTop = new BackToTop(this);
    // With no mayAnimate callback set, animation is allowed; the callback is looked up at each
    // call, so it may be set later.
    m_backToTop->mayAnimate = [this] { return !mayAnimate || mayAnimate(); };
}

SlimScrollView::~SlimScrollView() = default;

// Makes a slim bar that mirrors the source. It starts hidden and is only shown through reveal(); a
// range with nothing to scroll hides it at once.
QScrollBar* SlimScrollView::makeScroller(QScrollBar* source) {
    auto* scroller = new QScrollBar(source->orientation(), this);
    scroller->setStyleSheet(QString::fromLatin1(scrollerStyle));
    scroller->setCursor(Qt::ArrowCursor);
    scroller->hide();
    const auto takeRange = [source, scroller] {
        scroller->setRange(source->minimum(), source->maximum());
        scroller->setPageStep(source->pageStep());
        scroller->setSingleStep(source->singleStep());
        scroller->setValue(source->value());
        if (source->maximum() <= source->minimum())
            scroller->hide();
    };
    takeRange();
    // The slim bar is the context object, so the connection ends when it is deleted.
    connect(source, &QScrollBar::rangeChanged, scroller, takeRange);
    connect(source, &QScrollBar::valueChanged, scroller, [this, scroller](int value) {
        scroller->setValue(value);
        reveal(scroller);
    });
    // Dragging the slim bar scrolls the content through the source. The two links do not loop:
    // setting a value a bar already has emits nothing.
    connect(scroller, &QScrollBar::valueChanged, source, &QScrollBar::setValue);
    // Lets eventFilter() notice the pointer leaving the bar.
    scroller->installEventFilter(this);
    return scroller;
}

void SlimScrollView::reveal(QScrollBar* scroller) {
    // Content that fits has nothing to scroll, so its bar stays hidden.
    if (scroller->maximum() <= scroller->minimum())
        return;
    scroller->show();
    m_backToTop->place();
    // Starting a running timer begins its 1200 ms anew, so steady scrolling keeps the bars up.
    m_hideScrollers->start();
}

// Each bar is judged by itself: one can hide while the other is held. The timer is single-shot, so
// a bar that stays must start it again or it would never be hidden.
void SlimScrollView::hideIdleScrollers() {
    for (QScrollBar* scroller : {m_vertical, m_horizontal}) {
        // Not from under the pointer or while its knob is held.
        if (scroller->underMouse() || scroller->isSliderDown())
            m_hideScrollers->start();
        else
            scroller->hide();
    }
}

// Pixels scrolled from the top, or 0 without a document.
double SlimScrollView::scrolledDown() const {
    if (!widget())
        return 0;
    return verticalScrollBar()->value() - verticalScrollBar()->minimum();
}

bool SlimScrollView::showsBackToTop() const {
    return m_backToTop->isOn();
}

void SlimScrollView::scrollToTop() {
    if (widget())
        m_backToTop->scrollToTop();
}

void SlimScrollView::setShowsBackToTop(bool on) {
    m_backToTop->setOn(on);
}

void SlimScrollView::tile() {
    const QRect port = viewport()->geometry();
    // Only a changed width asks for a new layout; a changed height alone does not affect the rows'
    // width. The request is posted rather than sent, so it runs after the resize under way.
    if (port.width() != m_tiledWidth) {
        m_tiledWidth = port.width();
        // Lists lay their rows out after the width they are shown at.
        if (QWidget* document = widget())
            QCoreApplication::postEvent(document, new QEvent(QEvent::LayoutRequest));
    }
    const bool both = m_vertical->isVisible() && m_horizontal->isVisible();
    // With both bars showing, each stops 8 px short so that they do not cross in the corner. In a
    // 300 × 400 viewport at the origin, the vertical one stands at x = 292 and is 392 high.
    const int corner = both ? scrollerThickness : 0;
    m_vertical->setGeometry(port.right() + 1 - scrollerThickness, port.top(), scrollerThickness,
                            port.height() - corner);
    m_horizontal->setGeometry(port.left(), port.bottom() + 1 - scrollerThickness, port.width() - corner,
                              scrollerThickness);
    m_backToTop->place();
}

void SlimScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    tile();
}

bool SlimScrollView::viewportEvent(QEvent* event) {
    // The base class goes first, so its own handling of the resize is done before the bars are
    // placed.
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        tile();
    else if (event->type() == QEvent::Enter) {
        // Shows the user on entry that there is more to scroll; reveal() skips a direction that
        // has nothing.
        reveal(m_vertical);
        reveal(m_horizontal);
    }
    return handled;
}

// QScrollArea installs itself as a filter on its document, so the document's events pass here as
// well as those of the two slim bars.
bool SlimScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The scroll area gives its document a filled background; the lists show the column's.
    if (QWidget* document = widget(); watched == document && document->autoFillBackground())
        document->setAutoFillBackground(false);
    // Gives the full idle time again from the moment the pointer leaves a bar.
    if ((watched == m_vertical || watched == m_horizontal) && event->type() == QEvent::Leave)
        m_hideScrollers->start();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace brindlet
