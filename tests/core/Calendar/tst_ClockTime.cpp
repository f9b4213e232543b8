/*
 * Covers the conversion between times and text in both directions: typed clock times to minutes
 * since midnight, durations to short labels, and alert offsets in seconds to titles. Each part is
 * a table of rows and one slot that runs per row. The title function is handed a clock formatter
 * by its caller, so the test supplies its own and can count how often it is used.
 */
#include "TestRegistry.h"
#include "core/Calendar/AlertChoices.h"
#include "core/Calendar/ClockTime.h"

#include <QTest>

using namespace brindlet;

class TestClockTime : public QObject {
    Q_OBJECT

private slots:
    void parsing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("minutes"); // -1: nothing
        const int t1030 = 10 * 60 + 30;
        for (const char* text : {" 10:30 ", "10.30", "10h30", "10u30", "10 30", "10::30", "1030"})
            QTest::newRow(text) << QString::fromLatin1(text) << t1030;
        // With digits only, the last two are the minutes once there are three or four of them: 930
        // is 9:30, or 570 minutes. One digit is a whole hour.
        QTest::newRow("930") << "930" << 9 * 60 + 30;
        QTest::newRow("9") << "9" << 9 * 60;
        for (const char* text : {"9 am", "9am", "9 a.m.", "9a", "9 uur", "9u", "9h"})
            QTest::newRow(text) << QString::fromLatin1(text) << 9 * 60;
        for (const char* text : {"9 pm", "9p", "9 P.M."})
            QTest::newRow(text) << QString::fromLatin1(text) << 21 * 60;
        // On the 12-hour clock 12 am is hour 0 and 12 pm stays 12, so simply adding 12 for pm
        // would be wrong here.
        QTest::newRow("12 am") << "12 am" << 0;
        QTest::newRow("12:15 pm") << "12:15 pm" << 12 * 60 + 15;
        QTest::newRow("noon") << "noon" << 12 * 60;
        QTest::newRow("12 noon") << "12 noon" << 12 * 60;
        QTest::newRow("Midnight") << "MidNight" << 0;
        // 24:00 is accepted as another way to write midnight and wraps to 0, while 24:30 below is
        // refused.
        QTest::newRow("24:00") << "24:00" << 0;
        QTest::newRow("2400") << "2400" << 0;
        // A suffix such as "uur" goes with a whole hour only, minutes need two digits, and am or
        // pm needs an hour from 1 to 12.
        for (const char* text : {"13 pm", "0 am", "24:30", "25", "10.30 uur", "10:30 uur", "10:3", "12345",
                                 "10:60", "-5", "", "1:30 am at 10:00"})
            QTest::newRow(text) << QString::fromLatin1(text) << -1;
        QTest::newRow("17 characters") << "10:30            x" << -1;
    }

    void parsing() {
        QFETCH(QString, typed);
        QFETCH(int, minutes);
        const auto time = ClockTime::parse(typed);
        // -1 marks a failed parse, because 0 is already a valid result, midnight.
        QCOMPARE(time ? time->minutes() : -1, minutes);
    }

    void durationText_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0 min";
        QTest::newRow("45") << 45 << "45 min";
        QTest::newRow("60") << 60 << "1 h";
        QTest::newRow("90") << 90 << "1 h 30 min";
        QTest::newRow("-5") << -5 << "0 min";
    }

    void durationText() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(ClockTime::durationText(minutes), text);
    }

    void alertTitles_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("title");
        QTest::newRow("90 minutes") << -5400.0 << false << "90 Minutes Before";
        QTest::newRow("an hour") << -3600.0 << false << "1 Hours Before";
        QTest::newRow("a day") << -86400.0 << false << "1 Days Before";
        QTest::newRow("after") << 600.0 << false << "10 Minutes After";
        // Whole minutes are cut towards zero, so 30 seconds becomes 0, but the sign of the offset
        // still decides on "Before".
        QTest::newRow("under a minute") << -30.0 << false << "0 Minutes Before";
        QTest::newRow("at the start") << 0.0 << false << "At Time of Event";
        QTest::newRow("09:00 on the day") << 32400.0 << true << "On the Day (9:00)";
        // All-day offsets count from midnight of the event day. -572400 is seven days back plus
        // 32400 seconds, hence a week before at 9:00.
        QTest::newRow("a week before") << -572400.0 << true << "1 Week Before (9:00)";
        // Days are rounded down so that the time of day is never negative: -604801 is eight days
        // back plus 86399 seconds, which is 23:59.
        QTest::newRow("a week and a second before") << -604801.0 << true << "8 Days Before (23:59)";
        QTest::newRow("a second short of a day after") << 86399.0 << true << "On the Day (23:59)";
        QTest::newRow("a day after") << 86400.0 << true << "Custom";
        QTest::newRow("exactly a day before") << -86400.0 << true << "1 Days Before (0:00)";
    }

    void alertTitles() {
        QFETCH(double, offset);
        QFETCH(bool, allDay);
        QFETCH(QString, title);
        int calls = 0;
        const auto clock = [&calls](ClockTime time) {
            ++calls;
            return QStringLiteral("%1:%2").arg(time.hour).arg(time.minute, 2, 10, QLatin1Char('0'));
        };
        QCOMPARE(AlertChoices::title(offset, allDay, clock), title);
        // Titles without a clock time need no formatter call, and the others may make just one.
        QVERIFY(calls <= 1);
        QCOMPARE(AlertChoices::title(std::nullopt, allDay, clock), QStringLiteral("None"));
    }
};

BRINDLET_TEST(TestClockTime)
#include "tst_ClockTime.moc"
