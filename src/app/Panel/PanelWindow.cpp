#include "app/Panel/PanelWindow.h"

#include "app/Kit/FillView.h"
#include "app/Look/Theme.h"
#include "app/Look/WindowLevels.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelShadowWindow.h"
#include "core/Timers/Clock.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Headless/WindowChoice.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <limits>

namespace brindlet {
namespace {

// What the panel shows until the panel body is put in: its ground, the chosen wash and the
// one-point edge along the bottom.
class PanelBackdrop final : public QWidget {
public:
    explicit PanelBackdrop(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("panel.body"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AdaptiveColor ground{
            ThemeColor::bytes(0xF6, 0xF6, 0xF8), ThemeColor::bytes(0x1E, 0x1E, 0x21), {}, {}};
        painter.fillRect(rect(), Theme::color(ground, this));
        painter.fillRect(rect(), Theme::wash(Theme::chosenWash(), this));
        painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::color(ThemePalette::panelEdge(), this));
    }
};

} // namespace

PanelWindow::PanelWindow(Clock& clock, std::shared_ptr<WindowManager> windowManager)
    : QWidget(nullptr), m_clock(clock), m_windowManager(std::move(windowManager)),
      m_content(new PanelContentView(this)), m_shadow(std::make_unique<PanelShadowWindow>(*m_windowManager)),
      m_keyResignedAt(-std::numeric_limits<double>::infinity()) {
    setObjectName(QStringLiteral("panel"));
    //: Accessibility: the panel that slides down from the top of the screen
    setAccessibleName(tr("Brindlet panel"));
    WindowLevels::apply(*this, WindowLevel::panel);
    // Unlayered, an ordinary window that activates when shown.
    if (!WindowChoice::layered())
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Never focused itself: a click on a part that takes no focus (a header button, a margin) would
    // otherwise move the keyboard to the window and leave the note or list it came from without it
    // once the menu it opened closes. Keys reach the window anyway while nothing in it has the focus.
    setFocusPolicy(Qt::NoFocus);
    // Its body covers it whole. A window with a background of its own counts as opaque, and Qt then
    // repaints it alone when it is updated whole (as when a menu takes the keyboard), leaving out
    // its opaque children; once a web view makes the window compose with OpenGL, the backing store
    // has an alpha channel whose cleared parts under those children show through as blank views.
    setAttribute(Qt::WA_NoSystemBackground);
    m_content->setBody(new PanelBackdrop);
    connect(m_content, &PanelContentView::motionChanged, this, &PanelWindow::followContent);
    setGeometry(0, 0, 800, 400);
    m_frame = geometry();
    qApp->installEventFilter(this);
}

PanelWindow::~PanelWindow() {
    qApp->removeEventFilter(this);
    // The content goes after this window's own parts: it must not reach them any more.
    disconnect(m_content, nullptr, this, nullptr);
}

void PanelWindow::setFrame(const QRect& frame) {
    m_frame = frame;
    m_content->setFullHeight(frame.height());
    followContent();
    if (isVisible())
        repaint();
}

void PanelWindow::followContent() {
    // Never zero high: an X window cannot be empty.
    const int shown = std::max(1, int(std::lround(m_frame.height() - m_content->lift())));
    setGeometry(m_frame.x(), m_frame.y(), m_frame.width(), shown);
    setWindowOpacity(m_content->opacity());
    m_shadow->follow(m_frame.x(), m_frame.y() + shown, m_frame.width(), m_content->opacity());
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
}

void PanelWindow::prepareHidden() {
    m_content->prepareHidden();
    followContent();
}

void PanelWindow::orderFront() {
    m_windowManager->prepareSticky(winId());
    show();
    raise();
    m_windowManager->requestSticky(winId());
    m_shadow->orderFront(*this);
}

void PanelWindow::orderOut() {
    hide();
    m_shadow->orderOut();
}

void PanelWindow::makeKey() {
    raise();
    activateWindow();
}

bool PanelWindow::isKey() const {
    return isActiveWindow();
}

void PanelWindow::announceFocus() {
    QAccessibleEvent event(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void PanelWindow::slide(bool shown, double duration, bool reduceMotion, std::function<void()> completion) {
    m_content->slide(shown, duration, reduceMotion, std::move(completion));
}

void PanelWindow::removeSlideAnimation() {
    m_content->removeSlideAnimation();
}

void PanelWindow::layoutNow() {
    m_content->setGeometry(rect());
    if (QWidget* body = m_content->body(); body && body->layout())
        body->layout()->activate();
}

void PanelWindow::setNeedsLayout() {
    if (QWidget* body = m_content->body(); body && body->layout())
        body->layout()->invalidate();
    m_content->updateGeometry();
}

void PanelWindow::clearFocus() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

bool PanelWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // Only a keyboard gone to another program counts as leaving: one of ours (a dialog asked
        // from the panel) gives it back when it closes, even if the window manager first hands it
        // to the program that was active before the panel.
        if (!QApplication::activeWindow())
            m_keyResignedAt = m_clock.now();
        break;
    case QEvent::WinIdChange:
        // The first web view put into the panel makes Qt build its native window again (it now
        // draws with OpenGL), after the window was shown.
        if (internalWinId())
            QTimer::singleShot(0, this, &PanelWindow::windowRebuilt);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PanelWindow::windowRebuilt() {
    if (!isVisible())
        return;
    // The new window has none of what the old one was given: all desktops, the shadow below,
    // the keyboard (or the request for it) unless another window of ours holds it.
    orderFront();
    if (!QApplication::activeWindow())
        makeKey();
}

// Key events also come here on their way to the web engine's items, and its library is built without
// type information: the sanitizer's check of the object's type would take them for no QObject.
__attribute__((no_sanitize("vptr"))) bool PanelWindow::isOwnWidget(QObject* object) const {
    return object && object->isWidgetType() && static_cast<QWidget*>(object)->window() == this;
}

bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isOwnWidget(watched)) {
            auto& key = static_cast<QKeyEvent&>(*event);
            if (m_keyHandler && m_keyHandler->keyDown(key))
                return true;
            if (key.key() >= Qt::Key_Shift && key.key() <= Qt::Key_Alt)
                emit modifiersChanged(QGuiApplication::queryKeyboardModifiers());
        }
        break;
    case QEvent::KeyRelease:
        if (isOwnWidget(watched)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key >= Qt::Key_Shift && key <= Qt::Key_Alt)
                emit modifiersChanged(QGuiApplication::queryKeyboardModifiers());
        }
        break;
    case QEvent::MouseButtonPress:
        // The first press anywhere in the panel gives it the keyboard, whatever was clicked.
        if (isOwnWidget(watched) && !isActiveWindow() && WindowChoice::layered())
            makeKey();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
    // Escape that no widget of the panel took; it never goes further.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (onEscape)
            onEscape();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brindlet
