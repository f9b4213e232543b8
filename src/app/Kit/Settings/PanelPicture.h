#pragma once

#include "core/Columns/LayoutMode.h"
#include "core/Look/ColourWash.h"
#include "core/Settings/PanelStyle.h"

#include <QPainterPath>
#include <QWidget>

namespace brindlet {

// A drawn miniature of the panel in a style, layout, appearance and wash, with up to six
// columns. It shows its own appearance whatever the window's is.
class PanelPicture : public QWidget {
    Q_OBJECT

public:
    struct Look {
        PanelStyle style = PanelStyle::cards;
        LayoutMode layout = LayoutMode::columns;
        bool dark = false;
        ColourWash wash = ColourWash::blue;
        int columnCount = 3;
    };

    explicit PanelPicture(Look look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    void setColumnCount(int count);
    // Draws the picture into a rectangle of any painter.
    static void draw(QPainter& painter, const QRectF& frame, const Look& look, const QColor& accent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

// The half of a rectangle below its diagonal from the top-right to the bottom-left corner.
QPainterPath diagonalHalf(const QRectF& rect);

} // namespace brindlet
