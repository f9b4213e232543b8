#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/EventFormValues.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brindlet {

// The Calendar column's form for one event: title, when, place, calendar and notes, with Save
// and Cancel. The times follow EventFormTimes; saving goes back to the owner through onSave.
class EventFormView : public QWidget {
    Q_OBJECT

public:
    static constexpr int formWidth = 340;

    explicit EventFormView(QWidget* parent = nullptr);

    // Fills the form for a new event (no `editing`) or an existing one.
    void configure(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                   const QList<CalendarInfo>& calendars, const CalendarMath& calendar);
    // The store's answer to a save: the form stays open and says what went wrong.
    void showError(const QString& text);

    // The event the controls describe; none while a time box holds no time.
    std::optional<EventDraft> draft() const;
    const EventFormValues& values() const { return m_values; }
    const std::optional<CalendarEvent>& editing() const { return m_editing; }
    int fittingHeight() const;

    std::function<void(const EventDraft& draft, const std::optional<CalendarEvent>& editing)> onSave;
    std::function<void()> onCancel;

    QLineEdit* titleField() const { return m_title; }
    QComboBox* startTime() const { return m_startTime; }
    QComboBox* endTime() const { return m_endTime; }
    QComboBox* calendarChoice() const { return m_calendarChoice; }
    QLabel* durationLabel() const { return m_duration; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isReadOnly() const { return m_readOnly; }

    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void readControls();
    void showValues();
    void place();
    // Places the controls at the form's width (or only measures) and returns the height used.
    int placeAndMeasure(bool apply);

    CalendarMath m_calendar;
    EventDraft m_base;
    std::optional<CalendarEvent> m_editing;
    EventFormValues m_values;
    bool m_filling = false;
    bool m_readOnly = false;

    QLineEdit* m_title;
    QLabel* m_summary;
    QCheckBox* m_allDay;
    QLabel* m_startLabel;
    QLabel* m_endLabel;
    QDateEdit* m_startDay;
    QDateEdit* m_endDay;
    QComboBox* m_startTime;
    QComboBox* m_endTime;
    QLabel* m_duration;
    QLineEdit* m_place;
    QLabel* m_calendarLabel;
    QComboBox* m_calendarChoice;
    QPlainTextEdit* m_notes;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace brindlet
