/*
 * Checks a cache that hands out shared date formatters by name, time zone and the default locale
 * of the moment. Tests compare the returned pointers to see whether a formatter was reused, and
 * count calls of the configure function to see whether a new one was made. Some use a cache of
 * their own, others the static functions. The default locale is state of the whole process, so it
 * is set before each test and put back after it.
 */
#include "TestRegistry.h"
#include "core/DateFormatters.h"

#include <QTest>
#include <QtConcurrent>
#include <atomic>

using namespace brindlet;

class TestDateFormatters : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void keyFollowsTimeZone() {
        const auto implicit = DateFormatters::shortTime();
        QCOMPARE(DateFormatters::shortTime(QTimeZone::systemTimeZone()), implicit);
        // The second zone must differ from the machine's own, or both calls would share a key.
        // Where the system zone is Asia/Tokyo, Europe/Paris is taken, so the variable below may
        // hold a Paris formatter.
        const QTimeZone other(QTimeZone::systemTimeZone().id() == "Asia/Tokyo" ? "Europe/Paris"
                                                                               : "Asia/Tokyo");
        const auto tokyo = DateFormatters::shortTime(other);
        QVERIFY(tokyo != implicit);
        QCOMPARE(tokyo->timeZone(), other);
    }

    void configuredOncePerKey() {
        DateFormatters cache;
        int configured = 0;
        const auto configure = [&](DateFormatters::Formatter&) { ++configured; };
        const auto first = cache.current(u"name"_qs, std::nullopt, configure);
        QCOMPARE(cache.current(u"name"_qs, std::nullopt, configure), first);
        QCOMPARE(configured, 1);

        // A new locale makes a new formatter; the old one stays until the cache is emptied.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const auto german = cache.current(u"name"_qs, std::nullopt, configure);
        QVERIFY(german != first);
        QCOMPARE(german->locale().name(), u"de_DE"_qs);
        QCOMPARE(configured, 2);
        QCOMPARE(cache.count(), 2);
    }

    void emptiedAboveSixtyFour() {
        DateFormatters cache;
        // The names 0 to 64 make 65 entries, and all stay: the size is looked at before an entry
        // is added, not after.
        for (int i = 0; i < 65; ++i)
            cache.current(QString::number(i), std::nullopt, {});
        QCOMPARE(cache.count(), 65);
        // This request finds 65 entries, more than 64, so the cache is emptied first and then
        // holds just the new one. Asking again must give the same pointer.
        const auto last = cache.current(u"66th"_qs, std::nullopt, {});
        QCOMPARE(cache.count(), 1);
        QCOMPARE(cache.current(u"66th"_qs, std::nullopt, {}), last);
    }

    void sameKeyFromManyThreads() {
        DateFormatters cache;
        // The configure function runs on whichever pool thread makes the formatter, hence the
        // atomic counter.
        std::atomic<int> configured = 0;
        const auto ask = [&](int) {
            return cache.current(u"shared"_qs, std::nullopt, [&](DateFormatters::Formatter& formatter) {
                ++configured;
                formatter.setLocalizedFormatFromTemplate(u"yMMMd"_qs);
            });
        };
        const QList<DateFormatters::FormatterPointer> all =
            QtConcurrent::blockingMapped(QList<int>{1, 2, 3, 4, 5, 6, 7, 8}, ask);
        // Eight requests for one key may overlap, yet one formatter is made and configured, and
        // all callers get it.
        QCOMPARE(configured.load(), 1);
        for (const auto& formatter : all)
            QCOMPARE(formatter, all.first());
    }

    void formats() {
        const QDateTime instant(QDate(2026, 10, 25), QTime(9, 5), QTimeZone::utc());
        const auto shortTime = DateFormatters::shortTime(QTimeZone::utc());
        // Only the start and the end are compared, which leaves open what kind of space stands
        // before AM.
        QVERIFY2(shortTime->format(instant).startsWith(u"9:05"), qPrintable(shortTime->format(instant)));
        QVERIFY(shortTime->format(instant).endsWith(u"AM"));

        const auto monthDay = DateFormatters::fromTemplate(u"MMMd"_qs);
        QCOMPARE(monthDay->pattern(), u"MMM d"_qs);
        // No zone is given to fromTemplate, so the instant is built in the system zone; noon there
        // keeps the day at 25 on any machine.
        QCOMPARE(monthDay->format(QDateTime(QDate(2026, 10, 25), QTime(12, 0), QTimeZone::systemTimeZone())),
                 u"Oct 25"_qs);

        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(DateFormatters::fromTemplate(u"MMMd"_qs)->pattern(), u"d. MMM"_qs);
        QCOMPARE(DateFormatters::calendarIdentifier(QLocale(QStringLiteral("de_DE"))), u"gregorian"_qs);
    }
};

BRINDLET_TEST(TestDateFormatters)
#include "tst_DateFormatters.moc"
