/*
 * Drives a ClipboardMonitor on an in-memory pasteboard with a hand-advanced clock and compares the
 * outcomes it signals with the expected texts. Each test builds its own Fixture, changes the
 * pasteboard, calls settle() so that the look can finish, and then reads texts(). Leaving out
 * settle() between two copies would let the second replace the first before a look sees it. The
 * spy gathers outcomes over the whole test, so a test that wants only the later ones clears it.
 */
#include "TestRegistry.h"
#include "app/Clipboard/ClipboardMonitor.h"
#include "core/Timers/ManualClock.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QSignalSpy>
#include <QTest>

using namespace brindlet;

namespace {

using Contents = Pasteboard::Contents;

// The monitor on a private pasteboard; every look finishes before the next step.
struct Fixture {
    // Declaration order matters: the monitor is built from the pasteboard and the clock and the
    // spy from the monitor, and destruction runs the other way round.
    ManualClock clock;
    InMemoryPasteboard pasteboard;
    ClipboardMonitor monitor{pasteboard, clock};
    QSignalSpy outcomes{&monitor, &ClipboardMonitor::outcome};

    // Waits until every look asked for so far has finished.
    bool settle() {
        // Waiting runs the event loop, and a look that outlasts the timeout gives false, so
        // callers wrap this in QVERIFY.
        const QFuture<void> look = monitor.checkNow();
        return QTest::qWaitFor([&] { return look.isFinished(); });
    }
    QStringList texts() const {
        QStringList texts;
        for (const QList<QVariant>& arguments : outcomes) {
            const auto outcome = arguments.at(0).value<ClipboardMonitor::Outcome>();
            // Skipped looks take a place in the list too, so one comparison checks order, number
            // and reasons.
            texts << (outcome.capture ? outcome.capture->text : "skipped: " + outcome.reason);
        }
        return texts;
    }
    void copy(const QByteArray& text) { pasteboard.write({{"text/plain", text}}); }
};

} // namespace

class TestClipboardMonitor : public QObject {
    Q_OBJECT

private slots:
    void firstLookReportsWhatIsThere() {
        Fixture f;
        f.copy("before");
        QVERIFY(!f.monitor.checksAccess());
        f.monitor.start();
        // A second start must not report the same content twice: "before" is expected once.
        f.monitor.start();
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), QStringList{"before"});
        f.copy("after");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), (QStringList{"before", "after"}));
        const auto last = f.outcomes.last().at(0).value<ClipboardMonitor::Outcome>();
        QCOMPARE(last.capture->changeCount, f.pasteboard.changeCount());
    }

    void ownWritesAreNotCaptured() {
        Fixture f;
        f.monitor.start();
        QVERIFY(f.settle());
        for (const char* text : {"put back", "again"}) {
            auto written = f.monitor.writing([&f, text](Pasteboard& pasteboard) {
                const qint64 count = pasteboard.write({{"text/plain", text}});
                // The count that write() returned is noted inside the callback, before a later
                // look can meet the change.
                f.monitor.noteOwnWrite(count);
                return count;
            });
            QTRY_VERIFY(written.isFinished());
            QCOMPARE(written.result(), f.pasteboard.changeCount());
            QVERIFY(f.settle());
        }
        // A copy of another column goes through the monitor too, and is captured like any copy.
        f.monitor.enqueueWrite([](Pasteboard& pasteboard) {
            pasteboard.write({{"text/plain", "from a column"}});
        });
        // Nothing is returned to wait on here, so the test waits for the content itself before it
        // asks for a look.
        QTRY_COMPARE(f.pasteboard.contents().value(0).second, QByteArray("from a column"));
        QVERIFY(f.settle());
        f.copy("elsewhere");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), (QStringList{"from a column", "elsewhere"}));
    }

    void emptyThenFilled_data() {
        QTest::addColumn<double>("later");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("a second later") << 1.0 << QStringList{"filled"};
        QTest::newRow("after three seconds") << 3.2 << QStringList{};
    }
    void emptyThenFilled() {
        QFETCH(double, later);
        QFETCH(QStringList, texts);
        Fixture f;
        f.copy("old");
        f.monitor.start();
        QVERIFY(f.settle());
        f.outcomes.clear();
        // An emptied pasteboard yields no outcome by itself. Content filled in after 1.0 seconds
        // is still reported, but after 3.2 seconds it is not, even though settle() asks for more
        // looks.
        f.pasteboard.write({});
        QVERIFY(f.settle());
        f.clock.advance(later);
        QVERIFY(f.settle());
        f.pasteboard.fill({{"text/plain", "filled"}});
        f.clock.advance(ClipboardMonitor::emptyInterval);
        QVERIFY(f.settle());
        f.clock.advance(ClipboardMonitor::emptyInterval);
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), texts);
        // The monitor must have stopped waiting for content in both rows, leaving no timer behind.
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void pausedKeepsNothing() {
        Fixture f;
        f.monitor.start();
        QVERIFY(f.settle());
        f.outcomes.clear();
        f.monitor.setPaused(true);
        f.copy("while paused");
        auto putBack = f.monitor.writing([&f](Pasteboard& pasteboard) {
            f.monitor.noteOwnWrite(pasteboard.write({{"text/plain", "own"}}));
            return true;
        });
        QTRY_VERIFY(putBack.isFinished());
        QVERIFY(f.settle());
        // Resuming must not report what arrived during the pause; only the next copy counts.
        f.monitor.setPaused(false);
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), QStringList());
        f.copy("resumed");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), QStringList{"resumed"});
    }

    void stoppedLooksOnlyWhenAsked() {
        Fixture f;
        f.copy("one");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), QStringList{"one"});
        f.copy("two");
        // No settle() comes before this comparison: without a start, the copy of "two" waits until
        // a look is asked for.
        QCOMPARE(f.texts(), QStringList{"one"});
        f.monitor.start();
        f.monitor.stop();
        QVERIFY(f.settle());
        f.copy("three");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), (QStringList{"one", "two", "three"}));
    }

    void limitsAndFrontApplicationReachTheReader() {
        Fixture f;
        // "secret" has 6 bytes and also breaks the 3-byte text limit, yet the sensitive
        // application is the reason given. "four" has 4 bytes, over 3 but under 10, so 3 is the
        // limit for text.
        f.monitor.setLimits({3, 10, {"org.keepassxc.KeePassXC"}});
        f.monitor.setFrontmost("org.keepassxc.KeePassXC", "KeePassXC");
        f.copy("secret");
        QVERIFY(f.settle());
        f.monitor.setFrontmost("org.gnome.TextEditor", "Text Editor");
        f.copy("four");
        QVERIFY(f.settle());
        QCOMPARE(f.texts(), (QStringList{"skipped: sensitive app", "skipped: text too large"}));
    }

    void knowsWhenFilesAreOffered() {
        Fixture f;
        f.pasteboard.write({{"text/uri-list", "file:///tmp/a\n"}});
        QVERIFY(f.settle());
        QVERIFY(f.monitor.hasFiles());
        // The format is the same as before, so hasFiles() has to depend on the addresses in the
        // list and not on the format being offered.
        f.pasteboard.write({{"text/uri-list", "https://example.org/\n"}});
        QVERIFY(f.settle());
        QVERIFY(!f.monitor.hasFiles());
    }
};

BRINDLET_TEST(TestClipboardMonitor)
#include "tst_ClipboardMonitor.moc"
