#pragma once

#include <QWidget>

namespace brindlet {

// The window under a day cell that shows the day's list in a narrow column. It never grabs the
// pointer, so a click on another cell reaches the month; the column view closes it.
class DayPopover : public QWidget {
    Q_OBJECT

public:
    explicit DayPopover(QWidget* content);

    QWidget* content() const { return m_content; }
    void setContentSize(const QSize& size);

private:
    QWidget* m_content;
};

} // namespace brindlet
