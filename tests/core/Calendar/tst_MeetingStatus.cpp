/*
 * Checks which meeting the status shows, the text it shows for it, and when a reminder for a
 * meeting appears or stays hidden. Tests build candidates on one fixed day with meeting(), pass
 * the current time in as an argument, and compare the choice as a short text, so no clock is
 * involved. Reminders also depend on a set of dismissed keys made by reminderKey(), whose format
 * the last test fixes.
 */
#include "TestRegistry.h"
#include "core/Calendar/MeetingStatus.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;
using namespace brindlet::MeetingStatus;

namespace {

const CalendarMath utc(QTimeZone::utc(), Qt::Monday, 4);

QDateTime at(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2025, 3, 10), QTime(hour, minute, second), Qt::UTC);
}

// The ID doubles as the title. These candidates count as having no call link, which filtering()
// relies on.
MeetingCandidate meeting(const char* id, QDateTime start, QDateTime end) {
    return {QString::fromLatin1(id), QString::fromLatin1(id), start, end, false, false, std::nullopt,
            QStringLiteral("work")};
}

// Puts kind, ID and minutes into one text, so a single comparison covers the whole choice and a
// failure shows all three.
QString describe(const std::optional<Shown>& shown) {
    if (!shown)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3")
        .arg(shown->kind == Shown::Kind::running ? "running" : "upcoming", shown->meeting.id)
        .arg(shown->minutes);
}

} // namespace

class TestMeetingStatus : public QObject {
    Q_OBJECT

private slots:
    void current_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shown");
        // A has 60 minutes and one second left, which rounds up to 61. B is still a second more
        // than five minutes away, so it does not replace A yet.
        QTest::newRow("08:59:59 keeps the running one") << at(8, 59, 59) << "running A 61";
        QTest::newRow("09:00 the next takes over") << at(9, 0) << "upcoming B 5";
        // A runs until 10:00 and B until 9:30. The one that started later wins, with 25 minutes
        // left.
        QTest::newRow("09:05 both run, the later shown") << at(9, 5) << "running B 25";
        // A ends at this moment, so the end time no longer counts as running.
        QTest::newRow("10:00 after both") << at(10, 0) << "none";
    }

    void current() {
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        const QList<MeetingCandidate> candidates{meeting("A", at(8, 30), at(10, 0)),
                                                 meeting("B", at(9, 5), at(9, 30))};
        // The namespace has to be written out because inside the class the plain name means this
        // test slot.
        QCOMPARE(describe(MeetingStatus::current(candidates, now, {}, utc)), shown);
    }

    void window_data() {
        QTest::addColumn<int>("lead");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("shown");
        // The lead time is inclusive to the second: 8:30:00 is shown at 8:00, 8:30:01 is not.
        QTest::newRow("30 minutes exactly") << 30 << at(8, 30) << "upcoming M 30";
        QTest::newRow("a second more") << 30 << at(8, 30, 1) << "none";
        // Part of a minute rounds up, so a meeting that has not begun is not shown as 0 minutes
        // away.
        QTest::newRow("30 seconds away") << 30 << at(8, 0, 30) << "upcoming M 1";
        // A lead of 0 means no limit within the day, not that nothing is shown. From 8:00 to 23:00
        // is 900 minutes, while a meeting on the next day stays out.
        QTest::newRow("any time today") << 0 << at(23, 0) << "upcoming M 900";
        QTest::newRow("not tomorrow") << 0 << at(8, 0).addDays(1) << "none";
    }

    void window() {
        QFETCH(int, lead);
        QFETCH(QDateTime, start);
        QFETCH(QString, shown);
        Preferences preferences;
        preferences.leadMinutes = lead;
        const QList<MeetingCandidate> candidates{meeting("M", start, start.addSecs(1800))};
        QCOMPARE(describe(MeetingStatus::current(candidates, at(8, 0), preferences, utc)), shown);
    }

    void filtering() {
        Preferences none;
        // An empty set allows no calendar. It differs from leaving the preference unset, which
        // lets all of them through.
        none.calendars = QSet<QString>();
        const QList<MeetingCandidate> candidates{meeting("A", at(9, 0), at(10, 0))};
        QVERIFY(!MeetingStatus::current(candidates, at(9, 30), none, utc));
        QVERIFY(!MeetingStatus::reminder(candidates, at(9, 0), none, {}));
        Preferences calls;
        calls.onlyWithCallLink = true;
        QVERIFY(!MeetingStatus::current(candidates, at(9, 30), calls, utc));
        // A meeting without duration is left out even one minute before its start, when others
        // would be shown.
        QVERIFY(!MeetingStatus::current({meeting("Z", at(9, 0), at(9, 0))}, at(8, 59), {}, utc));
    }

    void text_data() {
        QTest::addColumn<QString>("title");
        // The kind is stored as an int and cast back in text(), so the enum needs no meta-type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("running") << "Review" << int(Shown::Kind::running) << 25 << "Review · 25 min left";
        // A running meeting with 0 minutes still says 1 min left, while an upcoming one with 0
        // says now.
        QTest::newRow("running, none left")
            << "Review" << int(Shown::Kind::running) << 0 << "Review · 1 min left";
        QTest::newRow("now") << "Standup" << int(Shown::Kind::upcoming) << 0 << "Standup now";
        QTest::newRow("soon") << "Standup" << int(Shown::Kind::upcoming) << 12 << "Standup in 12 min";
        // The limit of 24 covers the title and its ellipsis: 23 characters plus the mark. The time
        // after it is not counted, so it stays readable. 90 minutes are split into hours and
        // minutes.
        QTest::newRow("long title") << "Quarterly planning with   the whole team"
                                    << int(Shown::Kind::upcoming) << 90
                                    << "Quarterly planning with… in 1 h 30 min";
        // A title of nothing but spaces counts as missing and is replaced by a general word.
        QTest::newRow("blank title") << "  " << int(Shown::Kind::upcoming) << 5 << "Meeting in 5 min";
    }

    void text() {
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        MeetingCandidate candidate = meeting("T", at(9, 0), at(10, 0));
        candidate.title = title;
        // The fetched column is also called text and hides the function, so the call needs the
        // namespace.
        QCOMPARE(MeetingStatus::text({static_cast<Shown::Kind>(kind), candidate, minutes}, 24), text);
    }

    void reminderMoments_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("dismissed");
        QTest::addColumn<QString>("moment");
        // The meeting starts at 10:00 in all rows. The "soon" moment covers the minute before the
        // start, and "now" begins at the start and ends five minutes later, with 10:05:00 already
        // outside.
        const QDateTime hourEnd = at(11, 0);
        QTest::newRow("09:58:59") << at(9, 58, 59) << hourEnd << ""
                                  << "none";
        QTest::newRow("09:59:00") << at(9, 59) << hourEnd << ""
                                  << "soon";
        QTest::newRow("10:00:00") << at(10, 0) << hourEnd << ""
                                  << "now";
        QTest::newRow("10:04:59") << at(10, 4, 59) << hourEnd << ""
                                  << "now";
        QTest::newRow("10:05:00") << at(10, 5) << hourEnd << ""
                                  << "none";
        // The meeting ended at 10:00:30, but its reminder stays until a full minute after the
        // start. Otherwise a very short meeting would flash by.
        QTest::newRow("30-second meeting at 10:00:59") << at(10, 0, 59) << at(10, 0, 30) << ""
                                                       << "now";
        QTest::newRow("30-second meeting at 10:01") << at(10, 1) << at(10, 0, 30) << ""
                                                    << "none";
        // A key with a moment added hides that moment alone, so the reminder comes back at the
        // start. The plain key, used for a joined meeting, hides it altogether.
        QTest::newRow("soon dismissed") << at(9, 59) << hourEnd << "#soon"
                                        << "none";
        QTest::newRow("soon dismissed, now shown") << at(10, 0) << hourEnd << "#soon"
                                                   << "now";
        QTest::newRow("joined") << at(10, 0) << hourEnd << "@"
                                << "none";
    }

    void reminderMoments() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, end);
        QFETCH(QString, dismissed);
        QFETCH(QString, moment);
        const MeetingCandidate candidate = meeting("R", at(10, 0), end);
        // "@" in the table stands for the plain key, and other text is a suffix added to it. The
        // key contains the start time, so it has to be built from the candidate.
        QSet<QString> keys;
        if (dismissed == u"@")
            keys.insert(reminderKey(candidate));
        else if (!dismissed.isEmpty())
            keys.insert(reminderKey(candidate) + dismissed);
        const auto chosen = MeetingStatus::reminder({candidate}, now, {}, keys);
        // An empty choice becomes "none", so rows with and without a reminder share one
        // comparison.
        QCOMPARE(chosen ? rawValue(MeetingStatus::moment(*chosen, now)) : QStringLiteral("none"), moment);
    }

    void keys() {
        MeetingCandidate candidate = meeting("K", QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC), at(1, 0));
        // The start is cut to whole seconds towards zero: -0.5 s gives 0 and -1.5 s gives -1.
        // Rounding down would give -1 and -2, and keys saved in one form would not match the
        // other.
        QCOMPARE(reminderKey(candidate), QStringLiteral("K@0"));
        candidate.start = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
        QCOMPARE(reminderKey(candidate, ReminderMoment::now), QStringLiteral("K@-1#now"));
    }
};

BRINDLET_TEST(TestMeetingStatus)
#include "tst_MeetingStatus.moc"
