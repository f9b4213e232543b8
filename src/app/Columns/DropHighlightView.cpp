/*
 * Draws a tinted frame over a card and, where there is room, a pill with a label in it. show()
 * sets text and state, layoutParts() works out the pill from the label's natural size, and
 * paintEvent() draws frame and pill under the child label.
 */
#include "app/Columns/DropHighlightView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace brindlet {

DropHighlightView::DropHighlightView(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {
    setObjectName(QStringLiteral("column.dropHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_label->font();
    font.setPointSizeF(fontPoints(12));
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    // Markup characters in a label are shown as they are.
    m_label->setTextFormat(Qt::PlainText);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
}

QString DropHighlightView::label() const {
    return m_label->text();
}

// Looked up anew on each call, so that a changed theme needs only a repaint.
QColor DropHighlightView::colour() const {
    return m_refused ? Theme::color(ThemePalette::refusedStrong(), this)
                     : Theme::chosenStrong(Theme::chosenWash(), this);
}

void DropHighlightView::show(const std::optional<QString>& label, bool refused) {
    if (!label) {
        hide();
        return;
    }
    m_refused = refused;
    m_label->setText(*label);
    setVisible(true);
    // Needed even if the size is unchanged, since a new text changes the pill's width.
    layoutParts();
    update();
}

void DropHighlightView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update(); // colours are resolved at every paint
}

void DropHighlightView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

// Centres the pill, with its bottom edge 16 above the view's. For a 100 by 16 text in a 300 by 400
// view, the pill is 124 wide at (88, 360) and the label 108 wide at (96, 364).
void DropHighlightView::layoutParts() {
    const int w = width();
    const int h = height();
    const QSize natural = m_label->sizeHint();
    int pw = natural.width() + 24;
    const bool fits = pw <= w - 24;
    m_label->setVisible(fits);
    if (!fits) {
        // Too narrow: at a width of 140 only 116 is allowed for a pill of 124. The empty rectangle
        // tells paintEvent() to draw the frame alone.
        m_pill = {};
        return;
    }
    pw = std::min(pw, w - 24);
    m_pill = QRect(static_cast<int>(std::round((w - pw) / 2.0)), h - 16 - 24, pw, 24);
    m_label->setGeometry(m_pill.x() + 8,
                         m_pill.y() + static_cast<int>(std::round((24 - natural.height()) / 2.0)), pw - 16,
                         natural.height());
}

void DropHighlightView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor c = colour();
    QColor fill = c;
    fill.setAlphaF(0.08f);
    QPainterPath frame;
    // The pen is 2 wide and centred on the path; drawn 1 further in, its outer half isn't cut off
    // at the edge.
    frame.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(c, 2));
    painter.drawPath(frame);
    if (!m_pill.isEmpty()) {
        QPainterPath pill;
        pill.addRoundedRect(QRectF(m_pill), 12, 12);
        painter.fillPath(pill, c);
    }
}

} // namespace brindlet
