/*
 * Drives the note editor with its real web engine page on an X server, using real key presses and
 * pointer drags where the user's hands matter. Two copies of a note are compared throughout: the
 * application's, read with text(), and the page's, fetched by a script call through ask() and
 * pageText(). Page calls answer later, so the tests wait or retry before comparing. The slots
 * share one editor made in initTestCase, except that the look, find bar language and status card
 * tests build their own, since the application's look or language must be set before the page
 * starts.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "app/Kit/FilesStatusLine.h"
#include "app/Look/AppLook.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "core/LaunchOptions.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Language/AppLanguage.h"
#include "web/Notes/EngineEditorPage.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWidget>
#include <cmath>
#include <csignal>
#include <memory>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace brindlet;

namespace {

// The user's keyboard through XTest on a display connection of the test's own.
class XTestKeyboard {
public:
    // A null name opens the display given by the DISPLAY variable. The result is null when that
    // fails, so isOpen() has to be checked before press() or type().
    XTestKeyboard() : m_display(XOpenDisplay(nullptr)) {}
    ~XTestKeyboard() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // XTest sends key codes, not symbols, so each symbol is first looked up in the server's
    // keyboard map. Control goes down before the key and comes up after it, or the page would see
    // a plain letter. Shift is never held, so only symbols that need no shift come out as asked.
    void press(KeySym symbol, bool control = false) {
        const KeyCode ctrl = XKeysymToKeycode(m_display, XK_Control_L);
        if (control)
            XTestFakeKeyEvent(m_display, ctrl, True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent(m_display, ctrl, False, CurrentTime);
        // Sends the queued events and returns once the server has handled them, so the keys are on
        // their way before the caller starts to wait for their effect.
        XSync(m_display, False);
    }
    // A printable ASCII character has the same number as its key symbol, 0x61 for both the letter
    // a and XK_a, so the cast is enough. The symbols must be lower case, as press() holds no
    // shift.
    void type(const QString& letters) {
        for (const QChar c : letters)
            press(c == QLatin1Char(' ') ? XK_space : KeySym(c.toLatin1()));
    }

private:
    Display* m_display;
};

// Waits for the answer of one page call.
QJsonValue ask(NoteEditor& editor, const QString& script, const QJsonObject& arguments = {}) {
    // The answer is shared with the callback, so one that comes after the timeout still writes to
    // living memory. The optional tells a page that has not answered from one that answered null.
    auto answer = std::make_shared<std::optional<QJsonValue>>();
    editor.call(script, arguments, [answer](const QJsonValue& value) { *answer = value; });
    // The wait runs the event loop, which lets the answer in. After 15 seconds a plain string
    // stands in for it; toObject() and toArray() turn that into empty values, so callers fail in
    // their own comparisons.
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, 15000))
        return QJsonValue(QStringLiteral("no answer"));
    return **answer;
}

// A CSS colour as the page computes it ("rgb(r, g, b)" or "rgba(r, g, b, a)").
QColor cssColour(const QString& text) {
    // For example, "rgba(255, 0, 0, 0.5)" gives red 1.0 with alpha 0.5, and "rgb(255, 0, 0)" has
    // no fourth group and counts as opaque. Any other notation gives an invalid colour, which
    // contrast() turns into 0.
    static const QRegularExpression pattern(
        QStringLiteral("^rgba?\\(([\\d.]+), ([\\d.]+), ([\\d.]+)(?:, ([\\d.]+))?\\)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const double alpha = match.captured(4).isEmpty() ? 1.0 : match.captured(4).toDouble();
    return QColor::fromRgbF(float(match.captured(1).toDouble() / 255),
                            float(match.captured(2).toDouble() / 255),
                            float(match.captured(3).toDouble() / 255), float(alpha));
}

// The relative luminance of WCAG: each channel is made linear, then weighted by how bright it
// looks. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast of an element's text on the backgrounds it lies on (the page's own layers, root
// first, over what the host draws under the page); 0 when the page gave no colours.
double contrast(const QJsonValue& element, const QColor& backdrop) {
    // An element the page did not find arrives as null, so its colour is an empty string here and
    // the result is 0, below any limit a caller sets.
    const QColor text = cssColour(element[QLatin1String("color")].toString());
    if (!text.isValid())
        return 0;
    QColor under = backdrop;
    for (const QJsonValue& layer : element[QLatin1String("layers")].toArray()) {
        const QColor over = cssColour(layer.toString());
        if (!over.isValid())
            return 0;
        const double a = over.alphaF();
        // Each layer is blended over the result so far, which is why the order must be root first.
        // White at alpha 0.25 over black gives 0.25 in each channel; a fully transparent layer
        // leaves what is under it unchanged.
        under = QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                                 float(over.greenF() * a + under.greenF() * (1 - a)),
                                 float(over.blueF() * a + under.blueF() * (1 - a)));
    }
    const double a = luminance(text) + 0.05;
    const double b = luminance(under) + 0.05;
    // The lighter one goes on top, so the ratio is at least 1 whichever way round the colours are.
    // White on black gives 1.05 / 0.05 = 21, equal colours give 1.
    return std::max(a, b) / std::min(a, b);
}

// No value means that the page did not answer or has no text to give, which stays distinct from an
// empty note. Callers can therefore retry until the page is there.
std::optional<QString> pageText(NoteEditor& editor) {
    const QJsonObject snapshot = ask(editor, QStringLiteral("return brin.snapshot()")).toObject();
    if (!snapshot.value(QLatin1String("text")).isString())
        return std::nullopt;
    return snapshot.value(QLatin1String("text")).toString();
}

} // namespace

class TestNoteEditorOnX11 : public QObject {
    Q_OBJECT

    ManualClock m_clock;
    std::unique_ptr<NoteEditor> m_editor;
    // Borrowed from the editor's page, so it is of use only as long as m_editor lives.
    QWidget* m_window = nullptr;

private slots:
    void initTestCase() {
        BRINDLET_REQUIRE(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display (xcb)");
        m_editor = std::make_unique<NoteEditor>(
            m_clock, [](NoteEditor& editor) -> EditorPage* { return new EngineEditorPage(editor); });
        m_editor->makePage();
        m_window = m_editor->page()->widget();
        m_window->resize(720, 560);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The exposed window says nothing about the page inside it. The engine still has to start
        // and load the editor, so this waits separately and longer.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->isReady(), 30000);
    }

    void cleanupTestCase() { m_editor.reset(); }

    void loadApplyAndSnapshotAgree() {
        const QString text = QStringLiteral("Hi 😀 there");
        // Ranges are a start and a length in UTF-16 units. The emoji takes two of them, at 3 and
        // 4, so "there" starts at 6 and is 5 long; counted in whole characters it would start at
        // 5.
        m_editor->load(text, false, TextRange{6, 5});
        QTRY_COMPARE_WITH_TIMEOUT(pageText(*m_editor), std::optional<QString>(text), 15000);
        m_editor->perform(NoteCommand::bold);
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->text(), QStringLiteral("Hi 😀 **there**"), 15000);
        QCOMPARE(pageText(*m_editor), std::optional<QString>(m_editor->text()));
        // The bold command is the one edit since the load and must count as a single version step.
        QCOMPARE(m_editor->version(), 1);
    }

    void aStaleApplyIsRefused() {
        m_editor->load(QStringLiteral("stale"), false, std::nullopt);
        // The document's ID is right and only the version is wrong: nothing was edited since the
        // load, so the page is not at 7. If the edit were taken all the same, the text would read
        // "xstale".
        const QJsonObject edit{{QStringLiteral("doc"), m_editor->docID()},
                               {QStringLiteral("version"), 7},
                               {QStringLiteral("from"), 0},
                               {QStringLiteral("to"), 0},
                               {QStringLiteral("insert"), QStringLiteral("x")},
                               {QStringLiteral("anchor"), 0},
                               {QStringLiteral("head"), 0}};
        QCOMPARE(ask(*m_editor, QStringLiteral("return brin.apply(edit)"), {{QStringLiteral("edit"), edit}}),
                 QJsonValue(false));
        QCOMPARE(pageText(*m_editor), std::optional<QString>(QStringLiteral("stale")));
    }

    void noteTextNeverBecomesScript() {
        // The text has two ways to show up as code. Pasted into a script, it would end the string
        // and set window.hacked; parsed as HTML, it would create an img element. The check below
        // looks for both traces, after the text itself has arrived unchanged.
        const QString text =
            QStringLiteral("\"); window.hacked = 1; (\"\n</script><img src=x onerror=alert(1)>");
        m_editor->load(text, false, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(*m_editor), std::optional<QString>(text), 15000);
        QCOMPARE(ask(*m_editor, QStringLiteral("return window.hacked === undefined && "
                                               "document.querySelectorAll('img').length === 0")),
                 QJsonValue(true));
    }

    void typingKeepsTheMirrorInStep() {
        XTestKeyboard keyboard;
        QVERIFY(keyboard.isOpen());
        // The whole word is selected, so that Control+B has something to wrap.
        m_editor->load(QStringLiteral("word"), false, TextRange{0, 4});
        QTRY_COMPARE_WITH_TIMEOUT(pageText(*m_editor), std::optional<QString>(QStringLiteral("word")), 15000);
        // XTest keys go to whatever window holds the X focus. The window must be active first and
        // the editor inside it focused next, or the keys would land elsewhere.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_editor->focus();
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->isFocused(), 15000);
        keyboard.press(XK_b, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->text(), QStringLiteral("**word**"), 15000);
        // End puts the cursor behind the closing asterisks, so the typed words follow the bold
        // text instead of replacing or splitting it.
        keyboard.press(XK_End);
        keyboard.type(QStringLiteral(" and more"));
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->text(), QStringLiteral("**word** and more"), 15000);
        QCOMPARE(pageText(*m_editor), std::optional<QString>(m_editor->text()));
    }

    // A list item's grip, a table row's handle and a table column's handle, dragged by the user,
    // move their text; the application's copy follows.
    void dragsMoveItemsRowsAndColumns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("target"); // the text position the pointer is dropped at
        QTest::addColumn<bool>("below"); // in the lower half of its line
        QTest::addColumn<QString>("moved");
        // The lines start at 0, 6 and 12, so position 17 lies in "- three"; its lower half means
        // below that item.
        QTest::newRow("list item below the last")
            << QStringLiteral("- one\n- two\n- three") << QStringLiteral(".brin-grip") << 0 << 17 << true
            << QStringLiteral("- two\n- three\n- one");
        // Index 1 is the grip of "- two", whose indented child has to travel with it. Position 2
        // is the first letter of "one", and the upper half of that line means above it.
        QTest::newRow("nested item with its child above the first")
            << QStringLiteral("- one\n- two\n  - under\n- three") << QStringLiteral(".brin-grip") << 1 << 2
            << false << QStringLiteral("- two\n  - under\n- one\n- three");
        const QString table = QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\nafter");
        // Each table line takes 10 positions with its line break, so 33 lies in the row of 3 and
        // 4, which starts at 30. Row handle 0 belongs to the first row under the header, the one
        // with 1 and 2.
        QTest::newRow("table row below the next")
            << table << QStringLiteral(".brin-handle[data-part=row]") << 0 << 33 << true
            << QStringLiteral("| a | b |\n|---|---|\n| 3 | 4 |\n| 1 | 2 |\n\nafter");
        // Position 6 is the letter b in the header. The separator line looks the same after the
        // move, while the cells of each other row change places.
        QTest::newRow("table column after the next")
            << table << QStringLiteral(".brin-handle[data-part=column]") << 0 << 6 << false
            << QStringLiteral("| b | a |\n|---|---|\n| 2 | 1 |\n| 4 | 3 |\n\nafter");
    }

    void dragsMoveItemsRowsAndColumns() {
        QFETCH(QString, text);
        QFETCH(QString, handle);
        QFETCH(int, index);
        QFETCH(int, target);
        QFETCH(bool, below);
        QFETCH(QString, moved);
        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        m_editor->load(text, false, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(*m_editor), std::optional<QString>(text), 15000);
        // The handles are drawn by the page after it has the text, so the script lets a frame go
        // by before it measures. It returns the handle's centre in page coordinates, which serve
        // as coordinates in the window's widget.
        const QJsonArray from =
            ask(*m_editor,
                QStringLiteral("await new Promise(r => requestAnimationFrame(r));"
                               "const r = document.querySelectorAll(selector)[index].getBoundingClientRect();"
                               "return [r.left + r.width / 2, r.top + r.height / 2]"),
                {{QStringLiteral("selector"), handle}, {QStringLiteral("index"), index}})
                .toArray();
        const QJsonObject to =
            ask(*m_editor, QStringLiteral("return brin.rect(at, at)"), {{QStringLiteral("at"), target}})
                .toObject();
        // A script that failed or gave no answer leaves an empty array, which must stop the test
        // before the pointer is sent to a meaningless place.
        QCOMPARE(from.size(), 2);
        const QPoint start = m_window->mapToGlobal(QPoint(int(from[0].toDouble()), int(from[1].toDouble())));
        const double height = to.value(QLatin1String("height")).toDouble();
        const QPoint end = m_window->mapToGlobal(
            QPoint(int(to.value(QLatin1String("x")).toDouble()) + 2,
                   int(to.value(QLatin1String("y")).toDouble() + height * (below ? 0.75 : 0.25))));
        pointer.moveTo(start);
        pointer.button(true);
        // The pointer moves in steps with the button held: a short pull off the handle, halfway,
        // then the target. The page thus sees movement between press and release, as in a drag by
        // hand, and not just a click.
        pointer.moveTo(start + QPoint(0, 6));
        pointer.moveTo((start + end) / 2);
        pointer.moveTo(end);
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_editor->text(), moved, 15000);
        QCOMPARE(pageText(*m_editor), std::optional<QString>(moved));
        // Out of the way of the next test's page.
        pointer.moveTo(m_window->mapToGlobal(QPoint(0, 0)) +
                       QPoint(m_window->width() - 5, m_window->height() - 5));
    }

    void nothingLeavesThePage() {
        // Listens on a free port that the system picks. Anything that got out of the page would
        // leave a connection waiting here.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        // The cast holds because the factory given to the editor in initTestCase makes this very
        // type.
        auto* page = static_cast<EngineEditorPage*>(m_editor->page())->webPage();
        const QUrl before = page->url();
        // The answer is not looked at: the script returns a value only so that the call can end.
        // Whether the navigation went through is judged by the page's address further down.
        ask(*m_editor, QStringLiteral("location.href = address; return 1"),
            {{QStringLiteral("address"), remote}});
        const QJsonValue fetched =
            ask(*m_editor,
                QStringLiteral("const image = new Image(); image.src = address + 'i.png';"
                               "document.body.append(image);"
                               "try { await fetch(address); return 'loaded'; }"
                               "catch (e) { return 'refused'; }"),
                {{QStringLiteral("address"), remote}});
        QCOMPARE(fetched, QJsonValue(QStringLiteral("refused")));
        QCOMPARE(page->url(), before);
        // A fetch may also fail after it has reached a server, so "refused" alone would not prove
        // enough. The image request reports nothing to the script, and this is the check that
        // covers it.
        QVERIFY(!server.hasPendingConnections());
        QVERIFY(m_editor->isReady());
    }

    void aKilledRendererReloadsTheNote() {
        // The note comes with a Windows line break. The page holds it as a bare line feed, while
        // the editor remembers the original kind, and both must still be so after the reload.
        m_editor->load(QStringLiteral("survives\r\na crash"), false, TextRange{3, 0});
        QTRY_VERIFY_WITH_TIMEOUT(pageText(*m_editor).has_value(), 15000);
        auto* page = static_cast<EngineEditorPage*>(m_editor->page())->webPage();
        // Set up before the kill, so that the end of the page cannot go by unseen.
        QSignalSpy ended(m_editor->page(), &EditorPage::ended);
        const qint64 pid = page->renderProcessPid();
        // The page gives 0 when it has no renderer, and kill() with 0 would signal the test's own
        // process group.
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(ended.wait(15000));
        // The manual clock moves only when told to, so the reload would not run without this, even
        // though no time has to pass.
        m_clock.advance(0); // the first end reloads at once
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->isReady(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(*m_editor),
                                  std::optional<QString>(QStringLiteral("survives\na crash")), 15000);
        QCOMPARE(m_editor->lineBreak(), QStringLiteral("\r\n"));
    }

    // The page takes the application's light or dark look when it starts and whenever the look
    // changes: the note's text, marked words and the find bar stay readable on what lies under
    // them, and the find bar speaks in the desktop's font.
    void followsTheApplicationsLook_data() {
        QTest::addColumn<bool>("darkAtStart");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << true;
        QTest::newRow("light, then dark") << false << true;
        QTest::newRow("dark, then light") << true << false;
    }
    void followsTheApplicationsLook() {
        QFETCH(bool, darkAtStart);
        QFETCH(bool, dark);
        SettingsStore settings{SettingsDocument(), nullptr};
        auto provider = std::make_unique<LookProvider>(LookProvider::Values{false, false, darkAtStart});
        // The look takes over the provider, so this plain pointer is kept to change the desktop's
        // values later. It is good for as long as the look lives.
        LookProvider* desktop = provider.get();
        AppLook look(settings, LaunchOptions{}, std::move(provider));
        look.applyTheme();
        // Declared after the look, so it runs before the look and its provider are destroyed. It
        // puts the light values back for the tests that follow, also when a check fails and
        // returns early.
        const auto lightAgain = qScopeGuard([desktop] { desktop->setValues({}); });

        // The page lies over the column's background, as in the panel.
        QWidget host;
        host.setAutoFillBackground(true);
        NoteEditor editor(m_clock, [](NoteEditor& e) -> EditorPage* { return new EngineEditorPage(e); });
        editor.makePage();
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(editor.page()->widget());
        // The palette receives a copy of the colour as it is at the call, so this has to run again
        // after each change of the look.
        const auto paintHost = [&host] {
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, Theme::columnBackground(nullptr));
            host.setPalette(palette);
        };
        paintHost();
        host.resize(520, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(editor.isReady(), 30000);
        const QString text = QStringLiteral("# Look\n\nPlain words and a **bold** one.\n");
        editor.load(text, false, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(editor), std::optional<QString>(text), 15000);
        // "words" starts at 14, after 8 positions of heading and blank line and 6 of "Plain ", and
        // is 5 long. It becomes the marked word that the script below reads.
        editor.highlight({TextRange{14, 5}});
        editor.find(QStringLiteral("show"));
        // The first two rows change nothing here and test the look the page starts with; the other
        // two test a change while the page is running.
        if (dark != darkAtStart)
            desktop->setValues({false, false, dark});
        paintHost();
        QCOMPARE(Theme::appearance(nullptr).dark, dark);

        const QColor backdrop = Theme::columnBackground(nullptr);
        // Walks from the element up to the root and puts each background in front of the list, so
        // the root comes first, as contrast() needs it. An element that is not there yet gives
        // null and so a contrast of 0, and the caller tries again.
        const QString read = QStringLiteral(
            "const layers = (el) => { const out = []; for (let e = el; e; e = e.parentElement)"
            "  out.unshift(getComputedStyle(e).backgroundColor); return out; };"
            "const pick = (selector) => { const el = document.querySelector(selector);"
            "  return el ? { color: getComputedStyle(el).color, layers: layers(el) } : null; };"
            "const field = document.querySelector('.cm-search input');"
            "return { text: pick('.cm-line'), found: pick('.brin-found'), panel: pick('.cm-panels'),"
            "  field: pick('.cm-search input'), font: field ? getComputedStyle(field).fontFamily : '' }");
        QJsonObject colours;
        // Asks the page afresh at each try, since the new look reaches it some time after the
        // change. The colours are kept outside so that the font check and the failure message can
        // use the last answer.
        const auto readable = [&] {
            colours = ask(editor, read).toObject();
            // 4.5 is the least contrast that WCAG level AA asks for text of normal size.
            for (const char* part : {"text", "found", "panel", "field"})
                if (contrast(colours.value(QLatin1String(part)), backdrop) < 4.5)
                    return false;
            return true;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(readable(), QJsonDocument(colours).toJson().constData(), 15000);
        QVERIFY2(colours.value(QLatin1String("font")).toString().startsWith(QLatin1String("system-ui")),
                 qPrintable(colours.value(QLatin1String("font")).toString()));
        // Waits for two frames in a row, so that the final colours have had a frame to be drawn in
        // before the window is grabbed.
        QCOMPARE(ask(editor, QStringLiteral("await new Promise(r => requestAnimationFrame(() => "
                                            "requestAnimationFrame(r))); return 1")),
                 QJsonValue(1));
        // Makes a file name of the row's name: "light, then dark" becomes "light-then-dark".
        const QString name = QString::fromLatin1(QTest::currentDataTag())
                                 .replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("-"));
        QVERIFY(host.screen()
                    ->grabWindow(host.winId())
                    .save(test::artifactsPath(QStringLiteral("note-editor-look-%1.png").arg(name))));
    }

    // The find bar speaks the application's language: each of its buttons, options and fields
    // reads the catalogue's text, none the editor's own English name for it.
    void theFindBarIsInTheApplicationsLanguage() {
        QTemporaryDir preferences;
        const AppLanguage language(preferences.path());
        std::unique_ptr<QTranslator> german = language.translator(QStringLiteral("de"));
        QVERIFY(german && QCoreApplication::installTranslator(german.get()));
        // Declared after the translator, so it takes it out of the application before it is
        // destroyed. Later tests then get the English texts again.
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(german.get()); });
        const auto tr = [](const char* text) {
            return QCoreApplication::translate("brindlet::NoteEditor", text);
        };
        // A lookup that finds nothing returns the English text itself. Without this check a
        // missing catalogue would make both lists English, and the comparison below would pass for
        // nothing.
        QVERIFY(tr("Regular Expression") != QStringLiteral("Regular Expression"));

        // Made after the translator is installed, unlike the shared editor, which started in
        // English.
        NoteEditor editor(m_clock, [](NoteEditor& e) -> EditorPage* { return new EngineEditorPage(e); });
        editor.makePage();
        QWidget* window = editor.page()->widget();
        window->resize(720, 360);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(editor.isReady(), 30000);
        editor.load(QStringLiteral("Find me, find me again."), false, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(editor).has_value(), 15000);
        editor.find(QStringLiteral("find"));
        // Takes the parts of the bar in document order: the placeholder of a text field, the
        // visible text of a button or label. The order of the wanted list has to follow that of
        // the page.
        const QString read = QStringLiteral(
            "const bar = document.querySelector('.cm-search'); if (!bar) return null;"
            "return [...bar.querySelectorAll('input[type=text], input:not([type]), button, label')]"
            "  .map((e) => e.tagName === 'INPUT' ? e.placeholder : e.textContent.trim())");
        QJsonArray shown;
        // A bar that is not open yet gives null, hence an empty array and another try. The
        // assignment inside the condition keeps the answer that ended the wait.
        QTRY_VERIFY_WITH_TIMEOUT((shown = ask(editor, read).toArray()).size() > 0, 15000);
        QStringList texts;
        for (const QJsonValue& text : shown)
            texts.append(text.toString());
        // "Replace" stands twice, once for the field's placeholder and once for the button. The
        // closing sign is the same in every language and so is not looked up.
        const QStringList wanted{tr("Find"),        tr("Next"),         tr("Previous"),
                                 tr("Select All"),  tr("Match Case"),   tr("Regular Expression"),
                                 tr("Whole Words"), tr("Replace"),      tr("Replace"),
                                 tr("Replace All"), QStringLiteral("×")};
        QCOMPARE(texts, wanted);
        QVERIFY(window->screen()
                    ->grabWindow(window->winId())
                    .save(test::artifactsPath(QStringLiteral("note-find-bar-de.png"))));
    }

    // The status card floats over the page's bottom and hides the note's text under it: beside
    // its words the card shows only its own colour, in the light look and the dark one.
    void theStatusCardHidesTheTextUnderIt_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theStatusCardHidesTheTextUnderIt() {
        QFETCH(bool, dark);
        SettingsStore settings{SettingsDocument(), nullptr};
        auto provider = std::make_unique<LookProvider>(LookProvider::Values{false, false, dark});
        LookProvider* desktop = provider.get();
        AppLook look(settings, LaunchOptions{}, std::move(provider));
        look.applyTheme();
        // Runs before the look goes, as it is declared after it, and leaves the light values for
        // the next test.
        const auto lightAgain = qScopeGuard([desktop] { desktop->setValues({}); });

        QWidget host;
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Theme::columnBackground(nullptr));
        host.setPalette(palette);
        auto* view = new NoteEditorView(
            m_clock, [](NoteEditor& e) -> EditorPage* { return new EngineEditorPage(e); }, &host);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        host.resize(520, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(view->editor().isReady(), 30000);
        QString text;
        // Forty lines of wide letters are more than a host 300 pixels high can show, so there is
        // dark or light text all along the bottom, where the card will lie.
        for (int line = 0; line < 40; ++line)
            text += QString(60, QLatin1Char('W')) + QLatin1Char('\n');
        view->editor().load(text, false, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(view->editor()), std::optional<QString>(text), 15000);
        const QString message = QStringLiteral("Saved.");
        view->showStatus(message, false);
        QCOMPARE(ask(view->editor(), QStringLiteral("await new Promise(r => requestAnimationFrame(() => "
                                                    "requestAnimationFrame(r))); return 1")),
                 QJsonValue(1));

        // What the card shows where its words are not: its fill over the column's background.
        const FilesStatusLine& card = view->statusLine();
        QVERIFY(card.isVisible());
        // The card's own fill, repeated here by hand. It must be changed together with the card's
        // colours.
        const QColor fill =
            dark ? QColor::fromRgbF(0.18f, 0.18f, 0.18f, 0.95f) : QColor::fromRgbF(1, 1, 1, 0.95f);
        const QColor ground = Theme::columnBackground(nullptr);
        // The fill covers 95 percent and the bare column background gives the rest: a channel of
        // 1.0 over 0.5 comes to 0.975. The note's text has no part in it, which is the point of
        // the test.
        const QColor expected = QColor::fromRgbF(fill.redF() * 0.95f + ground.redF() * 0.05f,
                                                 fill.greenF() * 0.95f + ground.greenF() * 0.05f,
                                                 fill.blueF() * 0.95f + ground.blueF() * 0.05f);
        const int wordsEnd = card.label()->x() + card.label()->fontMetrics().horizontalAdvance(message) + 4;
        // The area from just right of the words to just inside the card's edges, in host
        // coordinates. The words, the border and rounded corners would otherwise count as stray
        // pixels.
        const QRect blank = QRect(card.mapTo(&host, QPoint(wordsEnd, 3)),
                                  card.mapTo(&host, QPoint(card.width() - 4, card.height() - 4)));
        QImage shot;
        int stray = -1;
        // Kept whatever the outcome, to be looked at.
        const auto keepShot = qScopeGuard([&] {
            shot.save(test::artifactsPath(QStringLiteral("notes-status-line-%1.png")
                                              .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        });
        // Grabs the window anew and counts the pixels that are off the expected colour. Host
        // coordinates are used directly as image pixels, which needs a device pixel ratio of 1.
        const auto covered = [&] {
            shot = host.screen()->grabWindow(host.winId()).toImage();
            stray = 0;
            for (int y = blank.top(); y <= blank.bottom(); ++y)
                for (int x = blank.left(); x <= blank.right(); ++x) {
                    const QColor seen = shot.pixelColor(x, y);
                    // Six steps of 255 leave room for rounding but not for text. Black letters
                    // under a white card of 95 percent on a white ground would show as about 242
                    // instead of 255, 13 steps off.
                    if (std::abs(seen.red() - expected.red()) > 6 ||
                        std::abs(seen.green() - expected.green()) > 6 ||
                        std::abs(seen.blue() - expected.blue()) > 6)
                        ++stray;
                }
            return stray == 0;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            covered(), qPrintable(QStringLiteral("%1 pixels of the card show through").arg(stray)), 5000);
        // The next calls of covered() overwrite the shot, so the picture with the card is set
        // aside and put back at the end for the guard to save.
        const QImage withCard = shot;

        // Once the message goes, the page's text shows there again.
        view->showStatus(QString(), false);
        // The counter-check: with the card gone the same area must show other colours. Otherwise
        // the first check could have passed over a spot that had no text under it.
        QTRY_VERIFY_WITH_TIMEOUT(!covered(), 5000);
        shot = withCard;
    }

    // Puts headings, a link, tasks, a table, code and a quote into one picture for a person to
    // look at. The test itself checks only that the page answers and that the picture can be
    // saved.
    void aStyledNoteForTheEye() {
        m_editor->load(
            QStringLiteral("# Trip to the coast\n\nA few things to **remember** before we go, "
                           "see [the map](https://example.org/map).\n\n"
                           "## Packing\n\n- [x] Tickets\n- [ ] Sun cream\n- [ ] Book\n\n"
                           "| Day | Place | Hours |\n|-----|-------|-------|\n| Mon | Dunes | 3 |\n"
                           "| Tue | Harbour | 2 |\n\n```python\ndef tide(hour):\n    return hour % 12\n```\n"
                           "\n> Leave early; the road is slow.\n"),
            false, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(*m_editor).has_value(), 15000);
        QCOMPARE(ask(*m_editor, QStringLiteral("await new Promise(r => requestAnimationFrame(() => "
                                               "requestAnimationFrame(r))); return 1")),
                 QJsonValue(1));
        const QPixmap shot = m_window->screen()->grabWindow(m_window->winId());
        QVERIFY(shot.save(test::artifactsPath(QStringLiteral("note-editor.png"))));
    }
};

BRINDLET_TEST(TestNoteEditorOnX11)
#include "tst_NoteEditorOnX11.moc"
