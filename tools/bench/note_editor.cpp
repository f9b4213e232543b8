// The note editor page with a 1 MB note: from load to the page's first paint, and one keystroke's
// round trip from the key into the application's copy of the text. Run under an X server
// (xvfb-run); prints milliseconds.
#include "app/Notes/Editor/NoteEditor.h"
#include "core/Timers/ManualClock.h"
#include "web/Notes/EngineEditorPage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace brindlet;

namespace {

// Polls done() while running the event loop, since the page's answers arrive as events.
// processEvents() returns at once when nothing is pending, so the loop spins without sleeping and
// notices the change quickly. done() is asked once more at the end, so a condition met in the last
// slice still counts as success. It is called many times and should be cheap and free of side
// effects.
bool waitFor(const std::function<bool()>& done, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QString megabyteNote() {
    const QString section = QStringLiteral(
        "## Section\n\nSome **bold** text, some *italic*, a [link](https://example.org) and `code`.\n\n"
        "- [ ] a task\n- [x] a done task\n- a bullet\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
        "```\nlet x = 1;\n```\n\n> a quote\n\n");
    QString text;
    // The limit is in UTF-8 bytes, not UTF-16 units. The whole text is encoded again for each
    // section, which is slow but happens outside the timed parts. The result is the first whole
    // number of sections that reaches 1,048,576 bytes.
    while (text.toUtf8().size() < 1024 * 1024)
        text += section;
    return text;
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// Five values give index 2, the middle one; twenty give index 10, the upper of the two middle
// ones.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    // Chromium refuses to start its sandbox as root. The variable has to be in the environment
    // before the web engine starts its processes.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ManualClock clock;
    NoteEditor editor(clock, [](NoteEditor& e) -> EditorPage* { return new EngineEditorPage(e); });
    // The page is made by the factory passed above, and has to exist before page()->widget() is
    // used.
    editor.makePage();
    QWidget* view = editor.page()->widget();
    view->resize(800, 900);
    view->show();
    if (!waitFor([&] { return editor.isReady(); })) {
        std::fprintf(stderr, "the page never became ready\n");
        return 1;
    }
    const QString note = megabyteNote();
    std::printf("note: %lld bytes of UTF-8, %lld UTF-16 units\n", qlonglong(note.toUtf8().size()),
                qlonglong(note.size()));

    // Where the time goes: the text's trip into the page alone, then the load without its paint.
    {
        QList<double> trips;
        QList<double> loads;
        for (int run = 0; run < 5; ++run) {
            bool answered = false;
            QElapsedTimer timer;
            timer.start();
            // The script receives the note as its argument and returns just its length, so the way
            // back costs next to nothing and the time is mainly the text's way in.
            editor.call(QStringLiteral("return text.length"), {{QStringLiteral("text"), note}},
                        [&](const QJsonValue&) { answered = true; });
            if (!waitFor([&] { return answered; }))
                return 1;
            trips.append(timer.nsecsElapsed() / 1e6);
            // The flag is reused and has to be cleared before the second call, or the wait below
            // would end at once with the first call's answer.
            answered = false;
            timer.start();
            editor.load(note, false, std::nullopt);
            // A tiny call sent after the load marks its end. This relies on the page handling the
            // two in order.
            editor.call(QStringLiteral("return 1"), {}, [&](const QJsonValue&) { answered = true; });
            if (!waitFor([&] { return answered; }))
                return 1;
            loads.append(timer.nsecsElapsed() / 1e6);
        }
        std::printf("the note's trip into the page: median %.1f ms of 5\n", median(trips));
        std::printf("load without paint (styled): median %.1f ms of 5\n", median(loads));
    }

    for (const bool plain : {false, true}) {
        QList<double> times;
        for (int run = 0; run < 5; ++run) {
            bool painted = false;
            QElapsedTimer timer;
            timer.start();
            editor.load(note, plain, std::nullopt);
            // A requestAnimationFrame callback runs before its frame is painted. The nested one
            // runs in the following frame, when the first has been through its paint, so the
            // answer comes after the loaded text was drawn.
            editor.call(QStringLiteral(
                            "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
                            "return 1"),
                        {}, [&](const QJsonValue&) { painted = true; });
            if (!waitFor([&] { return painted; }))
                return 1;
            times.append(timer.nsecsElapsed() / 1e6);
        }
        std::printf("load to first paint (%s): median %.1f ms of 5\n", plain ? "plain" : "styled",
                    median(times));
    }

    // The caret is set at the very end of the note, so the typed letters are appended there.
    editor.load(note, false, TextRange{note.size(), 0});
    view->activateWindow();
    editor.focus();
    // The result is not checked: after 10 seconds the run goes on, and a key that does not arrive
    // is reported in the loop below.
    waitFor([&] { return editor.isFocused(); }, 10000);
    QList<double> trips;
    for (int run = 0; run < 20; ++run) {
        // Read anew for each key, because the text grows by one letter per run. The round trip
        // ends when the text is longer than this.
        const qsizetype before = editor.text().size();
        QElapsedTimer timer;
        timer.start();
        // sendEvent() bypasses Qt's focus handling, so the widget that takes the view's keyboard
        // input has to be picked here. Without a focus proxy, the view itself gets the key.
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        if (!waitFor([&] { return editor.text().size() > before; }, 10000)) {
            std::fprintf(stderr, "the keystroke never reached the mirror\n");
            return 1;
        }
        trips.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("keystroke round trip into the mirror: median %.2f ms, worst %.2f ms of %lld\n",
                median(trips), *std::max_element(trips.begin(), trips.end()), qlonglong(trips.size()));
    return 0;
}
