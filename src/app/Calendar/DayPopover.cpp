/*
 * Gives a content widget a frameless window that stays on top and appears without taking
 * activation; the content becomes its child and is deleted with it, and setContentSize keeps the
 * two the same size.
 */
#include "app/Calendar/DayPopover.h"

#include "app/Look/Theme.h"

namespace brindlet {

DayPopover::DayPopover(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_content(content) {
    setObjectName(QStringLiteral("calendar.dayPopoverWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::columnBackground(this));
    setPalette(background);
    m_content->setParent(this);
    // Changing the parent hides a widget, so it is shown again explicitly.
    m_content->show();
}

void DayPopover::setContentSize(const QSize& size) {
    resize(size);
    m_content->setGeometry(0, 0, size.width(), size.height());
}

} // namespace brindlet
