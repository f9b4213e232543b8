/*
 * Tests the General settings pane from its model up to the real settings window. Most tests build
 * a Fixture, which joins a store saving into a temporary folder, scripted dialogs and a model
 * whose outward calls are written into lists. The model tests start an import, reset, export or
 * restart, wait for its future, and then compare the stored values, the alerts and those lists, so
 * that a refused action is also shown to have left nothing behind. The pane tests find widgets by
 * object name, change a setting or click, and wait for the pane to rebuild its rows. The last
 * tests also save pictures of the window.
 */
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Kit/Settings/ChoiceCardsRow.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/Settings/SettingsSlider.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "app/Settings/GeneralPane.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "app/Settings/WashPicker.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsExport.h"
#include "core/Settings/SettingsFile.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/TextSize.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace brindlet;
using Values = SettingsDocument::Values;

namespace {

// Runs the event loop while it waits, so work that reports back through the loop can finish. It
// gives up after 10 seconds and returns false, which makes a hanging operation a failed check;
// read result() only after it returned true, since result() itself would block.
template <typename T> bool finished(const QFuture<T>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

// The stored form of a chosen folder. Everything in it is derived from the path, so two calls with
// the same path give equal values, and a test can compare what is stored with a newly built one.
JSONValue folder(const QString& path) {
    return JSONValue::Object{{"id", QStringLiteral("f-") + QString::number(qHash(path))},
                             {"name", QStringLiteral("Folder")},
                             {"bookmark", QString::fromLatin1(path.toUtf8().toBase64())},
                             {"path", path}};
}

// A profile entry as it is stored, with the id used as its name too. The areas in own are the ones
// the profile keeps for itself; its values are left empty.
JSONValue profile(const QString& id, const QStringList& own) {
    JSONValue::Array areas;
    for (const QString& area : own)
        areas.append(area);
    return JSONValue::Object{{"id", id}, {"name", id}, {"own", areas}, {"values", JSONValue::Object{}}};
}

// A settings store saving into a temporary folder, scripted answers and a model whose calls are
// written down.
struct Fixture {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString settingsFolder = dir.filePath(QStringLiteral("settings"));
    ManualClock clock;
    std::shared_ptr<SettingsFile> file;
    std::unique_ptr<SettingsStore> store;
    ScriptedDialogs dialogs;
    QStringList events;
    // One entry per restart asked for: true when it is for a new language, false after an import
    // or a reset. An empty list means the app was left running.
    QList<bool> relaunches;
    QStringList forgotten;
    std::unique_ptr<GeneralPaneModel> model;
    bool testMode = true;
    std::optional<QString> settingsProblem;
    bool wheelStepsRefused = false;

    // The folders are made before the file and the store, because saving needs the settings folder
    // to be there; breakSaving() relies on exactly that.
    explicit Fixture(const Values& values = {}, bool inTestMode = true) : testMode(inTestMode) {
        QDir().mkpath(home);
        QDir().mkpath(settingsFolder);
        file = std::make_shared<SettingsFile>(settingsFolder);
        store = std::make_unique<SettingsStore>(SettingsDocument(values), file, clock);
        makeModel();
    }

    // Builds the model from the fixture's present state. The store reference, launchesAtLogin and
    // settingsProblem are fixed at this moment, so a test that changes the store or the problem
    // has to call this again.
    void makeModel() {
        GeneralPaneModel::Services services(*store, dialogs,
                                            BuildInfo(DistributionChannel::direct,
                                                      QStringLiteral("app.brindlet.Brindlet.dev"),
                                                      QStringLiteral("0.9"), QStringLiteral("412")));
        services.launchesAtLogin = !testMode;
        services.settingsProblem = settingsProblem;
        services.usage = [this](const QString& event, const UsageLog::Fields& fields) {
            // The event name, followed by the field values joined with commas if there are any.
            // Choosing the system language is therefore written down as "language.chosen system",
            // and a plain reset as "settings.reset".
            events << (fields.isEmpty() ? event : event + QLatin1Char(' ') + fields.values().join(u','));
        };
        services.relaunch = [this](bool forLanguage) { relaunches << forLanguage; };
        services.allPages = [] {
            // Always the same single page, so the counts written into forgotten below can be known
            // beforehand.
            return QList<PageEntry>{{QStringLiteral("p-1"), QStringLiteral("https://a.example"), {}}};
        };
        services.forgetSignIns = [this](const QString& owner, const QList<PageEntry>& pages) {
            // Writes down the owner and the number of pages: "signIns work 1" means the sign-ins
            // of the profile work were forgotten for one page.
            forgotten << QStringLiteral("signIns %1 %2").arg(owner).arg(pages.size());
        };
        services.forgetAllPages = [this](const QList<PageEntry>& pages, const QStringList& owners) {
            forgotten << QStringLiteral("all %1 %2").arg(pages.size()).arg(owners.join(u','));
        };
        // Read through the fixture at each call, unlike settingsProblem, so a test can flip the
        // flag without a new model and only has to emit changed().
        services.wheelStepsRefused = [this] { return wheelStepsRefused; };
        services.home = home;
        model = std::make_unique<GeneralPaneModel>(std::move(services));
    }

    // Returns the full path, or an empty string when the file could not be written completely; the
    // empty path then makes the test that uses it fail.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Makes a real export file through the same encoder the app uses. It lies beside the settings
    // folder, not in it, so breakSaving() does not take it away.
    QString exported(const Values& values,
                     const QString& name = QStringLiteral("export.brindletsettings")) const {
        return write(
            name, SettingsExport::encode(SettingsDocument(values), QDateTime::currentDateTimeUtc()).value());
    }

    QString lastMessage() const { return dialogs.lastAlert ? dialogs.lastAlert->message : QString(); }

    // The failing save: the settings folder's place is taken by a file.
    bool breakSaving() {
        if (!QDir(settingsFolder).removeRecursively())
            return false;
        QFile blocker(settingsFolder);
        return blocker.open(QIODevice::WriteOnly);
    }
};

// Both values were chosen by hand; a reset leaves cards as the style, so edgeToEdge surviving
// shows that nothing was reset. Tests compare the whole map, which also catches an added key.
const Values before{{"look.style", "edgeToEdge"}, {"closing.pointerLeaves.delayMs", 800}};

} // namespace

class TestGeneralPane : public QObject {
    Q_OBJECT

private slots:
    // Pins the language and number format, so that texts such as "0.25 s" do not depend on the
    // computer that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A file that is not a settings export, or from a newer version, is refused and changes nothing.
    void importRefusesWhatItCannotUse_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer") << "newer"
                               << "“newer.brindletsettings” was made by a newer Brindlet.";
        QTest::newRow("foreign") << "foreign"
                                 << "“foreign.brindletsettings” does not contain Brindlet settings.";
        QTest::newRow("fifo") << "fifo"
                              << "“fifo.brindletsettings” does not contain Brindlet settings.";
        QTest::newRow("missing") << "missing"
                                 << "“missing.brindletsettings” does not contain Brindlet settings.";
    }

    void importRefusesWhatItCannotUse() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Fixture f(before);
        const QString name = kind + QStringLiteral(".brindletsettings");
        // This path is already right for the missing kind, which has no branch below because no
        // file is made, and for the fifo, which is created at this place.
        QString path = f.dir.filePath(name);
        if (kind == u"newer")
            path =
                f.write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>app</key><string>Brindlet</string><key>format</key><integer>2</integer>"
                              "<key>settings</key><dict/></dict></plist>\n");
        else if (kind == u"foreign")
            path = f.write(name, "{\"look.style\": \"cards\"}");
        else if (kind == u"fifo")
            // A reader that waited for a writer would never return.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const QFuture<bool> imported = f.model->importFile(path);
        QVERIFY(finished(imported));
        QVERIFY(!imported.result());
        QCOMPARE(f.lastMessage(), message);
        // One alert in all: the file is judged before the replace question, so the user is never
        // asked about a file that cannot be used.
        QCOMPARE(f.dialogs.alerts.size(), 1);
        QCOMPARE(f.store->values(), before);
        QVERIFY(f.relaunches.isEmpty());
        QVERIFY(f.events.isEmpty());
    }

    // A folder of the file that exists here is taken; one missing here leaves this computer's own.
    void importTakesFoldersThatExistHere() {
        Fixture f;
        const QString shelf = f.home + QStringLiteral("/Shelf");
        const QString mine = f.home + QStringLiteral("/MyNotes");
        QVERIFY(QDir().mkpath(shelf) && QDir().mkpath(mine));
        // This computer's own choice, which has to survive the import, because the folder that the
        // file names for the same key was never created.
        f.store->setRawValue(folder(mine), QStringLiteral("notes.folder"));
        const QString path = f.exported({{"files.shelf", folder(shelf)},
                                         {"notes.folder", folder(f.home + QStringLiteral("/Gone"))},
                                         {"look.style", "edgeToEdge"}});
        // No answer is scripted in this test, and the dialogs then take the first button, here the
        // one that replaces.
        const QFuture<bool> imported = f.model->importFile(path);
        QVERIFY(finished(imported));
        QVERIFY(imported.result());
        QCOMPARE(f.dialogs.alerts.first().message,
                 QStringLiteral("Replace all settings with the ones in “export.brindletsettings”?"));
        QCOMPARE(f.dialogs.alerts.first().buttons, QStringList({"Replace and Restart", "Cancel"}));
        QCOMPARE(f.store->rawValue(QStringLiteral("files.shelf")), std::optional<JSONValue>(folder(shelf)));
        // The key is in the file, yet the old value is still here: a missing folder is skipped
        // alone, and the other settings of the same file are taken.
        QCOMPARE(f.store->rawValue(QStringLiteral("notes.folder")), std::optional<JSONValue>(folder(mine)));
        QCOMPARE(f.store->value(Setting::panelStyle()), PanelStyle::edgeToEdge);
        QCOMPARE(f.events, QStringList{"settings.imported"});
        // False, because this restart is not for a language.
        QCOMPARE(f.relaunches, QList<bool>{false});
        // Saved before the restart.
        QVERIFY(QFile::exists(f.file->path()));
    }

    // Cancel to the replace question or to a reset changes nothing and records nothing.
    void cancelChangesNothing() {
        Fixture f(before);
        // One answer for each question, in order: the import, the reset of the options and the
        // reset of everything. The second button is Cancel in all three.
        f.dialogs.scriptedResponses = {Dialogs::secondButton, Dialogs::secondButton, Dialogs::secondButton};
        const QFuture<bool> imported = f.model->importFile(f.exported({{"look.style", "cards"}}));
        QVERIFY(finished(imported));
        QVERIFY(!imported.result());
        for (bool all : {false, true}) {
            const QFuture<bool> reset = f.model->reset(all);
            QVERIFY(finished(reset));
            QVERIFY(!reset.result());
        }
        QCOMPARE(f.dialogs.alerts.size(), 3);
        QCOMPARE(f.store->values(), before);
        QVERIFY(f.events.isEmpty() && f.relaunches.isEmpty() && f.forgotten.isEmpty());
    }

    // A settings file that could not be set aside is never written over: no import, no reset, no
    // restart.
    void protectedSettingsRefuseEveryReplacement() {
        QTemporaryDir dir;
        QFile damaged(dir.filePath(QStringLiteral("settings.json")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("damaged") == 7);
        // Closed so that the bytes are on the disk before load() reads the file.
        damaged.close();
        Fixture f(before);
        // The file gets a fixed time because the name for a damaged file that is set aside is made
        // from it: 4 March 2026, 05:06:07 becomes 20260304-050607.
        f.file = std::make_shared<SettingsFile>(
            dir.path(), [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC); });
        // Taking that very name beforehand leaves no place for the damaged file to go, which is
        // the state this test needs.
        QFile taken(dir.filePath(QStringLiteral("settings.damaged-20260304-050607.json")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        // The damage is noticed while loading, so this has to finish before a store is built on
        // the file. The store and the model that the fixture made earlier still use the old file
        // and are therefore built anew.
        f.file->load().waitForFinished();
        f.store = std::make_unique<SettingsStore>(SettingsDocument(before), f.file, f.clock);
        f.makeModel();

        // All three are started before the first is waited for, so the refusal also has to hold
        // while other attempts are under way.
        QList<QFuture<bool>> attempts{f.model->importFile(f.exported({{"look.style", "cards"}})),
                                      f.model->reset(false), f.model->reset(true)};
        for (const QFuture<bool>& attempt : attempts) {
            QVERIFY(finished(attempt));
            QVERIFY(!attempt.result());
        }
        const QString informative = QStringLiteral(
            "Their file is damaged and could not be set aside, so it is not written over. Nothing "
            "was changed.");
        // Counts only alerts with this explanation, since other questions may stand in the same
        // list. Three attempts have to give three of them, one each.
        int protectedAlerts = 0;
        for (const Alert& alert : f.dialogs.alerts)
            protectedAlerts += alert.informativeText == informative ? 1 : 0;
        QCOMPARE(protectedAlerts, 3);
        QCOMPARE(f.store->values(), before);
        QVERIFY(f.relaunches.isEmpty() && f.events.isEmpty() && f.forgotten.isEmpty());
    }

    // When the replaced settings cannot be saved, every value is put back and the app keeps running.
    void aFailedSaveRestoresEveryValue() {
        Fixture f(before);
        const QString path = f.exported({{"look.style", "cards"}, {"look.wash", "mint"}});
        // Broken only after the export was written and before the import starts, so reading works
        // and the save is the one step that fails.
        QVERIFY(f.breakSaving());
        const QFuture<bool> imported = f.model->importFile(path);
        QVERIFY(finished(imported));
        QVERIFY(!imported.result());
        // The import had a new style and a wash that was not set before. Comparing the whole map
        // shows both that the old style is back and that the added wash is gone again.
        QCOMPARE(f.store->values(), before);
        QCOMPARE(f.lastMessage(), QStringLiteral("The settings could not be saved."));
        QVERIFY(!f.dialogs.lastAlert->informativeText.isEmpty());
        QVERIFY(f.relaunches.isEmpty() && f.events.isEmpty());
    }

    void resets_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("forgotten");
        // In each expected list the first entry names the profile and its page count. The second,
        // present only for everything, has the count of all pages and then the owners.
        QTest::newRow("options") << false << "settings.reset" << QStringList{"signIns work 1"};
        QTest::newRow("everything") << true << "settings.resetAll"
                                    << QStringList{"signIns work 1", "all 1 work"};
    }

    // Both resets forget the sign-ins of profiles that owned pages; only the full one drops the
    // pages and folder tabs.
    void resets() {
        QFETCH(bool, all);
        QFETCH(QString, event);
        QFETCH(QStringList, forgotten);
        const JSONValue page =
            JSONValue::Object{{"id", "p-a"}, {"address", "https://a.example"}, {"name", "A"}};
        const JSONValue pages = JSONValue::Array{
            JSONValue::Object{{"id", "c-a"}, {"pages", JSONValue::Array{page}}, {"selected", "p-a"}}};
        // Only work keeps its own pages; default owns nothing. This is why work alone appears
        // among the forgotten owners.
        Fixture f({{"look.style", "edgeToEdge"},
                   {"pages.columns", pages},
                   {"profiles.list", JSONValue::Array{profile("default", {}), profile("work", {"pages"})}}});
        const QFuture<bool> reset = f.model->reset(all);
        QVERIFY(finished(reset));
        QVERIFY(reset.result());
        QCOMPARE(f.dialogs.alerts.first().message,
                 all ? QStringLiteral("Reset everything?") : QStringLiteral("Reset all settings?"));
        QCOMPARE(f.dialogs.alerts.first().buttons, QStringList({"Reset and Restart", "Cancel"}));
        // The style goes from edgeToEdge to cards, its default, in both rows. The page columns
        // tell the rows apart: they remain after the reset of the options and are gone after the
        // full one.
        QCOMPARE(f.store->value(Setting::panelStyle()), PanelStyle::cards);
        QCOMPARE(f.store->rawValue(QStringLiteral("pages.columns")).has_value(), !all);
        QCOMPARE(f.forgotten, forgotten);
        QCOMPARE(f.events, QStringList{event});
        QCOMPARE(f.relaunches, QList<bool>{false});
    }

    // An export reads back as the same settings; a place it cannot write is reported.
    void exportWritesWhatImportReads() {
        Fixture f(before);
        const QString path = f.dir.filePath(QStringLiteral("out.brindletsettings"));
        const QFuture<std::optional<QString>> written = f.model->exportTo(path, f.store->document());
        QVERIFY(finished(written));
        // For exportTo(), no value means success; a value is the description of what went wrong.
        QCOMPARE(written.result(), std::nullopt);
        // Reads the file without touching the store, so the comparison is about the file's content
        // alone. The home folder is passed in, which keeps the real one of the user out of the
        // test.
        const auto read = GeneralPaneModel::readImport(path, f.home);
        QVERIFY(read.document.has_value());
        QCOMPARE(read.document->values, before);

        // The folder missing was never created. The export has to report that, not make the folder
        // itself.
        const QFuture<std::optional<QString>> failed = f.model->exportTo(
            f.dir.filePath(QStringLiteral("missing/out.brindletsettings")), f.store->document());
        QVERIFY(finished(failed));
        QVERIFY(failed.result().has_value());
        QCOMPARE(f.lastMessage(), QStringLiteral("The settings could not be saved."));

        // Headless, the panel is only recorded, and the export is still counted.
        f.model->exportSettings();
        QCOMPARE(f.dialogs.recorded().last(), QStringLiteral("panel: Export Settings"));
        // Exactly one event: the two exportTo() calls above are not counted, only the command the
        // user gives.
        QCOMPARE(f.events, QStringList{"settings.exported"});
    }

    // In the test mode the language applies at the next start and nothing restarts.
    void languageChoiceWaitsForTheNextStart() {
        Fixture f;
        // An empty string stands for following the system. It stays empty in language(), while
        // languageAfterRestart() resolves it to the language the system really has.
        f.model->chooseLanguage(QString());
        QCOMPARE(f.model->language(), QString());
        QCOMPARE(f.model->languageAfterRestart(), f.model->systemLanguage());
        QCOMPARE(f.events, QStringList{"language.chosen system"});
        QVERIFY(!f.model->restartPending());
        const QFuture<bool> restart = f.model->restartForLanguage();
        QVERIFY(finished(restart));
        // Asking for the restart directly is also turned down, so a test run never starts a second
        // copy of the app.
        QVERIFY(!restart.result());
        QVERIFY(f.relaunches.isEmpty());
    }

    // Outside the test mode a language restart saves first and starts the new copy only when the
    // save worked.
    void languageRestartSavesFirst() {
        Fixture f(before, false);
        f.model->chooseLanguage(QStringLiteral("de"));
        QVERIFY(f.model->restartPending());
        // Gives the store a change that is not saved yet, so that the file found below was written
        // by the restart itself.
        f.store->set(Setting::panelStyle(), PanelStyle::cards);
        QFuture<bool> restart = f.model->restartForLanguage();
        QVERIFY(finished(restart));
        QVERIFY(restart.result());
        QCOMPARE(f.relaunches, QList<bool>{true});
        QVERIFY(QFile::exists(f.file->path()));

        // A second unsaved change, made before the folder is taken away; without something to
        // write, the broken folder might go unnoticed.
        f.store->set(Setting::panelStyle(), PanelStyle::edgeToEdge);
        QVERIFY(f.breakSaving());
        restart = f.model->restartForLanguage();
        QVERIFY(finished(restart));
        QVERIFY(!restart.result());
        // Still the one entry from the first restart: after the failed save no second one was
        // asked for.
        QCOMPARE(f.relaunches, QList<bool>{true});
        QCOMPARE(f.lastMessage(), QStringLiteral("The settings could not be saved."));
    }

    // A slider's value shows whole at every text size, at both ends of its range.
    void sliderValuesShowWhole_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        for (const TextSize size : {TextSize::standard, TextSize::large, TextSize::larger}) {
            // Used only to name the rows. The lookup by number works as long as the table lists
            // its cases in the order of the enum. The size itself travels as an int and is turned
            // back into a TextSize by the test.
            const QByteArray name = QByteArray(SettingEnumCases<TextSize>::cases[int(size)].second);
            QTest::newRow(name + " narrowest width")
                << int(size) << "columns.minimumWidth" << 120 << "120 px";
            QTest::newRow(name + " widest width") << int(size) << "columns.minimumWidth" << 240 << "240 px";
            QTest::newRow(name + " faintest") << int(size) << "floating.fade.opacity" << 10 << "10 %";
            QTest::newRow(name + " strongest") << int(size) << "floating.fade.opacity" << 90 << "90 %";
        }
    }
    void sliderValuesShowWhole() {
        QFETCH(int, size);
        QFETCH(QString, key);
        QFETCH(int, value);
        QFETCH(QString, shown);
        // This local hides the settings constant of the same name. The text scale is shared by the
        // whole program, so the guard puts it back even when a failed check leaves the function
        // early; otherwise later tests would measure at the wrong size.
        const double before = Theme::textScale();
        const auto restore = qScopeGuard([before] { Theme::setTextScale(before); });
        Theme::setTextScale(scale(TextSize(size)));
        // Both switches are on whichever slider is tested, because a slider's row exists only
        // while its switch is on. The key under test is one of the two slider values, and the
        // other stays at its default.
        Fixture f({{key, value}, {"columns.keepMinimumWidth", true}, {"floating.fade", true}});
        SettingsNavigation navigation(QStringLiteral("general"));
        navigation.setAdvancedOpen({QStringLiteral("general")});
        ShortcutsPaneModel shortcut(*f.store, nullptr, {});
        GeneralPane pane(navigation, *f.model, &shortcut);
        pane.resize(900, 1400);
        pane.show();
        // The label has its final width only after the window has been laid out, so measuring
        // earlier would compare with a meaningless size.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto* label = pane.findChild<QLabel*>(QStringLiteral("value.") + key);
        QVERIFY(label);
        QCOMPARE(label->text(), shown);
        QVERIFY(QFontInfo(label->font()).fixedPitch());
        // The text is measured with the label's own font and compared with the room inside its
        // margins, so a larger text size that the label did not make room for fails here, even
        // though text() is complete.
        const int drawn = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(drawn <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 drawn in %2").arg(drawn).arg(label->contentsRect().width())));
    }

    // The pane's rows follow the settings; the delay menu keeps a delay it does not offer.
    void paneRowsFollowTheSettings() {
        Fixture f({{"closing.pointerLeaves.delayMs", 600}, {"floating.fade.opacity", 57}});
        SettingsNavigation navigation(QStringLiteral("general"));
        navigation.setAdvancedOpen({QStringLiteral("general")});
        ShortcutsPaneModel shortcut(*f.store, nullptr, {});
        GeneralPane pane(navigation, *f.model, &shortcut);
        pane.resize(700, 900);

        auto* delay =
            pane.findChild<SettingsMenuButton*>(QStringLiteral("setting.closing.pointerLeaves.delayMs"));
        QVERIFY(delay);
        // The stored 600 ms is not among the usual choices, so it is added in its place by length.
        // Counting from 0, that is entry 3, between 0.45 s and 0.8 s, and it is the selected one.
        QCOMPARE(delay->titles(),
                 QStringList({"Immediately", "0.25 s", "0.45 s", "0.6 s", "0.8 s", "1.5 s"}));
        QCOMPARE(delay->current(), 3);
        auto* fade = pane.findChild<SettingsSlider*>(QStringLiteral("setting.floating.fade.opacity"));
        QVERIFY(fade);
        QCOMPARE(fade->value(), 57.0);
        QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("value.floating.fade.opacity"))->text(),
                 QStringLiteral("57 %"));

        // A switch turned off takes its row with it, once the event is done.
        f.store->set(Setting::closeOnPointerLeave(), false);
        f.store->set(Setting::floatingFade(), false);
        // The row goes only after the event loop has run, so the test has to wait. Both settings
        // were changed before that, so the fade slider can be checked at once after the wait.
        QTRY_VERIFY(
            !pane.findChild<SettingsMenuButton*>(QStringLiteral("setting.closing.pointerLeaves.delayMs")));
        QVERIFY(!pane.findChild<SettingsSlider*>(QStringLiteral("setting.floating.fade.opacity")));
        // Hiding the row does not clear its value: the delay is back when the switch is turned on
        // again.
        QCOMPARE(f.store->value(Setting::pointerLeaveDelay()), 600);

        // A click on a swatch stores its wash, also with high contrast on.
        f.store->set(Setting::highContrast(), true);
        // Waits for the note about high contrast, which shows that the pane has been rebuilt,
        // before a swatch is looked up.
        QTRY_VERIFY(pane.findChildren<QLabel*>().size() > 0 &&
                    std::ranges::any_of(pane.findChildren<QLabel*>(), [](const QLabel* label) {
                        return label->text() == u"Set aside while high contrast is on.";
                    }));
        auto* mint = pane.findChild<WashSwatch*>(QStringLiteral("wash.mint"));
        QVERIFY(mint);
        mint->click();
        QCOMPARE(f.store->value(Setting::colourWash()), ColourWash::mint);
        // The swatch is looked up afresh on each try and mint is not used again, since a rebuild
        // after the click may have replaced it.
        QTRY_VERIFY(pane.findChild<WashSwatch*>(QStringLiteral("wash.mint")) &&
                    pane.findChild<WashSwatch*>(QStringLiteral("wash.mint"))->isSelected());
        int selected = 0;
        for (const WashSwatch* swatch : pane.findChildren<WashSwatch*>())
            selected += swatch->isSelected() ? 1 : 0;
        // Exactly one, so the swatch that was selected earlier has to let go.
        QCOMPARE(selected, 1);
    }

    // The opening footer shows only while nothing opens the panel; the key combination's switch
    // keeps its keys aside and brings them back.
    void openingFooterAndTheKeyCombination() {
        // Scrolling and dragging are off from the start, so the key combination is the only way
        // left that opens the panel, and the footer depends on it alone.
        Fixture f({{"opening.scrollDown", false},
                   {"opening.dragToMenuBar", false},
                   {"shortcuts.keys", JSONValue::Object{{"global.togglePanel", "option+command+p"}}}});
        SettingsNavigation navigation(QStringLiteral("general"));
        ShortcutsPaneModel shortcut(*f.store, nullptr, {});
        GeneralPane pane(navigation, *f.model, &shortcut);
        const QString footer =
            QStringLiteral("None of these is on: Open Panel in the tray icon's menu still opens it.");
        const auto showsFooter = [&] {
            return std::ranges::any_of(pane.findChildren<QLabel*>(),
                                       [&](const QLabel* label) { return label->text() == footer; });
        };
        QVERIFY(shortcut.hasKeys());
        QVERIFY(!showsFooter());
        auto* keys = pane.findChild<SettingsSwitch*>(QStringLiteral("general.panelShortcut"));
        QVERIFY(keys && keys->isChecked());
        keys->click();
        QVERIFY(!shortcut.hasKeys());
        // The switch does not throw the combination away but moves it into a setting of its own,
        // where the next click finds it.
        QCOMPARE(f.store->value(Setting::panelShortcutWhenOff()), QStringLiteral("option+command+p"));
        QTRY_VERIFY(showsFooter());
        // Looked up again, because the pane has rebuilt itself to show the footer and the earlier
        // pointer may no longer be valid.
        pane.findChild<SettingsSwitch*>(QStringLiteral("general.panelShortcut"))->click();
        QVERIFY(shortcut.hasKeys());
        QTRY_VERIFY(!showsFooter());
    }

    // When another program holds the wheel steps at the top edge, the option of scrolling there
    // says so in its own row, and stops saying so once the band has them again.
    void scrollingAtTheEdgeSaysWhenAnotherProgramHasTheWheel() {
        Fixture f;
        SettingsNavigation navigation(QStringLiteral("general"));
        GeneralPane pane(navigation, *f.model, nullptr);
        const QString why = QStringLiteral("Another program has taken the mouse wheel there: a scroll at the "
                                           "top edge also reaches the window below.");
        // Returns the row that holds the explanation, found as the parent of its label, or null
        // while no label says it. The return type is written out because the two returns differ in
        // type.
        const auto rowSaying = [&]() -> QWidget* {
            for (const QLabel* label : pane.findChildren<QLabel*>()) {
                if (label->text() == why)
                    return label->parentWidget();
            }
            return nullptr;
        };
        QVERIFY(!rowSaying());
        f.wheelStepsRefused = true;
        // The flag is no setting, so the store announces nothing; the model's signal is what makes
        // the pane ask again.
        emit f.model->changed();
        QTRY_VERIFY(rowSaying());
        // Finding the text somewhere in the pane would not be enough. The same parent must also
        // hold the option's title, which ties the explanation to the row it is about.
        const QList<QLabel*> inRow = rowSaying()->findChildren<QLabel*>();
        QVERIFY(std::ranges::any_of(inRow, [](const QLabel* label) {
            return label->text() == QStringLiteral("Scrolling down at the top edge");
        }));
        f.wheelStepsRefused = false;
        emit f.model->changed();
        QTRY_VERIFY(!rowSaying());
    }

    // Both problem banners lead with the warning symbol, in light and dark, at the largest text.
    void problemBannersCarryTheWarningSymbol_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void problemBannersCarryTheWarningSymbol() {
        QFETCH(bool, dark);
        // The text scale is shared by the whole program and is put back on every way out, as in
        // the slider test; the name again hides the settings constant.
        const double before = Theme::textScale();
        const auto restore = qScopeGuard([before] { Theme::setTextScale(before); });
        Theme::setTextScale(scale(TextSize::larger));
        // The welcome card counts as already seen, so it does not join the two banners.
        Fixture f({{"general.welcomeShown", true}});
        f.settingsProblem = QStringLiteral("not a settings file (notJSON)");
        // The problem text is copied when a model is made, so it needs a new one. The save problem
        // below needs none, since it comes from the store.
        f.makeModel();
        QVERIFY(f.breakSaving());
        // A write after the folder is gone, then a flush to force the save: the failure stays in
        // saveProblem(), which the second banner reports.
        f.store->set(Setting::highContrast(), false);
        QVERIFY(finished(f.store->flush()));
        QVERIFY(f.store->saveProblem());

        ServiceTrace trace;
        std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
        ShortcutsPaneModel shortcut(*f.store, nullptr, {});
        SettingsPaneList::Views views;
        // The pane is built when the window asks for it and holds on to the model and the
        // shortcuts, so both have to be declared before the window and outlive it.
        views.general = [&](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, *f.model, &shortcut);
        };
        SettingsWindowController window({*f.store, trace, f.model->buildInfo(), *displays},
                                        SettingsPaneList::make(views));
        if (dark) {
            // The two colours are for buttons and for the window background; Qt derives the rest
            // from them. The text colours are then set to white explicitly, so they do not hang on
            // that derivation.
            QPalette palette(QColor(0x3a, 0x3a, 0x3c), QColor(0x1e, 0x1e, 0x1e));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::ButtonText, Qt::white);
            window.window()->setPalette(palette);
        }
        window.window()->resize(800, 660);
        window.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        // Builds the rows again under the palette just set, so the symbols checked below were
        // drawn for it.
        window.window()->findChild<GeneralPane*>()->rebuild();
        for (const char* banner : {"general.settingsProblem", "general.saveProblem"}) {
            auto* symbol =
                window.window()->findChild<QLabel*>(QLatin1String(banner) + QStringLiteral(".symbol"));
            // The banner's name is given as the message, because both are tested in one loop and a
            // bare failure would not tell which is missing.
            QVERIFY2(symbol, banner);
            QVERIFY(!symbol->pixmap().isNull());
            QVERIFY(symbol->isVisible());
        }
        QVERIFY(window.window()->grab().save(test::artifactsPath(
            dark ? QStringLiteral("settings-problems-dark.png") : QStringLiteral("settings-problems.png"))));
    }

    // The welcome card goes with Return ("Got It"); the window shows the General pane.
    void welcomeCardAndScreenshots() {
        // No values at all, as at a first start; that is what makes the welcome card appear.
        Fixture f;
        ServiceTrace trace;
        std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
        ShortcutsPaneModel shortcut(*f.store, nullptr, {});
        SettingsPaneList::Views views;
        views.general = [&](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, *f.model, &shortcut);
        };
        SettingsWindowController window({*f.store, trace, f.model->buildInfo(), *displays},
                                        SettingsPaneList::make(views));
        window.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        QVERIFY(window.window()->findChild<QWidget*>(QStringLiteral("general.welcome")));
        QVERIFY(window.window()->grab().save(test::artifactsPath(QStringLiteral("settings-general.png"))));

        // A key press needs the window to be the active one. Being visible is not enough, hence
        // the second wait.
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        QTest::keyClick(window.window()->findChild<QWidget*>(QStringLiteral("general.gotIt")),
                        Qt::Key_Return);
        // The answer is stored at once, while the card itself leaves only with the next rebuild,
        // so that check has to wait.
        QVERIFY(f.store->value(Setting::welcomeShown()));
        QTRY_VERIFY(!window.window()->findChild<QWidget*>(QStringLiteral("general.welcome")));

        // A narrow window folds the sidebar to its symbols.
        window.window()->resize(560, 600);
        // A window system may apply a new size later. The picture is taken only once the width is
        // really 560 and the pending layout events have been handled.
        QTRY_COMPARE(window.window()->width(), 560);
        QCoreApplication::processEvents();
        QVERIFY(window.window()->grab().save(test::artifactsPath(QStringLiteral("settings-compact.png"))));

        // The desktop's dark palette: the pane and its pictures follow it.
        window.window()->resize(800, 660);
        QPalette dark(QColor(0x3a, 0x3a, 0x3c), QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
        window.window()->setPalette(dark);
        auto* pane = window.window()->findChild<GeneralPane*>();
        QVERIFY(pane);
        pane->rebuild();
        // Dark is read from the widget's palette, so this shows that the palette set on the window
        // has reached the pane before the picture is taken.
        QVERIFY(Theme::appearance(pane).dark);
        QCoreApplication::processEvents();
        QVERIFY(
            window.window()->grab().save(test::artifactsPath(QStringLiteral("settings-general-dark.png"))));
    }
};

BRINDLET_TEST(TestGeneralPane)

#include "tst_GeneralPane.moc"
