/*
 * Runs each kind of file writer against a small volume with no space left and checks that it
 * reports the failure and leaves the earlier file alone. Each data row pairs the file to watch
 * with a Writer, a function that gets the volume's folder and returns true for failure. The test
 * puts an older version in place, fills the volume, calls the writer, then makes room and calls
 * the same writer again. Writers that save in the background are waited for through awaited().
 */
#include "TestFiles.h"
#include "TestRegistry.h"

#include "app/Feedback/UpdatePreferencesFile.h"
#include "app/Login/AutostartLoginItem.h"
#include "app/Notes/NoteFile.h"
#include "app/Settings/GeneralPaneModel.h"
#include "core/Clipboard/ClipStore.h"
#include "core/Settings/SettingsFile.h"
#include "core/Settings/SettingsStore.h"
#include "core/Storage/WholeFile.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Language/LanguageChoiceFile.h"

#include <QDir>
#include <QTest>
#include <functional>

using namespace brindlet;
using brindlet::test::readFile;
using brindlet::test::TemporaryVolume;
using brindlet::test::writeFile;

namespace {

// Writes into the folder and answers whether the writer said that it failed.
using Writer = std::function<bool(const QString& folder)>;

// Handles events while it waits, so a future that needs the event loop can finish. Empty means it
// did not finish in 10 seconds; callers then report no failure, which fails the test on the full
// volume.
template <typename T> std::optional<T> awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        return std::nullopt;
    return future.result();
}

bool exportFails(const QString& path) {
    ManualClock clock;
    SettingsStore store(SettingsDocument(SettingsDocument::Values{
                            {QStringLiteral("panel.style"), JSONValue(QStringLiteral("cards"))}}),
                        nullptr, clock);
    ScriptedDialogs dialogs;
    // An answer stands ready in case the model asks something, so the export cannot wait for a
    // user.
    dialogs.scriptedResponses = {Dialogs::firstButton};
    GeneralPaneModel::Services services(store, dialogs,
                                        BuildInfo(DistributionChannel::direct,
                                                  QStringLiteral("app.brindlet.Brindlet.dev"),
                                                  QStringLiteral("0.9"), QStringLiteral("1")));
    services.launchesAtLogin = false;
    GeneralPaneModel model(std::move(services));
    const auto error = awaited(model.exportTo(path, store.document()));
    // Two layers: the outer optional is empty after a timeout, the inner one holds the error. Here
    // a value means failure, the opposite of the save() results in the rows below.
    return error && error->has_value();
}

// With so little data a write may only reach the buffer and seem to succeed; the full disk then
// shows at the flush or close, which a writer has to check too.
const QByteArray small = "{\"a\": \"a new version, short enough to wait in a write buffer\"}\n";

} // namespace

// QTest::addColumn and QFETCH need Writer as a meta type. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(Writer)

class TestSavingWhenFull : public QObject {
    Q_OBJECT

private slots:
    // On a full disk every writer says that it failed, and the file keeps its older version.
    void fullDiskKeepsTheOlderVersion_data() {
        // The path is relative to the volume's folder, the same folder the writer is given. Each
        // lambda is wrapped in Writer because a row's value must have exactly the column's type.
        QTest::addColumn<QString>("target");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("whole file") << "file.json" << Writer([](const QString& folder) {
            return !WholeFile::write(folder + QStringLiteral("/file.json"), small);
        });
        QTest::newRow("settings") << "settings.json" << Writer([](const QString& folder) {
            SettingsFile file(folder);
            const SettingsDocument document(
                SettingsDocument::Values{{QStringLiteral("a"), JSONValue(QStringLiteral("new"))}});
            const auto saved = awaited(file.save(document));
            return saved && !saved->has_value();
        });
        QTest::newRow("clipboard history") << "history.json" << Writer([](const QString& folder) {
            ClipStore store(folder);
            const auto saved = awaited(store.save(JSONValue::Object{{QStringLiteral("format"), 1}}, {}, {}));
            return saved && !saved->has_value();
        });
        // Goes through the overload that takes a ClipHistory, where the row above hands over
        // finished JSON; both end in history.json.
        QTest::newRow("clipboard history, clip by clip")
            << "history.json" << Writer([](const QString& folder) {
                   ClipStore store(folder);
                   Clip clip;
                   clip.id = QStringLiteral("A");
                   clip.created = clip.used = QDateTime::currentDateTimeUtc();
                   clip.text = QString::fromLatin1(small);
                   clip.contentHash = QStringLiteral("h");
                   const auto saved = awaited(store.save(ClipHistory({clip}, 10, false), {}, {}));
                   return saved && !saved->has_value();
               });
        // The file watched here is the attachment, passed as the second argument by name and
        // bytes, not the history.
        QTest::newRow("clip attachment") << "A.rtf" << Writer([](const QString& folder) {
            ClipStore store(folder);
            const auto saved =
                awaited(store.save(JSONValue::Object{}, {{QStringLiteral("A.rtf"), small}}, {}));
            return saved && !saved->has_value();
        });
        // The last argument is the same text the test has put into the file, so the note on disk
        // is as the caller says it was.
        QTest::newRow("note save") << "Note.md" << Writer([](const QString& folder) {
            return !NoteFile::save(QStringLiteral("typed"), folder + QStringLiteral("/Note.md"),
                                   NoteEncoding::utf8(), LineBreaks::lf(), QStringLiteral("older"));
        });
        QTest::newRow("note write") << "Note.md" << Writer([](const QString& folder) {
            return !NoteFile::write(QStringLiteral("typed"), folder + QStringLiteral("/Note.md"),
                                    NoteEncoding::utf8(), LineBreaks::lf());
        });
        QTest::newRow("language choice") << "language.json" << Writer([](const QString& folder) {
            return !LanguageChoiceFile(folder).write({QStringLiteral("de")});
        });
        QTest::newRow("update preferences") << "updates.json" << Writer([](const QString& folder) {
            return !UpdatePreferencesFile(folder).setAutomaticallyChecks(false);
        });
        QTest::newRow("autostart entry") << "autostart/brindlet.desktop" << Writer([](const QString& folder) {
            // The login item is given no folder, so the variable leads it to the volume. The test
            // puts the old value back.
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
            return !AutostartLoginItem(QStringLiteral("brindlet"), {QStringLiteral("/bin/true")})
                        .registerItem();
        });
        QTest::newRow("settings export") << "out.brindletsettings" << Writer([](const QString& folder) {
            return exportFails(folder + QStringLiteral("/out.brindletsettings"));
        });
    }
    void fullDiskKeepsTheOlderVersion() {
        QFETCH(QString, target);
        QFETCH(Writer, writer);
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // A failing QVERIFY returns from the function at once, so a guard restores the variable on
        // every way out.
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
        TemporaryVolume volume;
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = volume.filePath(target);
        // Needed for the autostart entry, whose file lies one folder down; for the other rows the
        // folder is already there.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeFile(path, "older"));
        QVERIFY(volume.fill());
        // Listed after filling, so anything fill() leaves in this folder is in both lists. Hidden
        // files count, because a temporary file left behind may begin with a dot.
        const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);

        QVERIFY2(writer(volume.path()), "the writer reported success");
        QCOMPARE(readFile(path), QByteArray("older"));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), before);

        // With room again the same writer succeeds.
        QVERIFY(volume.makeRoom());
        // Shows that the failure came from the lack of space and not from a writer that fails
        // regardless.
        QVERIFY(!writer(volume.path()));
        // Each writer has its own format, so it is enough that the older text is gone.
        QVERIFY(readFile(path) != QByteArray("older"));
    }
};

BRINDLET_TEST(TestSavingWhenFull)
#include "tst_SavingWhenFull.moc"
