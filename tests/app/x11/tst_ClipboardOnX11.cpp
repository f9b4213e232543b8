/*
 * Checks the clipboard code against a live X server, with other clients copying, pasting or
 * refusing to answer. The monitor and service tests share one X11Pasteboard, made anew for each
 * test, and follow what is read from it through the outcomes a monitor signals or the history a
 * service keeps. The form test instead sends real key events to a column and reads the favorites
 * back. Waits keep the event loop turning, since X11 replies and key events arrive through it,
 * while a ManualClock moves save and expiry times forward by hand.
 */
#include "../Clipboard/ClipFixture.h"
#include "Reach.h"
#include "TestRegistry.h"
#include "XTestKeyboard.h"

#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Clipboard/ClipboardMonitor.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/NewFavoriteForm.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Pasteboard/X11Pasteboard.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

#include <X11/keysym.h>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Empty when xclip is not on the PATH, which the tests that need it check before they start it.
QString xclip() {
    return QStandardPaths::findExecutable(QStringLiteral("xclip"));
}

// Copies the text with xclip, which keeps serving it until it is killed.
struct XclipCopy {
    QProcess process;
    explicit XclipCopy(const QByteArray& text) {
        // With -quiet xclip stays in the foreground instead of forking, so this process is the one
        // that owns the selection and killing it ends the offer.
        process.start(xclip(), {"-selection", "clipboard", "-quiet"});
        process.waitForStarted();
        process.write(text);
        // xclip reads its input to the end before it offers the text, so without this close it
        // would wait for more and never take the clipboard.
        process.closeWriteChannel();
    }
    ~XclipCopy() {
        // The wait after the kill keeps QProcess from being destroyed with its child still
        // running.
        process.kill();
        process.waitForFinished();
    }
};

// A client that takes the clipboard and never answers a request for it.
struct StalledOwner {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    StalledOwner() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        // Only a window can own a selection. This one is never mapped, so nothing shows on the
        // screen.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The 9 is the length of "CLIPBOARD", and the 0 before it asks the server to create the
        // atom if it does not exist yet. The reply belongs to the caller, hence the free below.
        xcb_intern_atom_reply_t* clipboard =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
        xcb_set_selection_owner(connection, window, clipboard->atom, XCB_CURRENT_TIME);
        std::free(clipboard);
        // A round trip, its answer unused: the server handles a connection's requests in order, so
        // once this reply is here the clipboard has changed hands. Without it the ownership
        // request could still sit in xcb's buffer when the test begins its look.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Closing the connection destroys the window, and with it the ownership of the clipboard.
    ~StalledOwner() { xcb_disconnect(connection); }
};

// One entry for each signalled outcome, in order. Skipped ones are listed too, with their reason,
// so an empty list means that the monitor reported nothing at all.
QStringList capturedTexts(const QSignalSpy& spy) {
    QStringList texts;
    for (const QList<QVariant>& arguments : spy) {
        const auto outcome = arguments.at(0).value<ClipboardMonitor::Outcome>();
        texts << (outcome.capture ? outcome.capture->text : "skipped: " + outcome.reason);
    }
    return texts;
}

// Types lower-case letters and spaces.
void type(test::XTestKeyboard& keys, const QString& text) {
    // Keysyms of the lower-case letters follow each other as the characters do: 'c' is 2 past 'a',
    // which gives XK_c.
    for (const QChar c : text)
        keys.chord({c == u' ' ? KeySym(XK_space) : KeySym(XK_a + (c.unicode() - u'a'))});
}

// The new-favourite form the column's "+" opened, once its text area has the keyboard.
NewFavoriteForm* openForm(test::ClipFixture& f) {
    // Runs the button's action directly, without a click. The wait for focus matters because the
    // key events that follow go to whatever has the keyboard; a null result lets the caller's
    // QVERIFY stop the test before it types elsewhere.
    for (const HeaderButton& button : f.controller->buttons()) {
        if (button.id == u"clipboard.newFavorite")
            std::get<HeaderButton::Action>(button.kind).run(f.controller->columnView());
    }
    auto* form = f.controller->columnView()->findChild<NewFavoriteForm*>();
    if (!form || !QTest::qWaitFor([form] { return form->isVisible() && form->textView()->hasFocus(); }))
        return nullptr;
    return form;
}

// Each favorite as "text|name". One without a name ends in the bar, so "first|" and "third|named"
// tell the two cases apart.
QStringList favoriteTexts(const ClipHistory& history) {
    QStringList texts;
    for (const Clip& clip : history.favorites())
        texts << clip.text + u'|' + clip.name.value_or(QString());
    return texts;
}

} // namespace

class TestClipboardOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<X11Pasteboard> m_pasteboard;

private slots:
    void init() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X11 display");
        m_pasteboard = X11Pasteboard::make();
        BRINDLET_REQUIRE(m_pasteboard, "the X server has no XFixes");
    }
    // Runs after the test function has returned, so the monitors and services that refer to the
    // pasteboard are already gone.
    void cleanup() { m_pasteboard.reset(); }

    // Keys as the user types them into the form the column opened: Shift+Return is a line break in
    // the text, Return adds from the text and Enter from the name field, Escape cancels.
    void theNewFavoriteFormTakesReturnFromAnyField() {
        test::ClipFixture f;
        f.controller->selectTab(u"favorites"_s);
        QWidget* column = f.controller->columnView();
        column->resize(320, 480);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column));
        test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());

        // The QPointer turns null when the form is deleted, which is how the checks below see that
        // it has closed.
        QPointer<NewFavoriteForm> form = openForm(f);
        QVERIFY(form);
        type(keys, u"first"_s);
        keys.chord({XK_Shift_L, XK_Return});
        type(keys, u"second"_s);
        QTRY_COMPARE(form->textView()->toPlainText(), u"first\nsecond"_s);
        QVERIFY(form->isVisible());
        QVERIFY(column->grab().save(test::artifactsPath(u"new-favorite-form-column.png"_s)));
        QVERIFY(form->grab().save(test::artifactsPath(u"new-favorite-form.png"_s)));
        keys.chord({XK_Return});
        QTRY_COMPARE(favoriteTexts(f.service->history()), QStringList{u"first\nsecond|"_s});
        QTRY_VERIFY(!form);

        form = openForm(f);
        QVERIFY(form);
        type(keys, u"third"_s);
        keys.chord({XK_Tab});
        QTRY_VERIFY(form->nameField()->hasFocus());
        type(keys, u"named"_s);
        // The keypad's Enter is a key of its own, apart from the Return used above.
        keys.chord({XK_KP_Enter});
        QTRY_COMPARE(favoriteTexts(f.service->history()),
                     (QStringList{u"first\nsecond|"_s, u"third|named"_s}));

        form = openForm(f);
        QVERIFY(form);
        type(keys, u"gone"_s);
        keys.chord({XK_Escape});
        QTRY_VERIFY(!form);
        // Still the two from before: the cancelled text was not added.
        QCOMPARE(favoriteTexts(f.service->history()).size(), 2);
    }

    void anotherClientsCopyIsCaptured() {
        BRINDLET_REQUIRE(!xclip().isEmpty(), "needs xclip");
        ManualClock clock;
        ClipboardMonitor monitor(*m_pasteboard, clock);
        QSignalSpy outcomes(&monitor, &ClipboardMonitor::outcome);
        monitor.start();
        // The spy and the monitor are in place before xclip takes the clipboard, so this copy
        // reaches a monitor that is already running.
        const XclipCopy copy("copied in another client");
        QTRY_VERIFY(capturedTexts(outcomes).contains("copied in another client"));
        const auto outcome = outcomes.last().at(0).value<ClipboardMonitor::Outcome>();
        QCOMPARE(outcome.capture->kind, ClipKind::text);
    }

    void putBackReadsBackAndIsNotCaptured() {
        BRINDLET_REQUIRE(!xclip().isEmpty(), "needs xclip");
        ManualClock clock;
        ClipboardMonitor monitor(*m_pasteboard, clock);
        monitor.start();
        // This first look deals with whatever the clipboard held before the test. The spy is
        // attached only after it, so that no such outcome counts against the empty list expected
        // at the end.
        QFuture<void> first = monitor.checkNow();
        QTRY_VERIFY(first.isFinished());
        QSignalSpy outcomes(&monitor, &ClipboardMonitor::outcome);
        auto written = monitor.writing([&monitor](Pasteboard& pasteboard) {
            const qint64 count = pasteboard.write({{"text/plain", "put back"}});
            // Gives the monitor the change count of its own write before the next look, which must
            // then not report "put back" as a new copy.
            monitor.noteOwnWrite(count);
            return count;
        });
        QTRY_VERIFY(written.isFinished());
        QVERIFY(written.result() > 0);
        // Equal counts show that nobody else has changed the clipboard since the write.
        QCOMPARE(written.result(), m_pasteboard->changeCount());

        // We own the clipboard now: the event loop must keep turning to answer xclip.
        QProcess paste;
        paste.start(xclip(), {"-selection", "clipboard", "-o"});
        QTRY_COMPARE_WITH_TIMEOUT(paste.state(), QProcess::NotRunning, 10000);
        QCOMPARE(paste.readAllStandardOutput(), QByteArray("put back"));

        QFuture<void> look = monitor.checkNow();
        QTRY_VERIFY(look.isFinished());
        // Not even a "skipped" entry may appear.
        QCOMPARE(capturedTexts(outcomes), QStringList());
    }

    // A password manager's copy is kept in memory only, and only for a while.
    void hintedCopyIsConcealedAndGoes() {
        QTemporaryDir dir;
        ManualClock clock;
        ServiceTrace trace;
        SettingsStore settings(SettingsDocument(), nullptr, clock);
        ClipboardService service({trace, settings, clock, *m_pasteboard, nullptr, nullptr, {}, false},
                                 std::make_unique<ClipStore>(dir.path()));
        service.start();
        QTRY_VERIFY(service.isLoaded());
        QProcess offer;
        offer.start(QStringLiteral(BRINDLET_CLIPBOARD_OFFER), {"s3cret-pass"});
        QVERIFY(offer.waitForReadyRead(10000));
        // Reads the history afresh on each call, so that QTRY can poll it, and gives a clip only
        // when the current one is the offered text.
        const auto secret = [&] {
            const auto clip = service.history().current();
            return clip && clip->text == QLatin1String("s3cret-pass") ? clip : std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(secret(), 10000);
        QVERIFY(secret()->isConcealed);
        const QString id = secret()->id;
        // The save falls due by the manual clock, with no real waiting. The clip is already in the
        // history by then, so the search below shows that saving left it out, not that it came too
        // late.
        clock.advance(ClipboardService::saveDelay);
        QTRY_VERIFY(QFile::exists(dir.filePath("history.json")));
        const QFuture<SaveResult> saved = service.persist();
        QTRY_VERIFY(saved.isFinished());
        // Every file in the folder is searched, not just history.json, so a copy under another
        // name would be found as well.
        for (QDirIterator files(dir.path(), QDir::Files); files.hasNext();) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("s3cret-pass"), qPrintable(file.fileName()));
        }
        clock.advance(ClipboardService::concealedLifetime);
        // Checked at once, without a wait: the clip has to expire within advance() itself.
        QVERIFY(!service.history().clip(id));
        offer.kill();
        offer.waitForFinished();
    }

    void stalledOwnerNeverHoldsUpTheEventLoop() {
        ManualClock clock;
        ClipboardMonitor monitor(*m_pasteboard, clock);
        QSignalSpy outcomes(&monitor, &ClipboardMonitor::outcome);
        const StalledOwner owner;
        // Besides hiding the warning, this makes the test fail if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Gave up reading the clipboard"));

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        ticks.setInterval(5);
        // restart() returns the time since the tick before and begins the next interval, so gaps
        // of 5, 6 and 90 ms leave 90 in longestGap.
        QObject::connect(&ticks, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        QElapsedTimer look;
        look.start();
        sinceTick.start();
        ticks.start();
        QFuture<void> finished = monitor.checkNow();
        QTRY_VERIFY_WITH_TIMEOUT(finished.isFinished(), 10000);
        ticks.stop();

        // The look must have lasted its full time limit. Had it ended early, the owner would not
        // have stalled it and the gap measured below would prove nothing.
        QVERIFY2(look.elapsed() >= ClipboardMonitor::lookTimeoutMs,
                 qPrintable(QString::number(look.elapsed())));
        // A read that waited in the event loop's stead would stop it for the whole look; a busy
        // machine delays a tick by far less.
        QVERIFY2(longestGap < ClipboardMonitor::lookTimeoutMs / 2, qPrintable(QString::number(longestGap)));
        // A look that gave up reports neither a capture nor a skip.
        QCOMPARE(outcomes.count(), 0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
BRINDLET_TEST(TestClipboardOnX11)
#include "tst_ClipboardOnX11.moc"
