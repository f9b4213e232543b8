/*
 * Clicks the login bar's buttons, changes its setting and checks what the bar says and whether it
 * is to be shown. Fixture joins a real controller, settings store, view and binding to a fake
 * login item service. A click travels from the view to the controller and on to the service, and
 * the binding reports visibility through a callback. Tests read the outcome from that callback's
 * values, the fake's counters and the bar's texts.
 */
#include "TestRegistry.h"

#include "FakeLoginItemService.h"
#include "app/Login/LoginBarBinding.h"
#include "app/Login/LoginBarView.h"
#include "app/Login/LoginItemController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    std::shared_ptr<test::FakeLoginItemService> service = std::make_shared<test::FakeLoginItemService>();
    LoginItemController controller{settings, dialogs, service, {}};
    LoginBarView bar;
    // Stays empty until the binding's first call, which tells "never called" apart from "told to
    // hide".
    std::optional<bool> shows;
    int showCalls = 0;
    // Declared last because it refers to the members above and calls back while it is being built:
    // a new fixture already has `shows` set to true. The callback holds `this`, so a fixture must
    // stay where it was made.
    LoginBarBinding binding{controller, settings, bar, [this](bool value) {
                                shows = value;
                                ++showCalls;
                            }};

    void click(const char* name) {
        QAbstractButton* button = bar.findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY(button);
        button->click();
    }
};

} // namespace

class TestLoginBar : public QObject {
    Q_OBJECT

private slots:
    void offerTurnsOpeningAtLoginOn() {
        Fixture f;
        QCOMPARE(f.shows, true);
        QCOMPARE(f.bar.buttonTitle(), u"Open at Login"_s);
        f.click("panel.loginBar.button");
        QCOMPARE(f.service->registered, 1);
        QCOMPARE(f.shows, false);
    }

    // The button is drawn rounded like the panel's other controls, not as a plain square button;
    // its corners show the bar behind it.
    void theButtonIsRounded() {
        Fixture f;
        f.bar.resize(700, 32);
        f.bar.setAutoFillBackground(true);
        QPalette ground = f.bar.palette();
        // Magenta stands out from ordinary widget colours, so a pixel of it is the bar's own
        // background showing.
        ground.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
        f.bar.setPalette(ground);
        auto* button = f.bar.findChild<QPushButton*>(u"panel.loginBar.button"_s);
        QVERIFY(button);
        // The bar is never shown, so its layout is applied by hand before the button's position is
        // used.
        f.bar.layout()->activate();
        const QImage shot = f.bar.grab().toImage();
        shot.save(test::artifactsPath(u"login-bar.png"_s));
        // The outermost corner pixel must show the bar. The centre must not, or a button that
        // painted nothing would pass too.
        const QPoint corner = button->mapTo(&f.bar, QPoint(0, 0));
        QCOMPARE(shot.pixelColor(corner), QColor(0xFF, 0x00, 0xFF));
        QVERIFY(shot.pixelColor(button->mapTo(&f.bar, button->rect().center())) != QColor(0xFF, 0x00, 0xFF));
    }

    void approvalWordingPointsToTheSettings() {
        Fixture f;
        f.service->afterRegister = LoginItemStatus::requiresApproval;
        f.click("panel.loginBar.button");
        QVERIFY(f.bar.needsApproval());
        QCOMPARE(f.bar.buttonTitle(), u"Open Startup Applications…"_s);
        QCOMPARE(f.bar.shortMessage(), u"Allow Brindlet in Startup Applications."_s);
        QCOMPARE(f.service->settingsShown, 1); // asked by turning on from the bar
        QCOMPARE(f.shows, true);
        // With approval pending, the button opens the settings again and does not register a
        // second time: shown goes from 1 to 2 while registered stays at 1.
        f.click("panel.loginBar.button");
        QCOMPARE(f.service->settingsShown, 2);
        QCOMPARE(f.service->registered, 1);
    }

    void dismissHidesTheBarForGood() {
        Fixture f;
        f.click("panel.loginBar.dismiss");
        QVERIFY(f.settings.value(Setting::loginBarDismissed()));
        QCOMPARE(f.shows, false);
        // A refresh works out the state afresh and must not bring a dismissed bar back.
        f.controller.refresh();
        QCOMPARE(f.shows, false);
    }

    void followsTheSettingChangedElsewhere() {
        Fixture f;
        // Taken after construction, as the binding has already called back by then.
        const int calls = f.showCalls;
        f.settings.set(Setting::loginBarDismissed(), true);
        QCOMPARE(f.shows, false);
        QVERIFY(f.showCalls > calls);
    }

    void shortMessageWhenTheLongOneDoesNotFit() {
        LoginBarView bar;
        bar.resize(2000, 32);
        // A hidden widget gets its resize event only once it is shown, so the bar is shown before
        // its width is changed and its text compared.
        bar.show();
        QCOMPARE(bar.shownMessage(), bar.fullMessage());
        bar.resize(260, 32);
        QCOMPARE(bar.shownMessage(), bar.shortMessage());
    }
};

BRINDLET_TEST(TestLoginBar)
#include "tst_LoginBar.moc"
