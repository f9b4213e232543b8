/*
 * Draws a row of round colour buttons of which one carries a ring, and reports the colour the user
 * clicks. A click first moves the ring through setSelection() and then emits chosen(). Calling
 * setSelection() from code moves the ring without that signal, so a stored value can be shown
 * without being reported back as a choice.
 */
#include "app/Settings/WashPicker.h"

#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brindlet {

WashSwatch::WashSwatch(ColourWash wash, QWidget* parent) : QAbstractButton(parent), m_wash(wash) {
    // The enum value serves as an index into the case table, so the table has to list the cases in
    // the order of their values, starting at 0.
    setObjectName(QStringLiteral("wash.") +
                  QString::fromLatin1(SettingEnumCases<ColourWash>::cases[int(wash)].second));
    setAccessibleName(WashPicker::title(wash));
    setToolTip(WashPicker::title(wash));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void WashSwatch::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The ring is only visible, so the state is also put into words for assistive technology.
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

void WashSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc starts 3 pixels in, which leaves room around it for the selection ring.
    const QRectF face(3, 3, 24, 24);
    const QColor fill =
        m_wash == ColourWash::none ? palette().color(QPalette::Window) : Theme::washSwatch(m_wash, this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(face);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.3f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the 1 pixel outline lies within the disc instead of
    // straddling its rim. It keeps a fill close to the window's colour visible.
    painter.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_wash == ColourWash::none) {
        painter.setPen(QPen(Theme::color(SettingsLook::detail(), this), 1.5, Qt::SolidLine, Qt::RoundCap));
        // The slash that marks no colour: the face spans 3 to 27, so it runs from (21, 9) down to
        // (9, 21).
        painter.drawLine(QPointF(face.right() - 6, face.top() + 6),
                         QPointF(face.left() + 6, face.bottom() - 6));
    }
    if (m_selected) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2.5));
        // A 2.5 pixel pen inset by 1.25 covers the outer 2.5 pixels of the widget, which leaves
        // half a pixel between the ring and the disc at 3. The brush is still off, so the ring
        // does not paint over the disc.
        painter.drawEllipse(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25));
    }
}

WashPicker::WashPicker(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const auto& [wash, name] : SettingEnumCases<ColourWash>::cases) {
        auto* swatch = new WashSwatch(wash, this);
        connect(swatch, &QAbstractButton::clicked, this, [this, wash] {
            // Before the signal, so that a listener finds the ring already on the new colour.
            setSelection(wash);
            emit chosen(wash);
        });
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        m_swatches.append(swatch);
    }
}

void WashPicker::setSelection(ColourWash wash) {
    // Visits each swatch, which both clears the old ring and sets the new one; swatches whose
    // state stays the same return early and do not repaint.
    for (WashSwatch* swatch : m_swatches)
        swatch->setSelected(swatch->wash() == wash);
}

QString WashPicker::title(ColourWash wash) {
    switch (wash) {
    case ColourWash::blue:
        //: A colour to tint the panel with
        return tr("Blue");
    case ColourWash::lilac:
        //: A colour to tint the panel with
        return tr("Lilac");
    case ColourWash::mint:
        //: A colour to tint the panel with
        return tr("Mint");
    case ColourWash::peach:
        //: A colour to tint the panel with
        return tr("Peach");
    case ColourWash::butter:
        //: A colour to tint the panel with, a pale yellow
        return tr("Butter");
    case ColourWash::rose:
        //: A colour to tint the panel with
        return tr("Rose");
    case ColourWash::none:
        //: No tint behind the panel
        return tr("No color");
    }
    // Reached only by a value outside the listed cases, which gets an empty title.
    return {};
}

} // namespace brindlet
