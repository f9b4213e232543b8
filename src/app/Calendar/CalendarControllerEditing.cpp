// The Calendar column's copies and moves of events by drag, and the span question of repeating
// events.
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Calendar/EventFormView.h"
#include "app/Environment/AppShell.h"
#include "core/Calendar/EventEditing.h"
#include "core/Calendar/ReminderFormRules.h"
#include "core/Continuation.h"
#include "core/Log.h"
#include "core/Panel/PanelHoldTracker.h"
#include "platform/Dialogs/Dialogs.h"

#include <QApplication>
#include <QPointer>

namespace brindlet {

// Turns drags, form signals and item actions in the calendar column into writes through the
// calendar service. The service answers later through continueOn, and the handlers check a
// QPointer first, because the controller may be gone by then. After a successful write the column
// reloads, while a failure shows as a column message or inside the form that asked. Drags name an
// event by its occurrence id, looked up in the loaded month, whereas forms hand over the item
// being edited. Form saves share one busy flag and compare form sessions, so a late answer cannot
// close a form opened in the meantime.
std::optional<CalendarEvent> CalendarController::resolve(const QString& occurrenceID) const {
    for (const CalendarEvent& event : m_monthEvents)
        if (event.id() == occurrenceID)
            return event;
    return std::nullopt;
}

// Judged against the service's current calendar list, so the answer depends on the event's
// calendar as well as on the event.
bool CalendarController::canCopy(const CalendarEvent& event) const {
    return EventEditing::canCopy(event, m_service.calendars());
}

// The target day is left unnamed because it plays no part: the event only has to be in the loaded
// month and copyable. An unknown id gives false.
bool CalendarController::canCopy(const QString& occurrenceID, const QDateTime&) const {
    const auto event = resolve(occurrenceID);
    return event && canCopy(*event);
}

// Unlike a copy, a move is judged by both days and the user's calendar. An id outside the loaded
// month gives false.
bool CalendarController::canMove(const QString& occurrenceID, const QDateTime& from,
                                 const QDateTime& to) const {
    const auto event = resolve(occurrenceID);
    return event && EventEditing::canMove(*event, from, to, calendar());
}

void CalendarController::copy(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) {
    // Checked here again, so a caller need not have asked first. It also guarantees that the
    // lookup below finds the event, which is dereferenced without a test.
    if (!canCopy(occurrenceID, to))
        return;
    const auto event = resolve(occurrenceID);
    // Shifting can yield no draft even for a copyable event; nothing is saved or recorded then.
    auto draft = EventEditing::shifted(*event, from, to, calendar());
    if (!draft)
        return;
    // The source may be one occurrence of a repeating event. Without this the copy would carry the
    // rule along and start a second series.
    draft->repeatRule = RepeatRule::never;
    // With no edited event the service gets a new one, and savingSpan answers without a question.
    // The target day is selected once the save worked.
    saveAtOnce(*draft, std::nullopt, to);
    record(QStringLiteral("calendar.eventCopied"));
}

void CalendarController::move(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) {
    if (!canMove(occurrenceID, from, to))
        return;
    const auto event = resolve(occurrenceID);
    const auto draft = EventEditing::shifted(*event, from, to, calendar());
    if (!draft)
        return;
    // Passing the event makes this a change to the existing one, so a repeating event brings up
    // the span question before anything is written.
    saveAtOnce(*draft, event, to);
    record(QStringLiteral("calendar.eventMoved"));
}

void CalendarController::newEvent(const QDateTime& day) {
    // Writing is enough to make an event; without it, access is asked for first.
    const CalendarAccess access = m_service.access();
    if (access != CalendarAccess::fullAccess && access != CalendarAccess::writeOnly) {
        qCDebug(Log::calendar()) << "a new event asks for access first:" << int(access);
        allowAccess();
        return;
    }
    // Selected before a calendar is looked for, so the day shows even when the message below is
    // all that follows.
    select(day);
    const auto calendarID = newEventCalendarID();
    if (!calendarID) {
        //: Calendar: message when no calendar can take a new event
        showMessage(tr("There is no calendar to add events to."));
        return;
    }
    m_columnView->showForm(EventEditing::newEvent(day, now(), *calendarID, calendar()), std::nullopt,
                           m_service.calendars());
    record(QStringLiteral("calendar.newEventForm"));
}

void CalendarController::edit(const CalendarEvent& event) {
    // Stricter than for a new event: write-only access lets one be added but not edited here.
    if (m_service.access() != CalendarAccess::fullAccess)
        return;
    // The rows of a first load can come before their calendars are known; the form would take
    // such an event for one that cannot be changed. It opens once they are.
    if (m_service.isRefreshing() && !m_service.calendar(event.calendarID)) {
        // Only one event waits: a second request during the same refresh replaces the first.
        m_editAfterRefresh = event;
        return;
    }
    // Opening a form directly drops a waiting event, which would otherwise still be pending behind
    // this form.
    m_editAfterRefresh.reset();
    m_columnView->showForm(EventEditing::draftOf(event), event, m_service.calendars());
}

// Meant to run once per form: the lambda connections are not unique, so a second call would make
// one press of Save or Delete run its handler twice.
void CalendarController::connectForm() {
    EventFormView* form = m_columnView->formView();
    form->now = [this] { return now(); };
    connect(form, &EventFormView::saveRequested, this,
            [this](const EventDraft& draft, const std::optional<CalendarEvent>& editing) {
                saveForm(draft, editing);
            });
    connect(form, &EventFormView::reminderSaveRequested, this,
            [this](const ReminderDraft& draft, const std::optional<CalendarReminder>& editing) {
                saveForm(draft, editing);
            });
    connect(form, &EventFormView::deleteRequested, this, [this, form] {
        // Reads what the form holds at the moment of the press. A form on a new item holds
        // neither, so nothing is deleted.
        if (form->editing())
            deleteEvent(*form->editing());
        else if (form->editingReminder())
            deleteReminder(*form->editingReminder());
    });
    connect(form, &EventFormView::openRequested, this,
            [this, form] { m_service.openInCalendarApp(form->editing(), m_selectedDay); });
    connect(form, &EventFormView::joinRequested, this, [this](const QUrl& link) { join(link); });
    connect(form, &EventFormView::kindChanged, this, [this](const QString& kind) {
        m_shell.usage(QStringLiteral("calendar.formKind"), {{QStringLiteral("kind"), kind}});
    });
    // A function rather than stored values, so the form gets the access, lists and selected day as
    // they are whenever it asks.
    form->reminderContext = [this] {
        return EventFormView::ReminderContext{m_service.reminderAccess(), m_service.reminderLists(),
                                              m_service.defaultReminderList(), m_selectedDay};
    };
    connect(form, &EventFormView::reminderAccessRequested, this, &CalendarController::allowReminderAccess);
    // The open form counts as a popover of the panel, once however often it is shown anew.
    connect(m_columnView, &CalendarColumnView::formShownChanged, this, [this](bool shown) {
        PanelHoldTracker* holds = m_shell.panelHolds();
        // Keeps begin and end paired. If the form is shown for one event and then for another, the
        // second signal finds the flag already true and returns, so the single end on closing
        // matches the single begin.
        if (!holds || shown == m_formHeld)
            return;
        m_formHeld = shown;
        if (shown)
            holds->begin(PanelHolds::popover);
        else
            holds->end(PanelHolds::popover);
    });
}

// The handler takes no answer: form and column are brought up to date in the same way whatever the
// user chose.
void CalendarController::allowReminderAccess() {
    QPointer<CalendarController> self(this);
    continueOn(m_service.requestReminderAccess(), this, [self] {
        if (!self)
            return;
        self->m_columnView->formView()->remindersChanged();
        self->reload();
    });
}

// Copies the reminder into a draft field by field and passes the original beside it, so that
// saving changes that reminder. A field added to the draft must be copied here too, or the form
// opens with its default.
void CalendarController::edit(const CalendarReminder& reminder) {
    ReminderDraft draft;
    draft.title = reminder.title;
    draft.listID = reminder.listID;
    draft.due = reminder.due;
    draft.hasTime = reminder.hasTime;
    draft.repeatRule = reminder.repeatRule;
    draft.earlyAlert = reminder.earlyAlert;
    draft.priority = reminder.priority;
    draft.text.url = reminder.url;
    draft.text.notes = reminder.notes;
    m_columnView->showForm(draft, reminder);
}

void CalendarController::saveForm(const ReminderDraft& draft,
                                  const std::optional<CalendarReminder>& editing) {
    // The flag is shared with the event form's save, so one save of either kind blocks the other
    // until its answer is back.
    if (m_formSaving)
        return;
    // Remembered before the save starts; the handler compares it with the session at that time to
    // tell whether the same form is still there.
    const int session = m_columnView->formSession();
    m_formSaving = true;
    QPointer<CalendarController> self(this);
    const std::optional<QDateTime> day = draft.due;
    continueOn(m_service.saveReminder(draft, editing), this,
               [self, session, day](const CalendarResult& result) {
                   if (!self || !self->formSaveEnded(session, result))
                       return;
                   if (session == self->m_columnView->formSession()) {
                       self->m_columnView->closeForm();
                       // A reminder without a due day leaves the selection as it is.
                       if (day)
                           self->select(*day);
                   }
                   self->reload();
               });
}

// Callers pass the id of the deleted kind and leave the other empty. The form's kind is compared
// as well as the id, and for events that is eventID, not the occurrence id that resolve uses.
void CalendarController::closeFormShowing(const std::optional<QString>& eventID,
                                          const std::optional<QString>& reminderID) {
    const EventFormView* form = m_columnView->formView();
    if (!m_columnView->showsForm())
        return;
    const bool showsEvent = eventID && form->kind() == EventFormView::Kind::event && form->editing() &&
                            form->editing()->eventID == *eventID;
    const bool showsReminder = reminderID && form->kind() == EventFormView::Kind::reminder &&
                               form->editingReminder() && form->editingReminder()->id == *reminderID;
    if (showsEvent || showsReminder)
        m_columnView->closeForm();
}

void CalendarController::deleteEvent(const CalendarEvent& event) {
    EditSpan span = EditSpan::thisEvent;
    if (event.isRepeating) {
        // The span question has its own Cancel button and so stands in for the plain confirmation;
        // a repeating event is not asked about twice.
        const auto answer = askSpan(false);
        if (!answer)
            return;
        span = *answer;
    } else if (!confirmDelete(event.title)) {
        return;
    }
    QPointer<CalendarController> self(this);
    // Copied because the parameter is a reference that need not outlive this call, while the
    // handler runs later.
    const QString eventID = event.eventID;
    continueOn(m_service.deleteEvent(event, span), this, [self, eventID](const CalendarResult& result) {
        if (!self)
            return;
        // On failure a form open on the event stays open, since the event still exists.
        if (!result) {
            self->showMessage(description(result.error()));
            return;
        }
        self->closeFormShowing(eventID, std::nullopt);
        self->reload();
    });
}

// A reminder gets the plain confirmation even when it repeats; there is no span to choose.
void CalendarController::deleteReminder(const CalendarReminder& reminder) {
    if (!confirmDelete(reminder.title))
        return;
    QPointer<CalendarController> self(this);
    const QString id = reminder.id;
    continueOn(m_service.deleteReminder(reminder), this, [self, id](const CalendarResult& result) {
        if (!self)
            return;
        if (!result) {
            self->showMessage(description(result.error()));
            return;
        }
        self->closeFormShowing(std::nullopt, id);
        self->reload();
    });
}

// The loaded lists are not touched here, so the new state appears with the reload after the
// service has accepted it.
void CalendarController::setCompleted(const CalendarReminder& reminder, bool completed) {
    QPointer<CalendarController> self(this);
    continueOn(m_service.setCompleted(reminder, completed), this, [self](const CalendarResult& result) {
        if (!self)
            return;
        if (!result) {
            self->showMessage(description(result.error()));
            return;
        }
        self->reload();
    });
}

// Blocks until the dialog is answered. The tracker is fetched once, so the hold ends on the same
// one it began on, and the panel may also have none.
int CalendarController::ask(Alert& alert) {
    PanelHoldTracker* holds = m_shell.panelHolds();
    if (holds)
        holds->begin(PanelHolds::modal);
    const int answer = m_dialogs.run(alert);
    if (holds)
        holds->end(PanelHolds::modal);
    return answer;
}

bool CalendarController::confirmDelete(const QString& title) {
    Alert alert;
    //: Calendar: question before an event or reminder is deleted
    alert.message = tr("Delete “%1”?").arg(title);
    //: Calendar: buttons of the question before an event or reminder is deleted
    alert.buttons = {tr("Delete"), tr("Cancel")};
    const int answer = ask(alert);
    // Depends on the order of the buttons above: Delete must stay first, or Cancel would confirm
    // the deletion.
    return answer == Dialogs::firstButton;
}

void CalendarController::saveForm(const EventDraft& draft, const std::optional<CalendarEvent>& editing) {
    // Only an end before the start is refused: 10:00 to 10:00 passes, 10:00 to 9:59 shows the
    // error. It comes first, so an invalid draft never reaches the span question.
    if (draft.end < draft.start) {
        //: Event form: error on Save
        m_columnView->formView()->showError(tr("The event ends before it starts."));
        return;
    }
    // Save pressed again while the store works saves nothing more.
    if (m_formSaving)
        return;
    const std::optional<EditSpan> span = savingSpan(editing);
    // Cancelling returns before the busy flag is set, so the form stays open and Save can be
    // pressed again.
    if (!span)
        return;
    const int session = m_columnView->formSession();
    m_formSaving = true;
    QPointer<CalendarController> self(this);
    const QDateTime day = draft.start;
    const QString calendarID = draft.calendarID;
    continueOn(m_service.saveEvent(draft, editing, *span), this,
               [self, session, day, calendarID](const CalendarResult& result) {
                   if (!self || !self->formSaveEnded(session, result))
                       return;
                   if (session == self->m_columnView->formSession())
                       self->m_columnView->closeForm();
                   // Selected before the reload, which loads the month around the selected day.
                   // This happens even if another form has opened since.
                   self->select(day);
                   self->reload();
                   // Kept where the open tab does not look: say so.
                   const auto saved = self->m_service.calendar(calendarID);
                   // The title comes from the service's list, so a calendar it no longer knows
                   // gives no message. With a tab showing only “Home”, an event saved in “Work” is
                   // reported as saved in “Work”.
                   if (saved && !self->showsCalendar()(calendarID))
                       //: Calendar: message after an event was saved in a calendar the open tab hides; %1 is
                       //: its name
                       self->showMessage(
                           tr("Saved in “%1”. That calendar is hidden here.").arg(saved->title));
               });
}

bool CalendarController::formSaveEnded(int session, const CalendarResult& result) {
    // Cleared before anything else, whatever the result or session; left set, it would block every
    // later form save.
    m_formSaving = false;
    if (!result && session == m_columnView->formSession())
        m_columnView->formView()->showError(description(result.error()));
    return bool(result);
}

// An empty result means only that the user cancelled. New and non-repeating events get a span
// without a question.
std::optional<EditSpan> CalendarController::savingSpan(const std::optional<CalendarEvent>& editing) {
    if (!editing || !editing->isRepeating)
        return EditSpan::thisEvent;
    return askSpan(true);
}

std::optional<EditSpan> CalendarController::askSpan(bool saving) {
    Alert alert;
    if (saving) {
        //: Calendar: question before a change to a repeating event is saved
        alert.message = tr("Save this repeating event");
        //: Calendar: explanation under the question before a change to a repeating event
        alert.informativeText = tr("Change only this event, or this and all future events?");
        //: Calendar: buttons of the question before a change to a repeating event
        alert.buttons = {tr("Save for This Event"), tr("Save for Future Events"), tr("Cancel")};
    } else {
        //: Calendar: question before a repeating event is deleted
        alert.message = tr("Delete this repeating event");
        //: Calendar: explanation under the question before a repeating event is deleted
        alert.informativeText = tr("Delete only this event, or this and all future events?");
        //: Calendar: buttons of the question before a repeating event is deleted
        alert.buttons = {tr("Delete This Event"), tr("Delete All Future Events"), tr("Cancel")};
    }
    // Both button lists use the same order (this event, future events, cancel), so one mapping
    // serves saving and deleting. An answer other than the first two counts as cancelled.
    const int answer = ask(alert);
    if (answer == Dialogs::firstButton)
        return EditSpan::thisEvent;
    if (answer == Dialogs::secondButton)
        return EditSpan::futureEvents;
    return std::nullopt;
}

// Saves without a form, for drags: it neither checks nor sets the form's busy flag, and errors go
// to the column's message.
void CalendarController::saveAtOnce(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                    const std::optional<QDateTime>& showing) {
    const std::optional<EditSpan> span = savingSpan(editing);
    if (!span)
        return;
    QPointer<CalendarController> self(this);
    continueOn(m_service.saveEvent(draft, editing, *span), this,
               [self, showing](const CalendarResult& result) {
                   if (!self)
                       return;
                   if (result) {
                       if (showing)
                           self->select(*showing);
                       self->reload();
                       return;
                   }
                   self->showMessage(description(result.error()));
                   // Reloads after a failure too, so the column shows what the store holds rather
                   // than what the drag attempted.
                   self->reload();
               });
}

} // namespace brindlet
