/*
 * Lays thin scroll bars and an optional back-to-top button over a scroll area whose own bars stay
 * hidden but still hold the range and the value. Each slim bar is tied to its hidden source both
 * ways, so wheel, keyboard, animation and knob all meet in the source bar. Scrolling or a pointer
 * entering reveals the slim bars, and one shared timer hides them again. The same value changes
 * decide whether the button fades in or out, while tile() places bars and button whenever the
 * viewport changes.
 */
#include "app/Look/SlimScrollView.h"

#include "app/Look/BackToTopButton.h"
#include "app/Look/TimingCurve.h"
#include "platform/Headless/Headless.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace brindlet {
namespace {

// The style sheet below repeats this thickness as 8px; tile() reserves the space by this constant,
// so the two have to change together.
constexpr int scrollerThickness = 8;
constexpr int scrollerIdleMilliseconds = 1200;
constexpr double backToTopThreshold = 80;
constexpr int buttonSide = 28;
constexpr int buttonInset = 8;
constexpr int fadeMilliseconds = 150;
constexpr int scrollMilliseconds = 300;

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
    // One timer serves both bars. It has to exist before makeScroller() connects them, as reveal()
    // starts it.
    m_hideScrollers = new QTimer(this);
    m_hideScrollers->setSingleShot(true);
    m_hideScrollers->setInterval(scrollerIdleMilliseconds);
    connect(m_hideScrollers, &QTimer::timeout, this, &SlimScrollView::hideIdleScrollers);
    m_vertical = makeScroller(verticalScrollBar());
    m_horizontal = makeScroller(horizontalScrollBar());
    // Only a scroll that happens while the button is switched on may fade it; the switch itself
    // settles the button without a fade.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_showsBackToTop)
            updateButton(true);
    });
}

SlimScrollView::~SlimScrollView() = default;

// Copies the source's state before connecting anything, so the first copy neither reveals the bar
// nor writes back to the source. The slim bar is the context of the connections from the source,
// which therefore end with it.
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
    connect(source, &QScrollBar::rangeChanged, scroller, takeRange);
    connect(source, &QScrollBar::valueChanged, scroller, [this, scroller](int value) {
        scroller->setValue(value);
        reveal(scroller);
    });
    // The way back, for a drag of the slim knob. The two connections do not chase each other,
    // because a bar set to the value it already has emits nothing.
    connect(scroller, &QScrollBar::valueChanged, source, &QScrollBar::setValue);
    // Lets eventFilter() see the pointer leave the bar.
    scroller->installEventFilter(this);
    return scroller;
}

void SlimScrollView::reveal(QScrollBar* scroller) {
    // An empty range has nothing to scroll, so the bar stays hidden.
    if (scroller->maximum() <= scroller->minimum())
        return;
    scroller->show();
    if (m_backToTop)
        m_backToTop->raise();
    // Starting a running timer begins its interval again, so the idle time counts from the latest
    // reveal.
    m_hideScrollers->start();
}

void SlimScrollView::hideIdleScrollers() {
    // Each bar is judged by itself: one may hide while the other is held. The timer fires once per
    // start, so a held bar has to start it again to be looked at later.
    for (QScrollBar* scroller : {m_vertical, m_horizontal}) {
        // Not from under the pointer or while its knob is held.
        if (scroller->underMouse() || scroller->isSliderDown())
            m_hideScrollers->start();
        else
            scroller->hide();
    }
}

double SlimScrollView::scrolledDown() const {
    if (!widget())
        return 0;
    return verticalScrollBar()->value() - verticalScrollBar()->minimum();
}

bool SlimScrollView::animates() const {
    // An unset mayAnimate counts as consent; a set one is asked at each change.
    if (Headless::isOn() || (mayAnimate && !mayAnimate()))
        return false;
    return isVisible();
}

void SlimScrollView::scrollToTop() {
    if (!widget())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int target = bar->minimum();
    // An earlier run is stopped first, or two animations would write to the same bar.
    if (m_scroll)
        m_scroll->stop();
    if (!animates()) {
        bar->setValue(target);
        return;
    }
    // It moves the hidden source bar, so the slim bar and the button follow through valueChanged.
    // Without a start value the animation sets out from wherever the bar stands.
    auto* scroll = new QPropertyAnimation(bar, "value", this);
    scroll->setDuration(scrollMilliseconds);
    scroll->setEasingCurve(TimingCurve::easeInEaseOut());
    scroll->setEndValue(target);
    m_scroll = scroll;
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlimScrollView::setShowsBackToTop(bool on) {
    if (on == m_showsBackToTop)
        return;
    m_showsBackToTop = on;
    // The button is made at the first switch-on and kept when switched off. It missed the earlier
    // resizes, hence the tile() here.
    if (on && !m_backToTop) {
        m_backToTop = new BackToTopButton(this);
        connect(m_backToTop, &BackToTopButton::activated, this, &SlimScrollView::scrollToTop);
        tile();
    }
    updateButton(false);
}

void SlimScrollView::updateButton(bool animated) {
    if (!m_backToTop)
        return;
    // The threshold itself does not count: at 80 the button stays away, at 81 it is wanted.
    const bool wanted = m_showsBackToTop && scrolledDown() > backToTopThreshold;
    // Scrolling calls this at every step; leaving when the answer is unchanged lets a fade under
    // way run on.
    if (wanted == m_backToTop->wanted)
        return;
    m_backToTop->wanted = wanted;
    if (wanted)
        m_backToTop->show();
    if (m_fade)
        m_fade->stop();
    BackToTopButton* button = m_backToTop;
    // Asks for the button's wish at the time it runs, so a button wanted again meanwhile is not
    // hidden. A fade stopped midway does not emit finished and so never gets here.
    const auto settle = [button] {
        if (!button->wanted)
            button->hide();
    };
    if (!animated || !animates()) {
        button->setAlpha(wanted ? 1 : 0);
        settle();
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(fadeMilliseconds);
    // Starting from the present opacity keeps a reversed fade from jumping: turned round at 0.4,
    // it goes back from 0.4.
    fade->setStartValue(button->alpha());
    fade->setEndValue(wanted ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, button,
            [button](const QVariant& value) { button->setAlpha(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, button, settle);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlimScrollView::tile() {
    const QRect port = viewport()->geometry();
    if (port.width() != m_tiledWidth) {
        // Remembered before posting, so that only a change of width asks for a new layout. The
        // event is posted, not sent, and so handled after the resize under way.
        m_tiledWidth = port.width();
        // Lists lay their rows out after the width they are shown at.
        if (QWidget* document = widget())
            QCoreApplication::postEvent(document, new QEvent(QEvent::LayoutRequest));
    }
    // When both bars show, each gives up 8 pixels at its end and they do not cross in the corner.
    const bool both = m_vertical->isVisible() && m_horizontal->isVisible();
    const int corner = both ? scrollerThickness : 0;
    // QRect::right() is the last pixel inside, hence the + 1: in a port 300 wide from 0 the bar
    // starts at 299 + 1 - 8 = 292.
    m_vertical->setGeometry(port.right() + 1 - scrollerThickness, port.top(), scrollerThickness,
                            port.height() - corner);
    m_horizontal->setGeometry(port.left(), port.bottom() + 1 - scrollerThickness, port.width() - corner,
                              scrollerThickness);
    if (m_backToTop) {
        const double centre = port.x() + port.width() / 2.0;
        m_backToTop->setGeometry(int(std::round(centre - buttonSide / 2.0)), port.top() + buttonInset,
                                 buttonSide, buttonSide);
        m_backToTop->raise();
    }
}

void SlimScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    tile();
}

bool SlimScrollView::viewportEvent(QEvent* event) {
    // The base class goes first and its answer is returned unchanged; what follows only watches.
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        tile();
    else if (event->type() == QEvent::Enter) {
        reveal(m_vertical);
        reveal(m_horizontal);
    }
    return handled;
}

bool SlimScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The scroll area gives its document a filled background; the lists show the column's.
    if (QWidget* document = widget(); watched == document && document->autoFillBackground())
        document->setAutoFillBackground(false);
    // The idle time starts over once the pointer leaves a bar.
    if ((watched == m_vertical || watched == m_horizontal) && event->type() == QEvent::Leave)
        m_hideScrollers->start();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace brindlet
