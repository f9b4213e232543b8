/*
 * Checks the rules of a calendar settings pane: which calendars count for the menu bar, and the
 * wording of lead times and access states. The stored list of ids has one special value, the empty
 * list, which means that every calendar counts; the cases for settingCounts follow from that.
 */
#include "TestRegistry.h"

#include "core/Calendar/CalendarPaneRules.h"

#include <QTest>

using namespace brindlet;

class TestCalendarPaneRules : public QObject {
    Q_OBJECT

private slots:
    void settingCounts_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        // Starting from "every calendar", switching B off has to write out the others, sorted by
        // id although the calendars are given as C, A, B.
        QTest::newRow("every calendar, one off") << none << "B" << false << QStringList{"A", "C"};
        // With B back all three count, so the list returns to the empty form.
        QTest::newRow("the last one on again") << QStringList{"A", "C"} << "B" << true << none;
        // An empty result again means every calendar, so switching off the last one counting
        // brings them all back.
        QTest::newRow("the only one counting off") << QStringList{"B"} << "B" << false << none;
        // Three ids for three calendars, but C was never chosen: it must not start counting.
        QTest::newRow("a stale id") << QStringList{"A", "X"} << "B" << true << QStringList{"A", "B", "X"};
        // Once A, B and C are all in, the list becomes empty and the stale X goes with it.
        QTest::newRow("stale ids and every calendar") << QStringList{"A", "B", "X"} << "C" << true << none;
    }

    void settingCounts() {
        QFETCH(QStringList, stored);
        QFETCH(QString, id);
        QFETCH(bool, on);
        QFETCH(QStringList, expected);
        const QStringList calendars{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")};
        QCOMPARE(CalendarPaneRules::settingCounts(stored, calendars, id, on), expected);
        for (const QString& calendar : calendars) {
            const bool counts = CalendarPaneRules::countsForMenuBar(expected, calendar);
            // A switched-off calendar still counts when the result is empty, as in the row where B
            // was the only one.
            if (calendar == id)
                QCOMPARE(counts, on || expected.isEmpty());
        }
    }

    void leadTitles() {
        QCOMPARE(CalendarPaneRules::leadChoices(), (QList<qint64>{0, 5, 10, 15, 30, 60, 120}));
        QCOMPARE(CalendarPaneRules::leadTitle(0), QStringLiteral("All day"));
        QCOMPARE(CalendarPaneRules::leadTitle(30), QStringLiteral("30 minutes before"));
        // From 60 minutes on the title is in hours, with the singular for exactly one.
        QCOMPARE(CalendarPaneRules::leadTitle(60), QStringLiteral("1 hour before"));
        QCOMPARE(CalendarPaneRules::leadTitle(120), QStringLiteral("2 hours before"));
        QCOMPARE(CalendarPaneRules::accessText(CalendarAccess::writeOnly),
                 QStringLiteral("Only adding events"));
        QCOMPARE(CalendarPaneRules::accessText(CalendarAccess::restricted), QStringLiteral("Not allowed"));
    }
};

BRINDLET_TEST(TestCalendarPaneRules)
#include "tst_CalendarPaneRules.moc"
