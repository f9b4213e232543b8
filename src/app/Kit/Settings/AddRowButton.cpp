/*
 * Lays out and paints a plus symbol, a title and a detail either on one line or with the detail
 * wrapped beneath. The size methods and paintEvent() share oneLineAt() and detailUnder(), so the
 * height given to a layout matches what is painted at that width.
 */
#include "app/Kit/Settings/AddRowButton.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QPainter>
#include <algorithm>

namespace brindlet {

namespace {

constexpr int gap = 8;
// Above and below the texts, and between the title and a detail under it.
constexpr int padding = 4;
constexpr int lineGap = 2;

int symbolSide() {
    return int(Theme::symbolSide(16 * Theme::textScale()));
}

} // namespace

AddRowButton::AddRowButton(const QString& title, const QString& detail, QWidget* parent)
    : SettingsButton(QString(), Kind::plain, parent), m_title(title), m_detail(detail) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The base class receives an empty text, so a screen reader gets its wording from here.
    setAccessibleName(detail.isEmpty() ? title : title + QStringLiteral(", ") + detail);
}

QSize AddRowButton::sizeHint() const {
    const int text =
        fontMetrics().horizontalAdvance(m_title) + gap + fontMetrics().horizontalAdvance(m_detail);
    return {symbolSide() + gap + text, std::max(28, fontMetrics().height() + 2 * padding)};
}

// Only the title must fit, since the detail can move below it and wrap.
QSize AddRowButton::minimumSizeHint() const {
    return {symbolSide() + gap + fontMetrics().horizontalAdvance(m_title), sizeHint().height()};
}

bool AddRowButton::oneLineAt(int width) const {
    return m_detail.isEmpty() || width >= sizeHint().width();
}

QRect AddRowButton::detailUnder(int width) const {
    const int x = symbolSide() + gap;
    // At least one pixel wide, so that a very narrow row still gives a usable rectangle, and
    // practically unlimited in height so that all the lines are measured.
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - x), QWIDGETSIZE_MAX),
                                                   Qt::TextWordWrap, m_detail);
    return {x, padding + fontMetrics().height() + lineGap, width - x, lines.height()};
}

int AddRowButton::heightForWidth(int width) const {
    if (oneLineAt(width))
        return sizeHint().height();
    // bottom() is the last row inside the rectangle, hence the 1. With a font height of 16 and 32
    // of wrapped detail, the detail starts at 22, its bottom is 53 and the button is 58 high.
    return detailUnder(width).bottom() + 1 + padding;
}

void AddRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QIcon plus = Theme::symbol(QStringLiteral("plus.circle.fill"), 16, QFont::Normal, {},
                                     palette().color(QPalette::Highlight));
    const int side = symbolSide();
    const bool reversed = layoutDirection() == Qt::RightToLeft;
    const auto mirrored = [&](const QRect& place) {
        // In a row 200 wide, a 20 wide symbol at 0 has right() 19 and moves to 180.
        return reversed ? QRect(width() - place.right() - 1, place.y(), place.width(), place.height())
                        : place;
    };
    const bool oneLine = oneLineAt(width());
    // Centred on the one line, or on the title above the detail.
    const QRect titleLine =
        oneLine ? QRect(0, 0, width(), height()) : QRect(0, padding, width(), fontMetrics().height());
    // center() rounds down for even heights: in 28 it is 13, so the added 1 puts a symbol of 20 at
    // 4, with 4 left below.
    plus.paint(&painter, mirrored(QRect(0, titleLine.center().y() + 1 - side / 2, side, side)));
    int x = side + gap;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment leading = Qt::AlignVCenter | Qt::AlignLeading;
    painter.drawText(mirrored(QRect(x, titleLine.y(), width() - x, titleLine.height())), leading, m_title);
    painter.setPen(Theme::color(SettingsLook::detail(), this));
    if (!oneLine) {
        painter.drawText(mirrored(detailUnder(width())), Qt::AlignTop | Qt::AlignLeading | Qt::TextWordWrap,
                         m_detail);
        return;
    }
    x += fontMetrics().horizontalAdvance(m_title) + gap;
    painter.drawText(mirrored(QRect(x, 0, width() - x, height())), leading, m_detail);
}

} // namespace brindlet
