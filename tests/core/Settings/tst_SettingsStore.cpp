/*
 * Drives the settings store through its typed keys, a clock moved by hand and a real file in a
 * temporary folder. A change is in memory at once and is announced to observers; the file is
 * written later, when a delay on the clock runs out or flush() is called, and the result comes
 * back through the event loop. A test therefore moves the clock to start a write and then waits
 * with finished(), settle() or a QTRY macro to see how it ended. To learn whether a write took
 * place, several tests delete settings.json and look whether it comes back.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// The file object's clock, separate from the ManualClock that runs the store's delays. It fixes
// the time in the names of files kept aside at 20260304-050607.
const QDateTime fixedNow(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

// A text that does not decode gives empty values, the same as a file that stores none. Tests that
// need to know whether anything was written therefore ask QFile::exists instead.
SettingsDocument::Values storedValues(const QString& path) {
    return SettingsDocument::decode(test::readFile(path)).value_or(SettingsDocument()).values;
}

// Waits for the store's continuation on the main thread (no waiting for time to pass).
template <typename T> bool finished(const QFuture<T>& future) {
    // qWaitFor keeps the event loop running, which the store needs to receive its results on this
    // thread; simply blocking on the future would hold them up. After 10 seconds it gives up and
    // returns false.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

// Lets every queued write end and its result reach the store.
void settle(SettingsStore& store) {
    // The question goes through the same queue as the writes, so its answer means that those
    // before it are done. The event loop then runs once more for results already posted. A check
    // that fails here returns only from settle(), not from the test that called it.
    QVERIFY(finished(store.isProtected()));
    QCoreApplication::processEvents();
}

// The setting most tests change. Its standard value is 450; 1200 is accepted, while 5000 and 99999
// are out of range and serve as refused values.
const SettingKey<qint64>& delay() {
    return Setting::pointerLeaveDelay();
}
const SettingKey<bool>& welcome() {
    return Setting::welcomeShown();
}

// The order of the members matters. The file's initializer uses dir, so dir must come first, and
// since members are destroyed in reverse, the store goes before the file, the clock and the folder
// it works with.
struct Fixture {
    QTemporaryDir dir;
    ManualClock clock;
    std::shared_ptr<SettingsFile> file = std::make_shared<SettingsFile>(dir.path(), [] { return fixedNow; });
    std::unique_ptr<SettingsStore> store;

    // The values go straight into the store, as if they had been loaded. Nothing is put on disk,
    // so settings.json is missing until the store first writes.
    explicit Fixture(SettingsDocument::Values values = {}) {
        store = std::make_unique<SettingsStore>(SettingsDocument(std::move(values)), file, clock);
    }
    QString path() const { return file->path(); }
    QStringList keptAside() const {
        return QDir(dir.path()).entryList({QStringLiteral("settings.refused-*")}, QDir::Files, QDir::Name);
    }
};

// Another program's write: a whole new file moved into place, as editors and tools write.
bool rewriteFromOutside(const QString& path, const SettingsDocument::Values& values) {
    // QSaveFile collects the text in a temporary file, and commit() moves it over the old one. If
    // a step before that fails, the file at path stays as it was.
    QSaveFile file(path);
    const QByteArray bytes = SettingsDocument(values).encoded();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesThroughKeys() {
        Fixture f({{QStringLiteral("closing.pointerLeaves.delayMs"), 1200}});
        QStringList announced;
        // Passing no list of keys means hearing about every name. The returned object must be
        // kept, because the observation ends when it is destroyed.
        SettingsObservation observation =
            f.store->observe(std::nullopt, [&](const QString& name) { announced << name; });
        QCOMPARE(f.store->value(delay()), 1200);

        // Neither call may leave a trace: no announcement, no timer for a write, and the old value
        // of 1200. A value out of range is refused whole and not moved to the nearest limit.
        f.store->set(delay(), qint64(1200)); // the same value
        f.store->set(delay(), qint64(5000)); // out of range
        QVERIFY(announced.isEmpty());
        QCOMPARE(f.clock.pendingTimers(), 0);
        QCOMPARE(f.store->value(delay()), 1200);

        f.store->set(delay(), qint64(450)); // the standard value is stored like any other
        QCOMPARE(announced, QStringList{delay().name()});
        // The raw value shows that 450 is really stored; value() alone could not tell, as it gives
        // 450 for a missing entry too.
        QCOMPARE(f.store->rawValue(delay().name()), std::optional<JSONValue>(450));

        // Hands the present value to the function and stores what it leaves behind, so 450 becomes
        // 451.
        f.store->modify(delay(), [](qint64& value) { value += 1; });
        QCOMPARE(f.store->value(delay()), 451);

        announced.clear();
        f.store->reset(welcome()); // nothing stored: nothing announced
        f.store->reset(delay());
        QCOMPARE(announced, QStringList{delay().name()});
        // reset() removes the entry and does not store the standard value, so value() falls back
        // to 450 while the raw value is gone.
        QVERIFY(!f.store->rawValue(delay().name()));
        QCOMPARE(f.store->value(delay()), 450);

        // A text whose JSON would not read back (over 65536 UTF-8 bytes) is not kept.
        const SettingKey<QString> text(QStringLiteral("test.text"), QString());
        // 70000 plain letters are 70000 bytes in UTF-8, over the limit of 65536. The key itself
        // has no such limit, so the refusal comes from the check on JSON.
        f.store->set(text, QString(70000, QLatin1Char('x')));
        QVERIFY(!f.store->rawValue(text.name()));
    }

    void burstGivesOneWrite() {
        Fixture f;
        // Ten changes 0.1 s apart make a burst of a full second. Each one starts the delay anew,
        // so no write may happen in between.
        for (int i = 1; i <= 10; ++i) {
            f.store->set(delay(), qint64(i * 100));
            f.clock.advance(0.1);
            settle(*f.store);
            QVERIFY2(!QFile::exists(f.path()), "written before the burst ended");
        }
        // 0.1 + 0.149 = 0.249 s after the last change there is still no file. The 0.002 s further
        // down bring it to 0.251 s, past the delay.
        f.clock.advance(0.149);
        settle(*f.store);
        QVERIFY(!QFile::exists(f.path()));
        f.clock.advance(0.002);
        // Moving the clock only starts the write; the file appears a little later in real time, so
        // the test has to poll for it.
        QTRY_VERIFY(QFile::exists(f.path()));
        settle(*f.store);
        // Only the last value, 10 x 100 = 1000, reached the disk.
        QCOMPARE(storedValues(f.path()), SettingsDocument::Values({{delay().name(), 1000}}));

        // With the file gone, any second write would bring it back. Ten seconds on the clock are
        // far more than a forgotten timer would need.
        QVERIFY(QFile::remove(f.path()));
        f.clock.advance(10);
        settle(*f.store);
        QVERIFY(!QFile::exists(f.path()));
    }

    void flushWritesNowAndOnlyWhenNeeded() {
        Fixture f;
        f.store->set(delay(), qint64(700));
        // The clock has not moved, so this write comes from flush() and not from the delay.
        const QFuture<SettingsStore::SaveResult> flushed = f.store->flush();
        QVERIFY(finished(flushed));
        QVERIFY(flushed.result().has_value());
        QCOMPARE(storedValues(f.path()), SettingsDocument::Values({{delay().name(), 700}}));
        // The flush also takes away the delayed write that set() had planned, which would
        // otherwise save the same values again.
        QCOMPARE(f.clock.pendingTimers(), 0);

        // Nothing is unsaved now, so the second flush reports success without writing and the
        // deleted file stays away.
        QVERIFY(QFile::remove(f.path()));
        const QFuture<SettingsStore::SaveResult> again = f.store->flush();
        QVERIFY(finished(again));
        QVERIFY(again.result().has_value());
        f.clock.advance(1);
        settle(*f.store);
        QVERIFY(!QFile::exists(f.path()));
    }

    void overlappingFlushesQueue() {
        Fixture f;
        f.store->set(delay(), qint64(100));
        const QFuture<SettingsStore::SaveResult> first = f.store->flush();
        // This change comes too late for the first write. The second flush must not take that
        // write's success as its own but write 200 itself.
        f.store->set(delay(), qint64(200)); // while the first write runs
        const QFuture<SettingsStore::SaveResult> second = f.store->flush();
        const QFuture<SettingsStore::SaveResult> third = f.store->flush();
        // Waits only for the last one. That the first two are finished as well shows that flushes
        // end in the order they were asked for.
        QVERIFY(finished(third));
        QVERIFY(first.isFinished() && second.isFinished());
        QVERIFY(first.result() && second.result() && third.result());
        QCOMPARE(storedValues(f.path()), SettingsDocument::Values({{delay().name(), 200}}));

        // Everything is saved now: a later flush writes nothing.
        QVERIFY(QFile::remove(f.path()));
        QVERIFY(finished(f.store->flush()));
        QVERIFY(!QFile::exists(f.path()));
    }

    void failedSaveSetsProblemUntilOneSucceeds() {
        Fixture f;
        QSignalSpy problems(f.store.get(), &SettingsStore::saveProblemChanged);
        // The folder's place is taken by a file, so the write fails.
        QVERIFY(f.dir.remove());
        QFile blocker(f.dir.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        f.store->set(delay(), qint64(300));
        const QFuture<SettingsStore::SaveResult> failed = f.store->flush();
        QVERIFY(finished(failed));
        QVERIFY(!failed.result().has_value());
        QVERIFY(f.store->saveProblem().has_value());
        // One signal for the problem appearing. The second, further down, is for its going away.
        QCOMPARE(problems.count(), 1);

        QVERIFY(QFile::remove(f.dir.path()));
        // A failed write leaves the change marked as unsaved, so this flush tries again although
        // no setting has changed since.
        const QFuture<SettingsStore::SaveResult> retried = f.store->flush(); // nothing new, but unsaved
        QVERIFY(finished(retried));
        QVERIFY(retried.result().has_value());
        QVERIFY(!f.store->saveProblem());
        QCOMPARE(problems.count(), 2);
        QCOMPARE(storedValues(f.path()), SettingsDocument::Values({{delay().name(), 300}}));
    }

    // A failed save is tried again on its own, 15 s after, then after doubling waits, until the
    // disk takes it.
    void failedSaveIsRetried() {
        Fixture f;
        QVERIFY(f.dir.remove());
        QVERIFY(test::writeFile(f.dir.path(), "in the folder's place"));
        // The flush that follows fails because of the file in the folder's place, and that failure
        // starts the first wait of 15 s.
        f.store->set(delay(), qint64(300));
        QVERIFY(finished(f.store->flush()));
        QVERIFY(f.store->saveProblem());

        // Brings the clock to the moment of the first retry, which fails as well and doubles the
        // wait to 30 s.
        f.clock.advance(15);
        QVERIFY(finished(f.store->flush())); // runs after the retry, and fails like it
        // Two attempts have failed at this moment, the retry and the flush behind it, but they
        // share one timer. The extra failure must not add a second retry.
        QCOMPARE(f.clock.pendingTimers(), 1);
        QVERIFY(QFile::remove(f.dir.path()));
        // The folder's path is free again, yet nothing is tried before the whole wait is over:
        // 29.9 s are too few, and 0.1 s more make 30.
        f.clock.advance(29.9);
        QVERIFY(f.store->saveProblem());
        f.clock.advance(0.1);
        QTRY_VERIFY(!f.store->saveProblem());
        QCOMPARE(storedValues(f.path()), SettingsDocument::Values({{delay().name(), 300}}));
        // After a success no retry is left waiting.
        QCOMPARE(f.clock.pendingTimers(), 0);
    }

    void withoutFileOrWhenProtected() {
        ManualClock clock;
        // A store without a file keeps its values in memory only. It plans no write, flush() still
        // finishes, and it does not count as protected.
        SettingsStore memoryOnly(SettingsDocument(), nullptr, clock);
        memoryOnly.set(delay(), qint64(10));
        QCOMPARE(clock.pendingTimers(), 0);
        QVERIFY(finished(memoryOnly.flush()));
        const QFuture<bool> unprotected = memoryOnly.isProtected();
        QVERIFY(finished(unprotected));
        QVERIFY(!unprotected.result());

        // A damaged file that cannot be set aside leaves the file actor not writing.
        QTemporaryDir dir;
        QFile damaged(dir.filePath(QStringLiteral("settings.json")));
        // write() returns the number of bytes written, and "damaged" has 7.
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("damaged") == 7);
        damaged.close();
        // Occupies the name under which the damaged file would be set aside; an empty file is
        // enough.
        QFile taken(dir.filePath(QStringLiteral("settings.damaged-20260304-050607.json")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        auto file = std::make_shared<SettingsFile>(dir.path(), [] { return fixedNow; });
        // The load must be over before the store asks, because it is the load that finds the
        // damage and turns writing off.
        file->load().waitForFinished();
        SettingsStore store(SettingsDocument(), file, clock);
        const QFuture<bool> isProtected = store.isProtected();
        QVERIFY(finished(isProtected));
        QVERIFY(isProtected.result());
        store.set(delay(), qint64(10));
        // The change stays in memory. flush() reports success although nothing is written, so a
        // protected file does not look like a failed save.
        const QFuture<SettingsStore::SaveResult> flushed = store.flush();
        QVERIFY(finished(flushed));
        QVERIFY(flushed.result().has_value());
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("settings.json"))), QByteArray("damaged"));
    }

    void suspendedStoreNeverSaves() {
        Fixture f;
        QSignalSpy suspended(f.store.get(), &SettingsStore::savingSuspendedChanged);
        f.store->set(delay(), qint64(10));
        // A delayed write is already planned here and has to be dropped. The second call changes
        // nothing and sends no second signal.
        f.store->suspendSaving();
        f.store->suspendSaving();
        QCOMPARE(suspended.count(), 1);
        QVERIFY(f.store->isSavingSuspended());
        // Values can still be changed and read after suspending; only the way to the disk is
        // closed, for the delay as well as for flush().
        f.store->set(delay(), qint64(20));
        QCOMPARE(f.clock.pendingTimers(), 0);
        QVERIFY(finished(f.store->flush()));
        settle(*f.store);
        QVERIFY(!QFile::exists(f.path()));
        QCOMPARE(f.store->value(delay()), 20);
    }

    void replaceAllAnnouncesEveryName() {
        // Against the new document, "a" disappears, "b" keeps its value and "c" is new. All three
        // names are announced, so observers need not work out the difference.
        Fixture f({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
        QStringList announced;
        SettingsObservation all =
            f.store->observe(std::nullopt, [&](const QString& name) { announced << name; });
        f.store->replaceAll(SettingsDocument({{QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}}));
        // The order of the announcements is left open, so the names are sorted before they are
        // compared.
        announced.sort();
        QCOMPARE(announced, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(f.store->values(),
                 SettingsDocument::Values({{QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}}));

        announced.clear();
        f.store->replaceAll(f.store->document()); // equal values: still every name once
        announced.sort();
        QCOMPARE(announced, QStringList({QStringLiteral("b"), QStringLiteral("c")}));
    }

    void observationsFilterAndEnd() {
        Fixture f;
        QStringList filtered, everything, empty;
        // Typed keys differ in type and cannot share a list; erased() gives them a common one.
        SettingsObservation ab = f.store->observe(QList<AnySettingKey>{delay().erased(), welcome().erased()},
                                                  [&](const QString& name) { filtered << name; });
        SettingsObservation all =
            f.store->observe(std::nullopt, [&](const QString& name) { everything << name; });
        // An empty list is not the same as no list: this observer asked for no names and hears
        // nothing.
        SettingsObservation none =
            f.store->observe(QList<AnySettingKey>{}, [&](const QString& name) { empty << name; });

        f.store->set(delay(), qint64(5));
        f.store->set(Setting::highContrast(), true);
        // A name that belongs to no known setting is stored and announced like the others.
        f.store->setRawValue(JSONValue("x"), QStringLiteral("no.such.key"));
        QCOMPARE(filtered, QStringList{delay().name()});
        QCOMPARE(everything, QStringList({delay().name(), Setting::highContrast().name(),
                                          QStringLiteral("no.such.key")}));
        QVERIFY(empty.isEmpty());

        // Cancelling twice is allowed, and the second call does nothing.
        ab.cancel();
        ab.cancel();
        // Moving hands the observation on, and it ends when its last owner is destroyed, here at
        // the closing brace of the inner block. The objects moved from must not end it earlier or
        // a second time.
        SettingsObservation moved = std::move(all);
        { SettingsObservation released = std::move(moved); }
        // Both observers are gone, so their counts stay at 1 and 3.
        f.store->set(delay(), qint64(6));
        QCOMPARE(filtered.size(), 1);
        QCOMPARE(everything.size(), 3);

        // A change made by a handler is announced inside the outer one and seen at once.
        qint64 seen = -1;
        // The first handler changes a second setting while the first change is still being
        // announced. The watcher of that second setting must already read 7, so a value is stored
        // before anyone is told about it.
        SettingsObservation chain = f.store->observe(QList<AnySettingKey>{delay().erased()},
                                                     [&](const QString&) { f.store->set(welcome(), true); });
        SettingsObservation watcher =
            f.store->observe(QList<AnySettingKey>{welcome().erased()},
                             [&](const QString&) { seen = f.store->value(delay()); });
        f.store->set(delay(), qint64(7));
        QCOMPARE(seen, 7);

        // The observations outlive the store here. Both cancel() and the destructors at the end of
        // the test must cope with that.
        f.store.reset();
        watcher.cancel(); // the store is gone: nothing happens
    }

    void refusedValueIsKeptAsideBeforeReplacing_data() {
        // Each row is a different way to replace or remove a stored value, and each must keep the
        // refused one aside.
        QTest::addColumn<QString>("operation");
        QTest::newRow("set") << QStringLiteral("set");
        QTest::newRow("reset") << QStringLiteral("reset");
        QTest::newRow("raw") << QStringLiteral("raw");
        QTest::newRow("replaceAll") << QStringLiteral("replaceAll");
    }
    void refusedValueIsKeptAsideBeforeReplacing() {
        QFETCH(QString, operation);
        Fixture f({{delay().name(), 99999}, {QStringLiteral("look.style"), QStringLiteral("cards")}});
        // 99999 is out of range, so reading through the key gives the standard value, while the
        // raw value still shows what was stored.
        QCOMPARE(f.store->value(delay()), 450);
        QCOMPARE(f.store->rawValue(delay().name()), std::optional<JSONValue>(99999)); // kept as stored

        f.store->set(Setting::highContrast(), true); // other changes leave it alone
        QVERIFY(finished(f.store->flush()));
        // Saving some other setting writes the refused value back unchanged. Nothing is lost by
        // that, so nothing is copied aside yet.
        QCOMPARE(storedValues(f.path()).value(delay().name()), JSONValue(99999));
        QVERIFY(f.keptAside().isEmpty());

        if (operation == QLatin1String("set"))
            f.store->set(delay(), qint64(500));
        else if (operation == QLatin1String("reset"))
            f.store->reset(delay());
        else if (operation == QLatin1String("raw"))
            f.store->setRawValue(JSONValue(500), delay().name());
        else
            f.store->replaceAll(SettingsDocument({{QStringLiteral("look.style"), QStringLiteral("cards")}}));
        QVERIFY(finished(f.store->flush()));
        QCOMPARE(f.keptAside(), QStringList{QStringLiteral("settings.refused-20260304-050607.json")});
        // The copy holds the refused value alone, without "look.style" or other settings that are
        // still in the file.
        QCOMPARE(storedValues(f.dir.filePath(f.keptAside().first())),
                 SettingsDocument::Values({{delay().name(), 99999}}));
        // Holds for all four ways: the entry is 500 after set and raw, and gone after reset and
        // replaceAll.
        QVERIFY(storedValues(f.path()).value(delay().name()) != JSONValue(99999));

        // Kept once: later writes do not copy it again.
        f.store->set(Setting::highContrast(), false);
        QVERIFY(finished(f.store->flush()));
        QCOMPARE(f.keptAside().size(), 1);
    }

    // Record lists are read element by element; an element this version cannot read (one written by
    // a newer version) is copied aside with its list before a change writes the list without it.
    void unreadableRecordIsKeptAside_data() {
        // The branches for set and reset below name their setting in the code, so those two
        // operations only fit the list given in their row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        QTest::newRow("profiles, set") << "profiles.list"
                                       << "set";
        QTest::newRow("page columns, raw") << "pages.columns"
                                           << "raw";
        QTest::newRow("calendar sets, reset") << "calendar.sets"
                                              << "reset";
        QTest::newRow("folder tabs, replaceAll") << "files.tabs"
                                                 << "replaceAll";
    }
    void unreadableRecordIsKeptAside() {
        QFETCH(QString, name);
        QFETCH(QString, operation);
        const JSONValue newer = JSONValue::Object{{"kind", "from a newer version"}};
        // The first standard profile, turned into JSON, is a record that this version can
        // certainly read.
        const JSONValue readable = Setting::profiles().defaultValue().first().json();
        // The profile list mixes a readable record with an unreadable one; the other lists hold
        // the unreadable one alone.
        const JSONValue stored =
            name == u"profiles.list" ? JSONValue::Array{readable, newer} : JSONValue::Array{newer};
        Fixture f({{name, stored}});
        // The list as a whole is accepted, so this differs from a refused value such as 99999:
        // only an element inside it cannot be read.
        QVERIFY(Setting::find(name) && Setting::find(name)->accepts(stored));

        f.store->set(Setting::highContrast(), true); // other changes leave it alone
        QVERIFY(finished(f.store->flush()));
        QCOMPARE(storedValues(f.path()).value(name), stored);
        QVERIFY(f.keptAside().isEmpty());

        // Looks like a change of nothing, but value() returns only the profiles that could be
        // read, so storing them again would drop the newer record.
        if (operation == u"set")
            f.store->set(Setting::profiles(), f.store->value(Setting::profiles()));
        else if (operation == u"raw")
            f.store->setRawValue(JSONValue(JSONValue::Array{}), name);
        else if (operation == u"reset")
            f.store->reset(Setting::calendarSets());
        else
            f.store->replaceAll(SettingsDocument());
        QVERIFY(finished(f.store->flush()));
        QVERIFY(storedValues(f.path()).value(name) != stored);
        QCOMPARE(f.keptAside().size(), 1);
        // The whole list is copied as it was stored, including the record that could be read.
        QCOMPARE(storedValues(f.dir.filePath(f.keptAside().first())),
                 SettingsDocument::Values({{name, stored}}));
    }

    // A change made while a delayed write is on disk's way is written by the write after it.
    void changeDuringDelayedWriteIsWrittenNext() {
        Fixture f;
        f.store->set(delay(), qint64(700));
        // One second is well past the delay of a burst. The event loop does not run here, so the
        // store does not yet know that its write has ended when the next change comes.
        f.clock.advance(1); // the delayed write starts; its end reaches the store later
        f.store->set(welcome(), true);
        f.clock.advance(1);
        settle(*f.store);
        // Both values have to arrive. If the end of the first write marked everything as saved,
        // the welcome setting would be missing.
        QTRY_COMPARE(storedValues(f.path()),
                     SettingsDocument::Values({{delay().name(), 700}, {welcome().name(), true}}));
        const QFuture<SettingsStore::SaveResult> flushed = f.store->flush();
        QVERIFY(finished(flushed));
        QVERIFY(flushed.result().has_value());
    }

    void refusedValueSurvivesWhenKeepingAsideFails() {
        Fixture f({{delay().name(), 99999}});
        QVERIFY(finished(f.store->flush()));
        // The first real change, which puts settings.json on disk with 99999 still in it.
        f.store->set(Setting::highContrast(), true);
        QVERIFY(finished(f.store->flush()));
        const QByteArray before = test::readFile(f.path());
        // Number 1 has no suffix and the others run from -2 to -100, so all 100 names that could
        // be tried are taken. Opening for writing creates each file, and it closes at the end of
        // its round.
        for (int number = 1; number <= 100; ++number) {
            const QString name = number == 1
                                     ? QStringLiteral("settings.refused-20260304-050607.json")
                                     : QStringLiteral("settings.refused-20260304-050607-%1.json").arg(number);
            QFile taken(f.dir.filePath(name));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        f.store->set(delay(), qint64(500));
        const QFuture<SettingsStore::SaveResult> flushed = f.store->flush();
        QVERIFY(finished(flushed));
        // Without a copy of the old value the whole save fails, and the file keeps 99999. The new
        // 500 stays in memory as unsaved, reported as a save problem.
        QVERIFY(!flushed.result().has_value());
        QVERIFY(f.store->saveProblem().has_value());
        QCOMPARE(test::readFile(f.path()), before);
    }

    // Another program rewrites the file while we run: a save keeps its values and takes them in,
    // announced; our own unsaved change wins for its own setting only. `watched` takes the
    // change in as a notice of the file would, before anything is saved.
    void outsideEditsAreKept_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("seen at the next save") << false;
        QTest::newRow("seen when the file changes") << true;
    }
    void outsideEditsAreKept() {
        QFETCH(bool, watched);
        Fixture f;
        // Saves 700 and the contrast setting first, as the state both sides start from. What
        // differs from it later counts as a change, ours or theirs.
        f.store->set(delay(), qint64(700));
        f.store->set(Setting::highContrast(), true);
        QVERIFY(finished(f.store->flush()));
        QStringList announced;
        SettingsObservation observation =
            f.store->observe(std::nullopt, [&](const QString& name) { announced << name; });

        f.store->set(delay(), qint64(900)); // ours, not yet saved
        announced.clear();
        // Seen from the saved state, the other program changed the delay to 300, added theme and
        // text size, and removed the contrast setting.
        const SettingsDocument::Values outside{{delay().name(), 300},
                                               {Setting::theme().name(), QStringLiteral("light")},
                                               {Setting::textSize().name(), QStringLiteral("large")}};
        QVERIFY(rewriteFromOutside(f.path(), outside));
        if (watched) {
            f.store->takeInOutsideChanges();
            // Polls, because the file is read in the background and the values come in through the
            // event loop.
            QTRY_COMPARE(f.store->value(Setting::textSize()), TextSize::large);
            QCOMPARE(f.store->value(delay()), 900);
            // Taking changes in only reads. Our unsaved 900 is in memory, and the file stays as
            // the other program left it.
            QCOMPARE(storedValues(f.path()), outside);
        }
        f.store->set(welcome(), true);
        QVERIFY(finished(f.store->flush()));
        settle(*f.store);

        // The delay changed on both sides and ours wins. Theme and text size come from outside,
        // the welcome setting from us, and the contrast setting is gone because the outside
        // removal counts as a change too.
        const SettingsDocument::Values expected{{delay().name(), 900},
                                                {Setting::theme().name(), QStringLiteral("light")},
                                                {Setting::textSize().name(), QStringLiteral("large")},
                                                {welcome().name(), true}};
        QCOMPARE(storedValues(f.path()), expected);
        QCOMPARE(f.store->values(), expected);
        // Exactly once each in both rows: what was taken in when the file changed must not be
        // announced again by the save that follows.
        for (const QString& name : {Setting::theme().name(), Setting::textSize().name(),
                                    Setting::highContrast().name(), welcome().name()})
            QCOMPARE(announced.count(name), 1);
        // The delay was 900 before and after, so the outside value of 300 is never announced.
        QVERIFY(!announced.contains(delay().name()));

        // Our own write is no outside change.
        announced.clear();
        f.store->takeInOutsideChanges();
        settle(*f.store);
        QVERIFY(announced.isEmpty());
    }

    // A file another program left unreadable is set aside before ours replaces it, and the store
    // tells the user as the load at start does; one being written (unreadable for now) is not
    // taken in. A second one that cannot be moved aside (its name is taken) stops the writing,
    // and the store says that instead.
    void damagedOutsideFileIsSetAside() {
        Fixture f;
        QSignalSpy problems(f.store.get(), &SettingsStore::fileProblemChanged);
        f.store->set(delay(), qint64(700));
        QVERIFY(finished(f.store->flush()));
        // A text cut off in the middle looks just like a file that someone is still writing.
        QVERIFY(test::writeFile(f.path(), QByteArrayLiteral("{\"format\": \"app.brin")));
        // Merely looking at the file changes nothing: the store keeps its 700, the file keeps its
        // text, and no problem is reported yet.
        f.store->takeInOutsideChanges();
        settle(*f.store);
        QCOMPARE(f.store->value(delay()), 700);
        QCOMPARE(test::readFile(f.path()), QByteArrayLiteral("{\"format\": \"app.brin"));
        QVERIFY(!f.store->fileProblem());

        // A save has to replace the file, so now the unreadable text must be moved away first. The
        // store then writes all its values, not just the new one.
        f.store->set(welcome(), true);
        QVERIFY(finished(f.store->flush()));
        QCOMPARE(storedValues(f.path()),
                 SettingsDocument::Values({{delay().name(), 700}, {welcome().name(), true}}));
        const QStringList damaged =
            QDir(f.dir.path()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files);
        QCOMPARE(damaged.size(), 1);
        QCOMPARE(test::readFile(f.dir.filePath(damaged.first())),
                 QByteArrayLiteral("{\"format\": \"app.brin"));
        QCOMPARE(problems.size(), 1);
        // The second field says whether the file was set aside: true here, and false below, where
        // it has to stay in place.
        QCOMPARE(f.store->fileProblem(), std::optional(SettingsStore::FileProblem{
                                             QStringLiteral("not a settings file (notJSON)"), true}));

        // The clock still gives the same moment, so this second damaged file would need the name
        // that the first one already has.
        QVERIFY(test::writeFile(f.path(), QByteArrayLiteral("[]")));
        f.store->set(welcome(), false);
        QVERIFY(finished(f.store->flush()));
        // As the file cannot be moved, it is not overwritten, and the change to the welcome
        // setting does not reach the disk.
        QCOMPARE(test::readFile(f.path()), QByteArrayLiteral("[]"));
        QCOMPARE(problems.size(), 2);
        QCOMPARE(
            f.store->fileProblem(),
            std::optional(SettingsStore::FileProblem{
                QStringLiteral("not a settings file (notOurFormat); could not be set aside, so settings are "
                               "not saved"),
                false}));
    }
};

BRINDLET_TEST(TestSettingsStore)
#include "tst_SettingsStore.moc"
