/*
 * Drives the pages list of a settings window with pointer and key input sent through XTest and
 * checks the page columns stored after each drop. dragGrip presses, moves and releases on a row's
 * grip and returns once the list reports no drag; arrangement then reads the columns back from the
 * settings store, so the checks see what was saved and not what is painted. Both drops share one
 * window and one store, so the second starts from the order the first one left.
 */
#include "../Pages/PagesFixture.h"
#include "Reach.h"
#include "TestRegistry.h"
#include "XTestKeyboard.h"
#include "XTestPointer.h"
#include "app/Pages/PageColumnsList.h"
#include "app/Pages/PagesPaneModel.h"

#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include <X11/keysym.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Gives one string per column, a group's page ids joined by '+': the columns the test starts from
// would read "a", "b+c", "d".
QStringList arrangement(const SettingsStore& settings) {
    QStringList columns;
    for (const PageColumn& column : settings.value(Setting::pageColumns())) {
        QStringList pages;
        for (const PageEntry& page : column.pages)
            pages.append(page.id);
        columns.append(pages.join(u'+'));
    }
    return columns;
}

// Drags the row's grip by `dy` with the user's pointer, in small steps.
void dragGrip(PageColumnsList& list, const QString& rowID, int dy) {
    XTestPointer pointer;
    QWidget* grip = list.rowView(rowID)->findChild<QWidget*>(QStringLiteral("pages.grip"));
    QVERIFY(grip);
    const QPoint start = grip->mapToGlobal(grip->rect().center());
    pointer.moveTo(start);
    QTest::qWait(30);
    pointer.button(true);
    QTest::qWait(30);
    for (int step = 1; step <= 10; ++step) {
        // Multiplying before dividing makes the tenth step land exactly on dy: with dy = 25 the
        // offsets run 2, 5, 7 up to 25, while dy / 10 * step would stop at 20.
        pointer.moveTo(start + QPoint(0, dy * step / 10));
        QTest::qWait(20);
    }
    pointer.button(false);
    QTRY_VERIFY(!list.drag());
}

} // namespace

class TestSettingsPagesOnX11 : public QObject {
    Q_OBJECT

private slots:
    void init() { BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display"); }

    // A grouped page dragged out of its group, then another dragged with Ctrl into a group.
    void pagesListFollowsDrops() {
        XTestPointer pointer;
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(pointer.isOpen() && keyboard.isOpen(), "needs an X11 display for XTest");
        Pages pages(true);
        pages.setColumns({{page(QStringLiteral("a"), QStringLiteral("https://a.example"))},
                          {page(QStringLiteral("b"), QStringLiteral("https://b.example")),
                           page(QStringLiteral("c"), QStringLiteral("https://c.example"))},
                          {page(QStringLiteral("d"), QStringLiteral("https://d.example"))}});
        // The cast comes before the shift because 8 << 30 is 2^33, too large for a 32-bit int.
        PagesPaneModel model({&pages.settings, &pages.dialogs, &pages.manager, {}, {}, quint64(8) << 30});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new PageColumnsList(model);
        layout->addWidget(list);
        layout->addStretch(1);
        window.resize(560, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // c leaves its group for a place of its own below d.
        const int toEnd = list->rowView(QStringLiteral("p:d"))->geometry().bottom() -
                          list->rowView(QStringLiteral("p:c"))->geometry().top();
        // The pointer starts inside c's row and moves by the distance from c's top to d's bottom,
        // so it is released a little below d, past the last row.
        dragGrip(*list, QStringLiteral("p:c"), toEnd);
        QCOMPARE(arrangement(pages.settings), (QStringList{"a", "b", "d", "c"}));

        // With Ctrl held, a joins the page it is dropped on.
        const QRect a = list->rowView(QStringLiteral("p:a"))->geometry();
        const QRect b = list->rowView(QStringLiteral("p:b"))->geometry();
        keyboard.hold(XK_Control_L, true);
        dragGrip(*list, QStringLiteral("p:a"), b.center().y() - a.center().y());
        // Released after dragGrip has seen the drag end, so Ctrl is still down at the moment of
        // the drop.
        keyboard.hold(XK_Control_L, false);
        const QStringList after = arrangement(pages.settings);
        // Four columns become three when a joins a group. The next check takes "a+b" as well as
        // "b+a".
        QCOMPARE(after.size(), 3);
        QVERIFY2(
            std::ranges::any_of(after, [](const QString& c) { return c.contains(u'a') && c.contains(u'+'); }),
            qPrintable(after.join(u' ')));
    }
};

BRINDLET_TEST(TestSettingsPagesOnX11)
#include "tst_SettingsPagesOnX11.moc"
