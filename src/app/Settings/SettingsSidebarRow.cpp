/*
 * Draws one pane's row by hand on top of QAbstractButton, which supplies the clicks and focus. The
 * row never selects itself: the sidebar calls setSelected, while hover and focus events keep their
 * own flags, and paintEvent combines the three. The size hint, the title's rectangle and the
 * painting share the same tile and inset measures, so a change to one must be carried to the
 * others.
 */
#include "app/Settings/SettingsSidebarRow.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "app/Settings/SettingsTile.h"
#include "core/Look/ThemePalette.h"

#include <QFocusEvent>
#include <QPainter>
#include <cmath>

namespace brindlet {

namespace {
constexpr int tile = 22;
constexpr int inset = 7;
} // namespace

SettingsSidebarRow::SettingsSidebarRow(const SettingsPane& pane, bool compact, QWidget* parent)
    : QAbstractButton(parent), m_title(pane.title), m_symbol(pane.symbol), m_tint(pane.tint),
      m_compact(compact) {
    setObjectName(QStringLiteral("settings.pane.") + pane.id);
    setAccessibleName(pane.title);
    // A compact row draws no title, so the tooltip shows it.
    setToolTip(compact ? pane.title : QString());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(32);
    if (compact)
        setFixedWidth(40);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Each arrival of focus decides the flag afresh: focus returning because the window became active,
// for example, clears it. Losing focus leaves it set, which is why paintEvent also asks
// hasFocus().
void SettingsSidebarRow::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SettingsSidebarRow::setSelected(bool selected) {
    // Another row chosen, by a click or by the program, takes the frame away: it would look like a
    // second choice. Only the keyboard brings it back.
    const bool framed = m_keyboardFocus;
    if (!selected)
        m_keyboardFocus = false;
    // An unselected row that had the frame keeps the same m_selected but must still repaint to
    // lose it, hence the comparison with the flag's earlier value.
    if (m_selected == selected && framed == m_keyboardFocus)
        return;
    m_selected = selected;
    update();
}

QSize SettingsSidebarRow::sizeHint() const {
    if (m_compact)
        return {40, 32};
    // The title's width in fractions of a pixel, rounded up: a width rounded to the nearest pixel
    // can fall short of it, and the title is then elided in a row that has room for it.
    const QFontMetricsF metrics(settingsFont(13, QFont::DemiBold));
    // A title 60.2 wide gives 7 + 22 + 10 + 61 + 7 = 107, and titleRect then leaves it 61.
    // Measuring in DemiBold, the selected weight, keeps the hint the same whether or not the row
    // is selected.
    return {inset + tile + 10 + int(std::ceil(metrics.horizontalAdvance(m_title))) + inset, 32};
}

QFont SettingsSidebarRow::titleFont() const {
    return settingsFont(13, m_selected ? QFont::DemiBold : QFont::Normal);
}

QRect SettingsSidebarRow::titleRect() const {
    const int left = inset + tile + 10;
    return QRect(left, 0, width() - left - inset, height());
}

QString SettingsSidebarRow::shownTitle() const {
    if (m_compact)
        return {};
    // Elided with the font of the current state, so a tight title may be cut only while selected.
    return QFontMetricsF(titleFont()).elidedText(m_title, Qt::ElideRight, titleRect().width());
}

void SettingsSidebarRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsSidebarRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SettingsSidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(rect());
    // Selection wins over hover, so a selected row looks the same under the pointer.
    if (m_selected) {
        const ColourWash wash = Theme::chosenWash();
        QColor fill =
            wash == ColourWash::none ? palette().color(QPalette::Highlight) : Theme::chosenStrong(wash, this);
        fill.setAlphaF(0.18f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(whole, 8, 8);
    } else if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(ThemePalette::sidebarHover(), this));
        painter.drawRoundedRect(whole, 8, 8);
    }
    // In a compact row 40 wide the tile starts at (40 - 22) / 2 = 9; otherwise it starts at the
    // inset. Vertically it starts at (32 - 22) / 2 = 5.
    const double left = m_compact ? (width() - tile) / 2.0 : inset;
    const QRectF square(left, (height() - tile) / 2.0, tile, tile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(settingsTileColor(m_tint));
    painter.drawRoundedRect(square, 6, 6);
    const QIcon symbol = Theme::symbol(m_symbol, 11.5, QFont::DemiBold, {}, Qt::white);
    // A symbol without a valid size is drawn at 14 by 14, still centred on the tile.
    const QSize size = Theme::symbolSize(symbol).isValid() ? Theme::symbolSize(symbol) : QSize(14, 14);
    symbol.paint(&painter, QRect(QPoint(int(square.center().x() - size.width() / 2.0),
                                        int(square.center().y() - size.height() / 2.0)),
                                 size));
    if (hasFocus() && m_keyboardFocus) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole
        // frame inside the row.
        painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), 8, 8);
    }
    if (m_compact)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(titleFont());
    painter.drawText(titleRect(), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
}

} // namespace brindlet
