#include "Reach.h"
#include "TestRegistry.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutKey.h"
#include "platform/HotKeys/GlobalHotKey.h"
#include "platform/HotKeys/HotKeyService.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "XTestKeyboard.h"

#include <X11/keysym.h>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// The text under the recorded row, as the window shows it.
QString shownProblem(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->objectName().endsWith(QStringLiteral(".problem")) && label->isVisible())
            return label->text();
    return {};
}

// Whether a client could take the whole keyboard now, that is no one holds it.
bool keyboardFree(Display* display) {
    if (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                      CurrentTime) != GrabSuccess)
        return false;
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return true;
}

} // namespace

// Needs a real X server (run under xvfb-run): keys are typed through XTest and grabbed by clients.
class TestShortcutsOnX11 : public QObject {
    Q_OBJECT

private slots:
    void init() { BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display"); }

    // While a key is recorded, keys held by this application's own shortcuts or grabbed by another
    // client come to the settings window: the row says who uses them, and no one else sees them.
    void recordingTakesGrabbedKeys() {
        XTestKeyboard keyboard;
        BRINDLET_REQUIRE(keyboard.isOpen(), "needs an X11 display for XTest");
        std::unique_ptr<HotKeyService> hotKeys = HotKeyService::make();
        SettingsStore settings(SettingsDocument(), nullptr);
        bool historyShown = false;
        const std::optional<ShortcutKey> historyKey = ShortcutKey::fromString(u"option+command+v");
        QVERIFY(historyKey);
        auto history = GlobalHotKey::create(*hotKeys, *historyKey, [&historyShown] { historyShown = true; });
        QVERIFY(history.has_value());

        // Another client holds Ctrl+Alt+K for itself.
        std::unique_ptr<Display, int (*)(Display*)> other(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(other);
        const Window root = DefaultRootWindow(other.get());
        const KeyCode k = XKeysymToKeycode(other.get(), XK_k);
        XGrabKey(other.get(), k, ControlMask | Mod1Mask, root, True, GrabModeAsync, GrabModeAsync);
        XSync(other.get(), False);

        ShortcutsPaneModel model(settings, hotKeys.get(), {});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(model.makeKeysRow());
        layout->addStretch(1);
        window.resize(560, 200);
        model.setWindow(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const ShortcutDefinition panel = ShortcutsPaneModel::panelShortcut();
        model.startRecording(panel);
        keyboard.chord({XK_Control_L, XK_Alt_L, XK_v});
        QTRY_COMPARE(shownProblem(window),
                     QStringLiteral("Ctrl+Alt+V is already used for “Clipboard History Window”."));
        QVERIFY(!historyShown);
        QTRY_VERIFY(keyboardFree(other.get()));

        // Another window of the user's takes the keyboard back while it has the focus.
        model.startRecording(panel);
        QVERIFY(!keyboardFree(other.get()));
        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.move(window.geometry().bottomLeft() + QPoint(0, 40));
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QTRY_VERIFY(keyboardFree(other.get()));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(!keyboardFree(other.get()));
        keyboard.chord({XK_Control_L, XK_Alt_L, XK_k});
        QTRY_COMPARE(shownProblem(window), QStringLiteral("Another application uses this key combination."));
        XSync(other.get(), False);
        XEvent event;
        QVERIFY(!XCheckTypedEvent(other.get(), KeyPress, &event));
        QVERIFY(window.grab().save(artifactsPath(QStringLiteral("shortcut-recording-grabbed-key.png"))));

        // Once recording ends the keys are theirs again.
        QTRY_VERIFY(keyboardFree(other.get()));
        keyboard.chord({XK_Control_L, XK_Alt_L, XK_v});
        QTRY_VERIFY(historyShown);
        XUngrabKey(other.get(), k, ControlMask | Mod1Mask, root);
        XSync(other.get(), False);
    }
};

BRINDLET_TEST(TestShortcutsOnX11)
#include "tst_ShortcutsOnX11.moc"
