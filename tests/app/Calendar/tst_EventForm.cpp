/*
 * Exercises the calendar's form for events and reminders in real widgets: some tests lay out a
 * single group or button, others drive the whole column over a fake calendar source. Those others
 * build a FormFixture, open the form through the controller with newEvent() or edit(), then click
 * or type into its fields and save. Results are read back from the controller, the source or the
 * recorded usages, often with QTRY_ macros because changes arrive through the event loop. Geometry
 * is checked to the pixel, so margins and gaps are part of what is tested. The palette and the
 * text scale are application-wide, and the tests that change them put them back at their end.
 */
#include "CalendarColumnFixture.h"
#include "TestRegistry.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/DayButton.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/FormGroupView.h"
#include "app/Calendar/SegmentedSwitch.h"
#include "app/Calendar/WhenRowView.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Calendar/FakeCalendarSource.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Separators become a dash, so one list comparison checks a menu's wording, order and grouping
// together.
QStringList titles(const QMenu& menu) {
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

// Returns the first action with exactly this text, or nullptr. Callers use the result without
// checking it, so they compare titles() first: a failed QCOMPARE leaves the test before the
// pointer is used. Keep that order when adding menu checks.
QAction* action(const QMenu& menu, const QString& text) {
    for (QAction* each : menu.actions())
        if (each->text() == text)
            return each;
    return nullptr;
}

// Expected times go through the same formatter as the form's, so the tests don't fix one way of
// writing a time.
QString time(int hour, int minute = 0) {
    return EventFormTimes::timeText(ClockTime{hour, minute});
}

// A control that asks for no particular size.
QWidget* control(QWidget* parent) {
    auto* made = new QWidget(parent);
    // The fixed height of 20 gives the y of 8 expected in a row 36 high: (36 - 20) / 2.
    made->setFixedHeight(20);
    return made;
}

// The column, shown wide, with its first month loaded.
struct FormFixture : CalendarColumnFixture {
    CalendarColumnView* column = nullptr;
    EventFormView* form = nullptr;

    // With remindersAllowed, access is granted before make() runs, so the form has nothing to ask
    // for. Left false, the form starts without access, which switchingToAReminder() relies on.
    explicit FormFixture(bool remindersAllowed = false) {
        if (remindersAllowed)
            waitFor(service.requestReminderAccess());
        make();
        QWidget* view = controller->view();
        view->resize(760, 420);
        view->show();
        controller->show();
        // Both pointers are borrowed: the fixture never deletes them, so use them only while the
        // controller and its view live.
        column = controller->columnView();
        form = column->formView();
    }

    // Midnight of a day counted from the fixture's own now(), not the machine's clock. The
    // calendar is in UTC and has no clock changes, so adding 11 * 3600 seconds gives 11:00 on that
    // day.
    QDateTime day(int fromToday) const {
        return utcCalendar().addDays(utcCalendar().startOfDay(now()), fromToday);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each QFETCH must repeat a column's name and type exactly, or the test
// stops when it runs.
class TestEventForm : public QObject {
    Q_OBJECT

private slots:
    // Rows 36, 36 and 44 high with hairlines between them, none above the first; fewer rows
    // later hide the hairlines they no longer need.
    void groupsStackTheirRows() {
        FormGroupView group;
        const auto rows = [](const QList<int>& heights) {
            QList<FormGroupView::Row> made;
            for (int height : heights)
                made.append({height, true, {}});
            return made;
        };
        // With true as the last argument the group only measures: it returns the height, 36 + 36 +
        // 44 = 116, and places no hairlines. The same call with false returns the same height, so
        // measuring and placing must agree.
        QCOMPARE(group.arrange(rows({36, 36, 44}), 200, true), 116);
        QVERIFY(group.lines().isEmpty());
        QCOMPARE(group.arrange(rows({36, 36, 44}), 200, false), 116);
        // The hairlines add no height: each lies on the top pixel of the row below it, at 36 and
        // at 36 + 36 = 72. They are inset 12 on both sides, so 200 - 24 = 176 wide.
        QCOMPARE(group.lines(), (QList<QRect>{QRect(12, 36, 176, 1), QRect(12, 72, 176, 1)}));
        // Going from five rows to two on the same group checks that lines left from the earlier
        // call are not counted: four first, then one.
        group.arrange(rows({10, 10, 10, 10, 10}), 200, false);
        QCOMPARE(group.lines().size(), 4);
        group.arrange(rows({10, 10}), 200, false);
        QCOMPARE(group.lines().size(), 1);
    }

    // Only the leftmost control gives way, never below 40.
    void theLeftControlGivesWay_data() {
        QTest::addColumn<int>("shortfall");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");
        // The width here is 242 - 30 = 212. The right control keeps its 90 and ends 12 before the
        // edge, so it starts at 110; the left one shrinks from 120 to 90 and still starts at 12.
        QTest::newRow("30 short") << 30 << QRect(12, 8, 90, 20) << QRect(110, 8, 90, 20);
        // The width is 142, so the right control starts at 142 - 12 - 90 = 40. The left one would
        // shrink to 20 but stops at 40, and with the gap of 8 it starts at 40 - 8 - 40 = -8: it
        // runs over the left edge rather than over its neighbour.
        QTest::newRow("100 short") << 100 << QRect(-8, 8, 40, 20) << QRect(40, 8, 90, 20);
    }
    void theLeftControlGivesWay() {
        QFETCH(int, shortfall);
        QFETCH(QRect, left);
        QFETCH(QRect, right);
        FormGroupView group;
        QWidget* first = control(&group);
        QWidget* second = control(&group);
        // The hidden control stands between the others and asks for 50, yet the expected places
        // leave room for neither its width nor a second gap.
        QWidget* hidden = control(&group);
        hidden->hide();
        // Two margins of 12, the left control's 120, a gap of 8 and the right control's 90 make
        // 242, the width at which nothing has to shrink.
        const int width = 24 + 120 + 8 + 90 - shortfall;
        group.arrange({FormGroupView::row(nullptr, {{first, 120}, {hidden, 50}, {second, 90}}, 36)}, width,
                      false);
        QCOMPARE(first->geometry(), left);
        QCOMPARE(second->geometry(), right);
    }

    // A new event may become a reminder; an existing one shows Delete and Open in Calendar.
    void configuringForEvents() {
        FormFixture f;
        f.controller->newEvent(f.day(2));
        QVERIFY(f.shell.holds.current().contains(PanelHolds::popover));
        QVERIFY(!f.form->kindSwitch()->isHidden());
        QCOMPARE(f.form->kindSwitch()->selected(), 0);
        QVERIFY(f.form->deleteButton()->isHidden());
        QVERIFY(f.form->openButton()->isHidden());
        QVERIFY(f.form->timesGroup()->isHidden());
        QVERIFY(!f.form->whenRow()->isOpen());
        QCOMPARE(f.form->whenRow()->detailLabel()->text(), QStringLiteral("Add alert or repeat"));
        // The times start folded away; a click on the row unfolds them, and the group's visibility
        // and isOpen() must change together.
        QTest::mouseClick(f.form->whenRow(), Qt::LeftButton);
        QVERIFY(!f.form->timesGroup()->isHidden());
        QVERIFY(f.form->whenRow()->isOpen());

        f.addEvent(QStringLiteral("Review"), f.day(0).addSecs(11 * 3600), f.day(0).addSecs(12 * 3600));
        QVERIFY(f.refreshed());
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 1);
        // The form for the new event is still open here, so edit() must turn the same form over to
        // an existing event. That is why the switch and the two buttons are checked again.
        f.controller->edit(f.controller->events(f.day(0)).first());
        QVERIFY(f.form->kindSwitch()->isHidden());
        QVERIFY(!f.form->deleteButton()->isHidden());
        QVERIFY(!f.form->openButton()->isHidden());
        // A form shown anew holds the panel once: closing it lets go.
        f.column->closeForm();
        QVERIFY(!f.shell.holds.current().contains(PanelHolds::popover));
        // Opened again because closeForm() has just closed it, and the button acts on the event in
        // the form.
        f.controller->edit(f.controller->events(f.day(0)).first());
        QTest::mouseClick(f.form->openButton(), Qt::LeftButton);
        QCOMPARE(f.applications.size(), 1);
    }

    // Each switch records one usage event; without reminder access the form asks for it and
    // cannot save; once allowed, the reminder is due at the event's start and is saved.
    void switchingToAReminder() {
        FormFixture f;
        f.controller->newEvent(f.day(2));
        f.form->titleField()->setText(QStringLiteral("Call Anna"));
        QTest::mouseClick(f.form->kindSwitch(), Qt::LeftButton, {},
                          f.form->kindSwitch()->segmentRect(1).center());
        // The second click lands on the segment already chosen and must not count as a switch: the
        // list below holds exactly one entry.
        QTest::mouseClick(f.form->kindSwitch(), Qt::LeftButton, {},
                          f.form->kindSwitch()->segmentRect(1).center());
        QCOMPARE(f.shell.usages.filter(QStringLiteral("calendar.formKind")),
                 QStringList{QStringLiteral("calendar.formKind kind=reminder")});
        QCOMPARE(f.form->kind(), EventFormView::Kind::reminder);
        QVERIFY(f.form->whenRow()->isHidden());
        QVERIFY(!f.form->accessGroup()->isHidden());
        QVERIFY(f.form->dateGroup()->isHidden());
        QCOMPARE(f.form->accessButton()->text(), QStringLiteral("Allow Access"));
        QVERIFY(!f.form->saveButton()->isEnabled());

        QTest::mouseClick(f.form->accessButton(), Qt::LeftButton);
        // Access is granted through the event loop, so the test waits for the group to go before
        // it looks at the fields that replace it.
        QTRY_VERIFY(f.form->accessGroup()->isHidden());
        QVERIFY(!f.form->dateGroup()->isHidden());
        QVERIFY(f.form->saveButton()->isEnabled());
        QCOMPARE(f.form->listChoice()->currentData().toString(), QStringLiteral("reminders"));
        QVERIFY(f.form->dateSwitch()->isChecked() && f.form->timeSwitch()->isChecked());
        // The reminder takes over the start the new event was given, 9:00 on day(2). The title
        // typed before the switch must survive it as well.
        QCOMPARE(f.form->reminderTime()->currentText(), time(9));
        QCOMPARE(f.form->titleField()->text(), QStringLiteral("Call Anna"));
        QVERIFY(f.column->formWindow()->grab().save(artifactsPath(QStringLiteral("reminder-form.png"))));

        // Going back to an event and then to a reminder again checks that access is not asked for
        // a second time and that title and time last through both switches, since the saved
        // reminder is compared with them.
        QTest::mouseClick(f.form->kindSwitch(), Qt::LeftButton, {},
                          f.form->kindSwitch()->segmentRect(0).center());
        QCOMPARE(f.shell.usages.filter(QStringLiteral("calendar.formKind")).size(), 2);
        QVERIFY(f.form->accessGroup()->isHidden() && !f.form->whenRow()->isHidden());
        QTest::mouseClick(f.form->kindSwitch(), Qt::LeftButton, {},
                          f.form->kindSwitch()->segmentRect(1).center());
        f.form->save();
        // The form closing and the reminder appearing in the controller's list are separate steps,
        // so each is waited for on its own.
        QTRY_VERIFY(!f.column->showsForm());
        QTRY_COMPARE(f.controller->reminders(f.day(2)).size(), 1);
        const CalendarReminder saved = f.controller->reminders(f.day(2)).first();
        QCOMPARE(saved.title, QStringLiteral("Call Anna"));
        QCOMPARE(saved.due, f.day(2).addSecs(9 * 3600));
        QVERIFY(saved.hasTime);
    }

    // The switches depend on each other; a priority left alone keeps the store's number.
    void editingAReminder() {
        FormFixture f(true);
        ReminderDraft draft;
        draft.title = QStringLiteral("Taxes");
        draft.listID = QStringLiteral("shopping");
        // Only a day is given, at midnight and with no time asked for. The form must show this as
        // a date without a time: date switch on, time switch off.
        draft.due = f.day(1);
        draft.priority = 3;
        const QFuture<CalendarResult> saving = f.service.saveReminder(draft, std::nullopt);
        // result() on an unfinished QFuture blocks the thread, so the save is waited for first.
        waitFor(saving);
        QVERIFY(saving.result().has_value());
        // The reminder was saved straight through the service, past the controller, so the
        // controller is told to load again.
        f.controller->reload();
        QTRY_COMPARE(f.controller->reminders(f.day(1)).size(), 1);
        f.controller->edit(f.controller->reminders(f.day(1)).first());
        QVERIFY(f.form->kindSwitch()->isHidden());
        QVERIFY(!f.form->deleteButton()->isHidden());
        QVERIFY(f.form->dateSwitch()->isChecked());
        QVERIFY(!f.form->timeSwitch()->isChecked());
        QVERIFY(f.form->reminderTime()->isHidden());
        QCOMPARE(f.form->priorityChoice()->currentText(), QStringLiteral("High"));
        // The choice shows 3 as "High", but the draft must still carry 3 and not whatever number
        // the choice itself would write.
        QCOMPARE(f.form->reminderDraft()->priority, 3);
        QVERIFY(!f.form->earlyChoice()->isEnabled());

        // An early alert needs a time to count back from: the choice is off while the reminder has
        // only a date and comes on with the time switch.
        f.form->timeSwitch()->click();
        QVERIFY(!f.form->reminderTime()->isHidden());
        QVERIFY(f.form->earlyChoice()->isEnabled());
        // Switching the date off takes the time with it, hides the day, disables the repeat choice
        // and leaves the draft without a due date.
        f.form->dateSwitch()->click();
        QVERIFY(!f.form->timeSwitch()->isChecked());
        QVERIFY(f.form->reminderDay()->isHidden());
        QVERIFY(!f.form->reminderRepeatChoice()->isEnabled());
        QCOMPARE(f.form->reminderDraft()->due, std::nullopt);

        // Once the user picks a priority, the stored 3 gives way to the choice's own number, here
        // 5.
        f.form->priorityChoice()->setCurrentIndex(2);
        QCOMPARE(f.form->reminderDraft()->priority, 5);
    }

    // An end before the start is refused in the form; an event kept in a calendar the column
    // hides is reported.
    void savesTheColumnCannotShow() {
        FormFixture f;
        f.controller->newEvent(f.day(2));
        f.form->endTime()->lineEdit()->setText(time(8));
        // QLineEdit emits editingFinished on Return or on losing focus, not on setText(), so the
        // test emits it to have the form read the text. With a start of 9:00, an end of 8:00 comes
        // too early.
        emit f.form->endTime()->lineEdit()->editingFinished();
        f.form->save();
        QCOMPARE(f.form->errorLabel()->text(), QStringLiteral("The event ends before it starts."));
        QVERIFY(f.column->showsForm());

        // Hides the calendar before the event is made, so the save succeeds but the column has no
        // place to show the result.
        f.controller->toggleCalendar(QStringLiteral("home"));
        f.controller->newEvent(f.day(2));
        f.form->titleField()->setText(QStringLiteral("Dentist"));
        // The entry is found by the calendar's ID in its data, not by its position or its visible
        // name.
        f.form->calendarChoice()->setCurrentIndex(f.form->calendarChoice()->findData(QStringLiteral("home")));
        f.form->save();
        QTRY_VERIFY(!f.column->showsForm());
        QTRY_COMPARE(f.column->messageLabel()->text(),
                     QStringLiteral("Saved in “Home”. That calendar is hidden here."));
    }

    // Times typed in several ways are rewritten; an unreadable one makes Save open the times
    // and say how to type them.
    void typedTimes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1030") << QStringLiteral("1030") << time(10, 30);
        QTest::newRow("10.30") << QStringLiteral("10.30") << time(10, 30);
        QTest::newRow("10 30") << QStringLiteral("10 30") << time(10, 30);
        // No hour is 25, so the text stays as typed for the user to correct.
        QTest::newRow("25") << QStringLiteral("25") << QStringLiteral("25");
    }
    void typedTimes() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FormFixture f;
        f.controller->newEvent(f.day(2));
        f.form->startTime()->lineEdit()->setText(typed);
        emit f.form->startTime()->lineEdit()->editingFinished();
        QCOMPARE(f.form->startTime()->currentText(), shown);
        // Rows that parse are done once the text has been rewritten. Only "25" goes on to the
        // checks for an unreadable time.
        if (ClockTime::parse(typed))
            return;
        QCOMPARE(f.form->durationLabel()->text(), QStringLiteral("Type a time like 10:30"));
        // The bad time was put in while the times were folded away, so save() must unfold them;
        // otherwise the error would speak of a field the user can't see. The form then stays open.
        QVERIFY(!f.form->showsTimes());
        f.form->save();
        QVERIFY(f.form->showsTimes());
        QCOMPARE(f.form->errorLabel()->text(), QStringLiteral("Type the times like 10:30, 1030 or 9 am."));
        QVERIFY(f.column->showsForm());
    }

    // Save and Cancel side by side when they fit, else stacked full width with Delete and Open
    // on a row of their own; eight lines of notes at most.
    void theFootAndTheNotes() {
        FormFixture f;
        f.addEvent(QStringLiteral("Review"), f.day(0).addSecs(11 * 3600), f.day(0).addSecs(12 * 3600));
        QVERIFY(f.refreshed());
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 1);
        f.controller->edit(f.controller->events(f.day(0)).first());
        EventFormView* form = f.form;
        // arrange() with true returns the height the form needs at this width. The form is then
        // resized to it, and the positions below are read after that.
        form->resize(340, form->arrange(340, true));
        // QRect::right() is the last pixel inside, x + width - 1. A margin of 12 therefore puts it
        // at 340 - 13, and a gap of 8 between the buttons shows up as 9 in the next check.
        QCOMPARE(form->saveButton()->geometry().right(), 340 - 13);
        QCOMPARE(form->cancelButton()->geometry().right(), form->saveButton()->geometry().left() - 9);
        QCOMPARE(form->deleteButton()->y(), form->saveButton()->y());
        QCOMPARE(form->deleteButton()->x(), 12);

        // The bare sum of both buttons leaves out the gap of 8 and the two margins of 12, so they
        // are 32 short of fitting side by side and have to stack.
        const int narrow = form->saveButton()->width() + form->cancelButton()->width();
        form->resize(narrow, form->arrange(narrow, true));
        QCOMPARE(form->saveButton()->x(), 12);
        QCOMPARE(form->cancelButton()->x(), 12);
        QCOMPARE(form->saveButton()->width(), narrow - 24);
        QCOMPARE(form->cancelButton()->y(), form->saveButton()->y() + form->saveButton()->height() + 8);
        QVERIFY(form->deleteButton()->y() > form->cancelButton()->y());

        // Two lines and more are taller than the group's least height.
        form->resize(340, 400);
        form->notesField()->setPlainText(QStringLiteral("line\nline"));
        // Only differences between measured heights are compared, so everything in the form that
        // does not depend on the notes cancels out.
        const int two = form->arrange(340, true);
        // Each repeat ends in a line break, so three of them make four lines, the last one empty:
        // two more than the first measurement.
        form->notesField()->setPlainText(QStringLiteral("line\n").repeated(3));
        const int four = form->arrange(340, true);
        // Twenty repeats make 21 lines, but growth stops at eight, which is six more than two.
        form->notesField()->setPlainText(QStringLiteral("line\n").repeated(20));
        const int twenty = form->arrange(340, true);
        const int line = QFontMetrics(form->notesField()->font()).lineSpacing();
        QCOMPARE(four - two, 2 * line);
        QCOMPARE(twenty - two, 6 * line);
    }

    // Notes another program wrote: lines or notes too long to lay out at once show their start,
    // which cannot be changed; others show whole. A new title keeps every character of them.
    void notesAsWritten_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a no-break space and a carriage return")
            << QStringLiteral("Room\u00a03\r\nBring the slides  ") << true;
        // Ten characters 200,000 times make two million characters without a break. This covers
        // the long single line, while the last row reaches a similar size with short lines.
        QTest::newRow("2 MB on one line") << QStringLiteral("abcdefghi ").repeated(200'000) << false;
        const QString line =
            QStringLiteral("A line of notes as meeting minutes have them, some words long.\n");
        // The line has 63 characters with its break, so this row holds 63,000 and is shown whole;
        // 31,000 of them hold 1,953,000 and are cut.
        QTest::newRow("60 KB in lines") << line.repeated(1'000) << true;
        QTest::newRow("2 MB in lines") << line.repeated(31'000) << false;
    }

    void notesAsWritten() {
        QFETCH(QString, notes);
        QFETCH(bool, whole);
        FormFixture f;
        FakeCalendarSource::Series series;
        series.id = QStringLiteral("notes");
        series.calendarID = QStringLiteral("work");
        series.title = QStringLiteral("Notes");
        series.start = f.day(0).addSecs(11 * 3600);
        series.end = series.start.addSecs(3600);
        series.notes = notes;
        // The notes go directly into the fake source, as another program would leave them, and
        // have not passed through the form before.
        f.source.addSeries(series);
        QVERIFY(f.refreshed());
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 1);
        f.controller->edit(f.controller->events(f.day(0)).first());
        QCOMPARE(f.form->notesCutLabel()->isHidden(), whole);
        QCOMPARE(f.form->notesField()->isReadOnly(), !whole);
        // Even whole notes can come back shorter: the text field returns \r\n as \n. It also
        // returns a no-break space as a plain one, so text read back from the field must not
        // replace notes nobody edited.
        QVERIFY(f.form->notesField()->toPlainText().size() <= (whole ? notes.size() : 100'001));
        // Only the title is typed into. Saving must then leave the notes exactly as they were,
        // including the part of cut notes that the form never showed.
        QTest::keyClicks(f.form->titleField(), QStringLiteral(" renamed"));
        f.form->save();
        QTRY_VERIFY(!f.column->showsForm());
        QCOMPARE(f.source.series().front().title, QStringLiteral("Notes renamed"));
        // Compared with == so that a mismatch prints this short message and not strings of up to
        // two million characters.
        QVERIFY2(f.source.series().front().notes == notes, "the notes changed");
    }

    // The line under notes shown cut sits in their group, under the field, in light and dark
    // and at the largest text size.
    void cutNotesLook_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark, larger text") << true << 1.3;
    }

    void cutNotesLook() {
        QFETCH(bool, dark);
        QFETCH(double, scale);
        // Kept to be put back at the end, since the palette belongs to the whole application and
        // not to this form.
        const QPalette before = QApplication::palette();
        if (dark) {
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x21));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2E));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::Button, QColor(0x33, 0x33, 0x38));
            palette.setColor(QPalette::ButtonText, Qt::white);
            QApplication::setPalette(palette);
        }
        Theme::setTextScale(scale);
        {
            // The fixture lives in a block of its own, so the form is gone before the text scale
            // and the palette change back.
            FormFixture f;
            FakeCalendarSource::Series series;
            series.id = QStringLiteral("notes");
            series.calendarID = QStringLiteral("work");
            series.title = QStringLiteral("Notes");
            series.start = f.day(0).addSecs(11 * 3600);
            series.end = series.start.addSecs(3600);
            // 200,000 characters on one line, beyond the 100,001 that notesAsWritten() allows a
            // cut text to show, so the label must appear.
            series.notes = QStringLiteral("abcdefghi ").repeated(20'000);
            f.source.addSeries(series);
            QVERIFY(f.refreshed());
            QTRY_COMPARE(f.controller->events(f.day(0)).size(), 1);
            f.controller->edit(f.controller->events(f.day(0)).first());
            // Lets pending layout and paint events run, so that the geometry read next is the
            // final one.
            QCoreApplication::processEvents();
            const QRect cut = f.form->notesCutLabel()->geometry();
            QVERIFY(!f.form->notesCutLabel()->isHidden());
            QVERIFY(f.form->notesGroup()->rect().contains(cut));
            QVERIFY(cut.top() >= f.form->notesField()->geometry().bottom());
            // Also saves a picture of each look, named by light or dark so that the two rows don't
            // overwrite each other.
            QVERIFY(f.column->formWindow()->grab().save(
                artifactsPath(QStringLiteral("event-form-long-notes-%1.png").arg(dark ? "dark" : "light"))));
        }
        Theme::setTextScale(1.0);
        QApplication::setPalette(before);
    }

    // Rows grow with the text size.
    void largerText() {
        const double before = Theme::textScale();
        Theme::setTextScale(1.5);
        {
            FormFixture f;
            f.controller->newEvent(f.day(2));
            // The times are unfolded first, as a folded group would have no rows to measure.
            f.form->toggleTimes();
            f.form->resize(340, 2000);
            // False places the rows and does not merely measure them, so the heights below can be
            // read from the widgets themselves.
            f.form->arrange(340, false);
            QCOMPARE(f.form->timesGroup()->height(), 5 * 57 + 33);
            // Taking the height of the when row from that of the title field's parent leaves what
            // the title takes up, 66 at this scale.
            QCOMPARE(f.form->titleField()->parentWidget()->height() - f.form->whenRow()->height(), 66);
            QCOMPARE(EventFormView::wantedWidth(f.form->startTime()), 129);
        }
        Theme::setTextScale(before);
    }

    void theFormsHeightLimit_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("limit");
        // A wide form stands beside its day, so the anchor does not count: 1000 - 30 = 970.
        QTest::newRow("wide, 1000 high") << QRect(0, 0, 1920, 1000) << QRect(900, 300, 50, 40) << true << 970;
        // The anchor ends at 199 + 40 = 239, leaving 761 below against 199 above. The larger side
        // counts, less 30, which gives 731.
        QTest::newRow("narrow, more room below")
            << QRect(0, 0, 1920, 1000) << QRect(900, 199, 50, 40) << false << 1000 - 239 - 30;
        // Both sides offer 200, which less 30 would leave only 170. The expected 220 shows that
        // the limit does not fall that low when space is short.
        QTest::newRow("narrow, 200 either way")
            << QRect(0, 0, 1920, 440) << QRect(900, 200, 50, 40) << false << 220;
    }
    void theFormsHeightLimit() {
        QFETCH(QRect, available);
        QFETCH(QRect, anchor);
        QFETCH(bool, wide);
        QFETCH(int, limit);
        QCOMPARE(CalendarColumnView::formMaxHeight(available, anchor, wide), limit);
    }

    // The form sits beside or under its day and never over it, on the screen.
    void theFormLeavesItsDayVisible_data() {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QPoint>("at");
        const QSize form(EventFormView::formWidth, 300);
        // The form ends where the day begins, so x is 900 less its width. It is centred on the
        // day: QRect::center() rounds 319.5 down to 319, and 319 - 150 = 169.
        QTest::newRow("wide, room on the left")
            << QRect(900, 300, 50, 40) << true << QPoint(900 - form.width(), 169);
        // Only 10 pixels are free on the left, so the form goes to the right of the day, at 10 +
        // 50 = 60.
        QTest::newRow("wide, at the screen's left edge") << QRect(10, 300, 50, 40) << true << QPoint(60, 169);
        // Centred across on the day, whose middle is 924, and starting directly under it at 200 +
        // 40 = 240.
        QTest::newRow("narrow, room below")
            << QRect(900, 200, 50, 40) << false << QPoint(924 - form.width() / 2, 240);
        // Under the day the form would reach 940 + 300 = 1240 on a screen 1000 high, so it goes
        // above instead: 900 - 300 = 600.
        QTest::newRow("narrow, at the screen's bottom")
            << QRect(900, 900, 50, 40) << false << QPoint(924 - form.width() / 2, 600);
    }
    void theFormLeavesItsDayVisible() {
        QFETCH(QRect, cell);
        QFETCH(bool, wide);
        QFETCH(QPoint, at);
        const QRect screen(0, 0, 1920, 1000);
        const QSize form(EventFormView::formWidth, 300);
        const QPoint placed = CalendarColumnView::formPosition(screen, cell, form, wide);
        QCOMPARE(placed, at);
        // Touching the day is allowed, as rectangles that share only an edge have no pixel in
        // common.
        QVERIFY(!QRect(placed, form).intersects(cell));
        QVERIFY(screen.contains(QRect(placed, form)));
    }

    // Relative words for near days, the year only outside the current one.
    void dayButtonWords() {
        DayButton button;
        // The last day of a year, so that tomorrow lies in the next one: the short text stays
        // "Tomorrow" while the long one has to name 2027.
        QDateTime now(QDate(2026, 12, 31), QTime(15, 0), QTimeZone::utc());
        button.setCalendar(utcCalendar(), [&now] { return now; });
        button.setCompact(true);
        button.setDateValue(QDateTime(QDate(2027, 1, 1), QTime(9, 30), QTimeZone::utc()));
        QCOMPARE(button.text(), QStringLiteral("Tomorrow"));
        QCOMPARE(button.longText(), QStringLiteral("Tomorrow, January 1, 2027"));
        button.setDateValue(now);
        QCOMPARE(button.text(), QStringLiteral("Today"));
        // The spy starts after the calls to setDateValue(), so the single count belongs to pick()
        // alone.
        QSignalSpy picks(&button, &DayButton::dayPicked);
        // A pick changes the day and keeps the time of the current value. That value was set to
        // now just above, so the result is at 15:00, not at the earlier 9:30.
        button.pick(QDate(2027, 2, 3));
        QCOMPARE(button.dateValue(), QDateTime(QDate(2027, 2, 3), QTime(15, 0), QTimeZone::utc()));
        QCOMPARE(picks.count(), 1);
        QVERIFY(button.text().contains(QStringLiteral("2027")));
    }

    // A time that does not exist on the picked day moves to the first that does.
    void aPickedDayInTheGap() {
        const QTimeZone berlin("Europe/Berlin");
        DayButton button;
        button.setCalendar(CalendarMath(berlin, Qt::Monday, 4), [] { return QDateTime::currentDateTime(); });
        // In Berlin the clocks go from 2:00 to 3:00 on 29 March 2026. The picked day has no 2:30,
        // and the button must give 3:00, the first moment after the gap, rather than 3:30.
        button.setDateValue(QDateTime(QDate(2026, 3, 20), QTime(2, 30), berlin));
        button.pick(QDate(2026, 3, 29));
        QCOMPARE(button.dateValue(), QDateTime(QDate(2026, 3, 29), QTime(3, 0), berlin));
    }

    // An event with a call link, a read-only one in a calendar that allows no changes, and
    // reminders done and to do.
    void rowMenus() {
        FormFixture f;
        f.addMeeting(QStringLiteral("Standup"), f.day(0).addSecs(10 * 3600), 30,
                     QStringLiteral("https://zoom.us/j/123"));
        f.addEvent(QStringLiteral("Holiday"), f.day(0).addSecs(12 * 3600), f.day(0).addSecs(13 * 3600),
                   QStringLiteral("holidays"));
        QVERIFY(f.refreshed());
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 2);
        // A copy of the list, so events[1] is still the holiday after Duplicate has added a third
        // event to the day.
        const QList<CalendarEvent> events = f.controller->events(f.day(0));
        const auto meeting = f.controller->itemMenu(events[0]);
        QCOMPARE(titles(*meeting),
                 (QStringList{QStringLiteral("Edit…"), QStringLiteral("Duplicate"), QStringLiteral("Join"),
                              QStringLiteral("Open in Calendar"), QStringLiteral("—"),
                              QStringLiteral("Copy Call Link"), QStringLiteral("Copy Details"),
                              QStringLiteral("Add Invitees in Calendar…"), QStringLiteral("—"),
                              QStringLiteral("Delete…")}));
        // Triggering the action runs its command without showing the menu, which would wait for
        // the user.
        action(*meeting, QStringLiteral("Copy Call Link"))->trigger();
        QCOMPARE(f.clipboard.copiedText, QStringLiteral("https://zoom.us/j/123"));
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.copied")));
        action(*meeting, QStringLiteral("Duplicate"))->trigger();
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 3);

        const auto holiday = f.controller->itemMenu(events[1]);
        // A calendar that allows no changes leaves only what reads the event: no Edit, Duplicate
        // or Delete. With no call link, Join and Copy Call Link are missing too.
        QCOMPARE(titles(*holiday),
                 (QStringList{QStringLiteral("Show Details"), QStringLiteral("Open in Calendar"),
                              QStringLiteral("—"), QStringLiteral("Copy Details")}));

        waitFor(f.service.requestReminderAccess());
        ReminderDraft draft;
        draft.title = QStringLiteral("Taxes");
        draft.listID = QStringLiteral("reminders");
        draft.due = f.day(0);
        const QFuture<CalendarResult> saving = f.service.saveReminder(draft, std::nullopt);
        waitFor(saving);
        f.controller->reload();
        QTRY_COMPARE(f.controller->reminders(f.day(0)).size(), 1);
        const auto todo = f.controller->itemMenu(f.controller->reminders(f.day(0)).first());
        QCOMPARE(titles(*todo), (QStringList{QStringLiteral("Edit…"), QStringLiteral("Mark as Completed"),
                                             QStringLiteral("—"), QStringLiteral("Delete…")}));
        action(*todo, QStringLiteral("Mark as Completed"))->trigger();
        // The list is checked for being empty first, because first() must not be called on an
        // empty list and the reminder may be absent while the change loads.
        QTRY_VERIFY(!f.controller->reminders(f.day(0)).isEmpty() &&
                    f.controller->reminders(f.day(0)).first().isCompleted);
        QVERIFY(f.shell.usages.contains(QStringLiteral("calendar.reminderCompleted")));
        // Fetched again because the earlier copy still says the reminder is open, and the menu's
        // wording follows the reminder it is given.
        const auto done = f.controller->itemMenu(f.controller->reminders(f.day(0)).first());
        QCOMPARE(titles(*done)[1], QStringLiteral("Mark as Not Completed"));
    }

    // A deletion from elsewhere closes only a form open on the deleted event.
    void deletingClosesOnlyItsForm() {
        FormFixture f;
        f.addEvent(QStringLiteral("Review"), f.day(0).addSecs(11 * 3600), f.day(0).addSecs(12 * 3600));
        f.addEvent(QStringLiteral("Lunch"), f.day(0).addSecs(13 * 3600), f.day(0).addSecs(14 * 3600));
        QVERIFY(f.refreshed());
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 2);
        const QList<CalendarEvent> events = f.controller->events(f.day(0));
        f.controller->edit(events[0]);
        // The form is open on "Review" while "Lunch" is deleted from outside it. The question must
        // name the event being deleted, not the one in the form.
        f.controller->deleteEvent(events[1]);
        QCOMPARE(f.dialogs.lastAlert->message, QStringLiteral("Delete “Lunch”?"));
        QTRY_COMPARE(f.controller->events(f.day(0)).size(), 1);
        QVERIFY(f.column->showsForm());
        // This time the deleted event is the one in the form, so the form has to close along with
        // it.
        QTest::mouseClick(f.form->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(f.controller->events(f.day(0)).isEmpty());
        QVERIFY(!f.column->showsForm());
    }
};

// Registers the class with the test program. The .moc include has to come after the class, because
// a class with Q_OBJECT defined in a .cpp file needs its generated code in that same file.
BRINDLET_TEST(TestEventForm)
#include "tst_EventForm.moc"
