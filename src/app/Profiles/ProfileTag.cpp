/*
 * Paints a short text centred in a pill of fixed size. The strong flag only picks the colours:
 * white on the highlight colour, or the palette's text colour, faint for the fill and denser for
 * the words.
 */
#include "app/Profiles/ProfileTag.h"

#include "app/Kit/Settings/SettingsFonts.h"

#include <QPainter>

namespace brindlet {

ProfileTag::ProfileTag(const QString& text, bool strong, QWidget* parent)
    : QWidget(parent), m_text(text), m_strong(strong) {
    setObjectName(QStringLiteral("profileTag"));
    setFont(settingsFont(10.5, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize ProfileTag::sizeHint() const {
    const QFontMetrics metrics(font());
    // Six pixels of room at each side and one spare, two above and two below: a text 40 wide in a
    // font 13 high gives 53 by 17.
    return {metrics.horizontalAdvance(m_text) + 12 + 1, metrics.height() + 4};
}

void ProfileTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    QColor fill = m_strong ? palette().color(QPalette::Highlight) : primary;
    if (!m_strong)
        fill.setAlphaF(0.09f);
    QColor text = m_strong ? QColor(Qt::white) : primary;
    if (!m_strong)
        text.setAlphaF(0.78f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height as the radius keeps the ends round whatever the font's height.
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace brindlet
