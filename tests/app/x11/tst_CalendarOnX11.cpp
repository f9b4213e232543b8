#include "../Calendar/CalendarColumnFixture.h"

// Before the X11 headers, whose macros clash with the style options.
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>

#include "Reach.h"
#include "TestRegistry.h"
#include "XTestKeyboard.h"
#include "XTestPointer.h"
#include "app/x11/WindowManager.h"
#include "app/x11/XProperties.h"

#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/DayCellView.h"
#include "app/Calendar/DayEventsView.h"
#include "app/Calendar/DayRowView.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/MonthView.h"
#include "core/Calendar/EventEditing.h"
#include "platform/Desktop/DesktopEvents.h"
#include "platform/Dialogs/QtDialogs.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace brindlet;
using namespace brindlet::test;

namespace {

void click(XTestPointer& pointer, const QPoint& at) {
    // Arriving from elsewhere: two presses at one spot would make a double click.
    pointer.moveTo(at + QPoint(9, 9));
    pointer.moveTo(at);
    pointer.button(true);
    pointer.button(false);
}

// A window of another X client: its own connection, mapped and drawn before anyone clicks in it.
class OtherClientWindow {
public:
    OtherClientWindow() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClientWindow() {
        if (!m_display)
            return;
        if (m_window)
            XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;

    bool open(const QRect& at) {
        if (!m_display)
            return false;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), at.x(), at.y(),
                                       unsigned(at.width()), unsigned(at.height()), 0,
                                       BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = at.x();
        hints.y = at.y();
        hints.width = at.width();
        hints.height = at.height();
        XSetWMNormalHints(m_display, m_window, &hints);
        XSelectInput(m_display, m_window, StructureNotifyMask | ExposureMask);
        XMapRaised(m_display, m_window);
        XFlush(m_display);
        return true;
    }
    // Reads the window's events; true once it has been mapped and exposed.
    bool shown() {
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, StructureNotifyMask | ExposureMask, &event)) {
            if (event.type == MapNotify)
                m_mapped = true;
            else if (event.type == Expose)
                m_exposed = true;
        }
        return m_mapped && m_exposed;
    }
    // Where the window manager put its middle, on the root.
    QPoint centre() const {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_window, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), attributes.width / 2,
                              attributes.height / 2, &x, &y, &child);
        return {x, y};
    }

private:
    Display* m_display;
    Window m_window = 0;
    bool m_mapped = false;
    bool m_exposed = false;
};

// Presses at `from` and moves to `to` in steps, then lets go once `ready` holds. Driven by a timer
// because the drag runs its own event loop until the button comes up.
void dragWithPointer(XTestPointer& pointer, const QPoint& from, const QPoint& to,
                     const std::function<bool()>& ready, QObject* context) {
    pointer.moveTo(from);
    pointer.button(true);
    auto* timer = new QTimer(context);
    auto step = std::make_shared<int>(0);
    constexpr int steps = 12;
    QObject::connect(timer, &QTimer::timeout, context, [&pointer, from, to, ready, timer, step] {
        if (*step < steps) {
            ++*step;
            pointer.moveTo(from + (to - from) * *step / steps);
            return;
        }
        pointer.moveTo(to);
        if (!ready())
            return;
        pointer.button(false);
        timer->stop();
        timer->deleteLater();
    });
    timer->start(30);
}

} // namespace

// The day popover of a narrow Calendar column never grabs the pointer: real clicks through XTest
// under a window manager.
class TestCalendarOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowManager> m_manager;

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        // Once done starting: until then it may take the keyboard from a window shown meanwhile.
        m_manager = std::make_unique<test::WindowManager>();
        BRINDLET_REQUIRE(m_manager->runs(), "needs openbox and xprop (scripts/install-deps)");
    }

    void cleanupTestCase() { m_manager.reset(); }

    void theDayPopoverFollowsCellsAndClosesOutside() {
        CalendarColumnFixture f;
        f.make();
        const auto desktop = DesktopEvents::make();
        CalendarColumnView* column = f.controller->columnView();
        column->watchDesktop(desktop.get());
        column->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // Too low for the list under the month: the day shows in the popover.
        column->setGeometry(120, 120, 300, 250);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column, 20000));
        f.controller->show();

        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const auto cellOf = [&](int day) {
            for (DayCellView* cell : column->monthView()->dayViews())
                if (cell->isVisible() && cell->inMonth() && cell->day().date().day() == day)
                    return cell;
            return static_cast<DayCellView*>(nullptr);
        };
        int opening = 0;
        const auto shown = [&] { return column->dayPopover() && column->dayPopover()->isVisible(); };
        // Under load the X server can drop the first click into a window after another client's
        // window appears: it is given again, slower than a double click, until the popover shows.
        const auto open = [&](int day) {
            ++opening;
            for (int tries = 0; tries < 3; ++tries) {
                click(pointer, cellOf(day)->mapToGlobal(cellOf(day)->rect().center()));
                if (QTest::qWaitFor(shown, 1500))
                    break;
            }
            QVERIFY2(shown(), qPrintable(QStringLiteral("opening %1").arg(opening)));
        };

        open(12);
        const QPoint first = column->dayPopover()->pos();
        // Another cell: the click reaches the month and the popover moves under it.
        click(pointer, cellOf(5)->mapToGlobal(cellOf(5)->rect().center()));
        QTRY_COMPARE(f.controller->selectedDay().date().day(), 5);
        QTRY_VERIFY(column->dayPopover() && column->dayPopover()->pos() != first);

        // Elsewhere in the panel: beside the weekday initials.
        click(pointer, column->mapToGlobal(QPoint(2, 40)));
        QTRY_VERIFY(!column->dayPopover());

        // In another client's window, beside the column.
        desktop->setWatchingClicks(true);
        desktop->setWatchingActivations(true);
        OtherClientWindow other;
        QVERIFY(other.open(QRect(760, 140, 220, 160)));
        QTRY_VERIFY_WITH_TIMEOUT(other.shown(), 10000);
        open(19);
        click(pointer, other.centre());
        QTRY_VERIFY(!column->dayPopover());

        // Escape closes it and goes no further.
        open(26);
        QTest::keyClick(column->window()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!column->dayPopover());
    }

    // Real drags: an event row dropped on another day moves the event there; with Ctrl held it
    // is copied and stays where it was too.
    void eventsAreDraggedOntoDays() {
        CalendarColumnFixture f;
        const QDateTime today = utcCalendar().startOfDay(f.now());
        f.addEvent(QStringLiteral("Review"), today.addSecs(9 * 3600), today.addSecs(10 * 3600));
        f.make();
        CalendarColumnView* column = f.controller->columnView();
        column->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        column->setGeometry(100, 100, 760, 420);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column, 20000));
        f.controller->show();
        DayCellView* target = nullptr;
        for (DayCellView* cell : column->monthView()->dayViews())
            if (!target && cell->isVisible() && cell->inMonth() && !cell->isToday())
                target = cell;
        QVERIFY(target);
        const auto titlesOn = [&](const QDateTime& day) {
            QStringList titles;
            for (const CalendarEvent& event : f.controller->events(day))
                titles.append(event.title);
            return titles;
        };
        const auto rowCentre = [&] {
            DayRowView* row = column->dayView()->rows().value(0);
            return row ? row->mapToGlobal(row->rect().center()) : QPoint();
        };
        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const QPoint onTarget = target->mapToGlobal(target->rect().center());
        const QDateTime targetDay = target->day();

        // Ctrl held: a copy.
        XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.hold(XK_Control_L, true);
        dragWithPointer(
            pointer, rowCentre(), onTarget, [&] { return column->monthView()->dropCell() == target; }, this);
        QTRY_COMPARE_WITH_TIMEOUT(titlesOn(targetDay), QStringList{QStringLiteral("Review")}, 10000);
        keys.hold(XK_Control_L, false);
        QCOMPARE(titlesOn(today), QStringList{QStringLiteral("Review")});

        // A plain drag of today's row: a move, so the target day has both.
        f.controller->select(today);
        QTRY_VERIFY(!rowCentre().isNull());
        dragWithPointer(
            pointer, rowCentre(), onTarget, [&] { return column->monthView()->dropCell() == target; }, this);
        QTRY_COMPARE_WITH_TIMEOUT(titlesOn(targetDay),
                                  (QStringList{QStringLiteral("Review"), QStringLiteral("Review")}), 10000);
        QVERIFY(titlesOn(today).isEmpty());
    }

    // The form beside the selected day in a wide column and under it in a narrow one; a real
    // question about a repeating event, answered with a click, leaves it open until the save.
    void theFormSitsByTheDayAndStaysThroughTheSpanQuestion() {
        CalendarColumnFixture f;
        const QDateTime today = utcCalendar().startOfDay(f.now());
        FakeCalendarSource::Series weekly;
        weekly.id = QStringLiteral("standup");
        weekly.calendarID = QStringLiteral("work");
        weekly.title = QStringLiteral("Standup");
        weekly.start = today.addSecs(9 * 3600);
        weekly.end = today.addSecs(10 * 3600);
        weekly.rule = RepeatRule::weekly;
        f.source.addSeries(weekly);
        QtDialogs dialogs;
        CalendarController::Services services{f.service, f.settings, f.shell, dialogs, f.clock};
        services.now = [&f] { return f.now(); };
        services.calendar = [] { return utcCalendar(); };
        CalendarController controller(std::move(services));
        QTRY_COMPARE(controller.neighborEvents().size(), 2);
        CalendarColumnView* column = controller.columnView();
        column->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        column->setGeometry(600, 120, 760, 420);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column, 20000));
        controller.show();
        const auto selectedCell = [column] {
            for (DayCellView* cell : column->monthView()->dayViews())
                if (cell->isVisible() && cell->isSelected())
                    return cell;
            return static_cast<DayCellView*>(nullptr);
        };
        controller.newEvent(today);
        QWidget* form = column->formWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form, 20000));
        QRect cell(selectedCell()->mapToGlobal(QPoint(0, 0)), selectedCell()->size());
        QTRY_COMPARE(form->frameGeometry().right() + 1, cell.left());
        column->formView()->cancelButton()->click();

        column->setGeometry(600, 120, 320, 640);
        QTRY_VERIFY(column->monthView()->width() <= 320);
        controller.show();
        controller.newEvent(today);
        QVERIFY(QTest::qWaitForWindowExposed(form, 20000));
        cell = QRect(selectedCell()->mapToGlobal(QPoint(0, 0)), selectedCell()->size());
        QTRY_COMPARE(form->frameGeometry().top(), cell.bottom() + 1);
        column->formView()->cancelButton()->click();

        // The question's first button, clicked for real once the box is up.
        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        bool openWhenAnswered = false;
        bool asked = false;
        QTimer answer;
        answer.setInterval(100);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || asked)
                return;
            asked = true;
            QObject::connect(box, &QMessageBox::buttonClicked,
                             [&] { openWhenAnswered = column->showsForm(); });
            QAbstractButton* first = box->buttons().value(0);
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("Save for This Event"))
                    first = button;
            click(pointer, first->mapToGlobal(first->rect().center()));
        });
        answer.start();
        controller.edit(controller.events(today).value(0));
        QVERIFY(QTest::qWaitForWindowExposed(form, 20000));
        column->formView()->titleField()->setText(QStringLiteral("Daily standup"));
        column->formView()->save();
        answer.stop();
        QVERIFY(asked);
        QVERIFY(openWhenAnswered);
        QTRY_VERIFY_WITH_TIMEOUT(!column->showsForm(), 10000);
        QTRY_COMPARE(controller.events(today).value(0).title, QStringLiteral("Daily standup"));
    }

    // With the column at the screen's right edge, the form's calendar menu, opened by a click,
    // stays on the screen and is as wide as a menu needs to show each name whole.
    void theFormsCalendarMenuShowsNamesWhole() {
        CalendarColumnFixture f;
        f.make();
        CalendarColumnView* column = f.controller->columnView();
        column->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        column->setGeometry(screen.right() + 1 - 460, 120, 460, 420);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column, 20000));
        f.controller->show();
        // The calendars of one account, as on a computer with local calendars only.
        const QString account = QStringLiteral("On This Computer");
        const QList<CalendarInfo> calendars{
            {QStringLiteral("home"), QStringLiteral("Personal"), {0.6, 0.6, 0.6}, account, true},
            {QStringLiteral("team"), QStringLiteral("Team <b>X</b> & Co"), {0.2, 0.4, 0.8}, account, true}};
        const QDateTime day = utcCalendar().startOfDay(f.now()).addDays(5);
        column->showForm(EventEditing::newEvent(day, f.now(), QStringLiteral("home"), utcCalendar()),
                         std::nullopt, calendars);
        QWidget* form = column->formWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form, 20000));
        auto* box = form->findChild<QComboBox*>(QStringLiteral("calendar.form.calendar"));
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible() && !box->visibleRegion().isEmpty());
        XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        click(pointer, box->mapToGlobal(box->rect().center()));
        QAbstractItemView* list = box->view();
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 10000);
        QWidget* menu = list->window();
        QVERIFY(QTest::qWaitForWindowExposed(menu, 10000));
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
            artifactsPath(QStringLiteral("calendar-form-calendar-menu.png"))));
        QVERIFY2(screen.contains(menu->frameGeometry()),
                 qPrintable(QStringLiteral("the menu at %1,%2 %3x%4 leaves the screen")
                                .arg(menu->x())
                                .arg(menu->y())
                                .arg(menu->width())
                                .arg(menu->height())));
        // A menu of the same items in the same font measures what each needs.
        QMenu measure;
        measure.setFont(list->font());
        for (int row = 0; row < box->count(); ++row) {
            QAction* item = measure.addAction(box->itemIcon(row), box->itemText(row));
            const int needed = measure.sizeHint().width() -
                               2 * measure.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &measure);
            QVERIFY2(needed <= list->viewport()->width(),
                     qPrintable(QStringLiteral("\"%1\" needs %2 px, the menu has %3")
                                    .arg(item->text())
                                    .arg(needed)
                                    .arg(list->viewport()->width())));
        }
        box->hidePopup();
        column->closeForm();
    }
};

BRINDLET_TEST(TestCalendarOnX11)
#include "tst_CalendarOnX11.moc"
