/*
 * Shows a note count beside a button that asks for a new note. A changed count and a resize both
 * end in layOut(), which places the two, drops the button when room is short and shortens the
 * count's text to fit.
 */
#include "app/Notes/NewNoteBar.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace brindlet {

NewNoteBar::NewNoteBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notes.newNoteBar"));
    const double scale = Theme::textScale();
    m_label = new QLabel(this);
    QFont labelFont = m_label->font();
    labelFont.setPointSizeF(fontPoints(12, scale));
    labelFont.setWeight(QFont::DemiBold);
    m_label->setFont(labelFont);
    m_label->setTextFormat(Qt::PlainText);
    m_button = new QPushButton(QCoreApplication::translate("NewNoteBar", "New Note"), this);
    m_button->setObjectName(QStringLiteral("notes.newNote"));
    m_button->setIcon(Theme::symbol(QStringLiteral("plus"), 12, QFont::DemiBold));
    QFont buttonFont = m_button->font();
    buttonFont.setPointSizeF(fontPoints(13, scale));
    m_button->setFont(buttonFont);
    connect(m_button, &QPushButton::clicked, this, &NewNoteBar::newNoteRequested);
    // Called directly, as setCount(0) would return early with m_count already 0.
    updateCount();
}

int NewNoteBar::preferredHeight() {
    return int(std::lround(34 * Theme::textScale()));
}

void NewNoteBar::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    updateCount();
}

void NewNoteBar::updateCount() {
    m_label->setText(QCoreApplication::translate("NewNoteBar", "%n notes", nullptr, m_count));
    layOut();
}

void NewNoteBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void NewNoteBar::layOut() {
    const int bar = preferredHeight();
    const QSize hint = m_button->sizeHint();
    const int buttonWidth = hint.width();
    // The left side is the label's width beside the button: margins of 12 and 10 and a gap of 6
    // make 28. With a button 90 wide, a bar of 200 leaves 82 and keeps it; a bar of 180 leaves 62,
    // so the button goes and the label gets 152.
    const bool hidden = width() - 28 - buttonWidth < 72;
    // Leaves at least 3 above and below the button, whatever height it asks for.
    const int buttonHeight = std::min(bar - 6, hint.height());
    m_button->setGeometry(width() - 10 - buttonWidth, (bar - buttonHeight) / 2, buttonWidth, buttonHeight);
    m_button->setVisible(!hidden);
    const int right = hidden ? width() - 10 : m_button->x();
    const int labelHeight = m_label->sizeHint().height();
    m_label->setGeometry(12, (bar - labelHeight) / 2, std::max(0, right - 18), labelHeight);
    // Built again from the count rather than from the label's text, which may be shortened already
    // and could not grow back when the bar widens.
    m_label->setText(m_label->fontMetrics().elidedText(
        QCoreApplication::translate("NewNoteBar", "%n notes", nullptr, m_count), Qt::ElideRight,
        std::max(0, right - 18)));
}

} // namespace brindlet
