#pragma once

#include "core/Calendar/CalendarAccess.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace brindlet {

// Fills the Calendar column while the calendars cannot be read: asking while the calendar store's
// first connection runs, else why there is no access and "Try Again".
class CalendarAccessView : public QWidget {
    Q_OBJECT

public:
    explicit CalendarAccessView(QWidget* parent = nullptr);

    void configure(CalendarAccess access);

    QLabel* symbolView() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    QPushButton* button() const { return m_button; }

signals:
    // The user asked for access (the button).
    void allowRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_detail;
    QPushButton* m_button;
    CalendarAccess m_access = CalendarAccess::notDetermined;
};

} // namespace brindlet
