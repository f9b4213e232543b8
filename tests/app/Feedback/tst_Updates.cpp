/*
 * Checks how Updates chooses its way of updating and what it does when started or asked to check.
 * The choice follows from the bundle identifier, the distribution channel and whether a feed and a
 * key are present. A factory passed to the constructor supplies the driver, and here it returns
 * one that appends its calls to a list owned by the test, so the list shows both the calls and
 * their order. Where no driver is used, a check ends in an alert, and the fixture supplies the
 * user's answer and records the alert and what was opened.
 */
#include "TestRegistry.h"
#include "UpdatesFixture.h"
#include "app/Feedback/UpdateDriver.h"
#include "app/Feedback/Updates.h"
#include "core/Settings/Setting.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A driver that writes down what it is asked.
class RecordingDriver : public UpdateDriver {
public:
    explicit RecordingDriver(QStringList& calls) : m_calls(calls) {}
    void start(bool testChannel) override {
        m_calls.append(u"start "_qs + (testChannel ? u"test"_qs : u"default"_qs));
    }
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override { m_calls.append(u"check"_qs); }
    // A fixed answer: the setter below drops its value, so neither leaves a trace in the list.
    bool automaticallyChecks() const override { return true; }
    void setAutomaticallyChecks(bool) override {}
    void setTestChannel(bool testChannel) override {
        m_calls.append(u"channel "_qs + (testChannel ? u"test"_qs : u"default"_qs));
    }

private:
    // A reference, so the list has to outlive the driver. The tests declare it before the Updates
    // object, which is therefore destroyed first.
    QStringList& m_calls;
};

// The version and build number are fixed because the tests vary just the identifier and the
// channel.
BuildInfo buildOf(const char* identifier, DistributionChannel channel = DistributionChannel::direct) {
    return BuildInfo(channel, QString::fromLatin1(identifier), u"2.0"_qs, u"5"_qs);
}

const QString cannotUpdate =
    u"This copy of Brindlet cannot update itself. Download the newest version from brindlet.app."_qs;

} // namespace

// Lets the test tables hold these types as columns. The macro has to stand outside any namespace,
// hence the full names.
Q_DECLARE_METATYPE(brindlet::Updates::Kind)
Q_DECLARE_METATYPE(brindlet::DistributionChannel)

class TestUpdates : public QObject {
    Q_OBJECT
private slots:
    void kinds_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<DistributionChannel>("channel");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Updates::Kind>("kind");
        const QString feed = u"https://brindlet.app/appcast.xml"_qs;
        const QString key = u"S2V5"_qs;
        using Way = Updates::Kind::Way;
        QTest::newRow("release with feed and key") << "app.brindlet.Brindlet" << DistributionChannel::direct
                                                   << feed << key << Updates::Kind{Way::framework};
        // The feed and the key are needed together: lacking either, the release gives the same
        // message and makes no driver.
        QTest::newRow("release without a key") << "app.brindlet.Brindlet" << DistributionChannel::direct
                                               << feed << QString() << Updates::Kind{Way::none, cannotUpdate};
        QTest::newRow("release without a feed") << "app.brindlet.Brindlet" << DistributionChannel::direct
                                                << QString() << key << Updates::Kind{Way::none, cannotUpdate};
        // The store's channel decides here, although a feed and a key are present.
        QTest::newRow("store") << "app.brindlet.Brindlet" << DistributionChannel::appStore << feed << key
                               << Updates::Kind{Way::appStore};
        QTest::newRow("dev")
            << "app.brindlet.Brindlet.dev" << DistributionChannel::direct << feed << key
            << Updates::Kind{Way::none,
                             u"Brindlet Dev does not update itself: it is rebuilt from the source."_qs};
        QTest::newRow("new")
            << "app.brindlet.Brindlet.new" << DistributionChannel::direct << feed << key
            << Updates::Kind{Way::none,
                             u"Brindlet New does not update itself: it is rebuilt from the source."_qs};
        // The identifier outranks the channel: this copy has the store's channel and still does
        // not update.
        QTest::newRow("test") << "app.brindlet.Brindlet.test" << DistributionChannel::appStore << feed << key
                              << Updates::Kind{Way::none, u"Test copies do not update."_qs};
    }
    void kinds() {
        QFETCH(QString, identifier);
        QFETCH(DistributionChannel, channel);
        QFETCH(QString, feed);
        QFETCH(QString, key);
        QFETCH(Updates::Kind, kind);
        UpdatesFixture fixture(buildOf(qPrintable(identifier), channel));
        QStringList calls;
        int made = 0;
        // The return type is spelled out because the lambda would otherwise return a pointer to
        // the recording class instead of the base class.
        Updates updates(fixture.context(), UpdateSource{feed, key},
                        [&](const AppContext&, const UpdateSource&) -> std::unique_ptr<UpdateDriver> {
                            ++made;
                            return std::make_unique<RecordingDriver>(calls);
                        });
        QCOMPARE(updates.kind(), kind);
        // This stands before start(), so the driver must have been made in the constructor, once,
        // and for the other ways not at all.
        QCOMPARE(made, kind.way == Updates::Kind::Way::framework ? 1 : 0);
        updates.start();
        // The other ways must accept start() as well and do nothing in the list. The start is on
        // the default channel because the test leaves the setting alone.
        QCOMPARE(calls, kind.way == Updates::Kind::Way::framework ? QStringList{u"start default"_qs}
                                                                  : QStringList());
    }

    void driverFollowsTheTestChannel() {
        UpdatesFixture fixture(buildOf("app.brindlet.Brindlet"));
        QStringList calls;
        Updates updates(
            fixture.context(), UpdateSource{u"https://brindlet.app/appcast.xml"_qs, u"S2V5"_qs},
            [&](const AppContext&, const UpdateSource&) { return std::make_unique<RecordingDriver>(calls); });
        updates.start();
        // Changed after start(), so the new channel has to reach the running driver without a
        // restart, and before the check that follows.
        fixture.settings.set(Setting::updatesTestChannel(), true);
        updates.check();
        QCOMPARE(calls, (QStringList{u"start default"_qs, u"channel test"_qs, u"check"_qs}));
        QCOMPARE(updates.lastAction(), u"framework"_qs);
        QCOMPARE(fixture.shell.events, QStringList{u"updates.checked"_qs});
    }

    void noneAlert_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("response");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("opened");
        const QStringList both{u"OK"_qs, u"Open brindlet.app"_qs};
        // The two release rows differ in the response: 1000 answers with the first button and
        // opens nothing, 1001 with the second and opens the website.
        QTest::newRow("release, OK") << "app.brindlet.Brindlet" << 1000 << both << QStringList();
        QTest::newRow("release, the website")
            << "app.brindlet.Brindlet" << 1001 << both << QStringList{u"open: https://brindlet.app"_qs};
        // The response for a second button is given although the alert has just one, and it must
        // not open the website.
        QTest::newRow("dev has only OK")
            << "app.brindlet.Brindlet.dev" << 1001 << QStringList{u"OK"_qs} << QStringList();
    }
    void noneAlert() {
        QFETCH(QString, identifier);
        QFETCH(int, response);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, opened);
        UpdatesFixture fixture(buildOf(qPrintable(identifier)), {response});
        // Without a feed and a key no driver is made, so an empty factory will do.
        Updates updates(fixture.context(), UpdateSource{}, {});
        updates.check();
        QCOMPARE(updates.lastAction(), u"none"_qs);
        // One check shows one alert. The size is compared first because a failed comparison leaves
        // the test before alerts[0] is read from an empty list.
        QCOMPARE(fixture.dialogs.alerts.size(), 1);
        QCOMPARE(fixture.dialogs.alerts[0].message, u"No updates here"_qs);
        QCOMPARE(fixture.dialogs.alerts[0].buttons, buttons);
        QCOMPARE(fixture.handOff.opened(), opened);
    }
};

BRINDLET_TEST(TestUpdates)
#include "tst_Updates.moc"
