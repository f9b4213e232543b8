/*
 * Drives the calendar controller and its views through a fixture, on a manual clock, and checks
 * what they show, store and record. Tests call the controller or send key and mouse events to the
 * views, then read the result from the widgets, the settings or the recorded usage lines. Where
 * the order of answers matters, a test builds its own service and controller over a source that
 * withholds answers until told to release them. Work that finishes through the event loop is
 * awaited with the retrying checks, while plain checks demand the result at once.
 */
#include "CalendarColumnFixture.h"
#include "TestRegistry.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarSearchView.h"
#include "app/Calendar/CalendarSetForm.h"
#include "app/Calendar/DayEventsView.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/EventRowView.h"
#include "app/Calendar/MonthView.h"
#include "core/Calendar/CalendarSets.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormTimes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The zone is the one utcCalendar() uses, so a date without a time equals that calendar's start of
// the day and can be compared with it directly.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

QStringList titles(const QList<CalendarEvent>& events) {
    QStringList result;
    for (const CalendarEvent& event : events)
        result.append(event.title);
    return result;
}

// Separators are kept so that grouping can be checked: one with a text, a section heading, becomes
// "[Online]", and a bare one becomes a dash.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator()
                         ? (action->text().isEmpty() ? QStringLiteral("—")
                                                     : QStringLiteral("[%1]").arg(action->text()))
                         : action->text());
    return texts;
}

// Compares the whole text and gives the first match, or null when there is none, so it is meant
// for entries the test knows to be in the menu.
QAction* action(const QMenu& menu, const QString& text) {
    for (QAction* each : menu.actions())
        if (each->text() == text)
            return each;
    return nullptr;
}

// The store's reads held until the test lets them through, in any order.
class GatedSource final : public CalendarSource {
public:
    // Keeps only a reference, so the inner source has to outlive this one. Tests declare the
    // fixture first, then this source, then the service over it, and destruction runs the other
    // way round.
    explicit GatedSource(CalendarSource& inner) : m_inner(inner) {}
    bool gate = false;
    // Checked before holdSaves, so while this is set a save is answered with the error at once,
    // never reaches the inner source and leaves no entry in heldSaves.
    std::optional<CalendarError> refuseSaves;
    bool holdSaves = false;
    // Each entry pairs the inner source's own future with the promise behind the future the caller
    // was given. Entries stand in the order of the calls.
    std::vector<std::pair<QFuture<CalendarResult>, std::shared_ptr<QPromise<CalendarResult>>>> heldSaves;

    // Waits for the inner save before passing its result on, so the caller's future finishes with
    // the real outcome. The entry stays in the list, which keeps the other indexes valid whatever
    // the order of release.
    void releaseSave(size_t index) {
        auto& [inner, promise] = heldSaves[index];
        waitFor(inner);
        promise->start();
        promise->addResult(inner.result());
        promise->finish();
    }
    std::vector<std::pair<QFuture<QList<CalendarEvent>>, std::shared_ptr<QPromise<QList<CalendarEvent>>>>>
        held;

    // Works as releaseSave() does, for reads. Since nothing is removed, release(1) followed by
    // release(0) answers the later read first.
    void release(size_t index) {
        auto& [inner, promise] = held[index];
        waitFor(inner);
        promise->start();
        promise->addResult(inner.result());
        promise->finish();
    }

    CalendarAccess access() const override { return m_inner.access(); }
    QFuture<CalendarAccess> requestAccess() override { return m_inner.requestAccess(); }
    QFuture<QList<CalendarInfo>> calendars() override {
        if (!holdCalendars)
            return m_inner.calendars();
        // Each held call puts a new promise in place of the last one, so releaseCalendars()
        // answers only the latest request. A promise dropped unfinished cancels its future.
        heldCalendars = std::make_shared<QPromise<QList<CalendarInfo>>>();
        return heldCalendars->future();
    }
    bool holdCalendars = false;
    std::shared_ptr<QPromise<QList<CalendarInfo>>> heldCalendars;
    // Needs an earlier calendars() call made while holdCalendars was set, because that call
    // creates the promise. The inner source is asked only now, so the list is the one at the time
    // of release.
    void releaseCalendars() {
        const QFuture<QList<CalendarInfo>> inner = m_inner.calendars();
        waitFor(inner);
        heldCalendars->start();
        heldCalendars->addResult(inner.result());
        heldCalendars->finish();
    }
    QFuture<QList<CalendarEvent>> events(const QDateTime& from, const QDateTime& to) override {
        if (!gate)
            return m_inner.events(from, to);
        auto promise = std::make_shared<QPromise<QList<CalendarEvent>>>();
        // The inner read is begun right away and only its answer is withheld, so a test decides
        // when the caller hears of it, not whether the read takes place.
        held.emplace_back(m_inner.events(from, to), promise);
        return promise->future();
    }
    QFuture<CalendarResult> saveEvent(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                                      EditSpan span) override {
        if (refuseSaves)
            return QtFuture::makeReadyFuture(CalendarResult(std::unexpected(*refuseSaves)));
        if (!holdSaves)
            return m_inner.saveEvent(draft, editing, span);
        auto promise = std::make_shared<QPromise<CalendarResult>>();
        // The save itself goes to the inner source at once. The store can therefore hold the event
        // while the caller still waits to hear that it was saved.
        heldSaves.emplace_back(m_inner.saveEvent(draft, editing, span), promise);
        return promise->future();
    }
    QFuture<CalendarResult> deleteEvent(const CalendarEvent& event, EditSpan span) override {
        return m_inner.deleteEvent(event, span);
    }
    CalendarAccess reminderAccess() const override { return m_inner.reminderAccess(); }
    QFuture<CalendarAccess> requestReminderAccess() override { return m_inner.requestReminderAccess(); }
    QFuture<QList<CalendarInfo>> reminderLists() override { return m_inner.reminderLists(); }
    QFuture<std::optional<QString>> defaultReminderList() override { return m_inner.defaultReminderList(); }
    QFuture<QList<CalendarReminder>> reminders(const QDateTime& from, const QDateTime& to) override {
        return m_inner.reminders(from, to);
    }
    QFuture<CalendarResult> saveReminder(const ReminderDraft& draft,
                                         const std::optional<CalendarReminder>& editing) override {
        return m_inner.saveReminder(draft, editing);
    }
    QFuture<CalendarResult> setCompleted(const CalendarReminder& reminder, bool completed) override {
        return m_inner.setCompleted(reminder, completed);
    }
    QFuture<CalendarResult> deleteReminder(const CalendarReminder& reminder) override {
        return m_inner.deleteReminder(reminder);
    }
    void refreshAccounts() override { m_inner.refreshAccounts(); }

private:
    CalendarSource& m_inner;
};

} // namespace

// Qt Test runs the private slots as tests, with a slot ending in _data supplying the rows for its
// namesake. Each test makes its own fixture, so no settings or events carry over. Since Q_OBJECT
// stands in a source file, the generated .moc has to be included at the end.
class TestCalendarController : public QObject {
    Q_OBJECT

private slots:
    void onlyTheLatestMonthChangeApplies() {
        CalendarColumnFixture f;
        f.addEvent(QStringLiteral("april"), at(2025, 4, 16, 9), at(2025, 4, 16, 10));
        f.addEvent(QStringLiteral("may"), at(2025, 5, 14, 9), at(2025, 5, 14, 10));
        GatedSource gated(f.source);
        CalendarService service(
            gated, f.settings, f.callbacks(), [&f] { return f.now(); }, [] { return utcCalendar(); });
        waitFor(service.requestAccess());
        CalendarController::Services services{service, f.settings, f.shell, f.dialogs, f.clock};
        services.now = [&f] { return f.now(); };
        services.calendar = [] { return utcCalendar(); };
        CalendarController controller(std::move(services));
        // The gate is still open here. Waiting for both neighbouring months lets the first loads
        // finish, so none of their reads can end up among the held ones and upset the indexes used
        // below.
        QTRY_COMPARE(controller.neighborEvents().size(), 2);

        gated.gate = true;
        controller.select(at(2025, 4, 16));
        controller.select(at(2025, 5, 14));
        // One read for each selection and none for neighbours yet: index 0 is April and index 1 is
        // May.
        QCOMPARE(gated.held.size(), size_t(2));
        QStringList shown;
        // Notes the titles at every load that is applied, so a late April would show up as a
        // second entry even if May were put back afterwards.
        QObject::connect(&controller, &CalendarController::loaded, &controller,
                         [&] { shown.append(titles(controller.monthEvents()).join(QLatin1Char(','))); });
        // May's read answers first, April's afterwards: April's is dropped.
        gated.release(1);
        QTRY_COMPARE(shown, QStringList{"may"});
        gated.release(0);
        // Gives April's answer the chance to be delivered. Without this the next checks would pass
        // merely because it had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(shown, QStringList{"may"});
        QCOMPARE(titles(controller.monthEvents()), QStringList{"may"});
        // The neighbours come from the second load: April before May.
        QTRY_COMPARE(gated.held.size(), size_t(3));
        gated.release(2);
        // The fourth read is asked for only after the third has been answered, which is why the
        // count is awaited between the two releases.
        QTRY_COMPARE(gated.held.size(), size_t(4));
        gated.release(3);
        QTRY_COMPARE(titles(controller.neighbor(-1).events), QStringList{"april"});
    }

    void sameMonthDoesNotRead() {
        CalendarColumnFixture f;
        f.make();
        // Shown at once, from the month already loaded.
        f.controller->select(at(2025, 3, 20));
        // A plain check on purpose: a retrying one would run the event loop and could let a new
        // read finish unnoticed.
        QCOMPARE(f.controller->columnView()->shownDay(), at(2025, 3, 20));
    }

    void pendingSelectionAppliesOnceLoaded() {
        CalendarColumnFixture f;
        f.addEvent(QStringLiteral("later"), at(2025, 6, 3, 9), at(2025, 6, 3, 10));
        f.make();
        // An event that no load brings stays pending.
        CalendarEvent ghost;
        ghost.eventID = QStringLiteral("ghost");
        ghost.start = at(2025, 6, 4, 9);
        f.controller->openEvent(ghost);
        // The day is taken from the event's own start, so June 4 is shown although no such event
        // exists. The key has to outlast that month's load, since the load does not contain it.
        QTRY_COMPARE(f.controller->columnView()->shownDay(), std::optional<QDateTime>(at(2025, 6, 4)));
        QCOMPARE(f.controller->pendingSelection(), std::optional<QString>("event:" + ghost.id()));
        CalendarEvent later;
        // Only the event ID and the start are set, which is enough for id() to agree with the
        // loaded event. Opening this one replaces the ghost's pending key, and the key is cleared
        // once the row is found and selected.
        later.eventID = QStringLiteral("later");
        later.start = at(2025, 6, 3, 9);
        f.controller->openEvent(later);
        const QString key = QStringLiteral("event:") + later.id();
        QTRY_COMPARE(f.controller->pendingSelection(), std::nullopt);
        QCOMPARE(f.controller->columnView()->dayView()->selectedID(), std::optional<QString>(key));
    }

    // The column's clock runs only while it shows, at :00 and :30 of the calendar's time (the
    // fixture starts at 09:50:07), and brings a column shown again up to date at once.
    void clockTickOnlyWhenShownAndToday() {
        CalendarColumnFixture f;
        f.make();
        QWidget* view = f.controller->view();
        f.headerUpdates = 0;
        // Other timers may be waiting on the same clock, so the test compares against this count
        // instead of expecting zero.
        const int hidden = f.clock.pendingTimers();
        f.clock.advance(30);
        QCOMPARE(f.headerUpdates, 0); // not on screen
        view->resize(600, 400);
        view->show();
        // Showing the view updates the header at once, at 09:50:37, without waiting for the next
        // tick.
        QCOMPARE(f.headerUpdates, 1);
        QCOMPARE(f.clock.pendingTimers(), hidden + 1);
        f.clock.advance(22.9); // 09:50:59.9
        QCOMPARE(f.headerUpdates, 1);
        // This brings the time to 09:51:00.1, just past the full minute. A timer that simply ran
        // every 30 seconds from the moment of showing would not fire until 09:51:07.
        f.clock.advance(0.2);
        QCOMPARE(f.headerUpdates, 2);
        f.clock.advance(30);
        QCOMPARE(f.headerUpdates, 3);
        view->hide();
        QCOMPARE(f.clock.pendingTimers(), hidden);
        // Goes from 09:51:30.1 to 09:53:00.1, past three ticks. None is counted while hidden, and
        // showing the view again makes one update, not three.
        f.clock.advance(90);
        QCOMPARE(f.headerUpdates, 3);
        view->show();
        QCOMPARE(f.headerUpdates, 4);
        // Selecting another day may update the header itself, so the count is cleared afterwards
        // and only the clock's part is measured.
        f.controller->select(at(2025, 3, 12));
        f.headerUpdates = 0;
        f.clock.advance(30);
        QCOMPARE(f.headerUpdates, 0); // another day
    }

    // "in N min" and "Now" move on in the rows as they are, hovered and selected rows included;
    // hidden, the rows wait, and are current again as soon as they show.
    void relativeTimesStayCurrentInPlace() {
        CalendarColumnFixture f; // 09:50:07
        f.addEvent(QStringLiteral("sync"), at(2025, 3, 10, 10, 10), at(2025, 3, 10, 11));
        QWidget* view = f.makeShown();
        DayEventsView* list = f.controller->columnView()->dayView();
        QTRY_COMPARE(list->rows().size(), 1);
        auto* row = static_cast<EventRowView*>(list->rows().constFirst());
        // The label holds the time, a dot and the relative part. Taking everything after the first
        // dot leaves, for example, "in 20 min".
        const auto relative = [row] { return row->timeLabel()->text().section(QStringLiteral(" · "), 1); };
        QCOMPARE(relative(), QStringLiteral("in 20 min"));
        // No real pointer takes part, so the enter event is made by hand and sent straight to the
        // row to put it in its hovered state.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(row, &enter);
        list->select(row->selectionID());
        QVERIFY(row->isHovered());

        f.clock.advance(52.9); // 09:50:59.9
        QCOMPARE(relative(), QStringLiteral("in 20 min"));
        // The minute turns to 09:51 here, so 10:10 is now 19 minutes away. Until 09:50:59.9 it
        // still counted as 20.
        f.clock.advance(0.2);
        QCOMPARE(relative(), QStringLiteral("in 19 min"));
        // Compares the row pointers: the same widget has to be there still. A rebuilt list could
        // show the right text and yet lose the hover and the selection.
        QCOMPARE(list->rows(), QList<DayRowView*>{row});
        QVERIFY(row->isHovered());
        QVERIFY(row->isSelected());

        const int shown = f.clock.pendingTimers();
        view->hide();
        QCOMPARE(f.clock.pendingTimers(), shown - 1);
        f.clock.advance(300);
        QCOMPARE(relative(), QStringLiteral("in 19 min"));
        view->show();
        // Five minutes passed while hidden, so the time is 09:56:00.1. The plain check demands
        // that showing the view corrects the text at once, before any tick.
        QCOMPARE(relative(), QStringLiteral("in 14 min"));
        f.clock.advance(840); // 10:10:00.1
        QCOMPARE(relative(), QStringLiteral("Now"));
        QCOMPARE(list->rows(), QList<DayRowView*>{row});
    }

    void newEventCalendarFallsBack() {
        CalendarColumnFixture f;
        f.make();
        // A set whose calendar for new events cannot take them gets the first writable it shows.
        CalendarSet family =
            f.set(QStringLiteral("cs-family"), QStringLiteral("Family"), {"home", "holidays"});
        // Chooses "holidays", the set's read-only calendar, for new events. Of the two calendars
        // shown, "home" is then the one left that can take them.
        family.newEvents = family.calendars.last();
        // The list is stored before the ID of the open set, so that the ID names a set that exists
        // by the time it is written.
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{family});
        f.settings.set(Setting::calendarSet(), family.id);
        QCOMPARE(f.controller->newEventCalendarID(), std::optional<QString>("home"));
        // A set showing nothing writable gets the first writable calendar of all.
        const CalendarSet subscribed =
            f.set(QStringLiteral("cs-subscribed"), QStringLiteral("Sub"), {"holidays"});
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{subscribed});
        f.settings.set(Setting::calendarSet(), subscribed.id);
        // "home" is not in this set, so the answer comes from outside what the open tab shows.
        QCOMPARE(f.controller->newEventCalendarID(), std::optional<QString>("home"));
    }

    void groupedMenus() {
        // Both calendars share one account, so there is nothing to tell apart and no heading
        // appears. They are given as B, A and must come out as A, B, sorted by title.
        const QList<CalendarInfo> one = {{"b", "B", {}, "Online", true}, {"a", "A", {}, "Online", true}};
        QMenu single;
        CalendarController::addGrouped(
            one, single, [&single](const CalendarInfo& info) { return new QAction(info.title, &single); });
        QCOMPARE(actionTexts(single), QStringList({"A", "B"}));
        const QList<CalendarInfo> two = {{"w", "Work", {}, "Online", true},
                                         {"h", "Holidays", {}, "Subscribed", false}};
        QMenu grouped;
        CalendarController::addGrouped(
            two, grouped, [&grouped](const CalendarInfo& info) { return new QAction(info.title, &grouped); });
        // With two accounts each group gets a heading, and a bare separator stands between the
        // groups but not before the first.
        QCOMPARE(actionTexts(grouped), QStringList({"[Online]", "Work", "—", "[Subscribed]", "Holidays"}));
    }

    void buttonsFollowAccess() {
        // The argument makes a fixture whose calendar access is refused. With nothing to filter,
        // search or add to, the header offers neither buttons nor tabs.
        CalendarColumnFixture refused(false);
        refused.make();
        QVERIFY(refused.controller->buttons().isEmpty());
        QVERIFY(refused.controller->tabs().isEmpty());
        CalendarColumnFixture f;
        f.make();
        QStringList ids;
        for (const HeaderButton& button : f.controller->buttons())
            ids.append(button.id);
        // The order counts too, since the filter test takes the first button to be the filter.
        QCOMPARE(ids,
                 QStringList({"calendar.filter", "calendar.search", "calendar.refresh", "calendar.new"}));
    }

    void calendarsFilter() {
        CalendarColumnFixture f;
        f.make();
        QVERIFY(!f.controller->filterIsOn());
        // Ids of calendars that are gone do not turn the filter on and stay through a toggle.
        f.settings.set(Setting::calendarHidden(), QStringList{"gone"});
        // Only hidden IDs that belong to a known calendar count towards the filter. A leftover
        // such as "gone" hides nothing, so the button must not claim otherwise.
        QVERIFY(!f.controller->filterIsOn());
        auto menu = f.controller->filterMenu();
        action(*menu, QStringLiteral("Home"))->trigger();
        QCOMPARE(f.settings.value(Setting::calendarHidden()), QStringList({"gone", "home"}));
        QVERIFY(f.controller->filterIsOn());
        QCOMPARE(f.controller->buttons().first().symbol,
                 QStringLiteral("line.3.horizontal.decrease.circle.fill"));
        // Alt-choosing shows only that calendar; the gone ids drop out.
        f.alt = true;
        menu = f.controller->filterMenu();
        action(*menu, QStringLiteral("Work"))->trigger();
        // Showing only "work" is stored as hiding the other two known calendars. The list is made
        // afresh from those, which is how "gone" disappears.
        QCOMPARE(f.settings.value(Setting::calendarHidden()), QStringList({"holidays", "home"}));
        menu = f.controller->filterMenu();
        action(*menu, QStringLiteral("Show All"))->trigger();
        QCOMPARE(f.settings.value(Setting::calendarHidden()), QStringList());
        // With a set open the filter is off and names the set; toggling changes the set.
        f.alt = false;
        f.settings.set(Setting::calendarHidden(), QStringList{"home"});
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{f.set("cs-a", "Team", {"work"})});
        f.settings.set(Setting::calendarSet(), QStringLiteral("cs-a"));
        QVERIFY(!f.controller->filterIsOn());
        QVERIFY(f.controller->buttons().first().tooltip.contains(QStringLiteral("“Team”")));
        menu = f.controller->filterMenu();
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Shown in “Team”"));
        // "home" is hidden in the general filter but merely absent from the set. The toggle
        // therefore adds it to the set, and the general list must still say "home" afterwards,
        // ready for when the default tab is opened again.
        action(*menu, QStringLiteral("Home"))->trigger();
        // The expected set is wrapped in parentheses because the macro would otherwise split it
        // into two arguments at the comma between the braces.
        QCOMPARE(CalendarSets::shownIDs(*f.controller->openSet(), f.controller->calendarMembers()),
                 (QSet<QString>{"work", "home"}));
        QCOMPARE(f.settings.value(Setting::calendarHidden()), QStringList{"home"});
    }

    void setTabs() {
        CalendarColumnFixture f;
        f.make();
        QVERIFY(f.controller->tabs().isEmpty());
        // Without sets there is no tab bar, so even the number of the default tab is turned down.
        QVERIFY(!f.controller->selectTab(1));
        QList<CalendarSet> sets;
        for (int index = 1; index <= 20; ++index)
            sets.append(
                f.set(QStringLiteral("cs-%1").arg(index), QStringLiteral("Set %1").arg(index), {"work"}));
        f.settings.set(Setting::calendarSets(), sets);
        const QList<HeaderTab> tabs = f.controller->tabs();
        // The 20 sets and the default tab before them.
        QCOMPARE(tabs.size(), 21);
        QVERIFY(tabs[0].tooltip.endsWith(QStringLiteral(" (Ctrl+1)")));
        QVERIFY(tabs[8].tooltip.endsWith(QStringLiteral(" (Ctrl+9)")));
        // Shortcuts exist for the digits 1 to 9 only, so the tenth tab, index 9, has none.
        QVERIFY(!tabs[9].tooltip.contains(QStringLiteral("Ctrl")));
        QCOMPARE(f.controller->selectedTab(), std::optional<QString>("default"));
        // Tabs are numbered from 1 here and the default tab is number 1, so number 3 is the second
        // set, "cs-2". Valid numbers run from 1 to 21, which makes 0 and 22 the nearest ones to be
        // refused.
        QVERIFY(f.controller->selectTab(3));
        QCOMPARE(f.settings.value(Setting::calendarSet()), QStringLiteral("cs-2"));
        QVERIFY(!f.controller->selectTab(0));
        QVERIFY(!f.controller->selectTab(22));
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.setOpened")));
    }

    void movingAndDeletingSets() {
        CalendarColumnFixture f;
        f.make();
        f.settings.set(Setting::calendarSets(),
                       QList<CalendarSet>{f.set("cs-a", "A", {"work"}), f.set("cs-b", "B", {"home"}),
                                          f.set("cs-c", "C", {"work"})});
        // The first set dragged to tab 3 goes to set index 2.
        f.controller->moveTab(QStringLiteral("cs-a"), 3);
        QStringList order;
        for (const CalendarSet& set : f.settings.value(Setting::calendarSets()))
            order.append(set.id);
        QCOMPARE(order, QStringList({"cs-b", "cs-c", "cs-a"}));

        f.settings.set(Setting::calendarSet(), QStringLiteral("cs-b"));
        // The second button declines, so all three sets remain. The first button, scripted below,
        // confirms the deletion.
        f.dialogs.scriptedResponses = {Dialogs::secondButton};
        f.controller->confirmDeleteSet(QStringLiteral("cs-b"));
        QCOMPARE(f.settings.value(Setting::calendarSets()).size(), 3);
        f.dialogs.scriptedResponses = {Dialogs::firstButton};
        f.controller->confirmDeleteSet(QStringLiteral("cs-b"));
        QCOMPARE(f.settings.value(Setting::calendarSets()).size(), 2);
        // The deleted set was the open one. The setting must go back to the default tab, or it
        // would go on naming a set that no longer exists.
        QCOMPARE(f.settings.value(Setting::calendarSet()), QStringLiteral("default"));
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.setDeleted")));
        // The default tab has a menu as well, with a single entry, even while other sets exist.
        QCOMPARE(f.controller->menu(QStringLiteral("default"))->actions().size(), 1);
    }

    void newSetFromTheForm() {
        CalendarColumnFixture f;
        f.make();
        // Hiding one calendar makes the default tab show less than everything, so the form's first
        // ticks can be told apart from a form that ticks all boxes.
        f.settings.set(Setting::calendarHidden(), QStringList{"home"});
        f.controller->view()->show();
        f.controller->showSetForm(std::nullopt, nullptr);
        CalendarSetForm* form = f.controller->setForm();
        QVERIFY(form);
        // A new set starts with what the open tab shows.
        QVERIFY(form->box(QStringLiteral("work"))->isChecked());
        QVERIFY(!form->box(QStringLiteral("home"))->isChecked());
        // Ten characters more than a name may have: the stored name is cut to 60 and the set is
        // still accepted.
        form->nameField()->setText(QString(70, QLatin1Char('n')));
        form->done();
        const QList<CalendarSet> sets = f.settings.value(Setting::calendarSets());
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.first().name.size(), 60);
        QVERIFY(QRegularExpression(QStringLiteral("^cs-[0-9a-f]{8}$")).match(sets.first().id).hasMatch());
        // The new set is opened as soon as it is made, so the setting holds its generated ID.
        QCOMPARE(f.settings.value(Setting::calendarSet()), sets.first().id);
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.setAdded")));
    }

    void setWritesNotKeptAreNotDone() {
        CalendarColumnFixture f;
        f.make();
        // An edit of a set deleted while its form was open.
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{f.set("cs-a", "A", {"work"})});
        f.controller->view()->show();
        f.controller->showSetForm(QStringLiteral("cs-a"), nullptr);
        // A QPointer turns null if the form is destroyed, where a plain pointer would be left
        // dangling while the settings change underneath it.
        QPointer<CalendarSetForm> form = f.controller->setForm();
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{});
        form->done();
        // Usage is recorded only for a change that was kept. With the set gone the edit has
        // nowhere to go, so it must leave no line.
        QVERIFY(!f.shell.usages.contains(QStringLiteral("calendar.setEdited")));
        // A new set when the list filled up meanwhile: the store refuses a 21st.
        QList<CalendarSet> sets;
        // With 19 sets there is room for one more when the form opens. The twentieth, added while
        // it is open, takes that place, so the limit has to be met when the form is done and not
        // only at the start.
        for (int index = 1; index <= 19; ++index)
            sets.append(
                f.set(QStringLiteral("cs-%1").arg(index), QStringLiteral("S%1").arg(index), {"work"}));
        f.settings.set(Setting::calendarSets(), sets);
        f.controller->showSetForm(std::nullopt, nullptr);
        form = f.controller->setForm();
        sets.append(f.set(QStringLiteral("cs-20"), QStringLiteral("S20"), {"work"}));
        f.settings.set(Setting::calendarSets(), sets);
        form->nameField()->setText(QStringLiteral("One more"));
        form->done();
        QCOMPARE(f.settings.value(Setting::calendarSets()).size(), 20);
        // An ID that was never stored must not become the open set, so the default tab stays open.
        QCOMPARE(f.settings.value(Setting::calendarSet()), QStringLiteral("default"));
        QVERIFY(!f.shell.usages.contains(QStringLiteral("calendar.setAdded")));
    }

    void setFormMeasures_data() {
        QTest::addColumn<int>("calendars");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("listHeight");
        QTest::addColumn<bool>("scrolls");
        // A row is 22 high. Five calendars and two account headings make 7 rows, 7 × 22 = 154.
        // Thirteen calendars would need at least 286, but the list stops at 12 rows, 264, and
        // scrolls. An empty list keeps the height of one row.
        QTest::newRow("7 rows") << 5 << 2 << 154 << false;
        QTest::newRow("13 calendars") << 13 << 1 << 264 << true;
        QTest::newRow("none") << 0 << 0 << 22 << false;
    }

    void setFormMeasures() {
        QFETCH(int, calendars);
        QFETCH(int, accounts);
        QFETCH(int, listHeight);
        QFETCH(bool, scrolls);
        QList<CalendarInfo> list;
        for (int index = 0; index < calendars; ++index)
            list.append({QString::number(index),
                         QStringLiteral("Calendar %1").arg(index),
                         {},
                         QStringLiteral("Account %1").arg(accounts > 1 && index >= 3 ? 2 : 1),
                         index != 0});
        CalendarSetForm form(list, {}, std::nullopt, std::nullopt);
        // The height and the scroll bar's range are settled by the layout, which runs when the
        // form is shown, so they are read only afterwards.
        form.show();
        QCOMPARE(form.list()->height(), listHeight);
        QCOMPARE(form.list()->verticalScrollBar()->maximum() > 0, scrolls);
        // Nothing writable ticked: the choice of a calendar for new events is off.
        QCOMPARE(form.newEventsPopUp()->currentText(), QStringLiteral("—"));
        QVERIFY(!form.newEventsPopUp()->isEnabled());
    }

    // "New Event" in the day list opens the form on the day the list shows: in the column beside
    // the month and in the day popover of a low column.
    void newEventInTheDayList() {
        CalendarColumnFixture f;
        QWidget* view = f.makeShown();
        CalendarColumnView* column = f.controller->columnView();
        // Two days after today, so a form that wrongly opened on the current day would be noticed.
        const QDateTime day = utcCalendar().addDays(utcCalendar().startOfDay(f.now()), 2);
        f.controller->select(day);
        QVERIFY(column->dayView()->isVisible());
        QVERIFY(column->dayView()->newButton()->isEnabled());
        column->dayView()->newButton()->click();
        QVERIFY(column->showsForm());
        QCOMPARE(column->formView()->startTime()->currentText(), EventFormTimes::timeText(ClockTime{9, 0}));
        QTest::keyClick(column->formView()->titleField(), Qt::Key_Escape);
        QVERIFY(!column->showsForm());

        // At this size the day list no longer fits beside the month and moves into a popover that
        // opens from a click on the day.
        view->resize(300, 250);
        const QDateTime next = day.addDays(1);
        f.controller->select(next);
        column->dayClicked(next);
        QVERIFY(column->dayPopover());
        column->dayPopoverList()->newButton()->click();
        QVERIFY(column->showsForm());
        QTest::keyClicks(column->formView()->titleField(), QStringLiteral("From the popover"));
        column->formView()->save();
        // Saving ends through the event loop and the controller has to read the day again, so the
        // count is awaited. The start checked next is 32,400 seconds after midnight, 09:00 on the
        // popover's day.
        QTRY_COMPARE(f.controller->events(next).size(), 1);
        QCOMPARE(f.controller->events(next).first().start, next.addSecs(9 * 3600));
    }

    // An ampersand in a calendar's name is shown, not taken for a mnemonic.
    void ampersandsInNames() {
        const QList<CalendarInfo> list{{"b", "Birthdays & Anniversaries", {}, "Tom & Jerry", true}};
        CalendarSetForm form(list, {}, std::nullopt, std::nullopt);
        // The action is never shown. Its iconText() strips mnemonics the way Qt does for menus:
        // "&&" becomes "&", while a single "&" is removed. Getting the name back whole therefore
        // proves that the box's text had the ampersand doubled.
        QAction shown;
        shown.setText(form.box("b")->text());
        QCOMPARE(shown.iconText(), QStringLiteral("Birthdays & Anniversaries"));
        form.show();
        QVERIFY(form.grab().save(artifactsPath(QStringLiteral("calendar-set-form-ampersand.png"))));

        // The calendars menu names an open set as it was typed.
        CalendarColumnFixture f;
        f.make();
        f.settings.set(Setting::calendarSets(), QList<CalendarSet>{f.set("cs-a", "Tom & Jerry", {"work"})});
        f.settings.set(Setting::calendarSet(), QStringLiteral("cs-a"));
        const auto menu = f.controller->filterMenu();
        // Read through iconText() for the same reason: the raw text would contain the doubled
        // ampersand.
        QCOMPARE(menu->actions().first()->iconText(), QStringLiteral("Shown in “Tom & Jerry”"));
    }

    void search() {
        CalendarColumnFixture f;
        const QDateTime now = f.now();
        // One event ahead and two behind, at 3 and 9 days. The accent in the first title also
        // checks that "CAFE" matches regardless of case and accents.
        f.addEvent(QStringLiteral("Café planning"), now.addDays(2), now.addDays(2).addSecs(3600));
        f.addEvent(QStringLiteral("cafe review"), now.addDays(-3), now.addDays(-3).addSecs(3600));
        f.addEvent(QStringLiteral("cafe old"), now.addDays(-9), now.addDays(-9).addSecs(3600));
        f.make();
        QSignalSpy searched(f.controller.get(), &CalendarController::searched);
        f.controller->beginSearch();
        // Waits for the first search result before the view is read; with no text entered yet it
        // shows the hint.
        QTRY_VERIFY(!searched.isEmpty());
        CalendarSearchView* view = f.controller->columnView()->searchView();
        QCOMPARE(view->messageLabel()->text(),
                 QStringLiteral("Search titles, places and notes, a year back and a year ahead."));
        f.controller->searchTextChanged(QStringLiteral("CAFE"));
        QTRY_COMPARE(view->eventRows().size(), 3);
        QStringList shown;
        // rows() also contains headings, which eventRows() leaves out. Both kinds are gathered
        // here so that the place of the heading is checked along with the order of the events.
        for (const QWidget* row : view->rows())
            if (const auto* label = qobject_cast<const QLabel*>(row); label && label->text() == "Earlier")
                shown.append(QStringLiteral("Earlier"));
            else if (const auto* event = qobject_cast<const EventRowView*>(row))
                shown.append(event->event().title);
        // Coming events stand first. Past ones follow under the heading with the nearest first, so
        // 3 days ago comes before 9 days ago.
        QCOMPARE(shown, QStringList({"Café planning", "Earlier", "cafe review", "cafe old"}));
        QCOMPARE(view->chosen(), std::optional<int>(0));
        // Down twice, once more on the last stays; Up comes back.
        QTest::keyClick(view->field(), Qt::Key_Down);
        // The highlight goes from 0 to 1 to 2 and then stays at 2, the last of three events. It
        // counts events only, so the heading is stepped over.
        QTest::keyClick(view->field(), Qt::Key_Down);
        QTest::keyClick(view->field(), Qt::Key_Down);
        QCOMPARE(view->chosen(), std::optional<int>(2));
        QTest::keyClick(view->field(), Qt::Key_Up);
        QCOMPARE(view->chosen(), std::optional<int>(1));
        // A change in the store keeps the highlighted event.
        f.addEvent(QStringLiteral("cafe new"), now.addDays(5), now.addDays(5).addSecs(3600));
        QTRY_COMPARE(view->eventRows().size(), 4);
        // The added event lies ahead and is listed before the past ones, which moves "cafe review"
        // from index 1 to 2. The highlight has to follow the event, not the number.
        QCOMPARE(view->eventRows()[*view->chosen()]->event().title, QStringLiteral("cafe review"));
        // Return opens the event's day with the event selected.
        QTest::keyClick(view->field(), Qt::Key_Return);
        QVERIFY(!f.controller->isSearching());
        // Only the beginning is compared, because the key goes on after the event's ID. With
        // nothing selected the empty string fails the check.
        QTRY_COMPARE(f.controller->columnView()->dayView()->selectedID().value_or(QString()).startsWith(
                         "event:cafe review"),
                     true);
    }

    void screenshots() {
        CalendarColumnFixture f;
        const QDateTime today = utcCalendar().startOfDay(f.now());
        f.addEvent(QStringLiteral("Standup"), today.addSecs(9 * 3600), today.addSecs(9 * 3600 + 900));
        f.addEvent(QStringLiteral("Design review"), today.addSecs(11 * 3600), today.addSecs(12 * 3600));
        f.addEvent(QStringLiteral("Dentist"), today.addSecs(16 * 3600), today.addSecs(17 * 3600),
                   QStringLiteral("home"));
        f.addEvent(QStringLiteral("Planning"), today.addDays(2).addSecs(10 * 3600),
                   today.addDays(2).addSecs(11 * 3600));
        f.addEvent(QStringLiteral("Dinner"), today.addDays(4).addSecs(19 * 3600),
                   today.addDays(4).addSecs(21 * 3600), QStringLiteral("home"));
        QWidget* view = f.makeShown();
        QVERIFY(view->grab().save(artifactsPath(QStringLiteral("calendar-month.png"))));

        view->resize(300, 250);
        f.controller->show();
        CalendarColumnView* column = f.controller->columnView();
        column->dayClicked(f.controller->selectedDay());
        QVERIFY(column->dayPopover());
        QWidget* popover = column->dayPopover();
        // The popover is a window of its own, so its position is in screen coordinates and has to
        // be turned into the view's before drawing.
        const QPoint offset = view->mapFromGlobal(popover->pos());
        // The popover can reach below the column. With an offset of 200 and a height of 300 the
        // picture would be 500 high, not the view's 250. The width stays that of the view.
        QPixmap picture(QSize(view->width(), std::max(view->height(), offset.y() + popover->height())));
        // A new pixmap has undefined contents, so the part below the view would otherwise be
        // garbage.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        view->render(&painter);
        // Rendering the view leaves out separate windows, so the popover is grabbed on its own and
        // drawn last, on top of the month.
        painter.drawPixmap(offset, popover->grab());
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        QVERIFY(picture.save(artifactsPath(QStringLiteral("calendar-day.png"))));
    }

    // New Event opens the form at 09:00 on the day; a title and Save make the event once, however
    // often Save is pressed, and close the form. Return in the month opens it again, Escape closes.
    void theFormMakesEvents() {
        CalendarColumnFixture f;
        f.makeShown();
        CalendarColumnView* column = f.controller->columnView();
        const QDateTime day = utcCalendar().addDays(utcCalendar().startOfDay(f.now()), 2);
        f.controller->newEvent(day);
        QVERIFY(column->showsForm());
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.newEventForm")));
        EventFormView* form = column->formView();
        QCOMPARE(form->startTime()->currentText(), EventFormTimes::timeText(ClockTime{9, 0}));
        QCOMPARE(form->endTime()->currentText(), EventFormTimes::timeText(ClockTime{10, 0}));
        QCOMPARE(column->formWindow()->width(), EventFormView::formWidth);
        QTest::keyClicks(form->titleField(), QStringLiteral("Lunch"));
        form->toggleTimes();
        QVERIFY(column->formWindow()->grab().save(artifactsPath(QStringLiteral("event-form-times.png"))));
        form->save();
        // Called again before the event loop has run, right after the first save. The count of one
        // event further down would become two if both calls went through.
        form->save();
        QTRY_VERIFY(!column->showsForm());
        QTRY_COMPARE(f.controller->events(day).size(), 1);
        QCOMPARE(f.controller->events(day).first().title, QStringLiteral("Lunch"));
        QCOMPARE(f.controller->events(day).first().start, day.addSecs(9 * 3600));

        QTest::keyClick(column->monthView(), Qt::Key_Return);
        QVERIFY(column->showsForm());
        // The pointer taken earlier is used again: the column keeps one form view and reopens it,
        // so state left from the last use has to be reset each time.
        QTest::keyClick(form->titleField(), Qt::Key_Escape);
        QVERIFY(!column->showsForm());
    }

    // A save the store refuses keeps the form open with the store's words and records nothing;
    // a click elsewhere in the column closes the form; a late save leaves a newer form alone.
    void aRefusedSaveKeepsTheForm() {
        CalendarColumnFixture f;
        GatedSource gated(f.source);
        // Set before the service is built, so every save in the first half of the test is refused.
        // Reads still pass through to the fixture's source.
        gated.refuseSaves = CalendarError{QStringLiteral("The calendar is read-only.")};
        CalendarService service(
            gated, f.settings, f.callbacks(), [&f] { return f.now(); }, [] { return utcCalendar(); });
        waitFor(service.requestAccess());
        CalendarController::Services services{service, f.settings, f.shell, f.dialogs, f.clock};
        services.now = [&f] { return f.now(); };
        services.calendar = [] { return utcCalendar(); };
        CalendarController controller(std::move(services));
        QTRY_COMPARE(controller.neighborEvents().size(), 2);
        QWidget* view = controller.view();
        view->resize(760, 420);
        view->show();
        controller.show();
        CalendarColumnView* column = controller.columnView();
        const QDateTime day = utcCalendar().addDays(utcCalendar().startOfDay(f.now()), 1);
        controller.newEvent(day);
        EventFormView* form = column->formView();
        form->titleField()->setText(QStringLiteral("Lunch"));
        // Taken after the form has opened, since opening it records a line too. From here on a
        // refused save must add nothing.
        const QStringList before = f.shell.usages;
        form->save();
        // Asks whether the label would be visible if the form were, which does not depend on the
        // state of the windows above it.
        QTRY_VERIFY(form->errorLabel()->isVisibleTo(form));
        QCOMPARE(form->errorLabel()->text(), QStringLiteral("The calendar is read-only."));
        QVERIFY(column->showsForm());
        QCOMPARE(f.shell.usages, before);

        QTest::mouseClick(column->monthView(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!column->showsForm());

        // A save that ends after another form opened leaves that form open.
        gated.refuseSaves.reset();
        gated.holdSaves = true;
        controller.newEvent(day);
        form->titleField()->setText(QStringLiteral("Lunch"));
        form->save();
        QCOMPARE(gated.heldSaves.size(), size_t(1));
        // The same form view now belongs to the next day while the first save is still unanswered.
        // When the answer comes, the controller has to tell that it concerns the earlier use of
        // the form.
        controller.newEvent(day.addDays(1));
        gated.releaseSave(0);
        // Waits until the first event has arrived in its day, which shows that the late answer was
        // handled. Only then does the form still being open mean something.
        QTRY_COMPARE(titles(controller.events(day)), QStringList{QStringLiteral("Lunch")});
        QVERIFY(column->showsForm());
        QVERIFY(form->errorLabel()->isHidden());
    }

    // An event of a calendar that allows no changes opens for reading, with Close only.
    void aReadOnlyEventIsOnlyShown() {
        CalendarColumnFixture f;
        const QDateTime today = utcCalendar().startOfDay(f.now());
        f.addEvent(QStringLiteral("Holiday"), today.addSecs(9 * 3600), today.addSecs(10 * 3600),
                   QStringLiteral("holidays"));
        f.addEvent(QStringLiteral("Review"), today.addSecs(11 * 3600), today.addSecs(12 * 3600));
        f.makeShown();
        EventFormView* form = f.controller->columnView()->formView();
        const QList<CalendarEvent> events = f.controller->events(today);
        QCOMPARE(titles(events), (QStringList{QStringLiteral("Holiday"), QStringLiteral("Review")}));
        f.controller->edit(events[0]);
        QVERIFY(form->isReadOnly());
        QVERIFY(form->titleField()->isReadOnly());
        QVERIFY(form->saveButton()->isHidden());
        QCOMPARE(form->cancelButton()->text(), QStringLiteral("Close"));
        // The second event is opened without closing the first, in the same form view. Everything
        // the read-only state changed, the title field, the Save button and the name of the other
        // button, has to be changed back.
        f.controller->edit(events[1]);
        QVERIFY(!form->isReadOnly());
        QVERIFY(!form->saveButton()->isHidden());
        QCOMPARE(form->cancelButton()->text(), QStringLiteral("Cancel"));
    }

    // Right after a start the rows can come before the calendars they belong to: an event opened
    // then is not taken for one that cannot be changed.
    void anEventOpenedBeforeItsCalendarsAreKnownCanBeChanged() {
        CalendarColumnFixture f;
        const QDateTime today = utcCalendar().startOfDay(f.now());
        f.addEvent(QStringLiteral("Review"), today.addSecs(11 * 3600), today.addSecs(12 * 3600));
        GatedSource gated(f.source);
        CalendarService service(
            gated, f.settings, f.callbacks(), [&f] { return f.now(); }, [] { return utcCalendar(); });
        service.start();
        // Set before the refresh, so that its request for calendars stays unanswered while the
        // events are let through.
        gated.holdCalendars = true;
        service.refresh();
        CalendarController::Services services{service, f.settings, f.shell, f.dialogs, f.clock};
        services.now = [&f] { return f.now(); };
        services.calendar = [] { return utcCalendar(); };
        CalendarController controller(std::move(services));
        QTRY_COMPARE(titles(controller.events(today)), QStringList{QStringLiteral("Review")});
        // Makes sure the test is in the state it is about, with events present and calendars
        // missing. If the calendars were known already, the edit below would be an ordinary one.
        QVERIFY(service.calendars().isEmpty());

        controller.edit(controller.events(today).constFirst());
        CalendarColumnView* column = controller.columnView();
        // Two behaviours are accepted until the calendars come: the form may wait, or open ready
        // for changes. Opening read-only is the one outcome ruled out.
        QVERIFY(!column->showsForm() || !column->formView()->isReadOnly());
        gated.releaseCalendars();
        // Once the calendars are known the form has to be open, whichever of the two happened, and
        // the request to edit must not have been lost in between.
        QTRY_VERIFY(column->showsForm());
        QVERIFY(!column->formView()->isReadOnly());
        QCOMPARE(column->formView()->titleField()->text(), QStringLiteral("Review"));
    }

    void messagesStayTheirWholeTime() {
        CalendarColumnFixture f;
        f.make();
        CalendarColumnView* view = f.controller->columnView();
        view->resize(400, 500);
        view->show();
        f.controller->showMessage(QStringLiteral("first"));
        f.clock.advance(3);
        f.controller->showMessage(QStringLiteral("second"));
        // This is 5.5 seconds after the first message and 2.5 after the second. If the first
        // message's 5 seconds were still running, they would have taken the second one away by
        // now.
        f.clock.advance(2.5);
        QVERIFY(view->messageLabel()->isVisible());
        QCOMPARE(view->messageLabel()->text(), QStringLiteral("second"));
        // The second message has now had 5 seconds of its own, so it has to be gone.
        f.clock.advance(2.5);
        QVERIFY(!view->messageLabel()->isVisible());
    }
};

BRINDLET_TEST(TestCalendarController)
#include "tst_CalendarController.moc"
