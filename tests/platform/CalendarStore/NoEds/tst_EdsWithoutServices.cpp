#include "TestRegistry.h"

#include "platform/CalendarStore/EdsCalendarSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

using namespace brindlet;

namespace {

template <typename T> T await(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        qWarning() << "the source did not answer within a minute";
    return future.isFinished() ? future.result() : T{};
}

} // namespace

// The calendar libraries are there but the session bus offers none of their services (as when
// the distribution ships them apart): the source says it has no access rather than no calendars.
class TestEdsWithoutServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test runs on its own session bus");
        const QStringList activatable =
            QDBusConnection::sessionBus().interface()->activatableServiceNames().value();
        QVERIFY2(!activatable.contains("org.gnome.evolution.dataserver.Sources5"),
                 "the bus of this test must not start the calendar services");
    }

    void accessIsDenied() {
        EdsCalendarSource source;
        QCOMPARE(await(source.requestAccess()), CalendarAccess::denied);
        QCOMPARE(source.access(), CalendarAccess::denied);
        QVERIFY(await(source.calendars()).isEmpty());
        // Asking again tries again, and is still refused.
        QCOMPARE(await(source.requestAccess()), CalendarAccess::denied);
    }
};

BRINDLET_TEST(TestEdsWithoutServices)
#include "tst_EdsWithoutServices.moc"
