/*
 * Draws one tab as a rounded pill with a title and an optional count, and reports the width it
 * would like to have. Setters and hover events change plain flags, and refresh() turns those into
 * accessibility text, a "selected" property and a repaint. naturalWidth() measures with the same
 * fonts and the same 28 pixels of padding that paintEvent() uses, so the two must change together.
 * The button does not resize itself: its owner reads naturalWidth() and sets the geometry.
 */
#include "app/Clipboard/HistoryTabButton.h"

#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {

HistoryTabButton::HistoryTabButton(const QString& title, const QString& identifier, QWidget* parent)
    : QAbstractButton(parent), m_label(title) {
    setObjectName(identifier);
    // A click on a tab leaves the keyboard where it was, so typing goes on in the search field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    refresh();
}

QFont HistoryTabButton::titleFont(bool bold) {
    QFont font;
    font.setPointSizeF(fontPoints(12));
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont HistoryTabButton::countFont() {
    QFont font;
    font.setPointSizeF(fontPoints(11));
    font.setStyleHint(QFont::Monospace);
    return font;
}

void HistoryTabButton::setOn(bool on) {
    m_on = on;
    refresh();
}

void HistoryTabButton::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    refresh();
}

void HistoryTabButton::setShowsCount(bool shows) {
    if (shows == m_showsCount)
        return;
    m_showsCount = shows;
    refresh();
}

QString HistoryTabButton::countText() const {
    // A count of 7 gives two spaces and "7". Zero or a hidden count gives an empty string, which
    // the measuring and the painting both take as "no count".
    return m_count > 0 && m_showsCount ? QStringLiteral("  %1").arg(m_count) : QString();
}

int HistoryTabButton::naturalWidth() const {
    // Measured in the heavier weight even when the tab is off, so choosing another tab does not
    // change any width. A title of 50.2 and a count of 14.1 give 65 after rounding up, and 93 with
    // the padding.
    const QFontMetricsF title(titleFont(true));
    const QFontMetricsF counted(countFont());
    const QString count = countText();
    return int(std::ceil(title.horizontalAdvance(m_label) +
                         (count.isEmpty() ? 0.0 : counted.horizontalAdvance(count)))) +
           28;
}

void HistoryTabButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (!m_hovered) {
        m_hovered = true;
        refresh();
    }
}

void HistoryTabButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (m_hovered) {
        m_hovered = false;
        refresh();
    }
}

void HistoryTabButton::refresh() {
    setAccessibleName(m_label);
    //: Accessibility: the chosen tab
    setAccessibleDescription(m_on ? tr("selected") : QString());
    setProperty("selected", m_on);
    update();
}

void HistoryTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (m_on) {
        // The shadow is the same shape one pixel lower and has to be painted before the pill that
        // covers it.
        painter.fillPath(shape.translated(0, 1), QColor(0, 0, 0, int(0.12 * 255)));
        painter.fillPath(
            shape, Theme::color(AdaptiveColor{ThemeColor::white(1), ThemeColor::white(0.16), {}, {}}, this));
    } else if (m_hovered) {
        painter.fillPath(shape, Theme::color(HeaderTabStrip::hoverBackground(), this));
    }
    const QFont title = titleFont(m_on);
    const QString count = countText();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF countMetrics(countFont());
    const double countWidth = count.isEmpty() ? 0 : countMetrics.horizontalAdvance(count);
    const double room = std::max(frame.width() - 28, 0.0);
    // The count keeps its full width and the title is elided into what is left. In a frame 100
    // wide, room is 72; a count of 20 leaves 52 for the title. If the title then takes 40, used is
    // 60 and the text starts at x = 20.
    const double titleRoom = std::max(room - countWidth, 0.0);
    const QString shownTitle = titleMetrics.elidedText(m_label, Qt::ElideRight, titleRoom);
    const double used = std::min(titleMetrics.horizontalAdvance(shownTitle) + countWidth, room);
    double x = (frame.width() - used) / 2;
    const QColor label =
        m_on ? palette().color(QPalette::WindowText) : Theme::color(HeaderTabStrip::otherTabText(), this);
    painter.setFont(title);
    painter.setPen(label);
    painter.drawText(QRectF(x, 0, titleRoom, frame.height()), Qt::AlignVCenter | Qt::AlignLeft, shownTitle);
    if (!count.isEmpty()) {
        // Moves on by the title as shown, not by titleRoom, so the count follows directly after a
        // short or elided title.
        x += titleMetrics.horizontalAdvance(shownTitle);
        painter.setFont(countFont());
        painter.setPen(Theme::color(ThemePalette::quietText(), this));
        painter.drawText(QRectF(x, 0, countWidth + 1, frame.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         count);
    }
}

} // namespace brindlet
