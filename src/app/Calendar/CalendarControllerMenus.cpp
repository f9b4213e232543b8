// The menus of event and reminder rows, copying texts and duplicating events.
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarService.h"
#include "app/Environment/ClipboardWriter.h"
#include "app/Kit/ClosureMenuItem.h"
#include "core/Calendar/EventDetails.h"
#include "core/Calendar/EventEditing.h"

#include <QMenu>
#include <QPointer>

namespace brindlet {

namespace {

QAction* item(QMenu& menu, const QString& title, std::function<void()> handler) {
    auto* made = new ClosureMenuItem(title, std::move(handler), &menu);
    menu.addAction(made);
    return made;
}

// Wraps a menu action so that it reaches the controller only while the controller lives.
auto whileAlive(CalendarController* controller) {
    return [self = QPointer<CalendarController>(controller)](auto work) {
        return [self, work] {
            if (self)
                work(*self);
        };
    };
}

} // namespace

std::unique_ptr<QMenu> CalendarController::itemMenu(const CalendarEvent& event) {
    auto menu = std::make_unique<QMenu>();
    const auto when = whileAlive(this);
    item(*menu,
         event.isReadOnly ?
                          //: Calendar: menu item that shows an event or reminder that cannot be changed
             tr("Show Details")
                          //: Calendar: menu item that opens the form on an event or reminder
                          : tr("Edit…"),
         when([event](CalendarController& controller) { controller.edit(event); }));
    if (canCopy(event))
        //: Calendar: menu item that makes a copy of an event at the same time
        item(*menu, tr("Duplicate"),
             when([event](CalendarController& controller) { controller.duplicate(event); }));
    const auto link = event.callLink();
    if (link)
        //: Calendar: menu item that joins the event's online meeting
        item(*menu, tr("Join"), when([event](CalendarController& controller) {
            if (const auto found = event.callLink())
                controller.join(found->url);
        }));
    //: Calendar: opens the event in the calendar application chosen in Settings
    item(*menu, tr("Open in Calendar"), when([event](CalendarController& controller) {
        controller.m_service.openInCalendarApp(event, controller.m_selectedDay);
    }));
    menu->addSeparator();
    if (link)
        //: Calendar: menu item that copies the event's meeting link
        item(*menu, tr("Copy Call Link"), when([url = link->url](CalendarController& controller) {
            controller.copyText(url.toString(QUrl::FullyEncoded));
        }));
    //: Calendar: menu item that copies the title, time, place and link of an event as text
    item(*menu, tr("Copy Details"), when([event](CalendarController& controller) {
        controller.copyText(EventDetails::of(event, controller.calendar().timeZone()));
    }));
    if (event.isReadOnly)
        return menu;
    //: Calendar: menu item that opens the event in the calendar application to invite people
    item(*menu, tr("Add Invitees in Calendar…"),
         when([event](CalendarController& controller) { controller.m_service.openForInvitees(event); }));
    menu->addSeparator();
    //: Calendar: menu item and button that deletes an event or reminder
    item(*menu, tr("Delete…"),
         when([event](CalendarController& controller) { controller.deleteEvent(event); }));
    return menu;
}

std::unique_ptr<QMenu> CalendarController::itemMenu(const CalendarReminder& reminder) {
    auto menu = std::make_unique<QMenu>();
    const auto when = whileAlive(this);
    item(*menu,
         reminder.isReadOnly ?
                             //: Calendar: menu item that shows an event or reminder that cannot be changed
             tr("Show Details")
                             //: Calendar: menu item that opens the form on an event or reminder
                             : tr("Edit…"),
         when([reminder](CalendarController& controller) { controller.edit(reminder); }));
    if (reminder.isReadOnly)
        return menu;
    item(*menu,
         reminder.isCompleted ?
                              //: Calendar: menu item that marks a done reminder as still to do
             tr("Mark as Not Completed")
                              //: Calendar: menu item that marks a reminder as done
                              : tr("Mark as Completed"),
         when([reminder](CalendarController& controller) {
             controller.setCompleted(reminder, !reminder.isCompleted);
         }));
    menu->addSeparator();
    //: Calendar: menu item and button that deletes an event or reminder
    item(*menu, tr("Delete…"),
         when([reminder](CalendarController& controller) { controller.deleteReminder(reminder); }));
    return menu;
}

void CalendarController::duplicate(const CalendarEvent& event) {
    EventDraft draft = EventEditing::draftOf(event);
    draft.repeatRule = RepeatRule::never;
    saveAtOnce(draft, std::nullopt, std::nullopt);
    record(QStringLiteral("calendar.eventDuplicated"));
}

void CalendarController::copyText(const QString& text) {
    if (m_clipboard)
        m_clipboard->copyText(text);
    record(QStringLiteral("calendar.copied"));
}

} // namespace brindlet
