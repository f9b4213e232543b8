/*
 * Lays hidden text out as a label would and draws a rounded bar for each resulting line. show()
 * does the measuring and stores the bar widths; paintEvent() only draws what is stored. The widget
 * needs its final width before show() is called, because the wrapping depends on it.
 */
#include "app/Clipboard/RedactionBars.h"

#include "app/Look/Theme.h"
#include "core/Look/AdaptiveColor.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace brindlet {

AdaptiveColor RedactionBars::barColor() {
    return {ThemeColor::black(0.13), ThemeColor::white(0.16), std::nullopt, std::nullopt};
}

AdaptiveColor RedactionBars::linkColor() {
    constexpr Contrast::RGB blue = Contrast::RGB::fromBytes(0, 122, 255);
    return {ThemeColor{blue, 0.32}, ThemeColor{blue, 0.42}, std::nullopt, std::nullopt};
}

RedactionBars::RedactionBars(QWidget* parent) : QWidget(parent) {
    // Clicks go through the bars to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only the colour depends on this, so a repaint is enough and nothing is measured again.
void RedactionBars::setLink(bool link) {
    if (link == m_isLink)
        return;
    m_isLink = link;
    update();
}

// Measures and asks for a repaint; unlike QWidget::show() it does not make the widget visible.
void RedactionBars::show(const QString& text, const QFont& font, int maximumLines) {
    const int viewWidth = width();
    if (m_measured && m_measured->first == text && m_measured->second == viewWidth)
        return;
    m_measured = std::pair{text, viewWidth};
    const QFontMetricsF metrics(font);
    m_lineHeight = metrics.lineSpacing();
    const double size = QFontInfo(font).pixelSize();
    // A font of 13 pixels gives 10.14, so bars 10 high.
    m_barHeight = std::round(size * 0.78);
    // At least 1, so that a widget without a width yet still gives the layout a usable line width.
    const double lineWidth = std::max(viewWidth, 1);
    QList<double> widths;
    bool cut = false;
    // Lines as the label wraps them: each paragraph on its own, words wrapped at the width.
    const QStringList paragraphs =
        QString(text).replace(QChar::LineSeparator, QLatin1Char('\n')).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            // Tested only once a further line exists, so text that fills the limit exactly is not
            // cut. With a limit of 2, a third line sets the flag and a second one does not.
            if (widths.size() == maximumLines) {
                cut = true;
                break;
            }
            widths.append(line.naturalTextWidth());
            any = true;
        }
        layout.endLayout();
        // A paragraph that got no line from the layout still takes up one, with width 0, or counts
        // as cut when the limit is reached.
        if (!any && !cut) {
            if (widths.size() == maximumLines)
                cut = true;
            else
                widths.append(0);
        }
        if (cut)
            break;
    }
    // When text is left over, the last bar spans the full width, whatever its own line measured.
    if (cut && !widths.isEmpty())
        widths.last() = viewWidth;
    m_lines.clear();
    // No bar is shorter than twice its height: with bars 10 high an empty line gets one 20 wide.
    // The max in the upper bound keeps the range valid when the view itself is narrower than that.
    for (double w : widths)
        m_lines.append(
            std::clamp(std::round(w), 2 * m_barHeight, std::max<double>(viewWidth, 2 * m_barHeight)));
    update();
}

void RedactionBars::paintEvent(QPaintEvent*) {
    if (m_lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = Theme::color(m_isLink ? linkColor() : barColor(), this);
    const double top = std::round((m_lineHeight - m_barHeight) / 2);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, top + double(i) * m_lineHeight, m_lines.at(i), m_barHeight),
                           m_barHeight / 2, m_barHeight / 2);
        painter.fillPath(bar, fill);
    }
}

} // namespace brindlet
