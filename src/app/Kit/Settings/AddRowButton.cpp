#include "app/Kit/Settings/AddRowButton.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QPainter>
#include <algorithm>

namespace brindlet {

namespace {

int symbolSide() {
    return int(Theme::symbolSide(16 * Theme::textScale()));
}

} // namespace

AddRowButton::AddRowButton(const QString& title, const QString& detail, QWidget* parent)
    : SettingsButton(QString(), Kind::plain, parent), m_title(title), m_detail(detail) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(detail.isEmpty() ? title : title + QStringLiteral(", ") + detail);
}

QSize AddRowButton::sizeHint() const {
    const int text = fontMetrics().horizontalAdvance(m_title) + 8 + fontMetrics().horizontalAdvance(m_detail);
    return {symbolSide() + 8 + text, std::max(28, fontMetrics().height() + 8)};
}

QSize AddRowButton::minimumSizeHint() const {
    return {symbolSide() + 8 + fontMetrics().horizontalAdvance(m_title), sizeHint().height()};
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
    const auto placed = [&](int x, int w) {
        return reversed ? QRect(width() - x - w, 0, w, height()) : QRect(x, 0, w, height());
    };
    plus.paint(&painter, QRect(reversed ? width() - side : 0, (height() - side) / 2, side, side));
    int x = side + 8;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int titleWidth = fontMetrics().horizontalAdvance(m_title);
    painter.drawText(placed(x, width() - x), Qt::AlignVCenter | Qt::AlignLeading, m_title);
    x += titleWidth + 8;
    if (x >= width())
        return;
    painter.setPen(Theme::color(SettingsLook::detail(), this));
    painter.drawText(placed(x, width() - x), Qt::AlignVCenter | Qt::AlignLeading,
                     fontMetrics().elidedText(m_detail, Qt::ElideRight, width() - x));
}

} // namespace brindlet
