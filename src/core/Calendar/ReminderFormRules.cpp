/*
 * Converts between a ReminderDraft and the plain values of the form, and makes a new draft from
 * the event side. values fills the controls from a draft; draft goes the other way from a base, so
 * that the list and the exact priority number can survive when the form does not change them.
 * Times cross as text, which ClockTime::parse reads back.
 */
#include "core/Calendar/ReminderFormRules.h"

#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormTimes.h"

namespace brindlet::ReminderFormRules {

QString listFor(const std::optional<QString>& defaultList, const QList<CalendarInfo>& lists) {
    // An empty default id counts as no default.
    if (defaultList && !defaultList->isEmpty())
        return *defaultList;
    for (const CalendarInfo& list : lists)
        if (list.allowsChanges)
            return list.id;
    return {};
}

ReminderDraft fromEvent(const QString& title, const QDateTime& startDay, const QString& startTime,
                        bool isAllDay, const QString& listID, const CalendarMath& calendar) {
    ReminderDraft made;
    made.title = title;
    made.listID = listID;
    made.repeatRule = RepeatRule::never;
    const auto time = ClockTime::parse(startTime);
    made.hasTime = !isAllDay && time;
    // time may be dereferenced here because hasTime is true only if the parse succeeded.
    made.due = made.hasTime ? time->on(startDay, calendar) : calendar.startOfDay(startDay);
    return made;
}

ReminderFormValues values(const ReminderDraft& draft, const QDateTime& fallbackDay,
                          const CalendarMath& calendar) {
    ReminderFormValues result;
    result.title = draft.title;
    // false says that there is no place field, which matches the std::nullopt that draft passes to
    // saving.
    result.notes = draft.text.fields(false).notes;
    result.listID = draft.listID;
    result.hasDate = draft.due.has_value();
    // A draft marked as timed but without a due date counts as untimed; this also guards the
    // *draft.due below.
    result.hasTime = result.hasDate && draft.hasTime;
    result.day = draft.due.value_or(fallbackDay);
    // Without a time the box holds 9:00, ready for when the time is switched on.
    result.time =
        EventFormTimes::timeText(result.hasTime ? ClockTime::of(*draft.due, calendar) : ClockTime{9, 0});
    result.repeatRule = draft.repeatRule;
    result.earlyAlert = draft.earlyAlert;
    result.priority = ReminderPriorities::fromStoreNumber(draft.priority);
    return result;
}

int priorityNumber(ReminderPriority chosen, int stored) {
    // Several numbers share one choice, so the choices are compared, not the numbers: a stored 7
    // stays 7 with low chosen and becomes 1 with high.
    if (chosen == ReminderPriorities::fromStoreNumber(stored))
        return stored;
    return ReminderPriorities::rawValue(chosen);
}

std::optional<ReminderDraft> draft(const ReminderDraft& base, const ReminderFormValues& values,
                                   const CalendarMath& calendar) {
    ReminderDraft result = base;
    result.title = values.title.trimmed();
    result.text = base.text.saving(std::nullopt, values.notes);
    if (values.listID)
        result.listID = *values.listID;
    if (values.hasDate && values.hasTime) {
        const auto time = ClockTime::parse(values.time);
        // Gives up the whole draft rather than quietly turning the reminder into one without a
        // time.
        if (!time)
            return std::nullopt;
        result.hasTime = true;
        result.due = time->on(values.day, calendar);
        result.repeatRule = values.repeatRule;
        result.earlyAlert = values.earlyAlert;
    } else if (values.hasDate) {
        result.hasTime = false;
        result.due = calendar.startOfDay(values.day);
        result.repeatRule = values.repeatRule;
        // An early alert is kept only together with a time; a reminder with just a date may still
        // repeat.
        result.earlyAlert.reset();
    } else {
        result.hasTime = false;
        result.due.reset();
        // Without a due date the repeat is reset whatever the control holds.
        result.repeatRule = RepeatRule::never;
        result.earlyAlert.reset();
    }
    result.priority = priorityNumber(values.priority, base.priority);
    return result;
}

} // namespace brindlet::ReminderFormRules
