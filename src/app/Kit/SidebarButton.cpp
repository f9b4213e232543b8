/*
 * Shows a sidebar icon button made of three child views: a highlight, a symbol and a dot. The
 * public flags and the hover state are the input, and refresh() turns them into colours, tint, dot
 * and checked state in one pass, so a flag changed without it stays unseen. Mouse presses are
 * offered to the press-and-drag helper first, and the normal button handling gets what it does not
 * take.
 */
#include "app/Kit/SidebarButton.h"

#include "app/Kit/FillView.h"
#include "app/Kit/SymbolImageView.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "core/MainThread.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace brindlet {

namespace {
// The desktop's accent colour, fixed for both appearances.
AdaptiveColor accent(const QWidget* widget, double alpha) {
    const QColor colour = widget->palette().color(QPalette::Highlight);
    const ThemeColor fixed{{colour.redF(), colour.greenF(), colour.blueF()}, alpha};
    return AdaptiveColor{fixed, fixed, {}, {}};
}
} // namespace

SidebarButton::SidebarButton(const QString& symbol, const QString& label, bool isToggle, QWidget* parent)
    : QAbstractButton(parent), m_isToggle(isToggle), m_highlight(new FillView(this)),
      m_symbolView(new SymbolImageView(this)), m_dot(new FillView(this)) {
    resize(side, side);
    setCheckable(isToggle);
    // Clicking an icon leaves the keyboard focus where it was; Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    m_highlight->cornerRadius = 9;
    m_highlight->setDecoration(true);
    m_symbolView->setImage(Theme::symbol(symbol, 15, QFont::Normal));
    m_dot->fillColor =
        AdaptiveColor{ThemeColor::bytes(0xFF, 0x95, 0x00), ThemeColor::bytes(0xFF, 0x9F, 0x0A), {}, {}};
    m_dot->cornerRadius = 3.5;
    m_dot->setDecoration(true);
    m_dot->hide();
    setAttribute(Qt::WA_Hover);
    // Virtual calls in a constructor stop at this class, so a subclass's own placing first applies
    // on a later resize.
    layoutParts();
    refresh();
}

SidebarButton::~SidebarButton() = default;

// The order of the tests decides which state wins. A drop target beats all others; a waiting tool
// never gets the selected fill, even when isOn is set, but can still show hover.
void SidebarButton::refresh() {
    Q_ASSERT(isMainThread());
    // The empty nextCheckState() keeps clicks from flipping the button, so the checked state is
    // brought in line with isOn here.
    if (m_isToggle)
        setChecked(isOn);
    if (isDropTarget)
        m_highlight->fillColor = accent(this, 0.35);
    else if (isOn && !isWaiting)
        m_highlight->fillColor = ThemePalette::sidebarSelection();
    else if (m_hovered)
        m_highlight->fillColor = ThemePalette::sidebarHover();
    else
        m_highlight->fillColor.reset();
    m_highlight->update();
    if (isWaiting)
        m_symbolView->setTint(ThemePalette::tertiaryIcon());
    else if (isOn)
        m_symbolView->setTint(std::nullopt); // the text colour
    else
        m_symbolView->setTint(ThemePalette::secondaryIcon());
    m_dot->setVisible(isWaiting);
}

void SidebarButton::layoutParts() {
    const QRect bounds = rect();
    m_highlight->setGeometry(bounds);
    m_symbolView->setGeometry(bounds);
    // 7 × 7 at the top right, 2 pt in from the right edge and 3 pt below the top.
    m_dot->setGeometry(bounds.width() - 9, 3, 7, 7);
}

// Must stay overridden, since QAbstractButton leaves painting pure virtual.
void SidebarButton::paintEvent(QPaintEvent*) {
    // The highlight, symbol and dot draw themselves.
}

void SidebarButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layoutParts();
}

void SidebarButton::mousePressEvent(QMouseEvent* event) {
    Q_ASSERT(isMainThread());
    // When the helper takes the press, the base class never sees it and so does not go into its
    // pressed state.
    if (!m_press.press(*this, *event))
        QAbstractButton::mousePressEvent(event);
}

void SidebarButton::mouseMoveEvent(QMouseEvent* event) {
    // While the helper follows a press, moves and the release are kept from the base class, which
    // did not see the press begin.
    if (m_press.isFollowing())
        event->accept();
    else
        QAbstractButton::mouseMoveEvent(event);
}

void SidebarButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_press.isFollowing())
        event->accept();
    else
        QAbstractButton::mouseReleaseEvent(event);
}

void SidebarButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    refresh();
}

void SidebarButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    // Hover is tracked by hand because refresh() needs it for the highlight fill.
    m_hovered = false;
    refresh();
}

} // namespace brindlet
