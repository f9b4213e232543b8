// The form's reminder side: due day and time, repeat, early reminder, list and priority.
#include "app/Calendar/DayButton.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/SegmentedSwitch.h"
#include "app/Kit/SettingsSwitch.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormMenus.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Calendar/ReminderFormRules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brindlet {

// Turns the form into a reminder form. An empty `editing` means a new reminder: the switch between
// the kinds stays visible and Delete is hidden. With a reminder given, the kind is fixed.
void EventFormView::configure(const ReminderDraft& draft, const std::optional<CalendarReminder>& editing,
                              const CalendarMath& calendar) {
    m_calendar = calendar;
    // Drops what an earlier event left behind. Without m_base, draft() returns nothing, so the
    // event's values can't be saved from here.
    m_editing.reset();
    m_base.reset();
    m_editingReminder = editing;
    m_kind = Kind::reminder;
    m_kindSwitch->setSelected(1);
    m_kindSwitch->setHidden(editing.has_value());
    // Kept apart from the fields: reminderDraft() puts this text back into the base, next to the
    // title and notes read from the controls.
    m_originalText = draft.text;
    // While this is set, updateReminderDate() and updateTimes() return at once, so half-filled
    // controls are not evaluated.
    m_filling = true;
    m_reminderDay->setCalendar(
        calendar, now ? now : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }));
    m_title->setText(draft.title);
    showNotes(draft.text.fields(false).notes);
    m_filling = false;
    showReminder(draft);
    const bool readOnly = editing && editing->isReadOnly;
    m_readOnly = readOnly;
    m_title->setReadOnly(readOnly);
    // The notes can be locked in a reminder that is otherwise editable, namely when m_notesWhole
    // is false.
    m_notes->setReadOnly(readOnly || !m_notesWhole);
    m_save->setHidden(readOnly);
    m_cancel->setText(readOnly ?
                               //: Event and reminder form: button for one that cannot be changed
                          tr("Close")
                               //: Button
                               : tr("Cancel"));
    m_delete->setHidden(!editing || readOnly);
    m_open->hide();
    m_error->hide();
    updateShown();
}

// Stores the draft first, because fillLists() and reminderDraft() read it from the member, then
// fills the controls and brings their state up to date once at the end.
void EventFormView::showReminder(const ReminderDraft& draft) {
    m_reminderDraft = draft;
    const ReminderContext side = context();
    // The day passed on as the fallback is the one selected in the calendar, or the present moment
    // when that one is invalid.
    const QDateTime fallback = side.selectedDay.isValid() ? side.selectedDay : QDateTime::currentDateTime();
    const ReminderFormValues values = ReminderFormRules::values(draft, fallback, m_calendar);
    m_filling = true;
    m_dateSwitch->setChecked(values.hasDate);
    m_timeSwitch->setChecked(values.hasTime);
    m_reminderDay->setDateValue(values.day);
    m_reminderTime->setEditText(values.time);
    fill(m_reminderRepeat, EventFormMenus::repeat(draft.repeatRule));
    fill(m_early, EventFormMenus::offsets(EventFormMenus::earlyOffsets(draft.earlyAlert), draft.earlyAlert,
                                          false, EventFormTimes::timeText));
    // indexOf() gives -1 for a priority that is not in the list. Row 0 is then shown instead of an
    // empty box.
    m_priority->setCurrentIndex(std::max(0, int(ReminderPriorities::all().indexOf(values.priority))));
    // Has to be cleared before updateReminderDate() below, which would otherwise return without
    // showing or hiding the day and time.
    m_filling = false;
    fillLists();
    const bool editable = !m_editingReminder || !m_editingReminder->isReadOnly;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_dateSwitch, m_timeSwitch, m_reminderDay, m_reminderTime,
                                         m_reminderRepeat, m_early, m_list, m_priority})
        control->setEnabled(editable);
    // Runs after the loop, which enables repeat and early reminder by editability alone. This call
    // narrows them to the switches: repeat needs a date, early reminder a time.
    updateReminderDate();
}

void EventFormView::fillLists() {
    const QString selected = m_reminderDraft ? m_reminderDraft->listID : QString();
    QList<CalendarInfo> lists;
    // A list that can't be changed is left out, unless the reminder is already in it. Otherwise
    // the box could not show where the reminder belongs.
    for (const CalendarInfo& list : context().lists)
        if (list.allowsChanges || list.id == selected)
            lists.append(list);
    fill(m_list, EventFormMenus::calendars(lists, selected));
}

// Derives what is visible and enabled from the two switches. It leaves the switches and the chosen
// values alone; reminderSwitched() is the one that changes those.
void EventFormView::updateReminderDate() {
    if (m_filling)
        return;
    const bool hasDate = m_dateSwitch->isChecked();
    // A time counts only together with a date. With the time switch on and the date switch off,
    // this is false and the time field is hidden.
    const bool hasTime = hasDate && m_timeSwitch->isChecked();
    m_reminderDay->setHidden(!hasDate);
    m_reminderTime->setHidden(!hasTime);
    const bool editable = !m_editingReminder || !m_editingReminder->isReadOnly;
    m_reminderRepeat->setEnabled(hasDate && editable);
    m_early->setEnabled(hasTime && editable);
    // The problem colour is for a visible time that can't be read. A hidden field goes back to the
    // normal colour.
    setTextColor(m_reminderTime, hasTime && !ClockTime::parse(m_reminderTime->currentText()));
    arrange(width(), false);
}

void EventFormView::reminderSwitched(SettingsSwitch* sender) {
    // A time needs a day; no day, no time.
    if (sender == m_timeSwitch && m_timeSwitch->isChecked())
        m_dateSwitch->setChecked(true);
    // Switching the date off takes the time with it, so further down both the repeat and the early
    // reminder return to their first row.
    if (sender == m_dateSwitch && !m_dateSwitch->isChecked())
        m_timeSwitch->setChecked(false);
    if (!m_dateSwitch->isChecked())
        m_reminderRepeat->setCurrentIndex(0);
    if (!m_timeSwitch->isChecked())
        m_early->setCurrentIndex(0);
    // Called last, once the switches agree with each other, since visibility and enabling are read
    // from them.
    updateReminderDate();
}

// Reads the controls into plain values and lets ReminderFormRules make the draft. The result is
// empty before a reminder was shown or when the rules refuse the values; save() reports that as a
// time it can't read.
std::optional<ReminderDraft> EventFormView::reminderDraft() const {
    if (!m_reminderDraft)
        return std::nullopt;
    ReminderFormValues values;
    values.title = m_title->text();
    values.notes = notesText();
    // Headers and separators carry no data. On such a row, or with no row at all, the list ID
    // stays as it was initialised.
    if (m_list->currentIndex() >= 0 && m_list->currentData().isValid())
        values.listID = m_list->currentData().toString();
    values.hasDate = m_dateSwitch->isChecked();
    values.hasTime = values.hasDate && m_timeSwitch->isChecked();
    values.day = m_reminderDay->dateValue();
    values.time = m_reminderTime->currentText();
    values.repeatRule = EventFormMenus::rule(m_reminderRepeat->currentData());
    values.earlyAlert = EventFormMenus::offset(m_early->currentData());
    const int index = m_priority->currentIndex();
    const QList<ReminderPriority> all = ReminderPriorities::all();
    // Rows are matched to priorities by position, as in showReminder(), so the box must hold them
    // in the order of all(). A row outside that range gives none.
    values.priority = index >= 0 && index < all.size() ? all[index] : ReminderPriority::none;
    // Works on a copy, so asking for the draft leaves the stored one as it was shown.
    ReminderDraft base = *m_reminderDraft;
    base.text = m_originalText;
    return ReminderFormRules::draft(base, values, m_calendar);
}

void EventFormView::remindersChanged() {
    if (!m_reminderDraft)
        return;
    // Lists can arrive after the form was opened. A draft still without a list gets one now, while
    // a list already set is kept.
    if (m_reminderDraft->listID.isEmpty()) {
        const ReminderContext side = context();
        m_reminderDraft->listID = ReminderFormRules::listFor(side.defaultList, side.lists);
    }
    fillLists();
    updateShown();
    emit fittingHeightChanged();
}

} // namespace brindlet
