#pragma once

#include "app/Calendar/CalendarColumnActions.h"
#include "app/Columns/ColumnContent.h"
#include "core/Calendar/CalendarError.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarSet.h"
#include "core/Calendar/CalendarSetMember.h"
#include "core/Calendar/DayIndex.h"
#include "core/Calendar/EditSpan.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/EventSearch.h"
#include "core/Calendar/ReminderDraft.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

class AppShell;
struct Alert;
class CalendarColumnView;
class CalendarService;
class CalendarSetForm;
class ClipboardWriter;
class Clock;
class MinuteTick;
class DesktopEvents;
class Dialogs;
class SettingsStore;

// The Calendar column: loads the month around the selected day through the calendar service,
// decides which calendars the open set tab shows, and drives the column's views. Main thread only.
class CalendarController final : public QObject, public ColumnContent, public CalendarColumnActions {
    Q_OBJECT

public:
    struct Services {
        CalendarService& service;
        SettingsStore& settings;
        AppShell& shell;
        Dialogs& dialogs;
        Clock& clock;
        // The meeting watcher's settable clock; else the system's.
        std::function<QDateTime()> now{};
        // The user's calendar; tests give their own.
        std::function<CalendarMath()> calendar{};
        // Whether the Alt key is held now.
        std::function<bool()> altHeld{};
        DesktopEvents* desktopEvents = nullptr;
        // Puts a text on the clipboard through the clipboard history's own writes.
        ClipboardWriter* clipboard = nullptr;
    };

    explicit CalendarController(Services services);
    ~CalendarController() override;

    // ColumnContent
    QWidget* view() override;
    QString title() const override;
    QList<HeaderTab> tabs() const override;
    std::optional<QString> selectedTab() const override;
    QList<HeaderButton> buttons() const override;
    void selectTab(const QString& id) override;
    std::unique_ptr<QMenu> menu(const QString& tabId) override;
    std::optional<int> firstMovableTab() const override { return 1; }
    void moveTab(const QString& id, int index) override;
    std::optional<NewTabTitles> newTabTitles() const override;
    TabNames tabNames() const override;
    void newTab(QWidget* from) override;
    QWidget* preferredFocusWidget() const override;

    // CalendarColumnActions
    CalendarMath calendar() const override;
    QDateTime now() const override;
    QDateTime selectedDay() const override { return m_selectedDay; }
    QString emptyDayText() const override;
    QList<CalendarEvent> events(const QDateTime& day) const override;
    QList<CalendarReminder> reminders(const QDateTime& day) const override;
    QList<CalendarInfo> reminderLists() const override;
    void select(const QDateTime& date) override;
    void selectAnnouncingMonth(const QDateTime& date) override;
    void goToMonth(const QDateTime& month) override;
    Neighbor neighbor(int offset) const override;
    void allowAccess() override;
    void refreshCalendars() override;
    bool selectTab(int number) override;
    bool isSearching() const override { return m_isSearching; }
    void beginSearch() override;
    void exitSearch() override;
    void searchTextChanged(const QString& text) override;
    void openEvent(const CalendarEvent& event) override;
    void join(const QUrl& callLink) override;
    void newEvent(const QDateTime& day) override;
    void edit(const CalendarEvent& event) override;
    bool canCopy(const CalendarEvent& event) const override;
    bool canCopy(const QString& occurrenceID, const QDateTime& to) const override;
    bool canMove(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) const override;
    void copy(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) override;
    void move(const QString& occurrenceID, const QDateTime& from, const QDateTime& to) override;

    CalendarColumnView* columnView() const { return m_columnView; }
    CalendarService& service() const { return m_service; }

    // Loading and showing.
    void reload();
    void show();
    const QList<CalendarEvent>& monthEvents() const { return m_monthEvents; }
    const QList<CalendarReminder>& monthReminders() const { return m_monthReminders; }
    const QHash<qint64, QList<CalendarEvent>>& neighborEvents() const { return m_neighborEvents; }
    std::optional<QString> pendingSelection() const { return m_pendingSelection; }
    void setPendingSelection(const std::optional<QString>& id) { m_pendingSelection = id; }

    // Which calendars the open tab shows and which one takes a new event.
    std::optional<CalendarSet> openSet() const;
    QList<CalendarSetMember> calendarMembers() const;
    QList<CalendarInfo> sortedCalendars() const;
    std::function<bool(const QString&)> showsCalendar() const;
    QList<CalendarInfo> shownCalendars(const CalendarSet& set) const;
    QList<CalendarInfo> newEventCalendars() const;
    std::optional<QString> newEventCalendarID() const;
    // False when the set is gone or the store did not keep the list.
    bool replaceSet(const CalendarSet& set);

    // Fills a menu with calendars grouped by account: headers only for several accounts.
    static void addGrouped(const QList<CalendarInfo>& calendars, QMenu& menu,
                           const std::function<QAction*(const CalendarInfo&)>& item);

    // Header: the calendars filter.
    bool filterIsOn() const;
    std::unique_ptr<QMenu> filterMenu();
    void toggleCalendar(const QString& id);
    void showOnly(const QString& id);
    void showAll();

    // Set tabs.
    void setNewEventCalendar(const QString& id);
    QAction* newEventsItem(QObject* parent);
    void addEditItems(const CalendarSet& set, QMenu& menu);
    void toggleInOpenSet(const QString& id);
    void confirmDeleteSet(const QString& id);

    // Set form.
    void showSetForm(const std::optional<QString>& editing, QWidget* from);
    CalendarSetForm* setForm() const;

    // Search.
    const QString& searchText() const { return m_searchText; }
    void runSearch(bool keepPlace);

    // The column's short notices and errors.
    void showMessage(const QString& text);

    // Editing: the loaded occurrence with this id, the span question of a repeating event, and a
    // save that leaves any open form alone.
    std::optional<CalendarEvent> resolve(const QString& occurrenceID) const;
    // Runs the question while the panel holds open for it; the button answered.
    int ask(Alert& alert);
    std::optional<EditSpan> askSpan(bool saving);
    // This event for one that does not repeat; otherwise the answer to the question, none if cancelled.
    std::optional<EditSpan> savingSpan(const std::optional<CalendarEvent>& editing);
    // A form's save came back: the next save may start, and a failure shows in the form that asked
    // while it is still open. True when the save worked.
    bool formSaveEnded(int session, const CalendarResult& result);
    void saveAtOnce(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                    const std::optional<QDateTime>& showing);
    // The form's Save: a repeating event asks the span first; the form closes once the store
    // kept the event, or shows the store's answer, unless another form opened meanwhile.
    void saveForm(const EventDraft& draft, const std::optional<CalendarEvent>& editing);
    // The form's Save of a reminder: no span question; the day it is due shows afterwards.
    void saveForm(const ReminderDraft& draft, const std::optional<CalendarReminder>& editing);
    // Opens the form on a reminder.
    void edit(const CalendarReminder& reminder) override;
    // Confirms, then deletes; only a form open on the deleted item closes.
    void deleteEvent(const CalendarEvent& event);
    void deleteReminder(const CalendarReminder& reminder);
    void setCompleted(const CalendarReminder& reminder, bool completed) override;
    // Asks for reminder access, then tells the form.
    void allowReminderAccess() override;

    // Row menus: edit, duplicate, join, open, copy, invite and delete; reminders also complete.
    std::unique_ptr<QMenu> itemMenu(const CalendarEvent& event) override;
    std::unique_ptr<QMenu> itemMenu(const CalendarReminder& reminder) override;
    void duplicate(const CalendarEvent& event);
    void copyText(const QString& text);

signals:
    // A load finished and was shown; tests wait for it.
    void loaded();
    // A search run was shown.
    void searched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SetAnswer;
    void tick();
    void record(const QString& event);
    void connectForm();
    bool confirmDelete(const QString& title);
    // Closes the form when it shows the item a deletion took away.
    void closeFormShowing(const std::optional<QString>& eventID, const std::optional<QString>& reminderID);
    void applySetAnswer(const std::optional<CalendarSet>& edited, const std::optional<SetAnswer>& answer);
    QList<CalendarSet> sanitizedSets() const;

    CalendarService& m_service;
    SettingsStore& m_settings;
    AppShell& m_shell;
    Dialogs& m_dialogs;
    Clock& m_clock;
    const std::function<QDateTime()> m_now;
    const std::function<CalendarMath()> m_calendar;
    const std::function<bool()> m_altHeld;
    ClipboardWriter* const m_clipboard;

    CalendarColumnView* m_columnView = nullptr;
    QDateTime m_selectedDay;
    QList<CalendarEvent> m_monthEvents;
    QList<CalendarReminder> m_monthReminders;
    // Day lists of the loaded month, sorted once per load.
    mutable DayIndex m_dayIndex;
    mutable QList<CalendarEvent> m_indexedEvents;
    mutable QList<QDateTime> m_indexedDays;
    QHash<qint64, QList<CalendarEvent>> m_neighborEvents; // by the grid's month, ms since 1970
    std::optional<SettingsObservation> m_observation;
    quint64 m_loadGeneration = 0;
    // Keeps "Now", "in N min" and today's marks current while the column shows.
    std::unique_ptr<MinuteTick> m_clockTick;
    bool m_isSearching = false;
    QString m_searchText;
    std::optional<QList<CalendarEvent>> m_searchPool;
    QList<EventSearch::Searched> m_searchPrepared; // of the pool, in its order
    struct SearchPool {
        QList<CalendarEvent> events;
        QList<EventSearch::Searched> prepared;
    };
    std::optional<SearchPool> m_searchShown; // the pool's events of the shown calendars
    quint64 m_searchGeneration = 0;
    std::optional<QString> m_pendingSelection;
    std::optional<CalendarEvent> m_editAfterRefresh;
    QPointer<CalendarSetForm> m_setForm;
    bool m_formSaving = false;
    bool m_formHeld = false; // the form's popover hold on the panel
};

} // namespace brindlet
