// A month of 2,000 events, 200 of them repeating rules, expanded by the in-memory calendar source
// (the work behind one month of the calendar column). Prints the median of 30 runs.
#include "core/Calendar/FakeCalendarSource.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

using namespace brindlet;

int main() {
    const CalendarMath calendar(QTimeZone("Europe/Berlin"), Qt::Monday, 4);
    const QDateTime from = calendar.startOfDay(QDate(2025, 3, 1));
    const QDateTime to = calendar.startOfDay(QDate(2025, 4, 1));
    const QList<RepeatRule> rules{RepeatRule::daily, RepeatRule::weekdays, RepeatRule::weekly,
                                  RepeatRule::biweekly, RepeatRule::monthly};
    std::vector<FakeCalendarSource::Series> series;
    for (int index = 0; index < 2000; ++index) {
        FakeCalendarSource::Series one;
        one.id = QStringLiteral("S%1").arg(index);
        one.calendarID = QStringLiteral("work");
        one.title = QStringLiteral("Event %1").arg(index);
        one.notes = QStringLiteral("Agenda and https://example.zoom.us/j/%1").arg(index);
        if (index < 200) {
            // Repeating rules that began a year earlier: expansion walks from their first start.
            one.rule = rules[index % rules.size()];
            // index % 28 keeps the first day within 1 to 28 March, a date every month has, so the
            // monthly rule never meets a missing day. Series 32 gets rule 32 % 5 = 2, weekly, and
            // starts on 5 March 2024, 8 hours after midnight.
            one.start =
                calendar.addDays(calendar.startOfDay(QDate(2024, 3, 1)), index % 28).addSecs(8 * 3600);
        } else {
            // Single events cover all 31 days, 8 to 17 hours after midnight: event 200 falls on 15
            // March (200 % 31 = 14) at 8 hours.
            one.start = calendar.addDays(from, index % 31).addSecs((8 + index % 10) * 3600);
        }
        one.end = one.start.addSecs(1800);
        series.push_back(one);
    }
    const QList<CalendarInfo> calendars{{QStringLiteral("work"), QStringLiteral("Work"), {}, {}, true}};

    QList<double> times;
    qsizetype occurrences = 0;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The temporary list is freed before the clock is read, so its destruction is timed too;
        // building the series is not.
        occurrences = FakeCalendarSource::expand(series, calendars, calendar, from, to).size();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    // The sort serves all three figures: index 15 of 30 is the median, the two ends are the
    // fastest and slowest.
    std::sort(times.begin(), times.end());
    std::printf("FakeCalendarSource expands a month (2000 series, 200 repeating, %lld occurrences): "
                "median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
                static_cast<long long>(occurrences), times[times.size() / 2], times.first(), times.last());
    return 0;
}
