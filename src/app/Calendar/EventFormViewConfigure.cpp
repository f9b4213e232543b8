// Filling the form for an event, switching between event and reminder, and what shows.
#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/DayButton.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/FormGroupView.h"
#include "app/Calendar/SegmentedSwitch.h"
#include "app/Calendar/WhenRowView.h"
#include "app/Kit/SettingsSwitch.h"
#include "core/Calendar/CallLinks.h"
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

// Fills the form's controls from an event draft, moves between the event and reminder sides, and
// decides which groups of rows show. Configuring runs in a fixed order: the state is reset, the
// controls are filled with m_filling set, readControls copies them back into m_values, and the
// read-only state is settled before updateShown lays everything out. Switching kind changes m_kind
// and goes through the same updateShown, so visibility follows from m_kind, the two read-only
// states, m_showsTimes and the reminder access. The notes keep both a field and the text as given,
// so that showing them does not change them.
void EventFormView::configure(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                              const QList<CalendarInfo>& calendars, const CalendarMath& calendar) {
    m_calendar = calendar;
    m_base = draft;
    m_editing = editing;
    m_editingReminder.reset();
    m_reminderDraft.reset();
    m_calendars = calendars;
    m_kind = Kind::event;
    m_kindSwitch->setSelected(0);
    // An existing event cannot become a reminder.
    m_kindSwitch->setHidden(editing.has_value());
    m_originalText = draft.text;

    EventFormValues values;
    values.title = draft.title;
    values.isAllDay = draft.isAllDay;
    // Both days are cut to midnight. An all-day draft from 1 May 00:00 to 3 May 00:00 loses one
    // second at its end and so shows 2 May as its last day. The end > start test keeps a draft of
    // no length from slipping to the day before.
    values.startDay = calendar.startOfDay(draft.start);
    // An all-day event ends at the start of the day after its last.
    values.endDay =
        calendar.startOfDay(draft.isAllDay && draft.end > draft.start ? draft.end.addSecs(-1) : draft.end);
    values.startTime = EventFormTimes::timeText(ClockTime::of(draft.start, calendar));
    values.endTime = EventFormTimes::timeText(ClockTime::of(draft.end, calendar));
    values.repeatRule = draft.repeatRule;
    values.alert = draft.alert;
    values.calendarID = draft.calendarID;
    const ItemText::Fields fields = draft.text.fields(true);
    values.place = fields.location;
    values.notes = fields.notes;
    // In seconds, and zero when the draft ends before it starts.
    values.length = std::max<double>(0, draft.start.secsTo(draft.end));
    m_values = values;

    // Setting the controls can fire their change signals. While this is set readControls returns
    // at once, so a half-filled form cannot overwrite m_values.
    m_filling = true;
    // The reminder's day button is prepared as well, since the user may switch to the reminder
    // side without another configure.
    for (DayButton* day : {m_startDay, m_endDay, m_reminderDay})
        day->setCalendar(calendar,
                         now ? now : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }));
    m_title->setText(values.title);
    m_allDay->setChecked(values.isAllDay);
    m_startDay->setDateValue(draft.start);
    m_endDay->setDateValue(values.endDay);
    m_endDay->setMinimum(draft.start);
    m_startTime->setEditText(values.startTime);
    m_endTime->setEditText(values.endTime);
    fill(m_repeat, EventFormMenus::repeat(draft.repeatRule));
    fillAlerts(draft.alert);
    // The event's own calendar is offered even when it allows no changes.
    QList<CalendarInfo> offered;
    for (const CalendarInfo& info : calendars)
        if (info.allowsChanges || info.id == draft.calendarID)
            offered.append(info);
    fill(m_calendarChoice, EventFormMenus::calendars(offered, draft.calendarID));
    m_place->setText(values.place);
    showNotes(values.notes);
    m_filling = false;
    // Must come after m_filling is cleared, or it would do nothing.
    readControls();
    m_error->hide();
    m_showsTimes = false;

    const auto found = std::find_if(calendars.cbegin(), calendars.cend(), [&draft](const CalendarInfo& info) {
        return info.id == draft.calendarID;
    });
    // A new event is not read-only. An existing one is when it says so itself, when its calendar
    // allows no changes, or when its calendar is not in the list at all.
    m_readOnly = editing && (editing->isReadOnly || found == calendars.cend() || !found->allowsChanges);
    for (QWidget* control : std::initializer_list<QWidget*>{m_allDay, m_startDay, m_endDay, m_startTime,
                                                            m_endTime, m_repeat, m_alert, m_calendarChoice})
        control->setEnabled(!m_readOnly);
    m_title->setReadOnly(m_readOnly);
    m_place->setReadOnly(m_readOnly);
    // Changing the start of notes shown cut would lose the rest.
    m_notes->setReadOnly(m_readOnly || !m_notesWhole);
    m_save->setHidden(m_readOnly);
    m_cancel->setText(m_readOnly ?
                                 //: Event and reminder form: button for one that cannot be changed
                          tr("Close")
                                 //: Button
                                 : tr("Cancel"));
    m_delete->setHidden(!editing || m_readOnly);
    m_open->setHidden(!editing);
    // Comes last because updateShown reads m_kind, m_readOnly and m_showsTimes and measures the
    // controls, so they must hold their final state by now.
    updateTimes();
    updateShown();
}

// Index 1 is the reminder side and every other index the event side. Choosing the side already
// shown does nothing, so no signals go out for it.
void EventFormView::kindChosen(int index) {
    const Kind wanted = index == 1 ? Kind::reminder : Kind::event;
    if (wanted == m_kind)
        return;
    // The reminder is derived from the event controls only while there is no reminder draft, so
    // one that exists is not overwritten by switching back and forth. configure clears the draft,
    // which lets the next event start afresh.
    if (wanted == Kind::reminder && !m_reminderDraft && reminderContext) {
        const ReminderContext side = context();
        showReminder(ReminderFormRules::fromEvent(
            m_title->text(), m_startDay->dateValue(), m_startTime->currentText(), m_allDay->isChecked(),
            ReminderFormRules::listFor(side.defaultList, side.lists), m_calendar));
    }
    // Set before updateShown, which picks the groups by it. The error is hidden because it was
    // about the side being left.
    m_kind = wanted;
    m_error->hide();
    updateShown();
    emit fittingHeightChanged();
    emit kindChanged(index == 1 ? QStringLiteral("reminder") : QStringLiteral("event"));
}

// Asks the owner anew on each call, so a change of access or lists is seen without being stored
// here. Without a hook the defaults apply: access not determined and no lists, which makes the
// reminder side ask for access.
EventFormView::ReminderContext EventFormView::context() const {
    return reminderContext ? reminderContext() : ReminderContext{};
}

// Sets what is hidden first and lays out afterwards, since arrange gives hidden groups no room.
// Call it after any change to the state it reads.
void EventFormView::updateShown() {
    const bool reminder = m_kind == Kind::reminder;
    const ReminderContext side = context();
    const bool readOnly = reminder ? m_editingReminder && m_editingReminder->isReadOnly : m_readOnly;
    m_whenRow->setHidden(reminder);
    m_timesGroup->setHidden(reminder || !m_showsTimes);
    m_whenRow->setOpen(m_showsTimes);
    m_placeGroup->setHidden(reminder || (readOnly && m_place->text().isEmpty()));
    m_calendarGroup->setHidden(reminder);
    // The event side counts as having access, so the reminder access state cannot disable saving
    // an event.
    const bool hasAccess = !reminder || side.access == CalendarAccess::fullAccess;
    m_accessGroup->setHidden(hasAccess);
    for (QWidget* group : std::initializer_list<QWidget*>{m_dateGroup, m_reminderRepeatGroup, m_listGroup})
        group->setHidden(!reminder || !hasAccess);
    if (hasAccess) {
        m_notesGroup->setHidden(readOnly && m_notes->document()->isEmpty());
        m_save->setEnabled(true);
    } else {
        m_notesGroup->hide();
        m_save->setEnabled(false);
        if (side.access == CalendarAccess::notDetermined) {
            //: Reminder form before access to reminders is given
            m_accessLabel->setText(
                tr("Brindlet adds reminders to your task lists, and shows them on their day here."));
            //: Button: asks for access to calendars or reminders
            m_accessButton->setText(tr("Allow Access"));
        } else {
            //: Reminder form when the task lists cannot be read
            m_accessLabel->setText(
                tr("No access to your task lists. Brindlet reads them through Evolution Data "
                   "Server, which is not running or not installed."));
            //: Button: asks again for access to reminders
            m_accessButton->setText(tr("Try Again"));
        }
    }
    updateColour();
    updatePlace();
    // Needed even after updatePlace, which lays out only when the join button appears or goes.
    arrange(width(), false);
    fitHeight();
}

void EventFormView::updateColour() {
    const bool reminder = m_kind == Kind::reminder;
    const QComboBox* box = reminder ? m_list : m_calendarChoice;
    const QList<CalendarInfo> pool = reminder ? context().lists : m_calendars;
    const QColor colour = CalendarColors::color(pool, box->currentData().toString());
    QPalette painted = m_colourBar->palette();
    painted.setColor(QPalette::Window, colour);
    m_colourBar->setPalette(painted);
}

// Returns early while the join button's state stays the same, which spares a layout for each edit
// of the place. It asks isHidden because isVisible would also be false while the form itself is
// not shown.
void EventFormView::updatePlace() {
    const bool hidden = m_kind == Kind::reminder || !callLink();
    if (hidden == m_join->isHidden())
        return;
    m_join->setHidden(hidden);
    arrange(width(), false);
}

// Looks at the place as typed now, together with the address stored with the event being edited. A
// new event has only its place to go by.
std::optional<QUrl> EventFormView::callLink() const {
    std::optional<QString> url;
    if (m_editing && m_editing->url)
        url = m_editing->url->toString();
    const auto link = CallLinks::find({m_place->text(), url});
    if (!link)
        return std::nullopt;
    return link->url;
}

// Copies only the plain fields and menus. The all-day flag, days, times and length in m_values are
// left as they are.
void EventFormView::readControls() {
    if (m_filling)
        return;
    m_values.title = m_title->text();
    m_values.place = m_place->text();
    m_values.notes = notesText();
    m_values.repeatRule = EventFormMenus::rule(m_repeat->currentData());
    m_values.alert = EventFormMenus::offset(m_alert->currentData());
    // With nothing chosen, or an entry without data, the previous calendarID stays instead of
    // becoming empty.
    if (m_calendarChoice->currentIndex() >= 0 && m_calendarChoice->currentData().isValid())
        m_values.calendarID = m_calendarChoice->currentData().toString();
}

void EventFormView::showNotes(const QString& notes) {
    // A line of some thousands of characters already takes a frame or more to lay out, and so
    // do some thousands of lines.
    constexpr qsizetype lineLimit = 2000;
    constexpr qsizetype limit = 100'000;
    const ItemText::NotesShown shown = ItemText::shownNotes(notes, lineLimit, limit);
    // The whole notes are kept even when the field shows only their start, so saving another
    // change does not shorten them.
    m_notesGiven = notes;
    m_notesWhole = shown.whole;
    m_notes->setPlainText(shown.whole ? shown.text : shown.text + QStringLiteral("…"));
    // Comes after the text is put in, so that only the user's own edits count as changes and
    // notesText otherwise returns m_notesGiven.
    m_notes->document()->setModified(false);
    m_notesCut->setHidden(shown.whole);
}

QString EventFormView::notesText() const {
    return m_notes->document()->isModified() ? m_notes->toPlainText() : m_notesGiven;
}

// An empty text hides the line again. The text is set before arrange, which takes the line's
// height from it.
void EventFormView::showError(const QString& text) {
    m_error->setText(text);
    m_error->setHidden(text.isEmpty());
    arrange(width(), false);
    emit fittingHeightChanged();
}

} // namespace brindlet
