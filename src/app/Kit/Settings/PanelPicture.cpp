/*
 * Paints a miniature panel from a Look: a backdrop with an optional wash, a few dots, then columns
 * with bars standing in for text. The static draw does all the work on a given painter and frame,
 * so it serves other painters as well as this widget, whose paintEvent only passes its rectangle
 * and highlight colour. PanelPictureLayout decides the positions; the code here decides colours
 * and paint order, in which later layers cover earlier ones.
 */
#include "app/Kit/Settings/PanelPicture.h"

#include "app/Look/Theme.h"
#include "core/Look/PanelPictureLayout.h"
#include "core/Look/ThemePalette.h"

#include <QPainter>

namespace brindlet {

PanelPicture::PanelPicture(Look look, QWidget* parent) : QWidget(parent), m_look(look) {
    setMinimumSize(92, 58);
}

void PanelPicture::setColumnCount(int count) {
    m_look.columnCount = count;
    update();
}

void PanelPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, rect(), m_look, palette().color(QPalette::Highlight));
}

void PanelPicture::draw(QPainter& painter, const QRectF& frame, const Look& look, const QColor& accent) {
    // The picture's own appearance, not the window's; the chosen high contrast still counts.
    const Appearance appearance{look.dark, false};
    // Resolves each adaptive colour against the look's own light or dark setting, so a dark
    // picture stays dark in a light window.
    const auto fixed = [&](const AdaptiveColor& colour) {
        return Theme::toQColor(colour.resolve(appearance, Theme::highContrast()));
    };
    const bool cards = look.style == PanelStyle::cards;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The layout is computed from the frame's size alone, so the origin moves to the frame's
    // corner to match.
    painter.translate(frame.topLeft());
    const QRectF whole(QPointF(), frame.size());
    const double grey = look.dark ? 0.15 : 0.92;
    painter.fillRect(whole, QColor::fromRgbF(float(grey), float(grey), float(grey)));
    if (look.wash != ColourWash::none)
        painter.fillRect(whole, fixed(ThemePalette::wash(look.wash)));

    const PanelPictureLayout layout =
        PanelPictureLayout::make(look.style, look.layout, look.columnCount, frame.size());
    const ThemePalette::WashColours wash = ThemePalette::washColours(look.wash);
    const auto strong = look.dark ? wash.strongDark : wash.strongLight;
    const QColor ink = look.dark ? Qt::white : Qt::black;
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < layout.dots.size(); ++i) {
        QColor dot = ink;
        dot.setAlphaF(0.22f);
        // The first dot takes the wash's strong colour, or the accent when the wash has none; the
        // others are faint ink.
        painter.setBrush(i == 0 ? (strong ? Theme::toQColor(*strong) : accent) : dot);
        painter.drawEllipse(layout.dots[i]);
    }
    // Cards have real gaps and skip this. The emptiness check guards the call to first() below.
    if (!cards && !layout.columns.isEmpty()) {
        // Edge to edge, the gaps between the columns show as divider lines.
        QRectF area = layout.columns.first().frame;
        for (const auto& column : layout.columns)
            area = area.united(column.frame);
        painter.fillRect(area, fixed(ThemePalette::divider()));
    }
    const double radius = cards ? 3 : 0;
    for (const PanelPictureLayout::Column& column : layout.columns) {
        painter.save();
        painter.setBrush(fixed(ThemePalette::columnBackground()));
        painter.setPen(cards ? QPen(fixed(ThemePalette::cardBorder()), 0.5) : Qt::NoPen);
        // The inset is half of the 0.5 card border, which keeps the stroke within the column's
        // frame.
        painter.drawRoundedRect(column.frame.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
        // Bars that are too long or too many for the column are cut at its frame; the restore at
        // the end of the pass lifts the clip for the next column.
        painter.setClipRect(column.frame);
        double top = column.frame.top() + 4;
        for (qsizetype i = 0; i < column.lines.size(); ++i) {
            QColor line = ink;
            line.setAlphaF(i == 0 ? 0.32f : 0.16f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(line);
            painter.drawRoundedRect(QRectF(column.frame.left() + 3.5, top, column.lines[i], 2), 1, 1);
            // Each bar is 2 high with a gap of 2.5, so the tops fall at 4, 8.5 and 13 below the
            // column's top.
            top += 2 + 2.5;
        }
        painter.restore();
    }
    painter.restore();
}

// Returns the triangle below the diagonal from top right to bottom left, that is, the lower right
// half of the rectangle.
QPainterPath diagonalHalf(const QRectF& rect) {
    QPainterPath path;
    path.moveTo(rect.topRight());
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

} // namespace brindlet
