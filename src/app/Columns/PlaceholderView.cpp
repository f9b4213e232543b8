/*
 * Shows a symbol with a title and a message below it, placed by hand as one block near the middle.
 * Resizing or a new message runs layoutParts(), which hides what does not fit: the message goes
 * first, then the title, then the symbol. Palette and style changes redraw the symbol and recolour
 * both texts.
 */
#include "app/Columns/PlaceholderView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace brindlet {

PlaceholderView::PlaceholderView(const QString& symbol, const QString& title, const QString& message,
                                 QWidget* parent)
    : QWidget(parent), m_symbolName(symbol), m_symbol(new QLabel(this)), m_title(new QLabel(title, this)),
      m_message(new QLabel(message, this)) {
    setObjectName(QStringLiteral("placeholder"));
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setObjectName(QStringLiteral("placeholder.symbol"));
    const double scale = Theme::textScale();
    QFont titleFont = font();
    titleFont.setPointSizeF(fontPoints(13, scale));
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("placeholder.title"));
    QFont messageFont = font();
    messageFont.setPointSizeF(fontPoints(12, scale));
    m_message->setFont(messageFont);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("placeholder.message"));
    applyColours();
}

void PlaceholderView::setMessage(const QString& message) {
    if (m_message->text() == message)
        return;
    m_message->setText(message);
    // The new text may wrap to another height, which moves the whole block and decides whether the
    // message still fits.
    layoutParts();
}

void PlaceholderView::applyColours() {
    const QColor tint = Theme::color(ThemePalette::tertiaryIcon(), this);
    const QIcon icon = Theme::symbol(m_symbolName, 28, QFont::Light, {}, tint);
    const QSize size = Theme::symbolSize(icon).isValid() ? Theme::symbolSize(icon) : QSize(35, 35);
    // The tint is baked into the pixmap, so it has to be made again whenever the colours change.
    m_symbol->setPixmap(icon.pixmap(size, devicePixelRatioF()));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), this));
    m_title->setPalette(palette);
    m_message->setPalette(palette);
}

void PlaceholderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The palettes are set on the labels, not on this widget, so applyColours() does not bring
    // another palette change here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
}

void PlaceholderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void PlaceholderView::layoutParts() {
    const int w = width();
    const int h = height();
    const int tw = std::max(w - 32, 0);
    const int th = m_title->sizeHint().height();
    const int mh = m_message->text().isEmpty() ? 0 : m_message->heightForWidth(tw);
    // The title starts 44 below the top: 36 for the symbol and a gap of 8.
    int block = th + 44;
    const bool titleFits = th + 44 <= h - 16;
    if (!titleFits)
        block = 36;
    // With a title 16 high and a message 32 high the block is 96, so the message needs a height of
    // 112 and the title alone 76.
    const bool messageFits = !m_message->text().isEmpty() && th + 44 + 4 + mh <= h - 16 && tw >= 80;
    if (messageFits)
        block = th + 44 + 4 + mh;
    // Centred, then raised by 10, but never closer than 8 to the top: height 200 with a block of
    // 96 gives 42.
    const int top = std::max(static_cast<int>(std::round((h - block) * 0.5 - 10)), 8);
    m_symbol->setGeometry(0, top, w, 36);
    // At the smallest top of 8 the symbol ends at 44, so a lower view would cut it off.
    m_symbol->setHidden(h < 44);
    m_title->setGeometry(16, top + 44, tw, th);
    m_title->setHidden(!titleFits);
    m_message->setGeometry(16, top + 44 + th + 4, tw, mh);
    m_message->setHidden(!messageFits);
}

} // namespace brindlet
