#include "Reach.h"
#include "TestRegistry.h"

#include "core/Notes/NoteCommand.h"
#include "core/Settings/ShortcutKey.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/ManualClock.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/WaitingHotKey.h"
#include "platform/HotKeys/X11HotKeyService.h"
#include "platform/Keys/KeyEvents.h"
#include "platform/Paste/PasteIntoApps.h"
#include "platform/Paste/SyntheticKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include <xcb/xcb.h>

using namespace brindlet;

namespace {

xcb_keycode_t keyCodeOf(xcb_connection_t* connection, xcb_keysym_t sym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr);
    xcb_keycode_t found = 0;
    if (mapping) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int code = 0; code < count && found == 0; ++code) {
            if (syms[code * mapping->keysyms_per_keycode] == sym)
                found = xcb_keycode_t(setup->min_keycode + code);
        }
        std::free(mapping);
    }
    return found;
}

constexpr quint32 controlLeft = 0xffe3;
constexpr quint32 shiftLeft = 0xffe1;
constexpr quint32 altLeft = 0xffe9;
constexpr quint32 capsLock = 0xffe5;

// Keeps the key presses that reach it, as the shortcut matchers read them. A chord's modifiers
// arrive first as presses of their own; they are left out, so that a test waits for the chord's key.
class KeyCatcher : public QWidget {
public:
    QList<KeyPress> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
            return;
        presses.append(KeyEvents::press(*event));
    }
};
} // namespace

// Needs a real X server (run under xvfb-run): grabs and synthetic keys go through it.
class TestX11Input : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display");
        QVERIFY(SyntheticKeys::isAvailable());
    }

    void syntheticPressFiresAGrabbedHotKey() {
        X11HotKeyService service;
        QVERIFY(service.isAvailable());
        int pressed = 0;
        auto hotKey =
            GlobalHotKey::create(service, ShortcutKey(QStringLiteral("f"), true, true), [&] { ++pressed; });
        QVERIFY2(hotKey, qPrintable(description(hotKey.error())));

        // Other modifiers are another combination and must not fire it.
        QVERIFY(SyntheticKeys::chord({controlLeft, altLeft, 0x66}));
        QVERIFY(SyntheticKeys::chord({controlLeft, shiftLeft, 0x66}));
        QTRY_COMPARE(pressed, 1);
        QVERIFY(SyntheticKeys::chord({controlLeft, shiftLeft, 0x66}));
        QTRY_COMPARE(pressed, 2);
        // Caps Lock on: the lock variant of the grab still catches the press.
        QVERIFY(SyntheticKeys::chord({capsLock}));
        QVERIFY(SyntheticKeys::chord({controlLeft, shiftLeft, 0x66}));
        QTRY_COMPARE(pressed, 3);
        QVERIFY(SyntheticKeys::chord({capsLock}));

        // Removed, the keys reach nothing of ours.
        hotKey->reset();
        int after = 0;
        auto other = GlobalHotKey::create(service, ShortcutKey(QStringLiteral("g"), true), [&] { ++after; });
        QVERIFY(other);
        QVERIFY(SyntheticKeys::chord({controlLeft, shiftLeft, 0x66}));
        QVERIFY(SyntheticKeys::chord({controlLeft, 0x67}));
        QTRY_COMPARE(after, 1);
        QCOMPARE(pressed, 3);
    }

    void aCombinationHeldByAnotherClientIsReported() {
        // Another client grabs Ctrl+Alt+J first.
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        const xcb_keycode_t j = keyCodeOf(other, 0x6a);
        QVERIFY(j != 0);
        const auto cookie = xcb_grab_key_checked(other, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, j,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        QCOMPARE(xcb_request_check(other, cookie), nullptr);

        X11HotKeyService service;
        auto refused =
            GlobalHotKey::create(service, ShortcutKey(QStringLiteral("j"), true, false, true), [] {});
        QVERIFY(!refused);
        QCOMPARE(refused.error(), HotKeyError::taken);
        xcb_disconnect(other);

        // Once the other client is gone, the combination is free: the server lets go of its grab
        // when it has read the disconnect, which may come after our next request.
        QTRY_VERIFY(GlobalHotKey::create(service, ShortcutKey(QStringLiteral("j"), true, false, true), [] {
                    }).has_value());
    }

    // A copy still exiting holds the key when the next one starts: the key is tried again and
    // works once that copy has gone.
    void aShortcutHeldByAnExitingCopyIsTakenOnceItGoes() {
        xcb_connection_t* other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        const xcb_keycode_t k = keyCodeOf(other, 0x6b);
        QVERIFY(k != 0);
        const auto cookie = xcb_grab_key_checked(other, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, k,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        QCOMPARE(xcb_request_check(other, cookie), nullptr);

        X11HotKeyService service;
        ManualClock clock;
        int pressed = 0;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("global shortcut not registered")));
        WaitingHotKey hotKey(service, clock, QStringLiteral("global.togglePanel"),
                             ShortcutKey(QStringLiteral("k"), true, false, true), [&] { ++pressed; });
        QVERIFY(!hotKey.isRegistered());
        QVERIFY(hotKey.isWaiting());
        // The other copy lets its grab go as it exits; the server has read that before the reply.
        xcb_ungrab_key(other, k, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        xcb_disconnect(other);
        clock.advance(WaitingHotKey::retryInterval);
        QVERIFY(hotKey.isRegistered());
        QVERIFY(service.takenForGood().isEmpty());
        QVERIFY(SyntheticKeys::chord({controlLeft, altLeft, 0x6b}));
        QTRY_COMPARE(pressed, 1);
    }

    // A real key event names its key by what the key types without modifiers on the layout.
    void realKeyEventsMatchNoteCommands() {
        KeyCatcher catcher;
        catcher.setFocusPolicy(Qt::StrongFocus);
        catcher.resize(200, 100);
        catcher.show();
        catcher.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&catcher));
        catcher.setFocus();
        QTRY_VERIFY(catcher.hasFocus());

        QVERIFY(SyntheticKeys::chord({controlLeft, shiftLeft, 0x37})); // Ctrl+Shift+7
        QTRY_VERIFY(!catcher.presses.isEmpty());
        QCOMPARE(KeyCombo::keyOf(catcher.presses.last()), QStringLiteral("7"));
        QCOMPARE(NoteCommands::matching(catcher.presses.last()), NoteCommand::bulleted);

        catcher.presses.clear();
        QVERIFY(SyntheticKeys::chord({controlLeft, 0xff0d})); // Ctrl+Return
        QTRY_VERIFY(!catcher.presses.isEmpty() && catcher.presses.last().key == Qt::Key_Return);
        QVERIFY(Shortcuts::matches(u"notes.newLineBelow", catcher.presses.last()));
    }

    void pasteReachesTheFocusedField() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.resize(300, 80);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        const QString text = QStringLiteral("pasted by Brindlet ✓");
        QApplication::clipboard()->setText(text);
        PasteIntoApps driver;
        QVERIFY(driver.isAllowed());
        QVERIFY(driver.ask());
        driver.pasteIntoFront();
        QTRY_COMPARE(field->text(), text);
    }
};

BRINDLET_TEST(TestX11Input)
#include "tst_X11Input.moc"
