/*
 * Tests the Files, Notes, Calendar, Clipboard and Pages panes of the settings window, along with
 * their models. A fixture fills a Services struct with an in-memory store, scripted dialogs and
 * callbacks that note what they are told, and hands it to the model. A case then calls the model
 * or clicks a control, and reads the result from the store, the labels and the noted events.
 * Answers for a dialog have to be queued before the call that opens it. The cases at the end put
 * several panes into one SettingsWindowController, to check that views are kept and to save
 * pictures.
 */
#include "TestRegistry.h"

#include "app/Calendar/CalendarFixture.h"
#include "app/Calendar/CalendarPane.h"
#include "app/Calendar/CalendarPaneModel.h"
#include "app/Clipboard/ClipFixture.h"
#include "app/Clipboard/ClipboardPane.h"
#include "app/Clipboard/ClipboardPaneModel.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Files/FilesPane.h"
#include "app/Files/FilesPaneModel.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/DisclosureRow.h"
#include "app/Kit/Settings/FolderTabList.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "app/Look/TimingCurve.h"
#include "app/Notes/NotesPane.h"
#include "app/Notes/NotesPaneModel.h"
#include "app/Pages/PageColumnsList.h"
#include "app/Pages/PagesFixture.h"
#include "app/Pages/PagesPane.h"
#include "app/Pages/PagesPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/BuildInfo.h"
#include "core/Clipboard/PasteboardRules.h"
#include "core/Files/FolderLocation.h"
#include "core/Panel/PanelHoldTracker.h"
#include "core/Settings/SettingsNavigation.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/Headless/Headless.h"
#include "platform/Paste/InMemoryPasteDriver.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// A made-up home folder. Paths below it are shown shortened, so /home/ann/Work reads ~/Work.
const QString home = QStringLiteral("/home/ann");

// The Files pane's model over an in-memory store and scripted panels.
struct FilesPaneFixture {
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    QStringList usage;
    // The model asks for a tab's removal through a callback, and the fixture just notes the id it
    // was given.
    QStringList removed;
    QList<QUrl> revealed;
    // The place where the Files column has found the custom folder, or nullopt while it has not.
    // The callback reads it at each call, so a case can change it midway.
    std::optional<QString> resolved;
    FilesPaneModel model;

    FilesPaneFixture() : model(services()) {}

    // Runs in the constructor's initialiser list before model exists, so it may use only the
    // members declared above model. The callbacks capture this, so a fixture has to stay where it
    // was built.
    FilesPaneModel::Services services() {
        FilesPaneModel::Services made;
        made.settings = &settings;
        made.dialogs = &dialogs;
        made.filesFolder = QStringLiteral("/data/Brindlet/Files");
        made.home = home;
        made.usage = [this](const QString& event) { usage.append(event); };
        made.resolvedShelf = [this] { return resolved; };
        made.removeFolderTab = [this](const QString& id) { removed.append(id); };
        made.reveal = [this](const QList<QUrl>& urls) { revealed += urls; };
        return made;
    }

    // Queues the folder that the panel will answer with, then asks for a tab. Each call uses up
    // its own answer.
    void addTab(const QString& path) {
        dialogs.scriptedPaths.append(path);
        model.addFolderTab();
    }
};

// The settings window over a store that belongs to the caller. The controller is declared last
// because it is built from the trace, the build info and the displays above it. The store, and
// whatever the views capture, have to outlive this struct.
struct Window {
    SettingsStore& settings;
    ServiceTrace trace;
    BuildInfo build{DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.test"),
                    QStringLiteral("0.9"), QStringLiteral("412")};
    std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
    SettingsWindowController controller;

    Window(SettingsStore& store, const SettingsPaneList::Views& views)
        : settings(store), controller({store, trace, build, *displays}, SettingsPaneList::make(views)) {}
};

// types may name several MIME types with semicolons between them; the semicolon after the last one
// is added here. The two-argument arg() fills both places in one pass, so a %2 inside name would
// stay as it is.
QString desktopEntry(const QString& name, const QString& types) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nMimeType=%2;\n")
        .arg(name, types);
}

// The Clipboard pane's model over a loaded in-memory clipboard service.
struct ClipboardPaneFixture {
    test::ClipFixture clip;
    InMemoryPasteDriver driver;
    // Read through a callback, so a case can hide the window while the model is polling.
    bool windowVisible = true;
    ClipboardPaneModel model;

    // Without a driver the model gets a null paste service, and the pane then has to do without
    // the paste permission.
    explicit ClipboardPaneFixture(bool withDriver = true) : model(services(withDriver)) {}

    ClipboardPaneModel::Services services(bool withDriver) {
        ClipboardPaneModel::Services made;
        made.settings = &clip.settings;
        made.dialogs = &clip.dialogs;
        made.clock = &clip.clock;
        made.paste = withDriver ? &driver : nullptr;
        made.clipboard = clip.service.get();
        made.applicationFolders = {QStringLiteral("/usr/share/applications")};
        made.windowVisible = [this] { return windowVisible; };
        return made;
    }
};

// The Pages pane's model over a page manager of fakes.
struct PagesPaneFixture {
    test::Pages pages;
    PanelHoldTracker holds;
    PagesPaneModel model;

    // memory is in bytes, and the standard value is 16 GiB. The cast comes before the shift
    // because 16 << 30 does not fit into an int.
    explicit PagesPaneFixture(quint64 memory = quint64(16) << 30) : model(services(memory)) {}

    PagesPaneModel::Services services(quint64 memory) {
        PagesPaneModel::Services made;
        made.settings = &pages.settings;
        made.dialogs = &pages.dialogs;
        made.pages = &pages.manager;
        made.holds = [this] { return &holds; };
        // Only zoommtg has an application here. Any other scheme gives nullopt, so that the
        // fallback for an unknown application can be tested too.
        made.application = [](const QString& scheme) -> std::optional<std::pair<QString, QIcon>> {
            if (scheme == u"zoommtg")
                return std::pair(QStringLiteral("Meetings"), QIcon());
            return std::nullopt;
        };
        made.physicalMemory = memory;
        return made;
    }

    // Writes the stored columns as text, one string for each column, with the pages of a group
    // joined by a plus sign. Page a alone, b and c as a group, and d alone give a, b+c, d. It
    // reads the settings and not the list widget, so it shows what a drag has stored.
    QStringList columnIDs() const {
        QStringList ids;
        for (const PageColumn& column : pages.settings.value(Setting::pageColumns())) {
            QStringList pageIDs;
            for (const PageEntry& page : column.pages)
                pageIDs.append(page.id);
            ids.append(pageIDs.join(u'+'));
        }
        return ids;
    }
};

// What a change of the Pages pane looked like: the motion it eased along (none: at once), and the
// rows' frames and the card's height once it settled.
struct PagesEased {
    int milliseconds = 0;
    QEasingCurve curve;
    // In the order of the list's rows, so that two runs can be compared frame by frame.
    QList<QRect> frames;
    int cardHeight = 0;
};

// Waits for the motions that are running at the time of the call, then handles the events that are
// left. A motion that starts during the wait is not waited for.
void waitForMotions(QWidget* widget) {
    QList<QAbstractAnimation*> running;
    for (auto* motion : widget->findChildren<QAbstractAnimation*>())
        if (motion->state() == QAbstractAnimation::Running)
            running.append(motion);
    for (auto* motion : running) {
        // One motion may end while another is waited for. Its finished signal is then already
        // past, and waiting for it would run into the 5 second limit.
        if (motion->state() != QAbstractAnimation::Running)
            continue;
        QSignalSpy finished(motion, &QAbstractAnimation::finished);
        QVERIFY(finished.wait(5000));
    }
    QCoreApplication::processEvents();
}

// Opens or closes the add form, reorders the pages from elsewhere, or drops a dragged page, on a
// shown pane.
void changePages(const QString& change, bool reduced, PagesEased& eased) {
    // Only the first value, reduced motion, differs between the runs. The other two stay off, so a
    // difference between the runs comes from the motion.
    LookProvider look(LookProvider::Values{reduced, false, false});
    Theme::setLookProvider(&look);
    // The provider is a local variable, so Theme has to let go of it before it is destroyed. The
    // guard does this also when a failed QVERIFY returns early.
    const auto restore = qScopeGuard([] { Theme::setLookProvider(nullptr); });
    PagesPaneFixture f;
    f.pages.setColumns({{test::page(QStringLiteral("a"), QStringLiteral("https://a.example"))},
                        {test::page(QStringLiteral("b"), QStringLiteral("https://b.example")),
                         test::page(QStringLiteral("c"), QStringLiteral("https://c.example"))},
                        {test::page(QStringLiteral("d"), QStringLiteral("https://d.example"))}});
    SettingsNavigation navigation(QStringLiteral("pages"));
    PagesPane pane(f.model, navigation);
    pane.resize(640, 900);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCoreApplication::processEvents();
    PageColumnsList* list = pane.list();
    // The widget that the expected motion hangs on: the card when the form opens or closes, and
    // the moved page's row when the order changes.
    QObject* moving = nullptr;
    if (change == u"open") {
        pane.setAdding(true);
        moving = pane.pagesCard();
    } else if (change == u"close") {
        pane.setAdding(true);
        // The opening has to be over first, or its motion could be taken for that of the closing.
        waitForMotions(&pane);
        pane.setAdding(false);
        moving = pane.pagesCard();
    } else if (change == u"reorder") {
        // Goes through the page manager and not through the list, as a change made in another view
        // would. move(0, 2) takes a's column to the end, so a, b+c, d becomes b+c, d, a.
        QList<PageColumn> columns = f.pages.settings.value(Setting::pageColumns());
        columns.move(0, 2);
        f.pages.manager.arrange(columns);
        moving = list->rowView(QStringLiteral("p:a"));
    } else {
        // Drags d far above the first row. The wait lets the other rows finish making room, so
        // that what runs after end() belongs to the drop.
        QVERIFY(list->begin(QStringLiteral("p:d")));
        list->update(-1000, false);
        waitForMotions(list);
        list->end();
        moving = list->rowView(QStringLiteral("p:d"));
    }
    QVERIFY(moving);
    // Direct children only, since a motion further down moves some other widget. If neither of the
    // two names is found, eased keeps its 0 milliseconds, which is what the reduced run is
    // expected to give.
    for (auto* motion : moving->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (motion->objectName() != QLatin1String(Motion::slideName) &&
            motion->objectName() != QLatin1String(Motion::resizeName))
            continue;
        eased.milliseconds = motion->duration();
        // The cast relies on the two names checked above: slide and resize motions have to be
        // QVariantAnimations.
        eased.curve = static_cast<QVariantAnimation*>(motion)->easingCurve();
    }
    waitForMotions(&pane);
    QWidget* card = pane.pagesCard();
    // A limit on the height that stayed behind after the motion would keep the card from growing
    // with its rows.
    QCOMPARE(card->maximumHeight(), QWIDGETSIZE_MAX);
    // Settled: laid out at the height its rows ask for.
    QTRY_COMPARE(card->height(), Motion::heightFor(card, card->width()));
    // The form's opening and closing make the list anew.
    list = pane.list();
    for (const PageListRow& row : list->rows())
        eased.frames.append(list->rowView(row.id())->geometry());
    eased.cardHeight = card->height();
}

} // namespace

// Every case builds its own fixtures and panes, so none depends on what another one left behind.
class TestToolPanes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Headless::setOn(true); }

    void shelfStandardThenChosen() {
        FilesPaneFixture f;
        SettingsNavigation navigation(QStringLiteral("files"));
        FilesPane pane(f.model, f.settings, navigation);
        auto* shelf = pane.findChild<QLabel*>(QStringLiteral("files.folder"));
        auto* useStandard = pane.findChild<SettingsButton*>(QStringLiteral("files.useStandard"));
        QCOMPARE(shelf->text(), QStringLiteral("Standard (in Brindlet’s own folder)"));
        QCOMPARE(shelf->toolTip(), QStringLiteral("/data/Brindlet/Files"));
        // isHidden() tells whether the button itself was hidden. isVisible() would be false here
        // for every widget, because the pane is never shown.
        QVERIFY(useStandard->isHidden());

        // Headless with nothing scripted: the panel is only recorded.
        f.model.chooseShelf();
        QCOMPARE(f.dialogs.recorded(),
                 QStringList{QStringLiteral("panel: Choose the folder the Files tab shows.")});
        QVERIFY(f.settings.value(Setting::shelfLocation()).isStandard());

        // The standard folder itself, chosen, is a custom folder like any other.
        f.dialogs.scriptedPaths = {home + QStringLiteral("/Work/"), QStringLiteral("/data/Brindlet/Files")};
        // Takes the first of the two answers. Its slash at the end is dropped: the label reads
        // ~/Work and the bookmark ends in /Work.
        f.model.chooseShelf();
        QCOMPARE(shelf->text(), QStringLiteral("~/Work"));
        QVERIFY(!useStandard->isHidden());
        const FolderReference chosen = *f.settings.value(Setting::shelfLocation()).reference;
        // The reference is named Files although the folder is called Work.
        QCOMPARE(chosen.name, QStringLiteral("Files"));
        // An id is 36 characters of upper-case hex digits and hyphens, the length of a UUID
        // written without braces.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F-]{36}$")).match(chosen.id).hasMatch());
        QCOMPARE(FolderReference::fromJson(chosen.json()), std::optional(chosen));
        // The bookmark is nothing but the path as UTF-8 bytes.
        QCOMPARE(chosen.bookmark, (home + QStringLiteral("/Work")).toUtf8());
        f.model.chooseShelf();
        QCOMPARE(f.settings.value(Setting::shelfLocation()).reference->path,
                 QStringLiteral("/data/Brindlet/Files"));
        // Two events for three calls of chooseShelf(): the first one had no answer, so nothing was
        // chosen and nothing is counted.
        QCOMPARE(f.usage,
                 (QStringList{QStringLiteral("files.shelfChosen"), QStringLiteral("files.shelfChosen")}));

        useStandard->click();
        QVERIFY(f.settings.value(Setting::shelfLocation()).isStandard());
        QVERIFY(useStandard->isHidden());
    }

    void folderTabsAddedMovedRemoved() {
        FilesPaneFixture f;
        SettingsNavigation navigation(QStringLiteral("files"));
        FilesPane pane(f.model, f.settings, navigation);
        QCOMPARE(pane.tabList()->currentIndex(), 0);
        f.addTab(home + QStringLiteral("/Projects"));
        // The same folder may be added twice. Both tabs are kept under the same name, so it is the
        // id, not the name or the path, that tells them apart.
        f.addTab(home + QStringLiteral("/Projects"));
        f.addTab(QStringLiteral("/srv/shared"));
        const QList<FolderReference> tabs = f.settings.value(Setting::folderTabs());
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].name, tabs[1].name);
        QVERIFY(tabs[0].id != tabs[1].id);
        QCOMPARE(pane.tabList()->currentIndex(), 1);
        QCOMPARE(pane.tabList()->rows()->ids(), (QList<QString>{tabs[0].id, tabs[1].id, tabs[2].id}));
        QVERIFY(pane.tabList()->rows()->findChild<QLabel*>() != nullptr);

        // Does what a finished drag of the last row to the top would do: Projects, Projects,
        // shared becomes shared, Projects, Projects.
        emit pane.tabList()->rows()->moveRequested(2, 0);
        QCOMPARE(f.settings.value(Setting::folderTabs()).first().path, QStringLiteral("/srv/shared"));
        QCOMPARE(pane.tabList()->rows()->ids().first(), tabs[2].id);
        // A move that moves nothing records nothing.
        f.model.moveFolderTab(1, 1);
        f.model.moveFolderTab(0, 7);
        // The one event comes from the signal above. Moving 1 to 1 changes nothing, and 7 lies
        // past the end of three tabs.
        QCOMPARE(f.usage.count(QStringLiteral("files.tabMoved")), 1);

        // findChild() gives the first button, which should be that of the row now at the top. The
        // check of its name makes sure of this before the click.
        auto* remove =
            pane.tabList()->rows()->findChild<QAbstractButton*>(QStringLiteral("settings.removeTab"));
        QCOMPARE(remove->accessibleName(), QStringLiteral("Remove shared"));
        remove->click();
        QCOMPARE(f.removed, QStringList{tabs[2].id});
    }

    // The store keeps at most 32 tabs: a 33rd is neither added nor counted.
    void aThirtyThirdTabIsRefused() {
        FilesPaneFixture f;
        for (int i = 0; i < 33; ++i)
            f.addTab(QStringLiteral("/srv/%1").arg(i));
        QCOMPARE(f.settings.value(Setting::folderTabs()).size(), 32);
        QCOMPARE(f.usage.count(QStringLiteral("files.tabAdded")), 32);
    }

    // The standard folder is revealed straight from filesFolder. A custom one is revealed only at
    // the place that resolvedShelf gives, so choosing it is not enough.
    void shelfShownInTheFileManager() {
        FilesPaneFixture f;
        f.model.showShelfInFileManager();
        QCOMPARE(f.revealed, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/Brindlet/Files"))});
        // A custom folder the Files column has not found is not shown.
        f.dialogs.scriptedPaths = {QStringLiteral("/srv/gone")};
        f.model.chooseShelf();
        f.model.showShelfInFileManager();
        QCOMPARE(f.revealed.size(), 1);
        f.resolved = QStringLiteral("/srv/gone");
        f.model.showShelfInFileManager();
        QCOMPARE(f.revealed.last(), QUrl::fromLocalFile(QStringLiteral("/srv/gone")));
    }

    void notesFolderTabsAndWebApps() {
        SettingsStore settings{SettingsDocument(), nullptr};
        ScriptedDialogs dialogs;
        QStringList usage;
        NotesPaneModel::Services services;
        services.settings = &settings;
        services.dialogs = &dialogs;
        services.notesFolder = QStringLiteral("/data/Brindlet/Notes");
        services.home = home;
        services.usage = [&usage](const QString& event) { usage.append(event); };
        NotesPaneModel model(services);
        SettingsNavigation navigation(QStringLiteral("notes"));
        NotesPane pane(model, settings, navigation);
        QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("notes.folder"))->text(),
                 QStringLiteral("Standard (in Brindlet’s own folder)"));

        model.chooseFolder();
        QCOMPARE(dialogs.recorded().size(), 1);
        QVERIFY(
            dialogs.recorded().first().startsWith(QStringLiteral("panel: Choose the folder for your notes")));
        // One answer for each of the three calls that follow: the notes folder first, then the
        // same folder for both tabs.
        dialogs.scriptedPaths = {home + QStringLiteral("/Sync/Notes"), QStringLiteral("/srv/Team"),
                                 QStringLiteral("/srv/Team")};
        model.chooseFolder();
        QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("notes.folder"))->text(),
                 QStringLiteral("~/Sync/Notes"));
        QVERIFY(!pane.findChild<SettingsButton*>(QStringLiteral("notes.useStandard"))->isHidden());
        model.addFolderTab();
        model.addFolderTab();
        const QList<FolderReference> tabs = settings.value(Setting::notesFolderTabs());
        QCOMPARE(tabs.size(), 2);
        QVERIFY(tabs[0].id != tabs[1].id);
        QCOMPARE(pane.tabList()->rows()->ids().size(), 2);
        QCOMPARE(usage, (QStringList{QStringLiteral("notes.folderChosen"), QStringLiteral("notes.tabAdded"),
                                     QStringLiteral("notes.tabAdded")}));

        settings.set(Setting::notesWebApps(), QStringList{QStringLiteral("todoist")});
        model.setWebApp(NotesWebApp::notion, true);
        QCOMPARE(settings.value(Setting::notesWebApps()),
                 (QStringList{QStringLiteral("todoist"), QStringLiteral("notion")}));
        model.setWebApp(NotesWebApp::todoist, false);
        model.setWebApp(NotesWebApp::notion, true);
        QCOMPARE(settings.value(Setting::notesWebApps()), QStringList{QStringLiteral("notion")});

        // Opened, the list holds the apps on (to reorder) and every other app; custom brings its address.
        pane.setShowsWebApps(true);
        // The rows may be made only after the call has returned, so the test polls for them.
        QTRY_VERIFY(pane.findChild<ReorderableRows*>(QStringLiteral("notes.webAppsOn")));
        QCOMPARE(pane.findChild<ReorderableRows*>(QStringLiteral("notes.webAppsOn"))->ids(),
                 QList<QString>{"notion"});
        QVERIFY(!pane.findChild<QWidget*>(QStringLiteral("setting.notes.customWebApp")));
        pane.findChild<SettingsSwitch*>(QStringLiteral("notes.webApp.custom"))->click();
        QTRY_VERIFY(pane.findChild<QWidget*>(QStringLiteral("setting.notes.customWebApp")));
        QCOMPARE(pane.findChild<ReorderableRows*>(QStringLiteral("notes.webAppsOn"))->ids(),
                 (QList<QString>{"notion", "custom"}));
    }

    void calendarAccessAndCalendars() {
        test::CalendarFixture f;
        CalendarPaneModel model(f.service, f.settings, nullptr);
        SettingsNavigation navigation(QStringLiteral("calendar"));
        // Set before the pane is built, so that it comes up with its Advanced area open.
        navigation.setAdvancedOpen({QStringLiteral("calendar")});
        CalendarPane pane(model, f.settings, navigation);
        auto* text = pane.findChild<QLabel*>(QStringLiteral("calendar.accessText"));
        auto* allow = pane.findChild<SettingsButton*>(QStringLiteral("calendar.allowAccess"));
        QCOMPARE(text->text(), QStringLiteral("Not asked yet"));
        QVERIFY(!allow->isHidden());
        // Without access the row does not exist at all, so a null pointer is expected here and not
        // a hidden widget.
        QVERIFY(!pane.calendarsRow());

        QSignalSpy calendars(&model, &CalendarPaneModel::calendarsChanged);
        allow->click();
        // wait() counts only signals sent after it has started, so this relies on the answer
        // coming from the event loop and not during the click.
        QVERIFY(calendars.wait(5000));
        QCOMPARE(model.access(), CalendarAccess::fullAccess);
        // Looked up again, because the answer may have made the pane's rows anew and the earlier
        // pointer could then be dangling.
        text = pane.findChild<QLabel*>(QStringLiteral("calendar.accessText"));
        QCOMPARE(text->text(), QStringLiteral("Allowed"));
        QVERIFY(pane.findChild<SettingsButton*>(QStringLiteral("calendar.allowAccess"))->isHidden());
        QVERIFY(pane.calendarsRow());
        QCOMPARE(f.shell.usages.filter(QStringLiteral("calendar.access")),
                 QStringList{"calendar.access granted=yes"});

        // Every calendar counts at first; one turned off stores the others, sorted.
        auto* work = pane.findChild<SettingsSwitch*>(QStringLiteral("calendar.counts.work"));
        QVERIFY(work->isChecked());
        work->click();
        QCOMPARE(f.settings.value(Setting::calendarMenuBarCalendars()),
                 (QStringList{QStringLiteral("holidays"), QStringLiteral("home")}));
        work->click();
        // With every calendar on, the stored list is empty. Empty therefore stands for all
        // calendars, not for none.
        QCOMPARE(f.settings.value(Setting::calendarMenuBarCalendars()), QStringList());

        // Off, the tray's next meeting takes its lead time and call-link rows with it, not the calendars.
        f.settings.set(Setting::calendarMenuBar(), false);
        QVERIFY(!pane.findChild<SettingsMenuButton*>(QStringLiteral("setting.calendar.menuBar.leadMinutes"))
                     ->isEnabled());
        QVERIFY(!pane.findChild<SettingsSwitch*>(QStringLiteral("setting.calendar.menuBar.onlyCalls"))
                     ->isEnabled());
        QVERIFY(pane.calendarsRow()->isEnabled());
        f.settings.set(Setting::calendarMenuBar(), true);
        QVERIFY(pane.findChild<SettingsSwitch*>(QStringLiteral("setting.calendar.menuBar.onlyCalls"))
                    ->isEnabled());
    }

    void applicationsForEvents() {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("applications"));
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(QStringLiteral("applications/org.example.Agenda.desktop"),
              desktopEntry(QStringLiteral("Agenda"), QStringLiteral("text/calendar")).toUtf8());
        write(QStringLiteral("applications/org.example.Mail.desktop"),
              desktopEntry(QStringLiteral("Mail"), QStringLiteral("text/calendar;message/rfc822")).toUtf8());
        write(QStringLiteral("applications/org.example.Paint.desktop"),
              desktopEntry(QStringLiteral("Paint"), QStringLiteral("image/png")).toUtf8());
        write(QStringLiteral("mimeapps.list"),
              "[Default Applications]\ntext/calendar=org.example.Mail.desktop\n");
        // The index gets just the temporary folder and its mimeapps.list, so the applications
        // installed on the machine do not change the result.
        const auto index =
            std::make_shared<ApplicationIndex>(QStringList{folder.filePath(QStringLiteral("applications"))},
                                               QStringList{folder.filePath(QStringLiteral("mimeapps.list"))});
        test::CalendarFixture f;
        CalendarPaneModel model(f.service, f.settings, index);
        using App = CalendarPaneModel::CalendarApp;
        // The first entry is the default: it has an empty id and the name of the application that
        // mimeapps.list names for text/calendar. Mail is therefore not listed a second time under
        // its own id, and Paint is left out because it takes only image/png.
        QCOMPARE(model.calendarApps(),
                 (QList<App>{{QString(), QStringLiteral("Mail")},
                             {QStringLiteral("org.example.Agenda"), QStringLiteral("Agenda")}}));
        // A choice no application answers to is still listed, last, as itself.
        f.settings.set(Setting::calendarOpenWith(), QStringLiteral("org.example.Gone"));
        QCOMPARE(model.calendarApps().last(),
                 (App{QStringLiteral("org.example.Gone"), QStringLiteral("org.example.Gone")}));
    }

    void pastePermissionPolledWhileTheWindowShows() {
        ClipboardPaneFixture f;
        QVERIFY(f.model.pasteAllowed());
        // Other parts of the fixture may have timers waiting on the same clock, so only the
        // difference is checked.
        const int timers = f.clip.clock.pendingTimers();
        f.model.watchPermissions();
        f.model.watchPermissions();
        // The second call joins the polling that is already running. A timer for each call would
        // poll twice as often.
        QCOMPARE(f.clip.clock.pendingTimers(), timers + 1);
        QSignalSpy changed(&f.model, &ClipboardPaneModel::permissionsChanged);
        f.driver.setAllowed(false);
        // Moves the fake clock by one interval, so the poll falls due without real time passing.
        f.clip.clock.advance(ClipboardPaneModel::pollInterval);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.model.pasteAllowed());
        f.windowVisible = false;
        // This poll finds the window hidden and is the last one. The polling does not start again
        // by itself but needs another watchPermissions().
        f.clip.clock.advance(ClipboardPaneModel::pollInterval);
        QVERIFY(!f.model.isPolling());
        f.model.watchPermissions();
        // The window still counts as hidden here. That is looked at when a poll falls due, not
        // when the watching starts.
        QVERIFY(f.model.isPolling());
    }

    void permissionsSectionFollowsTheDriver() {
        for (const bool withDriver : {true, false}) {
            ClipboardPaneFixture f(withDriver);
            SettingsNavigation navigation(QStringLiteral("clipboard"));
            navigation.setAdvancedOpen({QStringLiteral("clipboard")});
            ClipboardPane pane(f.model, f.clip.settings, navigation);
            auto* status = pane.findChild<QLabel*>(QStringLiteral("clipboard.pasteStatus"));
            // Without a driver the label is missing altogether, not just hidden or empty.
            QCOMPARE(status != nullptr, withDriver);
            if (status) {
                QCOMPARE(status->text(), QStringLiteral("Allowed"));
                f.driver.setAllowed(false);
                // Looks at the driver at once, so the clock does not have to move as it does for a
                // poll.
                f.model.refreshPermissions();
                QCOMPARE(status->text(), QStringLiteral("Needs X11"));
            }
            // The switch may promise a paste only if there is a driver to do it. Without one,
            // letting go just chooses the clip.
            const QString letGo = withDriver ? QStringLiteral("Paste when you let go")
                                             : QStringLiteral("Choose when you let go");
            QVERIFY(
                pane.findChild<SettingsSwitch*>(QStringLiteral("setting.clipboard.historyWindow.letGoPastes"))
                    ->accessibleName() == letGo);
        }
    }

    void neverKeepList() {
        ClipboardPaneFixture f;
        SettingsNavigation navigation(QStringLiteral("clipboard"));
        navigation.setAdvancedOpen({QStringLiteral("clipboard")});
        ClipboardPane pane(f.model, f.clip.settings, navigation);
        const QStringList standard = PasteboardRules::defaultSensitiveApps();
        // An id that is in the list already is not added again, so the list still equals the
        // standard one.
        f.model.addSensitiveID(standard.first());
        QCOMPARE(f.clip.settings.value(Setting::clipboardSensitiveApps()), standard);
        f.model.addSensitiveID(QStringLiteral("org.example.Vault"));
        QCOMPARE(f.clip.settings.value(Setting::clipboardSensitiveApps()).last(),
                 QStringLiteral("org.example.Vault"));
        QTRY_VERIFY(pane.findChild<QWidget*>(QStringLiteral("clipboard.never.org.example.Vault")));
        // No application is found for this id, so the entry shows the id in place of a name.
        const auto entry = f.model.sensitiveApps().last();
        QCOMPARE(entry.name, QStringLiteral("org.example.Vault"));
        QVERIFY(!entry.found);

        // An id stored twice goes at once.
        f.clip.settings.set(Setting::clipboardSensitiveApps(),
                            QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
        f.model.removeSensitiveApp(QStringLiteral("a"));
        QCOMPARE(f.clip.settings.value(Setting::clipboardSensitiveApps()), QStringList{QStringLiteral("b")});
        pane.findChild<SettingsButton*>(QStringLiteral("clipboard.restoreStandardList"))->click();
        QCOMPARE(f.clip.settings.value(Setting::clipboardSensitiveApps()), standard);

        const QStringList folders{QStringLiteral("/usr/share/applications"),
                                  QStringLiteral("/home/ann/.local/share/applications")};
        // The id is the path below one of the folders, with the slashes turned into hyphens and
        // the ending dropped: kde/org.kde.Vault.desktop gives kde-org.kde.Vault.
        QCOMPARE(ClipboardPaneModel::desktopID(
                     QStringLiteral("/usr/share/applications/kde/org.kde.Vault.desktop"), folders),
                 std::optional<QString>(QStringLiteral("kde-org.kde.Vault")));
        QCOMPARE(ClipboardPaneModel::desktopID(QStringLiteral("/tmp/org.example.Vault.desktop"), folders),
                 std::nullopt);
        // The file lies in a listed folder, but a name with a space gives no id.
        QCOMPARE(ClipboardPaneModel::desktopID(QStringLiteral("/usr/share/applications/my vault.desktop"),
                                               folders),
                 std::nullopt);
        // The path begins with a listed folder, yet its three steps up lead to /etc/x.desktop.
        // Comparing the beginning of the text alone would let it through.
        QCOMPARE(ClipboardPaneModel::desktopID(
                     QStringLiteral("/usr/share/applications/../../../etc/x.desktop"), folders),
                 std::nullopt);
    }

    void clearingTheHistory() {
        ClipboardPaneFixture f;
        Clip kept = test::makeClip(QStringLiteral("kept"), QStringLiteral("Keep me"));
        // A clip with a time here is a favourite, and clearing the history spares it.
        kept.favorited = QDateTime::currentDateTimeUtc();
        f.clip.add({test::makeClip(QStringLiteral("old"), QStringLiteral("Old")), kept});
        // The second button declines, so both clips are still there after the first call.
        f.clip.dialogs.scriptedResponses = {Dialogs::secondButton};
        f.model.clearHistory();
        QCOMPARE(f.clip.service->history().clips().size(), 2);
        QCOMPARE(f.clip.dialogs.recorded().last(), QStringLiteral("alert: Clear the clipboard history?"));

        QSignalSpy changed(f.clip.service.get(), &ClipboardService::changed);
        // The one scripted answer is used up. With none left, the clearing goes ahead.
        f.model.clearHistory();
        QCOMPARE(f.clip.service->history().clips().size(), 1);
        QCOMPARE(f.clip.service->history().clips().first().id, QStringLiteral("kept"));
        // Only the favourite is left: clearing again still saves and tells the views.
        f.model.clearHistory();
        QCOMPARE(changed.count(), 2);
    }

    void addingPages() {
        PagesPaneFixture f;
        // Fills in the two fields of the form, as typing would, and returns whether the page was
        // added.
        const auto add = [&](const QString& address, const QString& name = {}) {
            f.model.setNewAddress(address);
            f.model.setNewName(name);
            return f.model.add();
        };
        QVERIFY(!add(QString()));
        QCOMPARE(f.model.problem(), std::optional<QString>(QStringLiteral("That is not a web address.")));
        QVERIFY(!add(QStringLiteral("intranet")));
        QVERIFY(!add(QStringLiteral("mail example.com")));
        // localhost is accepted without a dot, while intranet, a single word too, was refused
        // above.
        QVERIFY(add(QStringLiteral("localhost")));
        QVERIFY(add(QStringLiteral("  mail.example.com  "), QStringLiteral("  Mail  ")));
        // A page that was added empties the form and clears the problem left by the refusals
        // before it.
        QCOMPARE(f.model.newAddress(), QString());
        QCOMPARE(f.model.problem(), std::nullopt);
        const PageEntry mail = f.pages.settings.value(Setting::pageColumns()).last().pages.first();
        QCOMPARE(mail.name, QStringLiteral("Mail"));
        QVERIFY(!mail.address.startsWith(u' '));

        QList<QList<PageEntry>> full;
        for (int i = 0; i < 64; ++i)
            full.append(
                {test::page(QStringLiteral("p-%1").arg(i), QStringLiteral("https://site%1.example").arg(i))});
        f.pages.setColumns(full);
        // The address itself would do. With 64 columns of one page each, it is the limit that
        // refuses it.
        QVERIFY(!add(QStringLiteral("one-more.example"), QStringLiteral("More")));
        QCOMPARE(f.model.problem(),
                 std::optional<QString>(
                     QStringLiteral("This page cannot be added (64 at most, or the address is too long).")));
        // A refused page leaves the typed name in the form, so it need not be typed again.
        QCOMPARE(f.model.newName(), QStringLiteral("More"));
    }

    void signingOutHoldsThePanel() {
        PagesPaneFixture f;
        // The first call is declined with the second button, and the second call is confirmed with
        // the first.
        f.pages.dialogs.scriptedResponses = {Dialogs::secondButton, Dialogs::firstButton};
        f.model.signOutOfAll();
        QVERIFY(f.holds.current().isEmpty());
        QCOMPARE(f.pages.shell.events.count(QStringLiteral("pages.signedOutOfAll")), 0);
        f.model.signOutOfAll();
        // Whichever button was pressed, no hold may be left once the call has returned.
        QVERIFY(f.holds.current().isEmpty());
        QCOMPARE(f.pages.dialogs.alerts.size(), 2);
        // The event may come after the call has returned, so the test polls for it.
        QTRY_COMPARE(f.pages.shell.events.count(QStringLiteral("pages.signedOutOfAll")), 1);
    }

    void keepRunningAndAllowedApps() {
        // 0 stands for automatic. The number in brackets grows more slowly than the memory: four
        // times 4 GiB takes it from 3 to 8, and four times that from 8 to 16.
        QCOMPARE(PagesPane::keepRunningTitle(0, quint64(4) << 30), QStringLiteral("Automatic (3)"));
        QCOMPARE(PagesPane::keepRunningTitle(0, quint64(16) << 30), QStringLiteral("Automatic (8)"));
        QCOMPARE(PagesPane::keepRunningTitle(0, quint64(64) << 30), QStringLiteral("Automatic (16)"));

        PagesPaneFixture f;
        f.pages.settings.set(Setting::pagesKeepRunning(), qint64(5));
        f.pages.settings.set(
            Setting::pagesAllowedAppLinks(),
            QList<AllowedAppLink>{{QStringLiteral("https://meet.example"), QStringLiteral("zoommtg")},
                                  {QStringLiteral("https://docs.example"), QStringLiteral("vault")}});
        SettingsNavigation navigation(QStringLiteral("pages"));
        navigation.setAdvancedOpen({QStringLiteral("pages")});
        PagesPane pane(f.model, navigation);
        // The stored 5 matches none of the menu's choices. The menu then has no current item,
        // which is -1, and does not pick the nearest one.
        QCOMPARE(pane.findChild<SettingsMenuButton*>(QStringLiteral("setting.pages.keepRunning"))->current(),
                 -1);
        const QList<PagesPaneModel::AllowedApp> apps = f.model.allowedApps();
        QCOMPARE(apps[0].name, QStringLiteral("Meetings"));
        // No application is known for vault, so the scheme with a colon serves as its name.
        QCOMPARE(apps[1].name, QStringLiteral("vault:"));
        QVERIFY(!apps[1].found);
        QCOMPARE(pane.findChildren<QWidget*>(QStringLiteral("pages.allowed")).size(), 2);
        f.model.removeAllowedApp(apps[0].id());
        QTRY_COMPARE(pane.findChildren<QWidget*>(QStringLiteral("pages.allowed")).size(), 1);
    }

    // Rows 40 high: c-1 holds a, c-2 is the group {b, c}, c-3 holds d.
    void draggingPagesAndGroups() {
        PagesPaneFixture f;
        f.pages.setColumns({{test::page(QStringLiteral("a"), QStringLiteral("https://a.example"))},
                            {test::page(QStringLiteral("b"), QStringLiteral("https://b.example")),
                             test::page(QStringLiteral("c"), QStringLiteral("https://c.example"))},
                            {test::page(QStringLiteral("d"), QStringLiteral("https://d.example"))}});
        PageColumnsList list(f.model);
        list.resize(480, list.heightForWidth(480));
        // Fixed heights keep the distances below free of font and style: 40 is one row and 80 is
        // two.
        for (const PageListRow& row : list.rows())
            list.rowView(row.id())->setFixedHeight(40);
        QCOMPARE(f.columnIDs(), (QStringList{"a", "b+c", "d"}));

        // Dropped where it began: nothing is stored.
        QVERIFY(list.begin(QStringLiteral("p:a")));
        // 3 is far less than a row, so the page is still in its own place when it is dropped.
        list.update(3, false);
        list.end();
        QCOMPARE(f.columnIDs(), (QStringList{"a", "b+c", "d"}));

        // c out of its group, to the end.
        QVERIFY(list.begin(QStringLiteral("p:c")));
        // Two rows down takes c past d. It leaves its group and becomes a column of its own, so
        // the three columns a, b+c, d turn into the four a, b, d, c.
        list.update(80, false);
        QCOMPARE(list.drag()->proposal().size(), 4);
        list.end();
        QCOMPARE(f.columnIDs(), (QStringList{"a", "b", "d", "c"}));

        // a with Ctrl onto b's group; without Ctrl again it is a move.
        QVERIFY(list.begin(QStringLiteral("p:a")));
        // One row down puts a over b. The flag is the Ctrl key, and it is looked at anew with each
        // update: group() names b's column while it is held and is empty when it is not.
        list.update(40, true);
        QCOMPARE(list.drag()->group(), std::optional<QString>(QStringLiteral("c-2")));
        list.update(40, false);
        QCOMPARE(list.drag()->group(), std::nullopt);
        list.update(40, true);
        list.end();
        // a joins b's column and its own column goes, so four columns become three.
        QCOMPARE(f.columnIDs(), (QStringList{"a+b", "d", "c"}));

        // A page added during a drag: the drop would lose it, so nothing is stored.
        QVERIFY(list.begin(QStringLiteral("p:d")));
        list.update(120, false);
        QVERIFY(f.pages.manager.addPage(QStringLiteral("e.example"), {}, false));
        list.end();
        // The three columns from before and the one of the added page. The drag was given up, so d
        // has not moved and the new page is still stored.
        QCOMPARE(f.columnIDs().size(), 4);
        QCOMPARE(f.columnIDs().first(), QStringLiteral("a+b"));
    }

    // The add form opens and closes, and the page rows move, along their motions; under reduced
    // motion at once, to the same place.
    void pagesEaseIntoPlace_data() {
        QTest::addColumn<QString>("change");
        // The duration and the curve are those of the run with motion. The reduced run is always
        // expected to take 0 milliseconds, so it needs no column.
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QEasingCurve>("curve");
        QTest::newRow("the form opens") << "open" << 180 << TimingCurve::easeOut();
        QTest::newRow("the form closes") << "close" << 180 << TimingCurve::easeOut();
        QTest::newRow("rows reordered elsewhere") << "reorder" << 180 << TimingCurve::easeInEaseOut();
        QTest::newRow("a dragged row dropped") << "drop" << 140 << TimingCurve::easeOut();
    }
    void pagesEaseIntoPlace() {
        QFETCH(QString, change);
        QFETCH(int, milliseconds);
        QFETCH(QEasingCurve, curve);
        PagesEased reduced;
        // Each change is made twice, on a new pane with the same pages. The reduced run shows
        // where everything belongs, so a motion that stops short or leaves a wrong height behind
        // shows up as a difference.
        changePages(change, true, reduced);
        PagesEased full;
        changePages(change, false, full);
        QCOMPARE(reduced.milliseconds, 0);
        QCOMPARE(full.milliseconds, milliseconds);
        QCOMPARE(full.curve, curve);
        QCOMPARE(full.frames, reduced.frames);
        QCOMPARE(full.cardHeight, reduced.cardHeight);
    }

    // A pane's view is made once: coming back shows what changed while another pane was shown, in
    // the same view, at its top, with its own Advanced area as it was left.
    void keptPanesShowWhatChangedWhileAway() {
        FilesPaneFixture files;
        files.addTab(home + QStringLiteral("/Projects"));
        PagesPaneFixture pages;
        QList<QList<PageEntry>> columns;
        // Twenty rows are more than a window 500 high can show, so there is something to scroll.
        for (int i = 0; i < 20; ++i)
            columns.append(
                {test::page(QStringLiteral("p-%1").arg(i), QStringLiteral("https://site%1.example").arg(i))});
        pages.pages.setColumns(columns);
        SettingsPaneList::Views views;
        views.files = [&](SettingsNavigation& navigation) -> QWidget* {
            return new FilesPane(files.model, files.settings, navigation);
        };
        views.pages = [&](SettingsNavigation& navigation) -> QWidget* {
            return new PagesPane(pages.model, navigation);
        };
        // The window runs on the Files fixture's store, while the Pages pane works with its own
        // through its model. It is declared after both fixtures so that it is destroyed before the
        // models its panes use.
        Window w(files.settings, views);
        w.controller.window()->resize(800, 500);
        w.controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));

        w.controller.select(QStringLiteral("pages"));
        // A QPointer turns null when its widget is deleted, which tells a pane that was kept from
        // one that was made anew.
        const QPointer<PagesPane> pagesPane = w.controller.window()->findChild<PagesPane*>();
        QVERIFY(pagesPane);
        const QPointer<QWidget> pagesContent = pagesPane->widget();
        const QPointer<PageColumnsList> list = pagesPane->list();
        // The range is known only after the layout, and setValue() would cut 100 down to a smaller
        // maximum.
        QTRY_VERIFY(pagesPane->verticalScrollBar()->maximum() > 100);
        pagesPane->verticalScrollBar()->setValue(100);

        w.controller.select(QStringLiteral("files"));
        QVERIFY(pagesPane);
        // The pane lives on, but it is no longer among the window's children. A pane that is away
        // is taken out of the window, so findChild() can tell which one is shown.
        QVERIFY(!w.controller.window()->findChild<PagesPane*>());
        const QPointer<FilesPane> filesPane = w.controller.window()->findChild<FilesPane*>();
        QVERIFY(filesPane);
        // Opens the Advanced area of Files alone. Further down it has to be open still when Files
        // comes back, and Pages must not have taken it over.
        filesPane->findChild<AdvancedSections*>()->click();
        QVERIFY(filesPane->findChild<SettingsMenuButton*>());
        // Elsewhere, as from the panel's sidebar.
        QVERIFY(
            pages.pages.manager.addPage(QStringLiteral("docs.example.com"), QStringLiteral("Docs"), false));

        w.controller.select(QStringLiteral("pages"));
        QCOMPARE(w.controller.window()->findChild<PagesPane*>(), pagesPane.data());
        QVERIFY(!w.controller.window()->findChild<FilesPane*>());
        QCoreApplication::processEvents();
        QCOMPARE(pagesPane->widget(), pagesContent.data());
        QCOMPARE(pagesPane->list(), list.data());
        // The 20 pages from the start and the one added while Files was shown.
        QCOMPARE(list->rows().size(), 21);
        QWidget* added = list->rowView(list->rows().last().id());
        QVERIFY(added && added->isVisible());
        QCOMPARE(added->findChild<QLabel*>(QStringLiteral("pages.rowTitle"))->text(), QStringLiteral("Docs"));
        QCOMPARE(pagesPane->verticalScrollBar()->value(), 0);
        // The menu belongs to the Advanced area of Pages, which nobody has opened.
        QVERIFY(!pagesPane->findChild<SettingsMenuButton*>(QStringLiteral("setting.pages.keepRunning")));

        // Now the other way round: Files gets its second tab while Pages is shown.
        files.addTab(QStringLiteral("/srv/shared"));
        w.controller.select(QStringLiteral("files"));
        QCOMPARE(w.controller.window()->findChild<FilesPane*>(), filesPane.data());
        QCOMPARE(filesPane->tabList()->rows()->ids().size(), 2);
        QVERIFY(filesPane->tabList()->rows()->isVisible());
        QVERIFY(filesPane->findChild<SettingsMenuButton*>());
    }

    // build/artifacts/settings-files.png, settings-calendar.png (Advanced open), settings-clipboard.png,
    // settings-notes.png (web apps open) and settings-pages.png (a group, the add form open).
    void panesOnScreen() {
        FilesPaneFixture files;
        files.addTab(home + QStringLiteral("/Projects"));
        files.addTab(QStringLiteral("/srv/shared/Design Reviews"));
        test::CalendarFixture calendar;
        CalendarPaneModel calendarModel(calendar.service, calendar.settings, nullptr);
        // The spy is made before access is asked for, and the wait makes sure that the calendars
        // are there before the picture is taken.
        QSignalSpy refreshed(&calendarModel, &CalendarPaneModel::calendarsChanged);
        calendarModel.allowAccess();
        QVERIFY(refreshed.wait(5000));
        ClipboardPaneFixture clipboard;
        NotesPaneModel::Services notesServices;
        // Notes borrows the store and the dialogs of the Files fixture, so its web apps are set in
        // that store below.
        notesServices.settings = &files.settings;
        notesServices.dialogs = &files.dialogs;
        notesServices.home = home;
        NotesPaneModel notes(notesServices);
        files.settings.set(Setting::notesWebApps(),
                           QStringList{QStringLiteral("todoist"), QStringLiteral("custom")});
        PagesPaneFixture pages;
        pages.pages.setColumns(
            {{test::page(QStringLiteral("mail"), QStringLiteral("https://mail.example.com"))},
             {test::page(QStringLiteral("docs"), QStringLiteral("https://docs.example.com")),
              test::page(QStringLiteral("sheets"), QStringLiteral("https://sheets.example.com"))}});

        SettingsPaneList::Views views;
        views.files = [&](SettingsNavigation& navigation) -> QWidget* {
            return new FilesPane(files.model, files.settings, navigation);
        };
        views.calendar = [&](SettingsNavigation& navigation) -> QWidget* {
            return new CalendarPane(calendarModel, calendar.settings, navigation);
        };
        views.clipboard = [&](SettingsNavigation& navigation) -> QWidget* {
            return new ClipboardPane(clipboard.model, clipboard.clip.settings, navigation);
        };
        views.notes = [&](SettingsNavigation& navigation) -> QWidget* {
            auto* pane = new NotesPane(notes, files.settings, navigation);
            // Done while the view is made, because the pane does not exist before the controller
            // asks for it.
            pane->setShowsWebApps(true);
            return pane;
        };
        views.pages = [&](SettingsNavigation& navigation) -> QWidget* {
            auto* pane = new PagesPane(pages.model, navigation);
            pane->setAdding(true);
            return pane;
        };
        Window w(files.settings, views);
        // Selects a pane, lets the waiting events lay it out and saves the whole window. The
        // window has to be shown before the first call. A picture that cannot be written fails the
        // case.
        const auto shoot = [&](const QString& pane, const QString& file) {
            w.controller.select(pane);
            QCoreApplication::processEvents();
            QVERIFY(w.controller.window()->grab().save(test::artifactsPath(file)));
        };
        w.controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));
        shoot(QStringLiteral("files"), QStringLiteral("settings-files.png"));
        shoot(QStringLiteral("clipboard"), QStringLiteral("settings-clipboard.png"));
        shoot(QStringLiteral("notes"), QStringLiteral("settings-notes.png"));
        shoot(QStringLiteral("pages"), QStringLiteral("settings-pages.png"));
        // The calendar takes more steps than shoot() has. Its Advanced area has to be set open
        // before select(), which is when its view is made.
        w.controller.navigation().setAdvancedOpen({QStringLiteral("calendar")});
        w.controller.select(QStringLiteral("calendar"));
        // Only the selected pane is in the window, so the first row found is one of the
        // calendar's.
        auto* row = w.controller.window()->findChild<DisclosureRow*>();
        QVERIFY(row);
        row->setExpanded(true);
        auto* form = w.controller.window()->findChild<CalendarPane*>();
        // The expanded row makes the form taller. Without the new size, the maximum read on the
        // next line could still be the one from before, and the picture would miss the end of the
        // form.
        form->widget()->adjustSize();
        form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
        QVERIFY(
            w.controller.window()->grab().save(test::artifactsPath(QStringLiteral("settings-calendar.png"))));
    }
};

BRINDLET_TEST(TestToolPanes)
#include "tst_ToolPanes.moc"
