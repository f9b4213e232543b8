// Opening the calendar-set form and storing its answer.
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/CalendarSetForm.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QUuid>

namespace brindlet {

// Wraps the form's result so that the class can name the answer without knowing the form's nested
// type.
struct CalendarController::SetAnswer {
    CalendarSetForm::Result result;
};

CalendarSetForm* CalendarController::setForm() const {
    return m_setForm;
}

// Opens the form for the set with the given ID, or for a new set when no ID is given or none
// matches. The answer arrives later through the finished signal.
void CalendarController::showSetForm(const std::optional<QString>& editing, QWidget* from) {
    const QList<CalendarSet> sets = sanitizedSets();
    std::optional<CalendarSet> edited;
    if (editing)
        for (const CalendarSet& set : sets)
            if (set.id == *editing)
                edited = set;
    // Only one form is kept at a time. The old one is deleted later rather than at once, and the
    // pointer is cleared here because the checks below may return without making a new form.
    if (m_setForm)
        m_setForm->deleteLater();
    m_setForm.clear();
    // The limit holds for new sets only; an existing set can still be edited when the list is
    // full.
    if (!edited && sets.size() >= CalendarSets::maximum) {
        QApplication::beep();
        return;
    }
    // The form is placed by the given widget only if its window is visible, and otherwise by the
    // column.
    QWidget* anchor = from && from->window()->isVisible() ? from : m_columnView;
    if (!anchor->window()->isVisible()) {
        QApplication::beep();
        return;
    }
    QSet<QString> ticked;
    std::optional<QString> newEvents;
    std::optional<QString> name;
    if (edited) {
        for (const CalendarInfo& info : shownCalendars(*edited))
            ticked.insert(info.id);
        newEvents = CalendarSets::newEventCalendar(*edited, calendarMembers());
        name = edited->name;
    } else {
        // A new set starts with the calendars shown at present and the current calendar for new
        // events.
        const auto shows = showsCalendar();
        for (const CalendarInfo& info : m_service.calendars())
            if (shows(info.id))
                ticked.insert(info.id);
        newEvents = newEventCalendarID();
    }
    auto* form = new CalendarSetForm(sortedCalendars(), ticked, name, newEvents, m_columnView);
    m_setForm = form;
    connect(form, &CalendarSetForm::finished, this,
            [this, form, edited](const std::optional<CalendarSetForm::Result>& result) {
                // This runs inside the form's own signal, so the form is hidden now and deleted
                // once control is back in the event loop. An empty result changes nothing.
                form->hide();
                form->deleteLater();
                if (result)
                    applySetAnswer(edited, SetAnswer{*result});
            });
    // Puts the form right under the widget, or near the middle of the column's top edge: a column
    // 400 wide gives x = 400 / 2 - 150 = 50.
    const QPoint below = anchor == from
                             ? from->mapToGlobal(QPoint(0, from->height()))
                             : m_columnView->mapToGlobal(QPoint(m_columnView->width() / 2 - 150, 4));
    form->move(below);
    form->show();
    form->nameField()->setFocus();
}

void CalendarController::applySetAnswer(const std::optional<CalendarSet>& edited,
                                        const std::optional<SetAnswer>& answer) {
    if (!answer)
        return;
    const CalendarSetForm::Result& result = answer->result;
    const QList<CalendarSetMember> members = calendarMembers();
    // Looks the chosen calendar up among the present members. If it has gone while the form was
    // open, the set is stored without a calendar for new events.
    std::optional<CalendarSetMember> newEvents;
    for (const CalendarSetMember& member : members)
        if (result.newEvents && member.id == *result.newEvents)
            newEvents = member;
    if (edited) {
        CalendarSet changed = CalendarSets::setting(*edited, result.shown, members);
        changed.name = result.name;
        changed.newEvents = newEvents;
        // A set deleted meanwhile, or a list the store refuses, was not edited.
        if (replaceSet(changed))
            record(QStringLiteral("calendar.setEdited"));
        return;
    }
    CalendarSet made;
    // The ID is "cs-" followed by the first eight hexadecimal digits of a random UUID.
    made.id = QStringLiteral("cs-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    made.name = result.name;
    for (const CalendarSetMember& member : members)
        if (result.shown.contains(member.id))
            made.calendars.append(member);
    made.newEvents = newEvents;
    // The sets are read again instead of reusing the list from when the form opened, so changes
    // made meanwhile are kept.
    QList<CalendarSet> sets = sanitizedSets();
    sets.append(made);
    m_settings.set(Setting::calendarSets(), sets);
    // The new tab opens only once its set is stored.
    if (!m_settings.holds(Setting::calendarSets(), sets))
        return;
    m_settings.set(Setting::calendarSet(), made.id);
    record(QStringLiteral("calendar.setAdded"));
}

} // namespace brindlet
