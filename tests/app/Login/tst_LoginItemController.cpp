/*
 * Checks the rules LoginItemController keeps: when it asks, when the bar is offered, what turning
 * on and off does, and what is logged. Fixture gives it settings, scripted dialogs and one of two
 * services, the counting fake or the in-memory one for test mode. Requests go from the controller
 * to the service, and results are read from the status, the `changed` signal, the two settings
 * flags and the usage lines. After changing a service directly, a test calls refresh to let the
 * controller notice.
 */
#include "TestRegistry.h"

#include "FakeLoginItemService.h"
#include "app/Login/InMemoryLoginItemService.h"
#include "app/Login/LoginItemController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QSignalSpy>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    std::shared_ptr<test::FakeLoginItemService> service = std::make_shared<test::FakeLoginItemService>();
    // The test mode's stand-in for the desktop.
    std::shared_ptr<InMemoryLoginItemService> inMemory = std::make_shared<InMemoryLoginItemService>(dialogs);
    QStringList usage;
    std::unique_ptr<LoginItemController> controller;

    // The controller is made in the body because the service and its starting status have to be
    // settled first. Both services exist in each fixture, so the test mode cases can also check
    // that the fake was left alone.
    explicit Fixture(bool testMode = false, LoginItemStatus status = LoginItemStatus::notRegistered) {
        service->current = status;
        std::shared_ptr<LoginItemService> chosen = service;
        if (testMode)
            chosen = inMemory;
        controller = std::make_unique<LoginItemController>(
            settings, dialogs, chosen, [this](const QString& event, const UsageLog::Fields& fields) {
                // Flattens an event into one line for comparing: loginItem.changed with
                // from=question and on=true becomes "loginItem.changed from=question on=true".
                QStringList parts{event};
                for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                    parts.append(it.key() + u'=' + it.value());
                usage.append(parts.join(u' '));
            });
    }
    bool asked() const { return settings.value(Setting::loginQuestionAsked()); }
    bool dismissed() const { return settings.value(Setting::loginBarDismissed()); }
};

} // namespace

class TestLoginItemController : public QObject {
    Q_OBJECT

private slots:
    void firstStartWhenAlreadyOpeningAtLogin() {
        Fixture f(false, LoginItemStatus::enabled);
        f.controller->askAtFirstStart();
        QVERIFY(f.dialogs.recorded().isEmpty());
        QVERIFY(f.usage.isEmpty());
        // Both flags are set although nothing was asked, so neither the question nor the bar turns
        // up later.
        QVERIFY(f.asked());
        QVERIFY(f.dismissed());
        QVERIFY(!f.controller->showsBar());
    }

    void firstStartAccepted() {
        Fixture f;
        QVERIFY(f.controller->showsBar());
        f.controller->askAtFirstStart();
        // No response is scripted, and the dialogs' default answer counts as accepting: the
        // registration below follows from it.
        QCOMPARE(f.dialogs.recorded(), QStringList{u"alert: Open Brindlet when you log in?"_s});
        QVERIFY(f.dialogs.alerts.constFirst().style == Alert::Style::question);
        QCOMPARE(f.service->registered, 1);
        QCOMPARE(f.controller->status(), LoginItemStatus::enabled);
        QCOMPARE(f.usage, (QStringList{u"loginItem.asked"_s, u"loginItem.changed from=question on=true"_s}));
        QVERIFY(!f.controller->showsBar());
        QVERIFY(f.dismissed());

        // Once in the lifetime of the settings.
        f.controller->askAtFirstStart();
        // The asked flag is set, so the second call adds no alert and the count stays at 1.
        QCOMPARE(f.dialogs.recorded().size(), 1);
    }

    void firstStartDeclinedKeepsTheBar() {
        Fixture f;
        // The second button declines. The question is then settled, but the bar is not dismissed
        // and goes on offering.
        f.dialogs.scriptedResponses = {Dialogs::secondButton};
        f.controller->askAtFirstStart();
        QVERIFY(f.asked());
        QCOMPARE(f.service->registered, 0);
        QCOMPARE(f.controller->status(), LoginItemStatus::notRegistered);
        QCOMPARE(f.usage, (QStringList{u"loginItem.asked"_s, u"loginItem.declined"_s}));
        QVERIFY(f.controller->showsBar());
    }

    // Approval is asked for: the question and the bar show where to give it, the settings pane
    // does not.
    void approvalNeeded_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("opensSettings");
        QTest::addColumn<int>("shown");
        // The source only labels the request. Whether the settings open is decided by the flag,
        // which the caller passes.
        QTest::newRow("question") << u"question"_s << true << 1;
        QTest::newRow("bar") << u"bar"_s << true << 1;
        QTest::newRow("settings") << u"settings"_s << false << 0;
    }
    void approvalNeeded() {
        QFETCH(QString, source);
        QFETCH(bool, opensSettings);
        QFETCH(int, shown);
        Fixture f;
        f.service->afterRegister = LoginItemStatus::requiresApproval;
        QSignalSpy changed(f.controller.get(), &LoginItemController::changed);
        f.controller->turnOn(source, opensSettings);
        QCOMPARE(f.controller->status(), LoginItemStatus::requiresApproval);
        // Registering and opening the settings together announce one change, not two.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.service->settingsShown, shown);
        // The bar stays while approval is pending, as opening at login is not in effect yet.
        QVERIFY(f.controller->showsBar());
    }

    void turningOffAfterOnDoesNotBringTheBarBack() {
        Fixture f;
        f.controller->turnOn(u"settings"_s, false);
        f.controller->turnOff();
        QCOMPARE(f.service->unregistered, 1);
        QCOMPARE(f.controller->status(), LoginItemStatus::notRegistered);
        // Turning on set the dismissed flag and turning off leaves it set, so the bar stays away
        // although the status is notRegistered again.
        QVERIFY(f.dismissed());
        QVERIFY(!f.controller->showsBar());
        // turnOff takes no source; its line names the settings.
        QCOMPARE(f.usage.last(), u"loginItem.changed from=settings on=false"_s);
    }

    void aChangeMadeElsewhereIsAnnouncedOnce() {
        Fixture f;
        QSignalSpy changed(f.controller.get(), &LoginItemController::changed);
        f.controller->refresh();
        QCOMPARE(changed.size(), 0);
        f.service->current = LoginItemStatus::enabled;
        f.controller->refresh();
        // The first refresh has already taken in the new status, so the second finds no difference
        // and emits nothing.
        f.controller->refresh();
        QCOMPARE(changed.size(), 1);
        // Being enabled from elsewhere dismisses the bar just as turning on here does.
        QVERIFY(f.dismissed());
    }

    void dismissingTheBarIsAnnounced() {
        Fixture f;
        QSignalSpy changed(f.controller.get(), &LoginItemController::changed);
        f.controller->dismissBar();
        // The login status has not moved; the signal is needed because showsBar has changed.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!f.controller->showsBar());
        QCOMPARE(f.usage, QStringList{u"loginItem.barDismissed"_s});
    }

    void aFailedRequestIsLoggedAndStillRecorded() {
        Fixture f;
        f.service->failure = LoginItemError::cannotWrite;
        // Has to be set up before the call that logs. QTest also fails the test if the message
        // never comes.
        QTest::ignoreMessage(QtCriticalMsg, "Login item change failed: LoginItemError::cannotWrite");
        f.controller->turnOn(u"bar"_s, true);
        QCOMPARE(f.controller->status(), LoginItemStatus::notRegistered);
        // The usage line records what was requested, so it says on=true although the status stayed
        // notRegistered.
        QCOMPARE(f.usage, QStringList{u"loginItem.changed from=bar on=true"_s});
        QVERIFY(f.dialogs.recorded().isEmpty());
    }

    void testModeWithoutSimulatedStatus() {
        // The enabled status goes to the fake, which test mode does not use, so the controller
        // still reports notRegistered.
        Fixture f(true, LoginItemStatus::enabled);
        QCOMPARE(f.controller->status(), LoginItemStatus::notRegistered);
        // Unlike with the fake, an unregistered status does not bring up the bar here: no status
        // has been simulated yet.
        QVERIFY(!f.controller->showsBar());
        f.controller->turnOn(u"bar"_s, true);
        f.controller->turnOff();
        QCOMPARE(f.controller->status(), LoginItemStatus::notRegistered);
        // The counters only go up, so a sum of zero means neither call reached the fake.
        QCOMPARE(f.service->registered + f.service->unregistered, 0);
        QCOMPARE(f.usage.size(), 2);
    }

    void testModeWithSimulatedStatus() {
        Fixture f(true);
        // Setting a status on the in-memory service is what simulates one; the controller sees it
        // at the next refresh.
        f.inMemory->current = LoginItemStatus::requiresApproval;
        f.controller->refresh();
        QVERIFY(f.controller->showsBar());
        f.controller->turnOn(u"bar"_s, true);
        QCOMPARE(f.controller->status(), LoginItemStatus::requiresApproval);
        // The in-memory service reports opening the settings as a recorded dialog entry, while the
        // fake's own counter stays at 0.
        QCOMPARE(f.dialogs.recorded(), QStringList{u"System Settings: Login Items"_s});
        QCOMPARE(f.service->settingsShown, 0);

        f.inMemory->current = LoginItemStatus::notRegistered;
        // Starting from notRegistered, registering leads to enabled; from requiresApproval above
        // it left the status as it was.
        f.controller->turnOn(u"settings"_s, false);
        QCOMPARE(f.controller->status(), LoginItemStatus::enabled);
        QVERIFY(!f.controller->showsBar());
        f.controller->turnOff();
        QCOMPARE(f.inMemory->current, LoginItemStatus::notRegistered);
        QCOMPARE(f.service->registered + f.service->unregistered, 0);
    }
};

BRINDLET_TEST(TestLoginItemController)
#include "tst_LoginItemController.moc"
