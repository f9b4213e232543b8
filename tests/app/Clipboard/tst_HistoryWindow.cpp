#include "TestRegistry.h"
#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryClipList.h"
#include "app/Clipboard/HistoryKeysFooter.h"
#include "app/Clipboard/HistoryPanel.h"
#include "app/Clipboard/HistoryTabButton.h"
#include "app/Clipboard/HistoryTabs.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Clipboard/ClipList.h"
#include "core/Clipboard/ColorText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Displays/Displays.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Paste/InMemoryPasteDriver.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

constexpr quint32 controlMask = 1u << 2;
constexpr quint32 altMask = 1u << 3;
constexpr quint64 editorWindow = 42;

// The window over a history of its own, with the desktop's keyboard, focus, hot keys and paste
// driver in memory and a clock that moves only when told.
struct Fixture {
    QTemporaryDir dir;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    InMemoryPasteboard pasteboard;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
    InMemoryHotKeyService hotKeys;
    InMemoryDesktopFocus focus;
    InMemoryPasteDriver paste;
    Qt::KeyboardModifiers held;
    std::unique_ptr<HistoryWindowController> window;
    int made = 0;

    Fixture() {
        focus.front = FrontWindow{editorWindow, 4242};
        service = std::make_unique<ClipboardService>(
            ClipboardService::Services{trace, settings, clock, pasteboard, nullptr, nullptr, {}, false},
            std::make_unique<ClipStore>(dir.path()));
        service->start();
        (void)QTest::qWaitFor([this] { return service->isLoaded(); });
        window = std::make_unique<HistoryWindowController>(
            HistoryWindowController::Services{trace, settings, clock, *displays, hotKeys, focus, nullptr,
                                              &paste, nullptr, true, [this] { return held; }},
            *service);
    }

    // Newest last: the last one added is the top of the history.
    Clip add(const QString& text, ClipKind kind = ClipKind::text, bool concealed = false) {
        Clip clip;
        clip.id = u"c-%1"_s.arg(++made, 8, 10, QChar(u'0'));
        clip.kind = kind;
        clip.text = text;
        clip.isConcealed = concealed;
        clip.contentHash = u"hash-%1"_s.arg(made);
        clip.created = clock.wallTime().addSecs(made);
        clip.used = clip.created;
        if (kind == ClipKind::color)
            clip.color = ColorText::components(text);
        service->history().add(clip);
        service->notify();
        return clip;
    }
    QString keep(const QString& id, const QString& listName = {}) {
        QString listID = ClipList::favoritesID;
        if (!listName.isEmpty())
            listID = service->history().addList(listName)->id;
        if (listID == ClipList::favoritesID)
            service->setFavorite(id, true);
        else
            service->history().keep(id, listID, QDateTime::currentDateTimeUtc());
        service->notify();
        return listID;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        if (!window->handle(event))
            QCoreApplication::sendEvent(&window->searchField(), &event);
    }
    void letGo(int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        window->handle(event);
    }
    QString selectedText() const {
        const qsizetype row = window->list().selectedRow();
        return row < 0 ? QString() : window->list().clips().at(row).text.toString();
    }
    QString clipboardText() const {
        for (const auto& [type, bytes] : pasteboard.contents())
            if (type == u"text/plain"_s)
                return QString::fromUtf8(bytes);
        return {};
    }
    // Waits for the put-back, then lets the clock run past the paste's delay.
    bool putBack(const QString& text) {
        return QTest::qWaitFor([&] { return clipboardText() == text; });
    }
};

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { Shortcuts::setOverrides({}); }

    // The arrows move through the list and wrap at both ends; Ctrl with the arrows and Tab switch
    // lists, wrapping too, and each list keeps its place within one opening.
    void arrowsAndListKeys() {
        Fixture f;
        const Clip first = f.add(u"first"_s);
        f.add(u"second"_s);
        const Clip third = f.add(u"third"_s);
        f.keep(first.id);
        const QString own = f.keep(third.id, u"Work"_s);
        f.window->show(false, false);
        QCOMPARE(f.selectedText(), u"third"_s);
        f.press(Qt::Key_Up);
        QCOMPARE(f.selectedText(), u"first"_s);
        f.press(Qt::Key_Down);
        QCOMPARE(f.selectedText(), u"third"_s);
        f.press(Qt::Key_Down);
        QCOMPARE(f.selectedText(), u"second"_s);

        f.press(Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(f.window->listID() == ClipList::favoritesID);
        QCOMPARE(f.selectedText(), u"first"_s);
        f.press(Qt::Key_Tab);
        QVERIFY(f.window->listID() == own);
        f.press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!f.window->listID());
        QCOMPARE(f.selectedText(), u"second"_s);
        f.press(Qt::Key_Left, Qt::ControlModifier);
        QVERIFY(f.window->listID() == own);
        QCOMPARE(f.window->tabs().buttons().size(), 3);
        QVERIFY(f.window->tabs().buttons().at(2)->isOn());

        // The next opening starts at the top of History.
        f.window->show(false, false);
        QVERIFY(!f.window->listID());
        QCOMPARE(f.selectedText(), u"third"_s);
    }

    // The ages move on in place while the window shows, at the turn of each minute, and the
    // hovered, selected row stays so; a closed window schedules nothing, and shows the right age
    // at once when it opens again.
    void agesStayCurrentWhileShown() {
        Fixture f;
        // Made a second later: at 10:00:00.
        f.clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(9, 59, 59), Qt::UTC));
        f.add(u"fresh"_s);
        f.window->show(false, false);
        ClipRowView* row = f.window->list().shownRows().value(0);
        QVERIFY(row);
        QCOMPARE(row->detailLabel()->text(), u"Just now"_s);
        row->setHovered(true);
        QCOMPARE(f.window->list().selectedRow(), 0);

        f.clock.advance(60.5);
        QCOMPARE(row->detailLabel()->text(), u"Just now"_s);
        f.clock.advance(1);
        QCOMPARE(row->detailLabel()->text(), u"1 min ago"_s);
        QCOMPARE(f.window->list().shownRows().value(0), row);
        QVERIFY(row->isHovered());
        QCOMPARE(f.window->list().selectedRow(), 0);

        const int shown = f.clock.pendingTimers();
        f.press(Qt::Key_Escape);
        QVERIFY(!f.window->window().isVisible());
        QCOMPARE(f.clock.pendingTimers(), shown - 1);
        f.clock.advance(240);
        f.window->show(false, false);
        QCOMPARE(f.window->list().shownRows().value(0)->detailLabel()->text(), u"5 min ago"_s);
    }

    // Escape first clears the search, then closes the window and gives the keyboard back to the
    // window that had it; typing the shortcut's letter alone goes into the search.
    void escapeTwice() {
        Fixture f;
        f.add(u"alpha"_s);
        f.add(u"beta"_s);
        f.window->show(false, false);
        QVERIFY(f.window->window().isVisible());
        f.press(Qt::Key_V, {}, u"v"_s);
        QCOMPARE(f.window->searchField().text(), u"v"_s);
        QCOMPARE(f.window->emptyLabel().text(), u"No matches"_s);
        f.press(Qt::Key_Escape);
        QCOMPARE(f.window->searchField().text(), QString());
        QCOMPARE(f.selectedText(), u"beta"_s);
        QVERIFY(f.window->window().isVisible());
        QVERIFY(f.focus.calls.isEmpty());
        f.press(Qt::Key_Escape);
        QVERIFY(!f.window->window().isVisible());
        QCOMPARE(f.focus.calls, QStringList{u"activate %1"_s.arg(editorWindow)});
        QCOMPARE(f.paste.pastes(), 0);
    }

    // Qt can report the window inactive just after the window manager gave it the keyboard; it
    // hides only when the window system says the keyboard has gone.
    void hidesOnlyOnceTheKeyboardHasGone() {
        Fixture f;
        f.add(u"alpha"_s);
        f.window->show(false, false);
        QEvent deactivate(QEvent::WindowDeactivate);
        f.focus.keyboardWith = &f.window->window();
        QCoreApplication::sendEvent(&f.window->window(), &deactivate);
        QVERIFY(f.window->window().isVisible());
        f.focus.keyboardWith = nullptr;
        QCoreApplication::sendEvent(&f.window->window(), &deactivate);
        QVERIFY(!f.window->window().isVisible());
    }

    // In the let-go state Shift with the shortcut's letter moves down, and letting go of Shift
    // pastes the chosen clip: seen as a key release, or read from the keyboard when the release
    // reached another window first.
    void lettingGoOfShiftPastes_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("key release") << true;
        QTest::newRow("read every 50 ms") << false;
    }
    void lettingGoOfShiftPastes() {
        QFETCH(bool, released);
        Fixture f;
        f.settings.set(Setting::clipboardHistoryLetGoPastes(), true);
        Shortcuts::setOverrides(ShortcutOverrides({{"global.historyWindow", "shift+command+v"}}));
        f.window->registerHotKey();
        f.add(u"older"_s);
        f.add(u"newer"_s);
        f.held = Qt::ShiftModifier | Qt::ControlModifier;
        QVERIFY(f.hotKeys.press('v', controlMask | 1u));
        QVERIFY(f.window->holdsModifiers());
        QCOMPARE(f.window->footer().parts().at(3).action, u"let go to paste"_s);
        f.held = Qt::ShiftModifier;
        f.press(Qt::Key_V, Qt::ShiftModifier, u"V"_s);
        QCOMPARE(f.selectedText(), u"older"_s);
        QCOMPARE(f.window->searchField().text(), QString());
        // Ctrl alone let go changes nothing.
        f.clock.advance(0.2);
        QVERIFY(f.window->window().isVisible());

        f.held = {};
        if (released)
            f.letGo(Qt::Key_Shift);
        else
            f.clock.advance(HistoryWindowController::letGoInterval);
        QVERIFY(!f.window->window().isVisible());
        QVERIFY(f.putBack(u"older"_s));
        QTRY_VERIFY(f.window->isWaitingToPaste());
        QCOMPARE(f.paste.pastes(), 0);
        f.clock.advance(HistoryWindowController::pasteDelay);
        QCOMPARE(f.paste.pastes(), 1);
    }

    // Typing into the search ends the let-go state: Shift's release then pastes nothing.
    void typingEndsTheLetGoState() {
        Fixture f;
        f.settings.set(Setting::clipboardHistoryLetGoPastes(), true);
        f.add(u"some text"_s);
        f.window->show(false, true);
        QVERIFY(f.window->holdsModifiers());
        f.press(Qt::Key_S, Qt::ShiftModifier, u"S"_s);
        QVERIFY(!f.window->holdsModifiers());
        f.letGo(Qt::Key_Shift);
        QVERIFY(f.window->window().isVisible());
        QCOMPARE(f.window->footer().parts().at(3).key, u"↩"_s);
    }

    // Ctrl+V goes only into the window given the keyboard back, once it is active; when another
    // window has the keyboard for the whole half second, the clip stays on the clipboard and
    // nothing is pasted: a password never lands in the wrong window.
    void pastesOnlyIntoTheWindowGivenTheKeyboardBack_data() {
        QTest::addColumn<bool>("concealed");
        QTest::addColumn<double>("activeAfter"); // seconds after the put-back; negative: never
        QTest::addColumn<int>("pastes");
        QTest::newRow("active at once") << false << 0.0 << 1;
        QTest::newRow("active after 0.3 s") << false << 0.3 << 1;
        QTest::newRow("another window keeps the keyboard") << false << -1.0 << 0;
        QTest::newRow("concealed, another window keeps it") << true << -1.0 << 0;
    }
    void pastesOnlyIntoTheWindowGivenTheKeyboardBack() {
        QFETCH(bool, concealed);
        QFETCH(double, activeAfter);
        QFETCH(int, pastes);
        Fixture f;
        f.add(u"hunter2"_s, ClipKind::text, concealed);
        f.window->show(false, false);
        f.press(Qt::Key_Return);
        QCOMPARE(f.focus.calls, QStringList{u"activate %1"_s.arg(editorWindow)});
        QVERIFY(f.putBack(u"hunter2"_s));
        QTRY_VERIFY(f.window->isWaitingToPaste());
        // Another application takes the keyboard before the paste.
        if (activeAfter != 0)
            f.focus.front = FrontWindow{99, 9999};
        if (activeAfter > 0) {
            f.clock.advance(activeAfter);
            f.focus.front = FrontWindow{editorWindow, 4242};
        }
        f.clock.advance(HistoryWindowController::handBackWait + 0.1);
        QCOMPARE(f.paste.pastes(), pastes);
        QCOMPARE(f.clipboardText(), u"hunter2"_s);
    }

    // Right focuses a clip's buttons and Return pastes in that form; Alt+Return pastes in the
    // other formatting whatever is focused.
    void clipButtons_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ClipKind>("kind");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("pasted");
        const QStringList colours{u"HEX"_s, u"RGB"_s, u"HSL"_s};
        const QString rgb = *ColorText::text(*ColorText::components(u"#FF5733"_s), ColorFormat::rgb);
        QTest::newRow("colour as RGB") << u"#FF5733"_s << ClipKind::color << 2 << false << colours << rgb;
        QTest::newRow("colour, Right past the end")
            << u"#FF5733"_s << ClipKind::color << 5 << false << colours
            << *ColorText::text(*ColorText::components(u"#FF5733"_s), ColorFormat::hsl);
        QTest::newRow("plain text has none")
            << u"words"_s << ClipKind::text << 1 << false << QStringList() << u"words"_s;
        QTest::newRow("Alt+Return on a colour")
            << u"#FF5733"_s << ClipKind::color << 2 << true << colours << u"#FF5733"_s;
    }
    void clipButtons() {
        QFETCH(QString, text);
        QFETCH(ClipKind, kind);
        QFETCH(int, rights);
        QFETCH(bool, alt);
        QFETCH(QStringList, titles);
        QFETCH(QString, pasted);
        Fixture f;
        f.add(text, kind);
        f.window->show(false, false);
        QStringList shown;
        for (const auto& action : f.window->pasteActions(f.window->list().clips().first()))
            shown << action.title;
        QCOMPARE(shown, titles);
        for (int i = 0; i < rights; ++i)
            f.press(Qt::Key_Right);
        if (!titles.isEmpty()) {
            ClipRowView* row = f.window->list().shownRows().value(0);
            QVERIFY(row && row->showsActions());
            QVERIFY(row->focusedAction() == f.window->focusedAction());
        }
        f.press(Qt::Key_Return, alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(f.putBack(pasted));
    }

    // The shortcut opens the window on History; pressed again it moves down; it goes away with
    // the setting and comes back with it.
    void shortcut() {
        Fixture f;
        f.add(u"one"_s);
        f.add(u"two"_s);
        QCOMPARE(f.hotKeys.registrations().size(), 1);
        QCOMPARE(f.hotKeys.registrations().first().keySym, quint32('v'));
        QCOMPARE(f.hotKeys.registrations().first().modifiers, controlMask | altMask);
        QVERIFY(f.hotKeys.press('v', controlMask | altMask));
        QVERIFY(f.window->window().isVisible());
        QCOMPARE(f.focus.ownActivated.data(), static_cast<QWidget*>(&f.window->window()));
        QCOMPARE(f.selectedText(), u"two"_s);
        QVERIFY(f.hotKeys.press('v', controlMask | altMask));
        QCOMPARE(f.selectedText(), u"one"_s);

        f.settings.set(Setting::clipboardHistoryWindow(), false);
        QVERIFY(f.hotKeys.registrations().isEmpty());
        f.settings.set(Setting::clipboardHistoryWindow(), true);
        QCOMPARE(f.hotKeys.registrations().size(), 1);
    }

    // A copy while the window is open shows at the top and is chosen until the user moves.
    void followsTheHistory() {
        Fixture f;
        f.window->show(false, false);
        QCOMPARE(f.window->emptyLabel().text(), u"Nothing copied yet."_s);
        QCOMPARE(f.window->list().selectedRow(), -1);
        f.add(u"first copy"_s);
        QCOMPARE(f.selectedText(), u"first copy"_s);
        f.add(u"second copy"_s);
        QCOMPARE(f.selectedText(), u"second copy"_s);
        f.press(Qt::Key_Down);
        f.add(u"third copy"_s);
        QCOMPARE(f.selectedText(), u"first copy"_s);
    }

    // Each key shows what the whole search finds: typing on looks among what the letters before
    // found, a word taken back or a copy made meanwhile searches everything again.
    void typingFindsWhatTheWholeSearchFinds() {
        Fixture f;
        for (const QString& text : {u"invoice one"_s, u"quick invoice"_s, u"café receipt"_s, u"invoices"_s})
            f.add(text);
        f.window->show(false, false);
        const auto shown = [&] {
            QStringList texts;
            for (const Clip& clip : f.window->list().clips())
                texts << clip.text.toString();
            return texts;
        };
        const QList<std::pair<QString, QStringList>> steps{
            {u"inv"_s, {u"invoices"_s, u"quick invoice"_s, u"invoice one"_s}},
            {u"invoice"_s, {u"invoices"_s, u"quick invoice"_s, u"invoice one"_s}},
            {u"invoice "_s, {u"invoices"_s, u"quick invoice"_s, u"invoice one"_s}},
            {u"invoice q"_s, {u"quick invoice"_s}},
            {u"invoice"_s, {u"invoices"_s, u"quick invoice"_s, u"invoice one"_s}},
            {u"cafe"_s, {u"café receipt"_s}},
            {u"caf"_s, {u"café receipt"_s}},
        };
        for (const auto& [text, expected] : steps) {
            f.window->search(text);
            QCOMPARE(shown(), expected);
        }
        f.window->search(u"invoice q"_s);
        f.add(u"invoice, quickly"_s);
        QCOMPARE(shown(), (QStringList{u"invoice, quickly"_s, u"quick invoice"_s}));
        f.window->search(u"invoice qu"_s);
        QCOMPARE(shown(), (QStringList{u"invoice, quickly"_s, u"quick invoice"_s}));
    }

    // Counts show for all tabs or none; tabs still too wide share the room equally, and a narrow
    // tab keeps its own width.
    void tabFitting_data() {
        QTest::addColumn<QList<int>>("natural");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("room for all") << QList<int>{80, 90} << 450.0 << QList<int>{80, 90};
        QTest::newRow("exactly the room") << QList<int>{200, 244} << 450.0 << QList<int>{200, 244};
        QTest::newRow("equal shares") << QList<int>{300, 300} << 450.0 << QList<int>{222, 222};
        QTest::newRow("a narrow tab keeps its width")
            << QList<int>{60, 400, 300} << 306.0 << QList<int>{60, 100, 100};
    }
    void tabFitting() {
        QFETCH(QList<int>, natural);
        QFETCH(double, maximum);
        QFETCH(QList<int>, widths);
        QCOMPARE(HistoryTabs::sharedWidths(natural, maximum), widths);
    }

    void tabCountsDropTogether() {
        HistoryTabs tabs;
        tabs.maximumWidth = 1000;
        const QList<HistoryTabs::Tab> shown{{std::nullopt, u"History"_s, 120},
                                            {ClipList::favoritesID, u"Favorites"_s, 0},
                                            {u"l-1"_s, u"A list with a long name"_s, 7}};
        tabs.show(shown, std::nullopt);
        const QList<HistoryTabButton*> buttons = tabs.buttons();
        QVERIFY(buttons.at(0)->isOn());
        QCOMPARE(buttons.at(0)->countText(), u"  120"_s);
        QCOMPARE(buttons.at(1)->countText(), QString());
        const int withCounts = tabs.fittingSize().width();
        tabs.maximumWidth = withCounts - 1;
        tabs.fit();
        for (HistoryTabButton* button : buttons)
            QVERIFY(!button->showsCount());
        // New counts and another choice keep the same buttons.
        auto counted = shown;
        counted[2].count = 8;
        tabs.show(counted, u"l-1"_s);
        QVERIFY(tabs.buttons() == buttons);
        QVERIFY(buttons.at(2)->isOn());
        QVERIFY(!buttons.at(0)->isOn());
        tabs.show(counted, u"gone"_s);
        for (HistoryTabButton* button : buttons)
            QVERIFY(!button->isOn());
    }

    // A footer too narrow for every hint drops Esc first, then the option arrows, then the list
    // arrows; the gap stays between 6 and 16 and the first cap never starts left of 8.
    void footerDropping_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<qsizetype>>("kept");
        QTest::addColumn<double>("gap");
        // Five parts of 60 each: 300 and four gaps.
        QTest::newRow("wide") << 480.0 << QList<qsizetype>{0, 1, 2, 3, 4} << 16.0;
        QTest::newRow("just fits") << 340.0 << QList<qsizetype>{0, 1, 2, 3, 4} << 6.0;
        QTest::newRow("Esc goes") << 339.0 << QList<qsizetype>{0, 1, 2, 3} << 16.0;
        QTest::newRow("options go") << 270.0 << QList<qsizetype>{0, 1, 3} << 16.0;
        QTest::newRow("lists go") << 200.0 << QList<qsizetype>{0, 3} << 16.0;
        QTest::newRow("nothing else goes") << 100.0 << QList<qsizetype>{0, 3} << 6.0;
    }
    void footerDropping() {
        QFETCH(double, width);
        QFETCH(QList<qsizetype>, kept);
        QFETCH(double, gap);
        HistoryKeysFooter footer;
        footer.update(false, true, true);
        const QList<double> widths(footer.parts().size(), 60.0);
        QCOMPARE(HistoryKeysFooter::fitting(footer.parts(), widths, width), kept);
        const QList<double> keptWidths(kept.size(), 60.0);
        const double space = HistoryKeysFooter::gap(keptWidths, width);
        QCOMPARE(space, gap);
        QVERIFY(HistoryKeysFooter::firstX(keptWidths, space, width) >= 8);
    }

    // Without a paste into other windows, Return puts the clip on the clipboard, also in the
    // let-go state, and the footer tells why.
    void footerWhenPastingCannotHappen_data() {
        QTest::addColumn<bool>("canPaste");
        QTest::addColumn<bool>("canAsk");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("pastes") << true << true << u"Shift"_s << u"let go to paste"_s << false;
        QTest::newRow("driver refused") << false << true << u"↩"_s << u"to the clipboard"_s << true;
        QTest::newRow("no driver") << false << false << u"↩"_s << u"to the clipboard"_s << true;
    }
    void footerWhenPastingCannotHappen() {
        QFETCH(bool, canPaste);
        QFETCH(bool, canAsk);
        QFETCH(QString, key);
        QFETCH(QString, action);
        QFETCH(bool, tooltip);
        HistoryKeysFooter footer;
        footer.update(true, canPaste, canAsk);
        QCOMPARE(footer.parts().at(3).key, key);
        QCOMPARE(footer.parts().at(3).action, action);
        QCOMPARE(!footer.toolTip().isEmpty(), tooltip);
    }

    // A long history opens without laying out every row: rows are measured as they come into view,
    // the list's extent follows what they need, and a row chosen out of view is shown whole at the
    // bottom with the rows above it at their measured heights.
    void rowsAreMeasuredAsTheyComeIntoView() {
        Fixture f;
        for (int i = 0; i < 150; ++i) {
            if (i % 3 == 0)
                f.add(u"clip %1"_s.arg(i));
            else if (i % 3 == 1)
                f.add(u"%1 a paragraph long enough to wrap across several lines of the window, so that its "
                      "row is taller than a short clip's, and it goes on a little further still"_s.arg(i));
            else
                f.add(u"%1\ntwo\nthree\nfour\nfive\nsix"_s.arg(i));
        }
        f.window->show(false, false);
        HistoryClipList& list = f.window->list();
        QVERIFY(list.measuredCount() <= list.shownRows().size());
        QCOMPARE(list.scrollOffset(), 0);
        QCOMPARE(list.selectedRow(), 0);
        const auto needsItsHeight = [&] {
            for (ClipRowView* row : list.shownRows()) {
                const Clip clip = *f.service->history().clip(*row->clipID());
                const int height = int(std::ceil(ClipRowView::heightFor(clip, row->width(), 5)));
                if (row->height() != height)
                    return false;
            }
            return true;
        };
        QVERIFY(needsItsHeight());

        f.press(Qt::Key_Up);
        const qsizetype last = list.clips().size() - 1;
        QCOMPARE(list.selectedRow(), last);
        QCOMPARE(list.rowTop(last) + list.rowHeight(last) - list.scrollOffset(), list.visibleHeight());
        QCOMPARE(list.verticalScrollBar()->maximum(), list.contentHeight() - list.visibleHeight());
        ClipRowView* bottom = list.shownRows().constLast();
        QCOMPARE(*bottom->clipID(), list.clips().at(last).id);
        QCOMPARE(bottom->mapTo(list.viewport(), QPoint(0, bottom->height())).y(), list.visibleHeight());
        QVERIFY(needsItsHeight());
    }

    // Only the rows in view are made and measured once; the picture a reviewer looks at.
    void rowsAndScreenshot() {
        Fixture f;
        for (int i = 0; i < 40; ++i)
            f.add(u"clip number %1 with some words to wrap across the row"_s.arg(i));
        const Clip named = f.add(u"Ship the history window before the weekend, then write the notes."_s);
        f.service->history().rename(named.id, u"Reminder"_s);
        f.keep(named.id);
        f.add(u"swordfish"_s, ClipKind::text, true);
        f.add(u"https://example.org/a/page"_s, ClipKind::link);
        f.add(u"#FF5733"_s, ClipKind::color);
        f.window->show(false, false);
        QVERIFY(f.window->list().shownRows().size() < 20);
        f.press(Qt::Key_C, {}, u"c"_s);
        f.press(Qt::Key_Backspace);
        // Rows seen before are not measured again.
        const qsizetype measured = f.window->list().measuredCount();
        f.press(Qt::Key_C, {}, u"c"_s);
        f.press(Qt::Key_Backspace);
        QCOMPARE(f.window->list().measuredCount(), measured);
        f.press(Qt::Key_Right);
        QVERIFY(f.window->window().grab().save(test::artifactsPath(u"history-window.png"_s)));
    }
};

BRINDLET_TEST(TestHistoryWindow)
#include "tst_HistoryWindow.moc"
