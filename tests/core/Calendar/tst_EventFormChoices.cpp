/*
 * Tests the logic behind the event and reminder forms without any widgets: menu contents and
 * selection, summary texts, and the way from stored reminder to form values and back to a draft.
 * Menu entries carry a value next to their title, and the tests turn the selected value back into
 * a rule or offset to show that nothing is lost. Dates lie in May 2026 in UTC, so results do not
 * depend on the machine's time zone. Expected clock texts are made with the formatter the forms
 * use, which keeps these tests free of any assumption about its format.
 */
#include "TestRegistry.h"
#include "core/Calendar/AlertChoices.h"
#include "core/Calendar/EventDetails.h"
#include "core/Calendar/EventFormMenus.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Calendar/ReminderFormRules.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;

// The columns below hold these types, and QFETCH gets them back through the meta type system.
Q_DECLARE_METATYPE(std::optional<RepeatRule>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ReminderPriority)

namespace {

// Built on the first call and then shared by reference for the rest of the run.
const CalendarMath& utc() {
    static const CalendarMath calendar(QTimeZone::utc(), Qt::Monday, 4);
    return calendar;
}

QDateTime at(int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(2026, 5, day), QTime(hour, minute), QTimeZone::utc());
}

QString time(int hour, int minute = 0) {
    return EventFormTimes::timeText(ClockTime{hour, minute});
}

CalendarInfo calendar(const QString& id, const QString& title, const QString& account) {
    return CalendarInfo{id, title, {0.2, 0.4, 0.6}, account, true};
}

} // namespace

class TestEventFormChoices : public QObject {
    Q_OBJECT

private slots:
    void repeatMenus() {
        const FormMenu weekly = EventFormMenus::repeat(RepeatRule::weekly);
        // A known rule gives seven entries. Without one, as further down, an eighth entry "Custom"
        // is added at index 7 and selected, so that the form can show a rule it has no entry for.
        QCOMPARE(weekly.entries.size(), 7);
        QCOMPARE(weekly.entries[weekly.selected].title, RepeatRules::title(RepeatRule::weekly));
        QCOMPARE(EventFormMenus::rule(weekly.entries[weekly.selected].value), RepeatRule::weekly);

        const FormMenu custom = EventFormMenus::repeat(std::nullopt);
        QCOMPARE(custom.entries.size(), 8);
        QCOMPARE(custom.selected, 7);
        QCOMPARE(custom.entries.last().title, QStringLiteral("Custom"));
        // Custom maps back to no rule, the same value the menu was built from, so an untouched
        // menu does not turn it into a simple rule.
        QCOMPARE(EventFormMenus::rule(custom.entries.last().value), std::nullopt);
    }

    void alertMenus_data() {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<double>("selected");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("selectedIndex");
        // Offsets start at menu index 2, after "None" and the separator. An offset that is not in
        // the standard list is added in front of it and so lands on index 2. The standard 15
        // minutes sit at index 5, the fourth offset.
        QTest::newRow("20 minutes before, not offered") << false << -1200.0 << 1 << 2;
        QTest::newRow("15 minutes before") << false << -900.0 << 0 << 5;
        QTest::newRow("all-day, 09:00 on the day") << true << 32400.0 << 0 << 2;
    }
    void alertMenus() {
        QFETCH(bool, allDay);
        QFETCH(double, selected);
        QFETCH(int, extra);
        QFETCH(int, selectedIndex);
        // The same list has to go into both the size check and the menu, since it is this step
        // that adds the missing selected offset.
        const QList<double> offsets = EventFormMenus::alertOffsets(allDay, selected);
        const QList<double>& standard = allDay ? AlertChoices::allDay() : AlertChoices::timed();
        QCOMPARE(offsets.size(), standard.size() + extra);
        const FormMenu menu = EventFormMenus::offsets(offsets, selected, allDay, EventFormTimes::timeText);
        QCOMPARE(menu.entries[0].title, QStringLiteral("None"));
        QCOMPARE(menu.entries[1].kind, FormMenu::Kind::separator);
        QCOMPARE(menu.selected, selectedIndex);
        QCOMPARE(EventFormMenus::offset(menu.entries[menu.selected].value), selected);
        QCOMPARE(EventFormMenus::offset(menu.entries[0].value), std::nullopt);
        // No alert selects "None" even when the list holds an extra offset.
        QCOMPARE(EventFormMenus::offsets(offsets, std::nullopt, allDay, EventFormTimes::timeText).selected,
                 0);
    }

    // Accounts and titles in the file manager's order, headers only for several accounts; an
    // unknown choice takes the first calendar.
    void calendarMenus() {
        // The two Work calendars are kept apart in the input so that grouping has to bring them
        // together. "Team 9" sorts before "Team 10" because digits are compared as numbers; plain
        // text order would reverse them.
        const QList<CalendarInfo> calendars{
            calendar(QStringLiteral("w"), QStringLiteral("Team 10"), QStringLiteral("Work")),
            calendar(QStringLiteral("o"), QStringLiteral("Feeds"), QStringLiteral("Online")),
            calendar(QStringLiteral("h"), QStringLiteral("Family"), QStringLiteral("Home 2")),
            calendar(QStringLiteral("x"), QStringLiteral("Team 9"), QStringLiteral("Work"))};
        const FormMenu menu = EventFormMenus::calendars(calendars, QStringLiteral("x"));
        QCOMPARE(
            menu.titles(),
            (QStringList{QStringLiteral("[Home 2]"), QStringLiteral("Family"), QStringLiteral("—"),
                         QStringLiteral("[Online]"), QStringLiteral("Feeds"), QStringLiteral("—"),
                         QStringLiteral("[Work]"), QStringLiteral("Team 9"), QStringLiteral("Team 10")}));
        QCOMPARE(menu.entries[menu.selected].value.toString(), QStringLiteral("x"));
        QCOMPARE(menu.entries[1].color, calendars[2].color);
        // Index 0 is the header of the first account, so the fallback is 1, the first entry that
        // is a calendar.
        QCOMPARE(EventFormMenus::calendars(calendars, QStringLiteral("gone")).selected, 1);

        // One account needs no header, so here the fallback is index 0.
        const FormMenu single = EventFormMenus::calendars(calendars.mid(0, 1), {});
        QCOMPARE(single.titles(), QStringList{QStringLiteral("Team 10")});
        QCOMPARE(single.selected, 0);
        // An empty menu has no valid index, so selected is -1 and must be checked before it is
        // used to index entries.
        QCOMPARE(EventFormMenus::calendars({}, {}).selected, -1);
    }

    void whenDetails_data() {
        QTest::addColumn<std::optional<RepeatRule>>("rule");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<std::optional<double>>("alert");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("detail");
        // Declared as an optional because a value streamed into a row must have exactly the type
        // of its column.
        const std::optional<RepeatRule> never = RepeatRule::never;
        QTest::newRow("nothing") << never << false << std::optional<double>() << false
                                 << QStringLiteral("Add alert or repeat");
        // With nothing to show, the read-only flag decides between an invitation to add something
        // and a plain statement.
        QTest::newRow("nothing, read-only")
            << never << false << std::optional<double>() << true << QStringLiteral("No alert or repeat");
        // A custom rule arrives as an empty optional with the custom flag set. It has no title of
        // its own, so the text says only "Repeats", followed by the alert.
        QTest::newRow("custom rule and an alert")
            << std::optional<RepeatRule>() << true << std::optional<double>(-900) << false
            << QStringLiteral("Repeats · 15 Minutes Before");
        QTest::newRow("weekly") << std::optional<RepeatRule>(RepeatRule::weekly) << false
                                << std::optional<double>() << false << QStringLiteral("Every Week");
    }
    void whenDetails() {
        QFETCH(std::optional<RepeatRule>, rule);
        QFETCH(bool, custom);
        QFETCH(std::optional<double>, alert);
        QFETCH(bool, readOnly);
        QFETCH(QString, detail);
        QCOMPARE(EventFormTimes::detail(rule, custom, alert, false, readOnly), detail);
    }

    void remindersFromTheEventSide_data() {
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("hasTime");
        QTest::newRow("9:30") << time(9, 30) << false << at(4, 9, 30) << true;
        // The all-day flag wins over a readable time: the due date is midnight of the day and
        // hasTime is off.
        QTest::newRow("all-day") << time(9, 30) << true << at(4) << false;
        // "25" is no clock time, so the reminder falls back to the date alone. The reminder form
        // is stricter and gives no draft for the same text.
        QTest::newRow("unreadable") << QStringLiteral("25") << false << at(4) << false;
    }
    void remindersFromTheEventSide() {
        QFETCH(QString, startTime);
        QFETCH(bool, allDay);
        QFETCH(QDateTime, due);
        QFETCH(bool, hasTime);
        const ReminderDraft made = ReminderFormRules::fromEvent(QStringLiteral("Call"), at(4), startTime,
                                                                allDay, QStringLiteral("l"), utc());
        QCOMPARE(made.due, due);
        QCOMPARE(made.hasTime, hasTime);
        QCOMPARE(made.title, QStringLiteral("Call"));
        QCOMPARE(made.repeatRule, RepeatRule::never);
    }

    // An all-day event shows its own days only; the place is trimmed; a link already given
    // as the place is not repeated.
    void eventDetails() {
        CalendarEvent event;
        event.title = QStringLiteral("Offsite");
        event.isAllDay = true;
        event.start = at(4);
        // The end is midnight of the next day and is treated as exclusive, so only May 4 is named.
        // An end equal to the start, tried next, gives the same text and not an empty range.
        event.end = at(5);
        event.location = QStringLiteral("  \n ");
        // A fixed locale keeps the weekday and month names independent of the machine's settings.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(EventDetails::of(event, QTimeZone::utc(), english),
                 QStringLiteral("Offsite\nMonday, May 4, 2026"));
        event.end = at(4);
        QCOMPARE(EventDetails::of(event, QTimeZone::utc(), english),
                 QStringLiteral("Offsite\nMonday, May 4, 2026"));
        event.isAllDay = false;
        event.start = at(4, 9);
        event.end = at(4, 10);
        event.location = QStringLiteral("https://zoom.us/j/123");
        const QStringList lines = EventDetails::of(event, QTimeZone::utc(), english).split(QLatin1Char('\n'));
        // Title, time and place make three lines. The place is itself a call link, so listing the
        // link again would add a fourth.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith(QStringLiteral("Monday, May 4, 2026")));
        QCOMPARE(lines[2], QStringLiteral("https://zoom.us/j/123"));
    }

    void theListOfANewReminder() {
        const QList<CalendarInfo> lists{CalendarInfo{QStringLiteral("shared"), {}, {}, {}, false},
                                        CalendarInfo{QStringLiteral("mine"), {}, {}, {}, true}};
        // A given list ID is returned as it is, even though "inbox" is not among the lists.
        QCOMPARE(ReminderFormRules::listFor(QStringLiteral("inbox"), lists), QStringLiteral("inbox"));
        // Without a given ID the first list is passed over because its last field is false. When
        // it is the only list, the next check expects an empty ID.
        QCOMPARE(ReminderFormRules::listFor(std::nullopt, lists), QStringLiteral("mine"));
        QCOMPARE(ReminderFormRules::listFor(std::nullopt, lists.mid(0, 1)), QString());
    }

    // A priority the user left alone keeps the store's number.
    void priorities_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<ReminderPriority>("chosen");
        QTest::addColumn<int>("written");
        // Several stored numbers share one choice: 3 already counts as high, so choosing high
        // leaves it at 3. Only a choice from another group writes that group's own number, such as
        // 5 for medium or 0 for none.
        QTest::newRow("3 untouched") << 3 << ReminderPriority::high << 3;
        QTest::newRow("3 to medium") << 3 << ReminderPriority::medium << 5;
        QTest::newRow("3 to none") << 3 << ReminderPriority::none << 0;
        QTest::newRow("7 untouched") << 7 << ReminderPriority::low << 7;
    }
    void priorities() {
        QFETCH(int, stored);
        QFETCH(ReminderPriority, chosen);
        QFETCH(int, written);
        QCOMPARE(ReminderFormRules::priorityNumber(chosen, stored), written);
    }

    // The switches decide what of the due date, repeat and early reminder is kept.
    void reminderDrafts() {
        ReminderDraft base;
        base.title = QStringLiteral("Call");
        base.listID = QStringLiteral("l");
        base.due = at(4, 11);
        base.hasTime = true;
        base.earlyAlert = -1800;
        base.priority = 3;
        // The reminder has its own due date, so the day passed as fallback, May 1, is not used.
        ReminderFormValues values = ReminderFormRules::values(base, at(1), utc());
        QVERIFY(values.hasDate && values.hasTime);
        QCOMPARE(values.time, time(11));
        QCOMPARE(values.priority, ReminderPriority::high);
        values.title = QStringLiteral("  Call back \n");
        values.repeatRule = RepeatRule::daily;

        // The draft starts from base and takes over what the form changed. The early alert and the
        // stored priority 3 come through untouched.
        auto made = ReminderFormRules::draft(base, values, utc());
        QVERIFY(made);
        QCOMPARE(made->title, QStringLiteral("Call back"));
        QCOMPARE(made->due, at(4, 11));
        QCOMPARE(made->earlyAlert, -1800.0);
        QCOMPARE(made->priority, 3);

        // Switching the time off moves the due date to midnight of the same day and drops the
        // early reminder, but the repeat rule stays because there is still a date.
        values.hasTime = false;
        made = ReminderFormRules::draft(base, values, utc());
        QCOMPARE(made->due, at(4));
        QVERIFY(!made->hasTime);
        QCOMPARE(made->earlyAlert, std::nullopt);
        QCOMPARE(made->repeatRule, RepeatRule::daily);

        // Without a date there is nothing to repeat from, so the draft gets the rule never
        // although the form values still hold daily.
        values.hasDate = false;
        made = ReminderFormRules::draft(base, values, utc());
        QCOMPARE(made->due, std::nullopt);
        QCOMPARE(made->repeatRule, RepeatRule::never);

        // Both switches are turned back on so that the time is read again. Text that cannot be
        // read then gives no draft at all, instead of one without a time.
        values.hasDate = values.hasTime = true;
        values.time = QStringLiteral("25");
        QCOMPARE(ReminderFormRules::draft(base, values, utc()), std::nullopt);

        // Without a due date the fallback day shows, switched off, with 09:00.
        const ReminderFormValues undated = ReminderFormRules::values(ReminderDraft{}, at(1), utc());
        QVERIFY(!undated.hasDate && !undated.hasTime);
        QCOMPARE(undated.day, at(1));
        QCOMPARE(undated.time, time(9));
    }
};

BRINDLET_TEST(TestEventFormChoices)
#include "tst_EventFormChoices.moc"
