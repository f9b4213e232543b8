/*
 * Draws a small rounded button from its action's title and optional key hint, replacing the
 * style's own painting. sizeHint() measures the two parts in the fonts paintEvent() draws them
 * with, so a change to fonts, padding or the gap must reach both. The focused look is a flag set
 * from outside through setFocused(), not Qt's keyboard focus, which the button refuses.
 */
#include "app/Clipboard/ClipActionButton.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {
namespace {

constexpr int sidePadding = 7;

} // namespace

ClipActionButton::ClipActionButton(const ClipRowAction& action, QWidget* parent)
    : QPushButton(parent), m_action(action) {
    setObjectName(QString::fromLatin1(idPrefix) + action.id);
    setToolTip(action.help);
    setAccessibleName(action.help);
    // The painting reads m_action and not this text; it is what the button reports as its text to
    // other code.
    setText(shownText());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

QString ClipActionButton::plainTitle() {
    //: Clipboard: hover button that pastes or copies text without its formatting
    return tr("Plain");
}

QString ClipActionButton::formattedTitle() {
    //: History window: hover button that pastes text with its formatting
    return tr("Formatted");
}

void ClipActionButton::setFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

QString ClipActionButton::shownText() const {
    return m_action.keys ? m_action.title + QStringLiteral("  ") + *m_action.keys : m_action.title;
}

QFont ClipActionButton::titleFont() const {
    QFont font = this->font();
    font.setPointSizeF(fontPoints(11));
    font.setWeight(QFont::Medium);
    return font;
}

QFont ClipActionButton::keysFont() const {
    QFont font = this->font();
    font.setPointSizeF(fontPoints(11));
    return font;
}

QSize ClipActionButton::sizeHint() const {
    // Title and hint are measured apart because their weights differ. The two spaces before the
    // hint are the gap and are measured in the hint's font, as they are drawn.
    int width = QFontMetrics(titleFont()).horizontalAdvance(m_action.title);
    if (m_action.keys)
        width += QFontMetrics(keysFont()).horizontalAdvance(QStringLiteral("  ") + *m_action.keys);
    // Small buttons up to a text scale of 1.025, regular ones above.
    const bool regular = std::lround(Theme::textScale() * 20) > 20;
    return {width + 2 * sidePadding, regular ? 22 : 19};
}

void ClipActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 wide border on whole pixels and keeps it from being cut off
    // at the edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath bezel;
    bezel.addRoundedRect(frame, 5, 5);
    const QPalette palette = this->palette();
    // Focus wins over the pressed look, and the highlighted shape has no border.
    if (m_focused) {
        painter.fillPath(bezel, palette.color(QPalette::Highlight));
    } else {
        painter.fillPath(bezel,
                         isDown() ? palette.color(QPalette::Midlight) : palette.color(QPalette::Button));
        painter.setPen(QPen(Theme::color(ThemePalette::cardBorder(), this), 1));
        painter.drawPath(bezel);
    }
    const QFontMetrics titleMetrics(titleFont());
    // Centres the title's ascent and descent: with height 19, ascent 11 and descent 3 the baseline
    // is (19 + 11 - 3) / 2 = 13.
    const int baseline = (height() + titleMetrics.ascent() - titleMetrics.descent()) / 2;
    painter.setFont(titleFont());
    painter.setPen(m_focused ? QColor(Qt::white) : palette.color(QPalette::ButtonText));
    painter.drawText(QPointF(sidePadding, baseline), m_action.title);
    if (m_action.keys) {
        // 191 of 255 is about three quarters opaque, so the hint stays quieter than the white
        // title.
        QColor quiet = m_focused ? QColor(255, 255, 255, 191) : Theme::color(ThemePalette::quietText(), this);
        painter.setFont(keysFont());
        painter.setPen(quiet);
        painter.drawText(QPointF(sidePadding + titleMetrics.horizontalAdvance(m_action.title), baseline),
                         QStringLiteral("  ") + *m_action.keys);
    }
}

} // namespace brindlet
