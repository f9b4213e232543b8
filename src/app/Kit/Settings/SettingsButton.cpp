/*
 * Paints a push button by hand and works out its sizes, so that a title too wide for it is cut
 * with an ellipsis or, with wrapping on, runs over several lines. The size hints, the wrap test
 * and the painting share the same margins and icon gap, so a change to one must reach the others.
 * setSmall and setWrapping alter those sizes and therefore ask the layout to measure again.
 */
#include "app/Kit/Settings/SettingsButton.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QPainter>

namespace brindlet {

SettingsButton::SettingsButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind) {
    setFont(settingsFont(13));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsButton::setSmall(bool small) {
    m_small = small;
    updateGeometry();
}

void SettingsButton::setWrapping(bool wrapping) {
    m_wrapping = wrapping;
    // Taller than one line where it wraps.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(wrapping ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    setSizePolicy(policy);
    updateGeometry();
}

int SettingsButton::besideTitle() const {
    // The 6 is the gap between icon and title; paintEvent adds the same amount when it moves the
    // text area past the icon.
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 6;
    return 2 * margin() + iconWidth;
}

// With margins of 12, no icon and a title 150 wide, the title wraps at any width under 174.
bool SettingsButton::wrapsAt(int width) const {
    return m_wrapping && fontMetrics().horizontalAdvance(text()) > width - besideTitle();
}

QSize SettingsButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int titleAdvance = metrics.horizontalAdvance(text());
    // A little room, so fractional advances never cut the title.
    return {titleAdvance + 4 + besideTitle(), std::max(m_small ? 20 : 24, metrics.height() + 6)};
}

QSize SettingsButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    const QFontMetrics metrics = fontMetrics();
    const QString title = text();
    const int titleAdvance = metrics.horizontalAdvance(title);
    // Where the whole title does not fit, the button narrows and cuts it rather than leave the window;
    // a wrapping one narrows to two lines split where they are most even.
    int shortest = metrics.horizontalAdvance(QStringLiteral("MMMMMM…"));
    if (m_wrapping && title.contains(u' ')) {
        shortest = titleAdvance;
        // Each space is tried as the break, and the wider half counts: splits of 30 and 66 or of
        // 55 and 41 in a title 100 wide give 66 and 55, so 55 wins.
        for (qsizetype space = title.indexOf(u' '); space >= 0; space = title.indexOf(u' ', space + 1))
            shortest = std::min(shortest, std::max(metrics.horizontalAdvance(title.left(space)),
                                                   metrics.horizontalAdvance(title.mid(space + 1))));
    }
    // Swaps the title's width for the shortest one: 128 - 100 + 55 = 83. The min keeps a title
    // narrower than the sample text from getting a minimum above its own hint.
    return {std::min(whole.width(), whole.width() - titleAdvance + shortest), whole.height()};
}

int SettingsButton::heightForWidth(int width) const {
    const int single = sizeHint().height();
    if (!wrapsAt(width))
        return single;
    // Measured at the width and with the word wrap that paintEvent uses, so the height fits the
    // lines drawn.
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, width - besideTitle(), QWIDGETSIZE_MAX),
                                                   Qt::TextWordWrap, text());
    return std::max(single, lines.height() + 8);
}

void SettingsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it dims the face, icon and text alike.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const bool contrast = Theme::highContrast() || Theme::appearance(this).increasedContrast;
    const QColor primary = palette().color(QPalette::WindowText);
    // Inset by half of the widest border, 1.5, so the frame is not clipped at the widget's edge.
    const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QColor text = primary;
    if (m_kind == Kind::prominent) {
        QColor fill = palette().color(QPalette::Highlight);
        if (isDown())
            fill = fill.darker(109);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(face, 7, 7);
        text = Qt::white;
    } else {
        QColor fill = primary;
        fill.setAlphaF(isDown() ? 0.14f : 0.05f);
        QColor border = primary;
        border.setAlphaF(contrast ? 0.8f : 0.42f);
        painter.setPen(QPen(border, contrast ? 1.5 : 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, 7, 7);
        if (m_kind == Kind::destructive)
            text = Theme::color(SettingsLook::problem(), this);
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(face.adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    }
    QRect area = rect().adjusted(margin(), 0, -margin(), 0);
    if (!icon().isNull()) {
        const QSize size = iconSize();
        icon().paint(&painter,
                     QRect(area.left(), (height() - size.height()) / 2, size.width(), size.height()));
        area.setLeft(area.left() + size.width() + 6);
    }
    painter.setPen(text);
    painter.setFont(font());
    // The same test as in heightForWidth, so lines are wrapped just where the taller height was
    // asked for.
    if (wrapsAt(width()))
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, this->text());
    else
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(this->text(), Qt::ElideRight, area.width()));
}

} // namespace brindlet
