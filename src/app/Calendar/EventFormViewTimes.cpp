// The event's times kept in step while the user types and picks, and Save.
#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/DayButton.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/WhenRowView.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "core/Calendar/AlertChoices.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormMenus.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Look/ThemePalette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace brindlet {

// Needs an editable box, since lineEdit() is null for others. The normal colour is taken from the
// form's palette and not from the field's, which may still hold the problem colour.
void EventFormView::setTextColor(QComboBox* box, bool problem) {
    QPalette colours = box->lineEdit()->palette();
    colours.setColor(QPalette::Text, problem ? Theme::color(ThemePalette::problemText(), this)
                                             : palette().color(QPalette::Text));
    box->lineEdit()->setPalette(colours);
}

// Takes over a typed time. For an event, the text goes into m_values, EventFormTimes adjusts the
// values there, and the controls that now differ are written back. Any box other than the
// reminder's and the start's is treated as the end.
void EventFormView::timeTyped(QComboBox* box, const QString& text) {
    if (box == m_reminderTime) {
        // A readable time is rewritten in the form's own style. An unreadable one stays as typed,
        // and updateReminderDate() colours it.
        if (const auto time = ClockTime::parse(text)) {
            const QSignalBlocker quiet(box);
            box->setEditText(EventFormTimes::timeText(*time));
        }
        updateReminderDate();
        return;
    }
    if (box == m_startTime) {
        m_values.startTime = text;
        EventFormTimes::startTimeTyped(m_values, m_calendar);
    } else {
        m_values.endTime = text;
        EventFormTimes::endTimeTyped(m_values, m_calendar);
    }
    // Keeps updateTimes() from running on a half-written set of controls. It is called once below,
    // after the flag is cleared.
    m_filling = true;
    // Writes only on a difference, because setting the text would move the cursor to the end even
    // if nothing changed.
    if (m_startTime->currentText() != m_values.startTime)
        m_startTime->setEditText(m_values.startTime);
    if (m_endTime->currentText() != m_values.endTime)
        m_endTime->setEditText(m_values.endTime);
    // Two values on the same day count as equal even if their clock times differ, so the day
    // button is left alone then.
    if (m_endDay->dateValue() != m_values.endDay &&
        !m_calendar.isSameDay(m_endDay->dateValue(), m_values.endDay))
        m_endDay->setDateValue(m_values.endDay);
    m_filling = false;
    updateTimes();
}

void EventFormView::allDayChanged() {
    m_values.isAllDay = m_allDay->isChecked();
    // Read before fillAlerts() clears the box, as the choice would be gone afterwards.
    const auto offset = EventFormMenus::offset(m_alert->currentData());
    const QList<double>& list = m_values.isAllDay ? AlertChoices::allDay() : AlertChoices::timed();
    // All-day and timed events offer different alerts. The chosen one survives the change only if
    // the new list has it too; otherwise nothing is passed as selected.
    fillAlerts(offset && list.contains(*offset) ? offset : std::nullopt);
    readControls();
    updateTimes();
}

// Refreshes everything that depends on the times: visible fields, colours, duration and summary.
// It works on a copy of m_values, so text that is still being typed is judged without being
// stored.
void EventFormView::updateTimes() {
    if (m_filling)
        return;
    const bool allDay = m_allDay->isChecked();
    m_startTime->setHidden(allDay);
    m_endTime->setHidden(allDay);
    // What is being typed counts, also before it is rewritten.
    EventFormValues shown = m_values;
    shown.startTime = m_startTime->currentText();
    shown.endTime = m_endTime->currentText();
    setTextColor(m_startTime, !allDay && !ClockTime::parse(shown.startTime));
    setTextColor(m_endTime, !allDay && !ClockTime::parse(shown.endTime));
    // Empty without a base event or when the values make no valid draft. The duration line and the
    // summary both receive it, and the summary row is marked as a problem when it is empty.
    const auto made =
        m_base ? EventFormTimes::draft(*m_base, m_originalText, shown, m_calendar) : std::nullopt;
    const EventFormTimes::Line line = EventFormTimes::durationLine(shown, made, m_calendar);
    m_duration->setText(line.text);
    CalendarColors::setTextColor(
        m_duration,
        Theme::color(line.problem ? ThemePalette::problemText() : ThemePalette::quietText(), this));
    const bool custom = m_repeat->currentData().toString() == QStringLiteral("custom");
    m_whenRow->set(EventFormTimes::summary(made, m_calendar),
                   EventFormTimes::detail(EventFormMenus::rule(m_repeat->currentData()), custom,
                                          EventFormMenus::offset(m_alert->currentData()), allDay, m_readOnly),
                   !made);
    arrange(width(), false);
    fitHeight();
}

// Uses m_values and not the controls, so the controls must have been read first, as save() does.
std::optional<EventDraft> EventFormView::draft() const {
    if (!m_base)
        return std::nullopt;
    return EventFormTimes::draft(*m_base, m_originalText, m_values, m_calendar);
}

void EventFormView::toggleTimes() {
    m_showsTimes = !m_showsTimes;
    updateShown();
    emit fittingHeightChanged();
}

// Brings the stored values up to date, makes the draft for the current kind, then either shows an
// error or emits the request. Storing is left to whoever receives the signal.
void EventFormView::save() {
    readControls();
    // A time still being typed counts.
    for (QComboBox* box : {m_startTime, m_endTime})
        if (box->currentText() != (box == m_startTime ? m_values.startTime : m_values.endTime))
            timeTyped(box, box->currentText());
    if (m_kind == Kind::reminder) {
        // Without full access nothing is requested, and the form stays as it is.
        if (context().access != CalendarAccess::fullAccess)
            return;
        const auto made = reminderDraft();
        if (!made) {
            //: Reminder form: error on Save; the examples are what the time field understands (24-hour
            //: times, English am and pm)
            showError(tr("Type the time like 10:30, 1030 or 9 am."));
            return;
        }
        // Checked after the draft, so an unreadable time is reported before a missing list.
        if (made->listID.isEmpty()) {
            //: Reminder form: error on Save without a list that can be changed
            showError(tr("There is no list to add reminders to."));
            return;
        }
        // The second argument is empty for a new reminder, which lets the receiver tell adding
        // from changing.
        emit reminderSaveRequested(*made, m_editingReminder);
        return;
    }
    if (m_readOnly)
        return;
    const auto made = draft();
    if (!made) {
        // Unfolds the time fields so that the user can see what the message is about. The test
        // matters, since toggling fields already open would hide them.
        if (!m_showsTimes)
            toggleTimes();
        //: Event form: error on Save; the examples are what the time fields understand (24-hour times,
        //: English am and pm)
        showError(tr("Type the times like 10:30, 1030 or 9 am."));
        return;
    }
    emit saveRequested(*made, m_editing);
}

} // namespace brindlet
