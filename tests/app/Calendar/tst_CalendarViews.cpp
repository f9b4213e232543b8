/*
 * Lays out the calendar column and its parts at chosen sizes, then checks geometry, visibility,
 * drawn pixels and the requests they make. RecordingActions plays the controller: views read the
 * day, the clock and the events from it, and their requests end up as text in its calls list.
 * Column puts a whole column view on top of that, while other tests show a month, a day list or a
 * single row alone. Dates are fixed and in UTC, so results depend neither on the machine's time
 * zone nor on the current day.
 */
#include "CalendarFixture.h"
#include "TestRegistry.h"
#include "app/Calendar/CalendarAccessView.h"
#include "app/Calendar/CalendarColumnActions.h"
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/DayEventsView.h"
#include "app/Calendar/EventRowView.h"
#include "app/Calendar/MonthTitleButton.h"
#include "app/Calendar/MonthView.h"
#include "app/Calendar/NowLineView.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/Theme.h"
#include "core/Timers/ManualClock.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Without an hour it gives midnight, so at(2025, 3, 10) also serves as the start of that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Writes down what the views ask for and answers from what the test gives it.
class RecordingActions final : public CalendarColumnActions {
public:
    // Requests in the order they came, each as a name and its arguments. Tests compare the whole
    // list, so an unexpected extra call fails them too.
    QStringList calls;
    // Both select methods move this, so a view that asks for selectedDay() afterwards gets the new
    // day. Nothing is redrawn by that; a test has to show the view again.
    QDateTime selected = at(2025, 3, 10);
    // Noon on the selected day by default, so that day is also today unless a test changes one of
    // the two.
    QDateTime clock = at(2025, 3, 10, 12);
    QList<CalendarEvent> dayEvents;
    // At 0 every tab number is turned down.
    int tabCount = 0;

    CalendarMath calendar() const override { return utcCalendar(); }
    QDateTime now() const override { return clock; }
    QDateTime selectedDay() const override { return selected; }
    QString emptyDayText() const override { return QStringLiteral("No events"); }
    // Gives the same events whatever day is asked for, so a test fills dayEvents for the one day
    // it shows.
    QList<CalendarEvent> events(const QDateTime&) const override { return dayEvents; }
    QList<CalendarReminder> reminders(const QDateTime&) const override { return {}; }
    QList<CalendarInfo> reminderLists() const override { return {}; }
    void select(const QDateTime& date) override {
        calls.append(QStringLiteral("select ") + date.toString(Qt::ISODate));
        selected = date;
    }
    void selectAnnouncingMonth(const QDateTime& date) override {
        calls.append(QStringLiteral("selectAnnouncingMonth ") + date.date().toString(Qt::ISODate));
        selected = date;
    }
    // Only noted; the selected day stays where it was.
    void goToMonth(const QDateTime& month) override {
        calls.append(QStringLiteral("goToMonth ") + month.toString());
    }
    // Ignores the offset and answers with the selected month, so paging here does not lead to a
    // different month.
    Neighbor neighbor(int) const override { return {MonthGrid(selected, utcCalendar()), selected, {}}; }
    void allowAccess() override { calls.append(QStringLiteral("allowAccess")); }
    void refreshCalendars() override { calls.append(QStringLiteral("refresh")); }
    // Notes the number before judging it, so a refused tab appears in calls as well. Tabs count
    // from 1: with three tabs, 1 to 3 are accepted and 5 is not.
    bool selectTab(int number) override {
        calls.append(QStringLiteral("selectTab %1").arg(number));
        return number >= 1 && number <= tabCount;
    }
    bool isSearching() const override { return false; }
    void beginSearch() override { calls.append(QStringLiteral("beginSearch")); }
    void exitSearch() override {}
    void searchTextChanged(const QString&) override {}
    void openEvent(const CalendarEvent&) override {}
    void join(const QUrl&) override {}
    void newEvent(const QDateTime& day) override {
        calls.append(QStringLiteral("newEvent ") + day.toString(Qt::ISODate));
    }
    void edit(const CalendarEvent& event) override { calls.append(QStringLiteral("edit ") + event.title); }
    void edit(const CalendarReminder& reminder) override {
        calls.append(QStringLiteral("edit ") + reminder.title);
    }
    void setCompleted(const CalendarReminder&, bool) override {}
    void allowReminderAccess() override {}
    std::unique_ptr<QMenu> itemMenu(const CalendarEvent&) override { return nullptr; }
    std::unique_ptr<QMenu> itemMenu(const CalendarReminder&) override { return nullptr; }
    // Copying and moving are allowed everywhere, which leaves the decision to the view under test.
    bool canCopy(const CalendarEvent&) const override { return true; }
    bool canCopy(const QString&, const QDateTime&) const override { return true; }
    bool canMove(const QString&, const QDateTime&, const QDateTime&) const override { return true; }
    void copy(const QString& id, const QDateTime&, const QDateTime& to) override {
        calls.append(QStringLiteral("copy %1 %2").arg(id, to.date().toString(Qt::ISODate)));
    }
    void move(const QString& id, const QDateTime&, const QDateTime& to) override {
        calls.append(QStringLiteral("move %1 %2").arg(id, to.date().toString(Qt::ISODate)));
    }
};

// The title doubles as the event's id, so events in one list need different titles where their ids
// matter.
CalendarEvent occurrence(const QString& title, const QDateTime& start, const QDateTime& end) {
    CalendarEvent made;
    made.eventID = title;
    made.calendarID = QStringLiteral("work");
    made.title = title;
    made.start = start;
    made.end = end;
    return made;
}

// Restores the text scale a test changed.
struct Scale {
    // The scale is shared by the whole process. The old value is read before the new one is set,
    // and the destructor puts it back even when a failed check leaves the test early.
    explicit Scale(double scale) : old(Theme::textScale()) { Theme::setTextScale(scale); }
    ~Scale() { Theme::setTextScale(old); }
    double old;
};

// The order of the members matters: the view is given the clock and a pointer to the actions, so
// it is declared last and destroyed first.
struct Column {
    ManualClock clock;
    RecordingActions actions;
    CalendarColumnView view{clock};

    // Shows the view for real, because isVisible() stays false for children of a window that was
    // never shown.
    explicit Column(QSize size, CalendarAccess access = CalendarAccess::fullAccess) {
        view.setController(&actions);
        view.resize(size);
        view.show();
        showSelected(access);
    }
    // Call it again after changing actions, as dayPopoverSize does once it has filled dayEvents.
    // The two lists passed to the view itself stay empty.
    void showSelected(CalendarAccess access = CalendarAccess::fullAccess) {
        view.show(access, MonthGrid(actions.selected, utcCalendar()), actions.selected, {}, {});
    }
};

} // namespace

class TestCalendarViews : public QObject {
    Q_OBJECT

private slots:
    void wideAndNarrow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("monthWidth");
        QTest::addColumn<int>("listX");
        // The rows sit on both sides of the switch at 560. When wide, the list starts one divider
        // pixel after the month: 252 + 1 = 253. The month does not keep its share of the width:
        // 252 is 45 percent of 560, but 340 is only 34 percent of 1000.
        QTest::newRow("559 is narrow") << 559 << 559 << 0;
        QTest::newRow("560 is wide") << 560 << 252 << 253;
        QTest::newRow("1000") << 1000 << 340 << 341;
    }

    void wideAndNarrow() {
        QFETCH(int, width);
        QFETCH(int, monthWidth);
        QFETCH(int, listX);
        Column column(QSize(width, 500));
        QCOMPARE(column.view.monthView()->width(), monthWidth);
        QCOMPARE(column.view.dayView()->x(), listX);
        // A narrow column puts the list under the month, so this upright divider is checked only
        // when wide. It keeps 8 pixels free above and below: 500 - 16 = 484.
        if (width >= CalendarColumnView::wideFrom) {
            QCOMPARE(column.view.divider()->geometry(), QRect(monthWidth, 8, 1, 500 - 16));
            // Month, divider and list fill the width exactly; at 560 that is 252 + 1 + 307.
            QCOMPARE(column.view.dayView()->width(), width - monthWidth - 1);
        }
    }

    void roomForTheList_data() {
        QTest::addColumn<int>("room");
        // 40 pixels is the least height at which the list is shown; one less hides it together
        // with the divider.
        QTest::addColumn<bool>("shown");
        QTest::newRow("39") << 39 << false;
        QTest::newRow("40") << 40 << true;
    }

    void roomForTheList() {
        QFETCH(int, room);
        QFETCH(bool, shown);
        Column column(QSize(400, 240));
        // Asked of the view instead of written as a number, since the height can differ with the
        // font.
        const int month = column.view.monthView()->preferredHeight();
        // The 1 is the divider, so exactly room pixels are left for the list.
        column.view.resize(400, month + 1 + room);
        QCOMPARE(column.view.dayView()->isVisible(), shown);
        QCOMPARE(column.view.divider()->isVisible(), shown);
    }

    void dayPopoverSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("popoverWidth");
        // The popover follows the column's width between 240 and 320: 200 is raised, 300 is kept
        // and 500 is cut.
        QTest::newRow("200") << 200 << 240;
        QTest::newRow("300") << 300 << 300;
        QTest::newRow("500") << 500 << 320;
    }

    void dayPopoverSize() {
        QFETCH(int, width);
        QFETCH(int, popoverWidth);
        // Too low for the list below the month: a click shows the day in a popover.
        Column column(QSize(width, 250));
        // The popover only stands in for a list that has no room, so this must hold before the
        // click means anything.
        QVERIFY(!column.view.dayView()->isVisible());
        column.view.dayClicked(column.actions.selected);
        QVERIFY(column.view.dayPopover());
        // 80 is the height of a day with nothing in it.
        QCOMPARE(column.view.dayPopover()->size(), QSize(popoverWidth, 80));
        // A full day grows it, up to 400.
        for (int hour = 0; hour < 12; ++hour)
            column.actions.dayEvents.append(occurrence(QStringLiteral("e%1").arg(hour), at(2025, 3, 10, hour),
                                                       at(2025, 3, 10, hour, 30)));
        // Showing the column again updates the popover that is already open; it is not clicked a
        // second time.
        column.showSelected();
        QCOMPARE(column.view.dayPopover()->height(), 400);
        // Search closes it.
        column.view.setShowsSearch(true);
        QVERIFY(!column.view.dayPopover());
    }

    void setTabKeys() {
        Column column(QSize(400, 500));
        column.actions.tabCount = 3;
        // Qt sends ShortcutOverride before it looks for a matching shortcut, and accepting it
        // claims the key for the widget. The view should claim Ctrl and a digit only if
        // selectTab() says that tab exists.
        QKeyEvent five(QEvent::ShortcutOverride, Qt::Key_5, Qt::ControlModifier, QStringLiteral("5"));
        QCoreApplication::sendEvent(&column.view, &five);
        QVERIFY(!five.isAccepted());
        QKeyEvent one(QEvent::ShortcutOverride, Qt::Key_1, Qt::ControlModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(&column.view, &one);
        QVERIFY(one.isAccepted());
        // Both numbers were asked for, so it is the answer and not the view that turned 5 down.
        QCOMPARE(column.actions.calls, QStringList({"selectTab 5", "selectTab 1"}));
    }

    void accessHidesTheMonth() {
        Column column(QSize(400, 500), CalendarAccess::denied);
        QVERIFY(column.view.accessView()->isVisible());
        QVERIFY(!column.view.monthView()->isVisible());
        QVERIFY(!column.view.dayView()->isVisible());
        // Found by object name, so renaming the button in the view breaks this lookup.
        auto* button =
            column.view.accessView()->findChild<QPushButton*>(QStringLiteral("calendar.access.button"));
        QCOMPARE(button->text(), QStringLiteral("Try Again"));
        button->click();
        QCOMPARE(column.actions.calls, QStringList{"allowAccess"});
    }

    void monthHeader_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("titleX");
        QTest::addColumn<bool>("arrows");
        QTest::addColumn<bool>("weekNumbers");
        // Each pair of rows straddles a limit: the title's 6 pixel margin starts at 120, the
        // arrows at 150 and the week numbers at 200.
        QTest::newRow("119") << 119 << 0 << false << false;
        QTest::newRow("120") << 120 << 6 << false << false;
        QTest::newRow("149") << 149 << 6 << false << false;
        QTest::newRow("150") << 150 << 6 << true << false;
        QTest::newRow("199") << 199 << 6 << true << false;
        QTest::newRow("200") << 200 << 6 << true << true;
    }

    void monthHeader() {
        QFETCH(int, width);
        QFETCH(int, titleX);
        QFETCH(bool, arrows);
        QFETCH(bool, weekNumbers);
        RecordingActions actions;
        MonthView month;
        month.setController(&actions);
        month.resize(width, 240);
        // MonthView has a show() of its own with arguments, which hides the one from QWidget, so
        // the base class has to be named.
        month.QWidget::show();
        month.show(MonthGrid(actions.selected, utcCalendar()), actions.selected, {}, {});
        QCOMPARE(month.titleButton()->x(), titleX);
        QCOMPARE(month.nextButton()->isVisible(), arrows);
        // The button is 22 pixels square and ends 8 before the right edge: at a width of 150 it
        // starts at x = 120.
        if (arrows)
            QCOMPARE(month.nextButton()->geometry(), QRect(width - 8 - 22, 6, 22, 22));
        QCOMPARE(month.weekLabels().first()->isVisible(), weekNumbers);
    }

    // The header keeps the Today button whole; today's number stays inside its circle.
    void monthAtEveryTextSize_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        // Two scales by two widths make four rows, named like "larger, 300".
        for (const double scale : {1.0, 1.3})
            for (const int width : {300, 360})
                QTest::addRow("%s, %d", scale > 1 ? "larger" : "standard", width) << scale << width;
    }
    void monthAtEveryTextSize() {
        QFETCH(double, scale);
        QFETCH(int, width);
        // Set before any widget is made, so they are built at this scale, and undone after they
        // are gone.
        Scale textScale(scale);
        RecordingActions actions;
        // Today is the 28th and the 27th is selected, so the Today button has somewhere to go and
        // today's cell is not also the selected one.
        actions.selected = at(2025, 3, 27);
        actions.clock = at(2025, 3, 28, 12);
        MonthView month;
        month.setController(&actions);
        month.resize(width, 300);
        month.QWidget::show();
        month.show(MonthGrid(actions.selected, utcCalendar()), actions.selected, {}, {});

        const QPushButton* today = month.todayButton();
        QVERIFY(today->isVisible());
        // At least as wide as its own size hint, so the label is not clipped when the text grows.
        QVERIFY(today->width() >= today->sizeHint().width());
        QVERIFY(today->height() >= today->fontMetrics().height());
        QVERIFY(today->geometry().bottom() < month.titleButton()->height());
        // The button must fit between the two arrows without touching either.
        QVERIFY(today->geometry().left() > month.previousButton()->geometry().right());
        QVERIFY(today->geometry().right() < month.nextButton()->geometry().left());

        const auto cell = std::find_if(month.dayViews().cbegin(), month.dayViews().cend(),
                                       [](const DayCellView* each) { return each->isToday(); });
        QVERIFY(cell != month.dayViews().cend());
        QImage drawn((*cell)->size(), QImage::Format_ARGB32_Premultiplied);
        // Starts out transparent, and the cell is rendered without its window background, so a
        // pixel with any alpha is one the cell painted.
        drawn.fill(Qt::transparent);
        (*cell)->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Nothing of the number is drawn outside the red circle.
        const QRect circle = (*cell)->circle();
        // One pixel of slack on every side leaves room for the soft edge of the circle.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0)
                    QVERIFY2(circle.adjusted(-1, -1, 1, 1).contains(x, y),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // And the number is there: white pixels inside the circle.
        bool white = false;
        // Lightness runs to 255, so above 230 is close to white. An untouched pixel reads as black
        // and does not count. The scan stops at the first match.
        for (int y = circle.top(); y <= circle.bottom() && !white; ++y)
            for (int x = circle.left(); x <= circle.right() && !white; ++x)
                white = QColor(drawn.pixel(x, y)).lightness() > 230;
        QVERIFY(white);
    }

    void monthDotsAndKeys() {
        RecordingActions actions;
        // The last day of a long month, chosen because the next month has no 31st.
        actions.selected = at(2025, 1, 31);
        MonthView month;
        month.setController(&actions);
        month.resize(300, 240);
        month.QWidget::show();
        QList<CalendarEvent> events;
        QList<CalendarInfo> calendars;
        // Five events on one day, each in a calendar of its own, to go past the number of dots a
        // cell shows.
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            CalendarEvent each = occurrence(QStringLiteral("E"), at(2025, 1, 31, 9), at(2025, 1, 31, 10));
            each.calendarID = QString::fromLatin1(id);
            events.append(each);
            calendars.append({each.calendarID, QString(), {0.1, 0.2, 0.3}, QString(), true});
        }
        month.show(MonthGrid(actions.selected, utcCalendar()), actions.selected, events, calendars);
        const auto cell = std::find_if(month.dayViews().cbegin(), month.dayViews().cend(),
                                       [](const DayCellView* each) { return each->isSelected(); });
        QVERIFY(cell != month.dayViews().cend());
        // Five calendars, but a cell stops at four dots.
        QCOMPARE((*cell)->dots().size(), 4);
        // A month on from 31 January is cut back to the last day there is, 28 February 2025.
        QTest::keyClick(&month, Qt::Key_PageDown);
        // With Ctrl held, the arrow key must not move the day, so it adds nothing to calls.
        QTest::keyClick(&month, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(actions.calls, QStringList{"selectAnnouncingMonth 2025-02-28"});
    }

    void dayList() {
        RecordingActions actions;
        DayEventsView list(false);
        list.setController(&actions);
        list.resize(320, 400);
        list.show(at(2025, 3, 10), {}, {});
        // The height of an empty day at this width.
        QCOMPARE(list.fittingHeight(320), 62);
        // Uses isHidden() because it reports the line's own state, where isVisible() also depends
        // on the parents being shown.
        QVERIFY(list.nowLine()->isHidden());
        const QList<CalendarEvent> day = {
            occurrence(QStringLiteral("ended"), at(2025, 3, 10, 9), at(2025, 3, 10, 10)),
            occurrence(QStringLiteral("soon"), at(2025, 3, 10, 12, 30), at(2025, 3, 10, 13)),
        };
        list.show(at(2025, 3, 10), day, {});
        // It is noon: the first event ended at 10:00 and the second starts at 12:30, so the line
        // belongs before row 1.
        QCOMPARE(list.nowIndex(), std::optional<qsizetype>(1));
        QVERIFY(!list.nowLine()->isHidden());
        // The cast is unchecked and relies on row 1 being an event; the list was given no
        // reminders.
        const auto* soon = static_cast<EventRowView*>(list.rows()[1]);
        // From 12:00 to 12:30 is 30 minutes.
        QVERIFY(soon->timeLabel()->text().endsWith(QStringLiteral(" · in 30 min")));
    }

    // Another day starts at the top of its list; the same day again stays where it was scrolled to.
    void anotherDayStartsAtItsTop() {
        RecordingActions actions;
        DayEventsView list(false);
        list.setController(&actions);
        // Too low for twelve rows, so the list has to scroll.
        list.resize(320, 150);
        list.setVisible(true);
        // Both days get the same titles and ids, so only the date tells the list that it now shows
        // another day.
        const auto dayOf = [](int day) {
            QList<CalendarEvent> events;
            for (int hour = 8; hour < 20; ++hour)
                events.append(occurrence(QStringLiteral("hour %1").arg(hour), at(2025, 3, day, hour),
                                         at(2025, 3, day, hour, 30)));
            return events;
        };
        list.show(at(2025, 3, 10), dayOf(10), {});
        // Lets pending layout run, as the scroll bar's range is not settled before that.
        QCoreApplication::processEvents();
        QScrollBar* bar = list.verticalScrollBar();
        // Without a range to scroll, the top and the bottom would be the same value and the checks
        // below would pass for nothing.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        list.show(at(2025, 3, 10), dayOf(10), {});
        QCoreApplication::processEvents();
        // The same day was shown again with equal events, so the list stays at the bottom.
        QCOMPARE(bar->value(), bar->maximum());
        list.show(at(2025, 3, 11), dayOf(11), {});
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
    }

    // A row narrower than its texts shows each on one line, cut with an ellipsis; the texts stay whole.
    void longTextsAreCutWithAnEllipsis_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("standard") << 1.0;
        QTest::newRow("larger") << 1.3;
    }
    void longTextsAreCutWithAnEllipsis() {
        QFETCH(double, scale);
        Scale textScale(scale);
        CalendarEvent party =
            occurrence(QStringLiteral("Grandmother's ninetieth birthday party in the garden"),
                       at(2025, 3, 10, 14), at(2025, 3, 10, 15));
        party.location = QStringLiteral("The old boathouse at the far end of Harbour Road");
        EventRowView row(party, Qt::blue, at(2025, 3, 10), at(2025, 3, 10, 12), true, utcCalendar());
        // 120 pixels is narrower than any of the three texts, so each label has to cut its own.
        row.resize(120, row.preferredHeight());
        row.show();
        for (QLabel* label : {row.timeLabel(), row.titleLabel(), row.placeLabel()}) {
            // Whole lines, inside the row.
            QVERIFY(label->height() >= label->fontMetrics().height());
            QVERIFY(row.rect().contains(label->geometry()));
            // Gives the text as it is drawn, which must end in the ellipsis character U+2026, not
            // in three dots.
            const QString shown = truncatedText(label);
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            // The label draws just what a label holding the cut text draws.
            QLabel cut(shown);
            // Font, palette, alignment and size all have to match, since the two pictures are
            // compared pixel by pixel.
            cut.setFont(label->font());
            cut.setPalette(label->palette());
            cut.setAlignment(label->alignment());
            cut.resize(label->size());
            QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                     cut.grab().toImage().convertToFormat(QImage::Format_ARGB32));
        }
        // Cutting affects only the drawing; text() still returns the full title.
        QCOMPARE(row.titleLabel()->text(), party.title);
    }

    void joinButton_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("form");
        // The button gives way in two steps as the row narrows: first it loses its title, then it
        // goes altogether.
        QTest::newRow("wide") << 320 << "titled";
        QTest::newRow("narrow") << 112 << "compact";
        QTest::newRow("too narrow") << 80 << "hidden";
    }

    void joinButton() {
        QFETCH(int, width);
        QFETCH(QString, form);
        CalendarEvent call = occurrence(QStringLiteral("Sync"), at(2025, 3, 10, 14), at(2025, 3, 10, 15));
        call.url = QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"));
        EventRowView row(call, Qt::blue, at(2025, 3, 10), at(2025, 3, 10, 12), false, utcCalendar());
        row.resize(width, row.preferredHeight());
        row.show();
        // Hidden is tested first, because being compact says nothing about a button that is not
        // shown.
        const QString shown = row.joinButton()->isHidden() ? QStringLiteral("hidden")
                              : row.joinIsCompact()        ? QStringLiteral("compact")
                                                           : QStringLiteral("titled");
        QCOMPARE(shown, form);
        // The event has no location set, yet the place label is expected at all three widths, also
        // where the button is gone.
        QVERIFY(!row.placeLabel()->isHidden());
    }
};

BRINDLET_TEST(TestCalendarViews)
#include "tst_CalendarViews.moc"
