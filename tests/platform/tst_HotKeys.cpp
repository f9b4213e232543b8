/*
 * Tests global shortcuts from the key's name to the press. GlobalHotKey turns a shortcut into an
 * X11 key symbol and modifier mask and registers them with a service; the returned object owns the
 * registration and ends it when destroyed. Most tests use the in-memory service, which can refuse
 * a combination, become unavailable or simulate a press. Failures come back as an error value and
 * also log a warning, which each test must announce beforehand.
 */
#include "TestRegistry.h"

#include "core/Settings/ShortcutKey.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/HotKeys/X11HotKeyService.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

namespace {
// A refused registration is never silent.
void expectFailureLogged() {
    // Has to be called before the failing create. It covers one message, and QtTest fails the test
    // if that message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("global shortcut not registered")));
}
} // namespace

class TestHotKeys : public QObject {
    Q_OBJECT

private slots:
    void keySyms_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("keySym"); // -1: none
        // For printable ASCII the key symbol equals the character code, so f is 0x66.
        QTest::newRow("f") << "f" << 0x66;
        QTest::newRow("1") << "1" << 0x31;
        QTest::newRow("backquote") << "`" << 0x60;
        QTest::newRow("backslash") << "\\" << 0x5c;
        QTest::newRow("return") << "return" << 0xff0d;
        QTest::newRow("space") << "space" << 0x20;
        // This is X11's BackSpace symbol, not its Delete.
        QTest::newRow("delete") << "delete" << 0xff08;
        QTest::newRow("pagedown") << "pagedown" << 0xff56;
        QTest::newRow("up") << "up" << 0xff52;
        QTest::newRow("f5") << "f5" << -1;
        QTest::newRow("accented") << "é" << -1;
        // Names are case-sensitive: only the lower-case letter is known.
        QTest::newRow("upper case") << "F" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void keySyms() {
        QFETCH(QString, name);
        QFETCH(int, keySym);
        const std::optional<quint32> sym = GlobalHotKey::keySym(name);
        QCOMPARE(sym ? int(*sym) : -1, keySym);
    }

    void modifiers() {
        // command Ctrl (4), shift Shift (1), option Alt (Mod1, 8), control Super (Mod4, 64)
        QCOMPARE(GlobalHotKey::x11Modifiers(ShortcutKey(QStringLiteral("f"), true, true)), 5u);
        // The masks add up: 8 for option and 64 for control make 72.
        QCOMPARE(GlobalHotKey::x11Modifiers(ShortcutKey(QStringLiteral("f"), false, false, true, true)), 72u);
        QCOMPARE(GlobalHotKey::x11Modifiers(ShortcutKey(QStringLiteral("f"))), 0u);
    }

    void idsGrowAndFailuresConsumeThem() {
        InMemoryHotKeyService service;
        int pressed = 0;
        auto first =
            GlobalHotKey::create(service, ShortcutKey(QStringLiteral("f"), true, true), [&] { ++pressed; });
        QVERIFY(first);
        QCOMPARE((*first)->id(), 1u);
        // A registration holds the id, the key symbol and the modifiers; 5 is 4 for command plus 1
        // for shift.
        QCOMPARE(service.registrations(), QList<InMemoryHotKeyService::Registration>({{1, 0x66, 5}}));

        // Only this pair of key and modifiers is refused; other registrations still succeed.
        service.refuse(0x76, 5);
        expectFailureLogged();
        auto refused = GlobalHotKey::create(service, 0x76, 5, [] {});
        QVERIFY(!refused);
        QCOMPARE(refused.error(), HotKeyError::taken);

        auto third = GlobalHotKey::create(service, 0x67, 4, [] {});
        QVERIFY(third);
        // The refused attempt used up id 2, so ids are not reused after a failure.
        QCOMPARE((*third)->id(), 3u);

        QVERIFY(service.press(0x66, 5));
        QCOMPARE(pressed, 1);
    }

    void releasedHotKeyRunsNothing() {
        InMemoryHotKeyService service;
        int pressed = 0;
        auto hotKey = GlobalHotKey::create(service, 0x66, 5, [&] { ++pressed; });
        QVERIFY(hotKey);
        // Destroys the hot key inside the result, which must also remove it from the service.
        hotKey->reset();
        QVERIFY(!service.press(0x66, 5));
        QCOMPARE(pressed, 0);
        QVERIFY(service.registrations().isEmpty());
    }

    void handlerMayReplaceItsOwnHotKey() {
        InMemoryHotKeyService service;
        std::unique_ptr<GlobalHotKey> hotKey;
        int pressed = 0;
        // The handler replaces the hot key it belongs to, so the old one is destroyed while its
        // handler is still running. The service has to keep the running handler alive until it
        // returns.
        hotKey = *GlobalHotKey::create(service, 0x66, 5, [&] {
            ++pressed;
            hotKey = *GlobalHotKey::create(service, 0x67, 5, [&] { ++pressed; });
        });
        QVERIFY(service.press(0x66, 5));
        // The old combination is gone, so this press finds nothing and the count stays at 1 until
        // the new one is pressed.
        QVERIFY(!service.press(0x66, 5));
        QVERIFY(service.press(0x67, 5));
        QCOMPARE(pressed, 2);
    }

    void failuresAreReported() {
        InMemoryHotKeyService service;
        expectFailureLogged();
        // The name has no key symbol, so creation fails before anything reaches the service.
        auto noCode = GlobalHotKey::create(service, ShortcutKey(QStringLiteral("f5"), true), [] {});
        QVERIFY(!noCode);
        QCOMPARE(noCode.error(), HotKeyError::noKeyCode);
        QVERIFY(service.registrations().isEmpty());

        service.setAvailable(false);
        expectFailureLogged();
        auto unavailable = GlobalHotKey::create(service, ShortcutKey(QStringLiteral("f"), true), [] {});
        QVERIFY(!unavailable);
        QCOMPARE(unavailable.error(), HotKeyError::unavailable);
        QVERIFY(!description(HotKeyError::unavailable).isEmpty());
    }

    void x11ServiceWithoutADisplayIsUnavailable() {
        // These tests run on the offscreen platform: no X11 connection.
        X11HotKeyService service;
        QVERIFY(!service.isAvailable());
        // An unavailable service logs the same warning as a refusal.
        expectFailureLogged();
        auto hotKey = GlobalHotKey::create(service, 0x66, 5, [] {});
        QVERIFY(!hotKey);
        QCOMPARE(hotKey.error(), HotKeyError::unavailable);
    }

    void serviceGoneBeforeHotKey() {
        // Held by pointer so that it can be destroyed before the hot key, the reverse of the usual
        // order.
        auto service = std::make_unique<InMemoryHotKeyService>();
        auto hotKey = GlobalHotKey::create(*service, 0x66, 5, [] {});
        QVERIFY(hotKey);
        service.reset();
        hotKey->reset(); // must not touch the destroyed service
    }
};

BRINDLET_TEST(TestHotKeys)
#include "tst_HotKeys.moc"
