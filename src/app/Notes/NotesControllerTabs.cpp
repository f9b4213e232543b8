// The notes column's tabs and header, and its folder tabs.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/NotesWebArea.h"
#include "app/Notes/OpenNote.h"
#include "app/Web/PageView.h"
#include "app/Web/SignInForm.h"
#include "core/Columns/TabOrder.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Shortcuts.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QUuid>

namespace brindlet {

namespace {

// Shortens a path inside the home folder. With the home "/home/ann", "/home/ann/Notes" becomes
// "~/Notes". The slash in the comparison keeps "/home/anna" from matching.
QString tilde(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

} // namespace

QString NotesController::title() const {
    return tr("Notes");
}

// The order is the main folder's tab, the folder tabs, then the web apps. moveTab() takes its
// indexes apart by this order, so both must change together.
QList<HeaderTab> NotesController::tabs() const {
    QList<HeaderTab> tabs;
    const FolderLocation location = m_services.settings.value(Setting::notesLocation());
    tabs.append({notesTabID, tr("Notes"), QStringLiteral("note.text"),
                 location.reference ? tilde(location.reference->path) : tr("Brindlet’s own folder")});
    for (const FolderReference& reference : m_services.settings.value(Setting::notesFolderTabs()))
        tabs.append({reference.id, reference.name, QStringLiteral("folder"), tilde(reference.path)});
    for (const NotesWebApp app : webApps())
        tabs.append({rawValue(app), m_web->tabTitle(app), QStringLiteral("globe"), brindlet::title(app)});
    return tabs;
}

bool NotesController::isFolderTab(const QString& id) const {
    if (id == notesTabID)
        return true;
    // Reads the settings afresh, so a tab counts as a folder tab as soon as its reference is
    // stored and no longer once it is removed.
    for (const FolderReference& reference : m_services.settings.value(Setting::notesFolderTabs()))
        if (reference.id == id)
            return true;
    return false;
}

// The stored id counts only while a tab has it. Otherwise, as after a web app was taken out of the
// settings, the answer is the folder the library wants, and wantedFolder() in turn falls back to
// the main folder.
std::optional<QString> NotesController::selectedTab() const {
    const QString selected = m_services.settings.value(Setting::notesSelectedTab());
    for (const HeaderTab& tab : tabs())
        if (tab.id == selected)
            return selected;
    return m_library->wantedFolder().id;
}

void NotesController::selectTab(const QString& id) {
    if (id == selectedTab().value_or(notesTabID))
        return;
    // Stored first, because showSelectedTab() takes the tab from the settings and not from an
    // argument.
    m_services.settings.set(Setting::notesSelectedTab(), id);
    showSelectedTab();
    usage(QStringLiteral("notes.tab"));
}

// Brings the column in line with the selected tab. A folder tab also becomes the library's wanted
// folder. A web tab leaves that setting as it is, so search() can go back from a web page to the
// folder shown before.
void NotesController::showSelectedTab() {
    const QString tab = selectedTab().value_or(notesTabID);
    if (isFolderTab(tab)) {
        m_web->hide();
        // wantedFolder() reads this setting, so a new value here is what makes needsLoading()
        // true. Nothing is loaded in this method itself.
        if (m_services.settings.value(Setting::notesFolderTab()) != tab)
            m_services.settings.set(Setting::notesFolderTab(), tab);
    } else {
        // The open note is saved before a web page takes the place of the notes.
        if (OpenNote* note = openNote())
            note->save();
        m_web->show(tab);
    }
    headerChanged();
}

// The index counts over all tabs, while folders and web apps are stored in two separate lists. It
// is therefore turned into a position in the list that holds the tab. The main folder's tab is in
// neither list, so its id changes nothing.
void NotesController::moveTab(const QString& id, int index) {
    const QList<FolderReference> references = m_services.settings.value(Setting::notesFolderTabs());
    for (qsizetype i = 0; i < references.size(); ++i) {
        if (references[i].id != id)
            continue;
        // One is taken off for the main folder's tab, which comes first: header index 2 is
        // position 1 among the folder tabs.
        m_services.settings.set(Setting::notesFolderTabs(), TabOrder::moved(references, i, index - 1, 0));
        usage(QStringLiteral("notes.tabMoved"));
        return;
    }
    const QStringList apps = m_services.settings.value(Setting::notesWebApps());
    const qsizetype j = apps.indexOf(id);
    if (j < 0)
        return;
    // The folder tabs come off too. With two of them, header index 4 becomes 4 - 1 - 2 = 1 in the
    // list of web apps.
    m_services.settings.set(Setting::notesWebApps(),
                            TabOrder::moved(apps, j, index - 1 - references.size(), 0));
    usage(QStringLiteral("notes.tabMoved"));
}

std::optional<ColumnContent::NewTabTitles> NotesController::newTabTitles() const {
    return NewTabTitles{tr("Add Folder as Tab"), tr("Add Folder as Tab…")};
}

void NotesController::newTab(QWidget* from) {
    Q_UNUSED(from);
    addFolderTab();
}

QList<HeaderButton> NotesController::buttons() const {
    QList<HeaderButton> buttons;
    // The buttons can outlive this controller, so each action checks the guarded pointer before it
    // uses the plain one. The const is cast away because the actions call methods that change the
    // controller, while building the buttons does not.
    QPointer<const NotesController> self(this);
    auto* controller = const_cast<NotesController*>(this);
    // Over a web page the note buttons would have nothing to act on, so reloading is the one
    // button there.
    if (showsWebApp()) {
        buttons.append({QStringLiteral("notes.web.reload"), QStringLiteral("arrow.clockwise"), tr("Reload"),
                        tr("Reload the page"), false, std::nullopt,
                        HeaderButton::Action{[self, controller](QWidget*) {
                            if (self && controller->webArea())
                                controller->webArea()->reload();
                        }}});
        return buttons;
    }
    // The mode decides the set: the editor alone gets the way back, the list alone gets no menu
    // for the note, and search is offered wherever the list can be seen. A mode that is neither of
    // the two gets both search and the note's menu.
    const NotesColumnView::Mode mode = m_columnView->mode();
    if (mode == NotesColumnView::Mode::editor)
        buttons.append({QStringLiteral("notes.back"), QStringLiteral("chevron.left"), tr("All Notes"),
                        tr("Back to the list of notes"), false, std::nullopt,
                        HeaderButton::Action{[self, controller](QWidget*) {
                            if (self)
                                controller->showList();
                        }}});
    buttons.append({QStringLiteral("notes.new"), QStringLiteral("plus"), tr("New Note"),
                    tr("New note") + Shortcuts::hint(u"notes.newNote"), false, std::nullopt,
                    HeaderButton::Action{[self, controller](QWidget*) {
                        if (self)
                            controller->newNote(QString());
                    }}});
    if (mode != NotesColumnView::Mode::editor)
        buttons.append({QStringLiteral("notes.search"), QStringLiteral("magnifyingglass"), tr("Search"),
                        tr("Search notes"), isSearching(), std::nullopt,
                        HeaderButton::Action{[self, controller](QWidget*) {
                            if (!self)
                                return;
                            if (controller->isSearching())
                                controller->exitSearch();
                            else
                                controller->beginSearch();
                        }}});
    if (mode != NotesColumnView::Mode::list && hasOpenNote()) {
        // The name is fixed when the buttons are built, so the menu is for the note open at that
        // time. headerChanged() has to follow a change of note for the menu to fit.
        const QString name = openName().value_or(QString());
        buttons.append({QStringLiteral("notes.more"), QStringLiteral("ellipsis.circle"), tr("Note"),
                        tr("This note"), false, std::nullopt,
                        HeaderButton::Menu{[self, controller, name]() -> std::unique_ptr<QMenu> {
                            // The caller gets an empty menu and not a null pointer when the
                            // controller is gone.
                            if (!self)
                                return std::make_unique<QMenu>();
                            return controller->m_actions->noteMenu(name);
                        }}});
    }
    return buttons;
}

std::unique_ptr<QMenu> NotesController::menu(const QString& tabId) {
    auto menu = std::make_unique<QMenu>();
    QPointer<NotesController> self(this);
    const QList<FolderReference> references = m_services.settings.value(Setting::notesFolderTabs());
    // The iterator points into the local list and ends with this call, so the actions below
    // capture the tab's id instead.
    const auto reference = std::find_if(references.begin(), references.end(),
                                        [&](const FolderReference& r) { return r.id == tabId; });
    // A folder on disk stands behind the main tab and the folder tabs, but not behind a web app,
    // whose menu therefore has the last entry alone. The main tab can be shown but not removed.
    if (tabId == notesTabID || reference != references.end()) {
        menu->addAction(tr("Show in File Manager"), [self, tabId] {
            if (self)
                self->showFolderInFileManager(tabId);
        });
    }
    if (reference != references.end()) {
        //: Notes: the value is the tab's folder name
        menu->addAction(tr("Remove “%1” Tab").arg(reference->name), [self, tabId] {
            if (self)
                self->removeFolderTab(tabId);
        });
    }
    // Avoids a separator at the top of a web app's menu, where nothing comes before it.
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(tr("Add Folder as Tab…"), [self] {
        if (self)
            self->addFolderTab();
    });
    return menu;
}

// Picks what gets the keyboard for what the column shows now. Null means that a web app is shown
// without a page to focus.
QWidget* NotesController::preferredFocusWidget() const {
    if (showsWebApp()) {
        PageView* page = webArea() ? webArea()->webView() : nullptr;
        if (!page)
            return nullptr;
        // A sign-in form lies in front of the page. With a name already filled in, typing goes
        // straight to the password.
        if (const SignInForm* form = page->signIn.form)
            return form->nameField()->text().isEmpty() ? form->nameField() : form->passwordField();
        return page->widget();
    }
    if (m_columnView->mode() == NotesColumnView::Mode::list)
        return &listView();
    // The editor's page takes the focus where there is one, and the view around it stands in until
    // then.
    return editorView().editor().page() ? editorView().editor().page()->widget() : &editorView();
}

void NotesController::addFolderTab() {
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.prompt = tr("Add Folder");
    panel.message = tr("Choose a folder to show as a tab in Notes.");
    std::optional<QString> chosen;
    // The panel's answer is handed out through the captured variable, because the value returned
    // to runModal() is not used here. Without a chosen folder nothing is added.
    runModal([&] {
        chosen = m_services.dialogs.choose(panel);
        return 0;
    });
    if (chosen)
        addFolderTab(*chosen);
}

void NotesController::addFolderTab(const QString& path) {
    const QFileInfo info(path);
    FolderReference reference;
    // The id is made up anew each time, so the same folder can be added twice and still gives two
    // separate tabs.
    reference.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A path such as "/" has no last part to use as a name, so the whole path becomes the tab's
    // title.
    reference.name = info.fileName().isEmpty() ? path : info.fileName();
    reference.path = info.absoluteFilePath();
    reference.bookmark = reference.path.toUtf8();
    QList<FolderReference> references = m_services.settings.value(Setting::notesFolderTabs());
    references.append(reference);
    // Stored before the tab is selected: selectedTab() accepts only ids that tabs() lists, and
    // would otherwise fall back to another folder.
    m_services.settings.set(Setting::notesFolderTabs(), references);
    selectTab(reference.id);
    usage(QStringLiteral("notes.tabAdded"));
}

void NotesController::removeFolderTab(const QString& id) {
    QList<FolderReference> references = m_services.settings.value(Setting::notesFolderTabs());
    const auto removed = std::remove_if(references.begin(), references.end(),
                                        [&](const FolderReference& reference) { return reference.id == id; });
    // An unknown id, such as that of the main tab or of a web app, leaves the settings untouched.
    if (removed == references.end())
        return;
    references.erase(removed, references.end());
    // Both selections move to the main tab before the shorter list is stored, so neither of them
    // names a tab that no longer exists.
    if (m_services.settings.value(Setting::notesSelectedTab()) == id)
        m_services.settings.set(Setting::notesSelectedTab(), notesTabID);
    if (m_services.settings.value(Setting::notesFolderTab()) == id)
        m_services.settings.set(Setting::notesFolderTab(), notesTabID);
    m_services.settings.set(Setting::notesFolderTabs(), references);
    m_openNoteByFolder.remove(id);
    showSelectedTab();
    usage(QStringLiteral("notes.tabRemoved"));
}

// Points the shown tab to another folder, for example when its own is missing. The main tab and a
// folder tab take different ways because they are stored in different settings.
void NotesController::locateFolder() {
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.prompt = tr("Use for Notes");
    panel.message = tr("Choose the folder with your notes.");
    std::optional<QString> chosen;
    runModal([&] {
        chosen = m_services.dialogs.choose(panel);
        return 0;
    });
    if (!chosen)
        return;
    const QFileInfo info(*chosen);
    const QString shown = m_library->shownFolderID();
    if (shown == notesTabID) {
        // A fresh id changes the key by which needsLoading() compares locations, so the library
        // sees that the main folder is a different one.
        FolderReference reference{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                  info.fileName(), info.absoluteFilePath().toUtf8(), info.absoluteFilePath()};
        m_services.settings.set(Setting::notesLocation(), FolderLocation::custom(reference));
        return;
    }
    QList<FolderReference> references = m_services.settings.value(Setting::notesFolderTabs());
    for (FolderReference& reference : references) {
        if (reference.id != shown)
            continue;
        // The tab keeps its id, and with it its place and its selection. For the same reason
        // needsLoading() notices no change, so load() is called directly below.
        reference.path = info.absoluteFilePath();
        reference.bookmark = reference.path.toUtf8();
        m_services.settings.set(Setting::notesFolderTabs(), references);
        m_library->load();
        return;
    }
}

std::optional<QString> NotesController::folderPathOf(const QString& id) const {
    // The path the library has resolved goes before the stored one, which may be out of date.
    if (id == m_library->shownFolderID() && m_library->folder())
        return *m_library->folder();
    if (id == notesTabID) {
        const FolderLocation location = m_services.settings.value(Setting::notesLocation());
        // Without a chosen location the main tab's folder is the standard one inside the data
        // folder.
        return location.reference ? location.reference->path
                                  : m_dataFolder + QLatin1Char('/') + NotesLibrary::standardFolderName;
    }
    for (const FolderReference& reference : m_services.settings.value(Setting::notesFolderTabs()))
        if (reference.id == id)
            return reference.path;
    return std::nullopt;
}

void NotesController::showFolderInFileManager(const QString& id) {
    if (const std::optional<QString> path = folderPathOf(id))
        revealFile(*path);
}

// Several calls in one turn of the event loop lead to a single switch. Removing a tab, for
// instance, can write three settings in a row, and the queued step looks only at how they stand in
// the end.
void NotesController::foldersChanged() {
    headerChanged();
    if (m_folderSwitchScheduled)
        return;
    m_folderSwitchScheduled = true;
    QPointer<NotesController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before the work starts, so a change made during the switch schedules a step
            // of its own.
            self->m_folderSwitchScheduled = false;
            self->headerChanged();
            if (self->m_library->needsLoading())
                self->switchFolder();
        },
        Qt::QueuedConnection);
}

// Leaves one folder and loads the next. What belongs to the old folder is read and put away first,
// because load() replaces the library's shown folder and its notes.
void NotesController::switchFolder() {
    const QString old = m_library->shownFolderID();
    // Remembered per folder, so that coming back opens the same note. It has to be read before the
    // session leaves the note.
    if (const std::optional<QString> name = openName())
        m_openNoteByFolder.insert(old, *name);
    else
        m_openNoteByFolder.remove(old);
    if (isSearching())
        exitSearch();
    m_session->leave();
    editor().load(QString(), m_services.settings.value(Setting::notesPlainMarkdown()), std::nullopt);
    hideStatus();
    listView().clearChoice();
    m_showsListAlone = false;
    m_columnView->setNeedsLayout();
    const QString wanted = m_library->wantedFolder().id;
    // Empty when no note is remembered for the wanted folder. It is written before the session is
    // told to restore at the next listing.
    m_services.settings.set(Setting::notesOpenNote(), m_openNoteByFolder.value(wanted));
    m_session->restoreAtNextListing();
    rebuildList();
    // Matched by busyEnded() after the load. This relies on load() finishing its future even when
    // a newer load has overtaken it.
    m_actions->busyBegan();
    QPointer<NotesController> self(this);
    const auto load = [self] {
        if (!self)
            return;
        continueOn(self->m_library->load(), self.data(), [self] {
            if (!self)
                return;
            self->m_actions->busyEnded();
            self->headerChanged();
        });
    };
    // If the session is still leaving the old note, the new folder waits until that is done.
    if (m_session->isLeaving())
        continueOn(m_session->leavingDone(), this, load);
    else
        load();
    usage(QStringLiteral("notes.folderShown"));
}

void NotesController::webAppsChanged() {
    // When the selected web app was removed from the settings, selectedTab() already answers with
    // a folder tab.
    const QString tab = selectedTab().value_or(notesTabID);
    if (isFolderTab(tab)) {
        if (showsWebApp())
            m_web->hide();
    } else {
        m_web->show(tab);
    }
    headerChanged();
}

} // namespace brindlet
