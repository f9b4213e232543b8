/*
 * Builds the parts of the notes column, connects them and passes calls between them. The list, the
 * session and the actions call back through the column interfaces this class implements; the view
 * reaches it through signals and function hooks, and the settings through observers. Which of list
 * and note shows is not decided here: the view asks for the open note, m_showsListAlone and a
 * setting at each layout, so a change to any of these needs a layout pass to be seen. On the way
 * out the hooks are undone before the view is deleted.
 */
#include "app/Notes/NotesController.h"

#include "app/Environment/ClipboardWriter.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NoteLanguages.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Notes/NoteCommand.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/LocalVolumeFacts.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"
#include "platform/Headless/WindowChoice.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>

namespace brindlet {

// Builds in order of dependence: the view and the library first, then the list, the session, the
// actions and the web tabs, which take references to the earlier ones. The callbacks go in once
// these exist, because they capture pointers to them, and loading comes near the end, when a
// change has somewhere to go.
NotesController::NotesController(Services services, const QString& dataFolder,
                                 std::shared_ptr<const AppLanguage> language)
    : m_services(std::move(services)), m_dataFolder(dataFolder),
      m_events(std::make_unique<InotifyFolderEvents>()) {
    m_services.trace.note(QStringLiteral("notes.make"));
    auto* editorView = new NoteEditorView(m_services.clock,
                                          m_services.page ? m_services.page : NoteEditorView::enginePage());
    m_columnView = new NotesColumnView(editorView);
    NotesLibrary::Services library{m_services.settings,
                                   dataFolder,
                                   *m_events,
                                   std::make_shared<LocalFileSystem>(),
                                   m_services.trash ? m_services.trash : std::make_shared<SystemTrash>(),
                                   std::make_shared<TemporaryFolder>(TemporaryFolder::standardPath()),
                                   NoteLanguages::of(std::move(language))};
    // Without this hook the library keeps the reader it sets up for itself.
    if (m_services.readFile)
        library.reader = [readFile = m_services.readFile](const QString& path, qint64 limit) {
            return readFile(path, limit);
        };
    m_library = std::make_unique<NotesLibrary>(std::move(library));
    // The controller serves as the column of the list, the session and the actions, through a
    // separate interface for each; the cast names the one meant.
    m_list = std::make_unique<NotesListController>(static_cast<NotesListController::Column&>(*this),
                                                   *m_library, m_services.settings, m_services.clock,
                                                   *m_columnView, m_services.runSearch);
    connect(m_list.get(), &NotesListController::rowsShown, this, [this] { headerChanged(); });
    m_session = std::make_unique<NoteSession>(
        static_cast<NoteSession::Column&>(*this),
        NoteSession::Services{m_services.trace, m_services.settings, m_services.clock, m_services.dialogs,
                              *m_library, *m_columnView, m_services.readFile, m_dataFolder});
    connect(m_session.get(), &NoteSession::opened, this, &NotesController::noteOpened);
    connect(m_session.get(), &NoteSession::discarded, this, &NotesController::noteDiscarded);
    // Must come before the actions are made, since they are handed this pointer in their services.
    if (!m_services.volumes)
        m_services.volumes = std::make_shared<LocalVolumeFacts>();
    m_actions = std::make_unique<NotesActions>(
        static_cast<NotesActions::Column&>(*this),
        NotesActions::Services{m_services.settings, m_services.dialogs, *m_library, *m_session, *m_list,
                               *m_columnView, m_services.volumes, m_services.dropHover,
                               m_services.dropEnded});
    m_web = std::make_unique<NotesWebTabs>(
        NotesWebTabs::Services{m_services.settings, m_services.clock, *m_columnView, m_services.makeWebView,
                               m_services.signIns, m_services.askAppLink, m_services.loadsWebPages});
    connect(m_web.get(), &NotesWebTabs::openElsewhereRequested, this, &NotesController::outside);
    // Read before the width signal is connected and before the first real layout, so the list
    // starts at its stored width.
    m_columnView->setListWidth(double(m_services.settings.value(Setting::notesListWidth())));
    installViewCallbacks();
    configureEditor();
    // Connected before load() below, so a change reported during loading is not missed.
    connect(m_library.get(), &NotesLibrary::changed, this, &NotesController::libraryChanged);
    observeSettings();
    editorView->setShowsFormattingBar(m_services.settings.value(Setting::notesFormattingBar()));
    editor().moveTickedDown = m_services.settings.value(Setting::notesMoveTickedDown());
    editor().setCopyMarkdown(m_services.settings.value(Setting::notesCopyMarkdown()));
    editor().setPageZoom(Theme::textScale());
    listView().headless = m_services.headless || !WindowChoice::systemDrags();
    listView().keepDatesCurrent(m_services.clock, [this] { m_list->followDay(); });
    // With no tab chosen the notes tab is assumed. Any other tab that is not a folder belongs to
    // the web tabs.
    if (const QString tab = selectedTab().value_or(notesTabID); !isFolderTab(tab))
        m_web->show(tab);
    rebuildList();
    m_library->load();
    m_session->tellAboutRescuedNotes(m_library->firstTidied());
}

// Takes the column apart from the outside in: first the settings and the library, which could call
// in at any moment, then the web page, then the view's connections, and last the view itself. The
// list, session and actions are members and outlive this body, so pointers to them held by the
// view stay good until it is deleted.
NotesController::~NotesController() {
    m_observations.clear();
    if (m_library)
        m_library->disconnect(this);
    // The web page goes before the column that holds it.
    m_web.reset();
    // A parent widget may have deleted the view already; then its connections have gone with it.
    if (!m_columnView)
        return;
    // Nothing of the view may call back into a controller that is going.
    NoteEditor& editor = this->editor();
    editor.disconnect(this);
    // disconnect() ends signal connections only. Function hooks such as this one have to be
    // emptied one by one.
    editor.takeCommand = nullptr;
    m_columnView->inputs = {};
    m_columnView->disconnect(this);
    m_columnView->drops = {};
    listView().drops = {};
    listView().disconnect(this);
    // Several list signals are connected straight to the actions, and disconnecting from this
    // object does not reach those.
    listView().disconnect(m_actions.get());
    listView().mimeFor = nullptr;
    // The session holds references to the view, so it has to finish while the view and its editor
    // still exist.
    m_session->columnClosing();
    delete m_columnView.data();
}

QWidget* NotesController::view() {
    return m_columnView;
}

NotesColumnView& NotesController::columnView() const {
    return *m_columnView;
}

NoteEditorView& NotesController::editorView() const {
    return m_columnView->editorView();
}

NotesListView& NotesController::listView() const {
    return m_columnView->listView();
}

NoteEditor& NotesController::editor() const {
    return editorView().editor();
}

// Connects the view to the parts behind it. Needs the list controller and the actions to exist, as
// their pointers are captured or used as receivers here.
void NotesController::installViewCallbacks() {
    NotesColumnView& column = *m_columnView;
    // These are asked anew at each layout pass, so nothing has to be copied into the view when a
    // note opens or a setting changes.
    column.inputs.hasOpenNote = [this] { return hasOpenNote(); };
    column.inputs.showsListAlone = [this] { return m_showsListAlone; };
    column.inputs.listBesideNote = [this] {
        return m_services.settings.value(Setting::notesListBesideNote());
    };
    connect(&column, &NotesColumnView::modeChanged, this, [this] { headerChanged(); });
    // The setting holds whole numbers: a width of 240.7 is stored as 240.
    connect(&column, &NotesColumnView::listWidthChanged, this,
            [this](double width) { m_services.settings.set(Setting::notesListWidth(), qint64(width)); });
    connect(&column, &NotesColumnView::wideEnoughForNote, this, &NotesController::openFirstBesideList);
    // A plain pointer is enough for the view's hooks, because the destructor deletes the view
    // while the actions still exist.
    NotesActions* actions = m_actions.get();
    const NoteFileDrops drops{[actions](const QMimeData* data, Qt::KeyboardModifiers modifiers) {
                                  return actions->dragOperation(data, modifiers);
                              },
                              [actions](const QMimeData* data, Qt::KeyboardModifiers modifiers) {
                                  return actions->importDrop(data, modifiers);
                              },
                              [actions] { actions->dragEnded(); }};
    // The column and the list share one set of handlers, so a file dropped on either is judged and
    // imported the same way.
    column.drops = drops;
    column.listView().drops = drops;
    connect(&column.newNoteBar(), &NewNoteBar::newNoteRequested, actions,
            [actions] { actions->newNote(QString()); });
    FilesSearchBar& search = column.searchBar();
    connect(&search, &FilesSearchBar::textChanged, m_list.get(), &NotesListController::searchTextChanged);
    connect(&search, &FilesSearchBar::ended, this, [this] {
        exitSearch();
        listView().setFocus();
    });
    // Leaving the search field puts the keyboard in the list. With nothing selected the first row
    // is chosen, so that the arrow keys have a place to start; an existing selection is left
    // alone, and an empty list gets focus only.
    connect(&search, &FilesSearchBar::movedOut, this, [this] {
        NotesListView& list = listView();
        list.setFocus();
        if (!list.selectionModel()->hasSelection() && !list.entries().isEmpty())
            list.selectionModel()->setCurrentIndex(list.model()->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect);
    });
    connect(&column.stateView(), &FilesStateView::locateRequested, this, [this] { locateFolder(); });
    // A missing folder that belongs to a tab loses its tab. The main notes folder cannot be
    // removed, so its location goes back to the standard one, and the settings observer then
    // handles the change.
    connect(&column.stateView(), &FilesStateView::removeRequested, this, [this] {
        const QString id = m_library->shownFolderID();
        if (id != notesTabID)
            removeFolderTab(id);
        else
            m_services.settings.set(Setting::notesLocation(), FolderLocation::standard());
    });
    NotesListView& list = column.listView();
    connect(&list, &NotesListView::openRequested, this, &NotesController::open);
    // Moving through the list with the keys opens notes only beside the list. In a list-only
    // column, opening one would replace the list under the user's fingers. The focus stays in the
    // list so the keys keep working there.
    connect(&list, &NotesListView::keySelected, this, [this](const QString& name) {
        if (m_columnView->mode() == NotesColumnView::Mode::split)
            open(name, false);
    });
    connect(&list, &NotesListView::starClicked, actions, &NotesActions::toggleFavorite);
    connect(&list, &NotesListView::deleteRequested, actions, &NotesActions::confirmDelete);
    connect(&list, &NotesListView::undoRequested, actions, &NotesActions::undo);
    connect(&list, &NotesListView::redoRequested, actions, &NotesActions::redo);
    list.canUndo = [actions] { return actions->canUndo(); };
    list.canRedo = [actions] { return actions->canRedo(); };
    list.menuFor = [actions](const QString& name) { return actions->menu(name, true); };
    list.clock = &m_services.clock;
    connect(&list, &NotesListView::favoritesReordered, this,
            [this](const QStringList& order) { m_library->orderFavorites(order); });
    // Gives a dragged row in two forms: the bare file name under the app's own type, and a file
    // URL that other programs understand. With no folder there is no path to offer, and the result
    // is null.
    list.mimeFor = [this](const QString& name) -> std::unique_ptr<QMimeData> {
        const std::optional<QString> folder = m_library->folder();
        if (!folder)
            return nullptr;
        auto data = std::make_unique<QMimeData>();
        data->setData(NotesListView::noteType, name.toUtf8());
        data->setUrls({QUrl::fromLocalFile(*folder + QLatin1Char('/') + name)});
        return data;
    };
    connect(&list, &NotesListView::dragOutBegan, this, [this] {
        if (m_services.dragOutBegan)
            m_services.dragOutBegan();
    });
    connect(&list, &NotesListView::dragOutEnded, this, [this] {
        if (m_services.dragOutEnded)
            m_services.dragOutEnded();
    });
    list.takeShortcut = [actions](QKeyEvent* event) { return actions->takeShortcut(event); };
}

// Follows later changes of the settings; the constructor applies the starting values itself. The
// observations are kept in m_observations so the destructor can drop them before anything they use
// goes away.
void NotesController::observeSettings() {
    SettingsStore& settings = m_services.settings;
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::notesPreviewLines().erased()},
                                              [this](const QString&) { rebuildList(); }));
    m_observations.push_back(settings.observe(
        QList<AnySettingKey>{Setting::notesFormattingBar().erased()}, [this](const QString&) {
            editorView().setShowsFormattingBar(m_services.settings.value(Setting::notesFormattingBar()));
        }));
    // The view reads this setting through its inputs, so asking for a pass is enough.
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::notesListBesideNote().erased()},
                                              [this](const QString&) { m_columnView->setNeedsLayout(); }));
    m_observations.push_back(settings.observe(
        QList<AnySettingKey>{Setting::notesMoveTickedDown().erased(), Setting::notesCopyMarkdown().erased()},
        [this](const QString&) {
            editor().moveTickedDown = m_services.settings.value(Setting::notesMoveTickedDown());
            editor().setCopyMarkdown(m_services.settings.value(Setting::notesCopyMarkdown()));
        }));
    // The plain rule goes first, so the header is refreshed with the editor already in its new
    // state.
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::notesPlainMarkdown().erased()},
                                              [this](const QString&) {
                                                  applyPlainRule();
                                                  headerChanged();
                                              }));
    // The folder's location, the set of folder tabs and the chosen tab share one handler, since
    // each can change which folder is shown.
    m_observations.push_back(settings.observe(QList<AnySettingKey>{Setting::notesLocation().erased(),
                                                                   Setting::notesFolderTabs().erased(),
                                                                   Setting::notesFolderTab().erased()},
                                              [this](const QString&) { foldersChanged(); }));
    m_observations.push_back(settings.observe(
        QList<AnySettingKey>{Setting::notesWebApps().erased(), Setting::notesCustomWebApp().erased()},
        [this](const QString&) { webAppsChanged(); }));
}

void NotesController::configureEditor() {
    NoteEditor& editor = this->editor();
    connect(&editor, &NoteEditor::textChanged, this, [this] {
        // Typing with no note open starts one. This has to come before the lookup below, so the
        // new note also hears of its first change.
        if (!hasOpenNote())
            adoptTypingAsNewNote();
        if (OpenNote* note = openNote())
            note->textDidChange();
        m_list->dropHighlights();
    });
    connect(&editor, &NoteEditor::keyTyped, this, [this] {
        if (OpenNote* note = openNote())
            note->keyTyped();
    });
    connect(&editor, &NoteEditor::openLinkRequested, this, &NotesController::openLink);
    connect(&editor, &NoteEditor::copyLinkRequested, this, &NotesController::copyToPasteboard);
    connect(&editor, &NoteEditor::copyTextRequested, this, &NotesController::copyToPasteboard);
    // Guarded, unlike the view's hooks: once the actions are gone the command is reported as not
    // taken.
    QPointer<NotesActions> actions(m_actions.get());
    editor.takeCommand = [actions](NoteCommand command) { return actions && actions->takeCommand(command); };
}

// A note counts as plain when the setting says so or when it is large, so a large note stays
// unstyled even with the setting off. With no note open the setting alone decides.
void NotesController::applyPlainRule() {
    const OpenNote* note = openNote();
    const bool plain = m_services.settings.value(Setting::notesPlainMarkdown()) || (note && note->isLarge());
    // Styling is switched only on a real change, so calling this again costs nothing.
    if (editor().isPlain() != plain)
        editor().setStyled(!plain);
}

// The cache goes before the rebuild, so the new rows are not made from entries of the old text
// size. The rebuild can lose the selection, so the open note is selected again afterwards.
void NotesController::textSizeChanged() {
    m_list->clearCache();
    rebuildList();
    listView().select(openName());
    editor().setPageZoom(Theme::textScale());
    headerChanged();
}

// Selecting again after the reload keeps the open note's row marked.
void NotesController::reloadList() {
    listView().reload();
    listView().select(openName());
}

void NotesController::usage(const QString& event, const UsageLog::Fields& fields) {
    if (m_services.usage)
        m_services.usage(event, fields);
}

// The hold is released as soon as the dialog returns, so what the caller does with the answer runs
// without it. With no hook set the dialog simply runs.
int NotesController::runModal(const std::function<int()>& dialog) {
    if (m_services.holdModal)
        m_services.holdModal(true);
    const int answer = dialog();
    if (m_services.holdModal)
        m_services.holdModal(false);
    return answer;
}

// Errors appear in the editor view's status, whichever part reports them; hideStatus() clears it
// by showing an empty text.
void NotesController::showError(const QString& text) {
    editorView().showStatus(text, true);
}

void NotesController::hideStatus() {
    editorView().showStatus(QString(), false);
}

void NotesController::outside(const QUrl& url) {
    bool opened = true;
    if (m_services.openOutside)
        opened = m_services.openOutside(url);
    else
        opened = QDesktopServices::openUrl(url);
    // When nothing opened, the hand-off tells the user and the note stays in sight.
    if (opened && m_services.stepAside)
        m_services.stepAside();
}

// Steps aside without looking at a result, unlike outside(), which stays when nothing opened.
void NotesController::revealFile(const QString& path) {
    if (m_services.reveal)
        m_services.reveal({QUrl::fromLocalFile(path)});
    if (m_services.stepAside)
        m_services.stepAside();
}

void NotesController::copyToPasteboard(const QString& text) {
    if (m_services.clipboard) {
        m_services.clipboard->copyText(text);
        return;
    }
    // The given clipboard writer takes precedence; this is the fallback.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void NotesController::open(const QString& name, bool focusEditor) {
    m_session->open(name, focusEditor);
}

void NotesController::showNote(bool focusEditor) {
    // Must be cleared before the layout, or a narrow column would go on showing the list instead
    // of the note.
    m_showsListAlone = false;
    showEditor(focusEditor);
}

void NotesController::showEditor(bool focus) {
    // Laid out at once, not queued: the mode read below has to be the new one, and the editor has
    // to be visible to take the focus. When the note stands alone it gets the focus even unasked,
    // because the list is hidden then.
    m_columnView->layoutNow();
    headerChanged();
    if (focus || m_columnView->mode() == NotesColumnView::Mode::editor)
        editor().focus();
}

void NotesController::noteOpened(const QString& name) {
    m_list->highlightSearch();
    listView().select(name);
}

void NotesController::noteDiscarded() {
    // Once no note is open the mode is the list whatever this says. Clearing it keeps an old
    // choice from hiding the next note.
    m_showsListAlone = false;
    m_columnView->setNeedsLayout();
    headerChanged();
}

void NotesController::adoptTypingAsNewNote() {
    m_session->adoptTyping();
    // The new note has no row yet, so a row left selected would point at another note.
    listView().clearChoice();
    headerChanged();
}

// The session hears first, so the open note is settled before the rows are built. Only then can it
// be seen whether no note is open and the first one should fill the space.
void NotesController::libraryChanged() {
    m_session->libraryChanged();
    rebuildList();
    openFirstBesideList();
}

// Fills the empty half of a wide column with the first favourite, or the first other note when
// there are no favourites. It holds back while a note is open, the library is not ready, a search
// runs or a web app shows, and when the split is off or the column is under 520. Called both when
// the library changes and when the column grows, so either may come last. The focus is left where
// it is.
void NotesController::openFirstBesideList() {
    if (hasOpenNote() || !m_library->isLoaded() || m_library->needsLoading() || isSearching() ||
        showsWebApp() || !m_services.settings.value(Setting::notesListBesideNote()) ||
        m_columnView->width() < NotesColumnView::splitWidth)
        return;
    const NotesLibrary::Ordered& ordered = m_library->ordered();
    if (!ordered.favorites.isEmpty())
        open(ordered.favorites.first().fileName(), false);
    else if (!ordered.others.isEmpty())
        open(ordered.others.first().fileName(), false);
}

// The note is saved but stays open, so going back to it needs no new load. In a column wide enough
// for the split, with the list set to show beside the note, both remain in sight.
void NotesController::showList() {
    if (OpenNote* note = openNote())
        note->save();
    m_showsListAlone = true;
    // Laid out at once, so the list is visible before it is given the focus.
    m_columnView->layoutNow();
    headerChanged();
    if (m_columnView->window())
        listView().setFocus();
    rebuildList();
}

std::optional<QString> NotesController::openName() const {
    return m_session->openName();
}

void NotesController::rebuildList() {
    m_list->rebuildList();
}

void NotesController::beginSearch() {
    // The search bar sits on top of the list and is hidden while the note stands alone, so the
    // list has to come back first.
    if (m_columnView->mode() == NotesColumnView::Mode::editor)
        showList();
    m_list->beginSearch();
    headerChanged();
}

// Can be called from any state. A web app first gives way to the wanted folder's tab, then the
// search is begun if none is running, and only then is the text passed on. Further calls during a
// search just change the text.
void NotesController::search(const QString& text) {
    if (showsWebApp())
        selectTab(m_library->wantedFolder().id);
    if (!isSearching())
        beginSearch();
    m_list->search(text);
}

void NotesController::exitSearch() {
    m_list->exitSearch();
}

std::optional<QString> NotesController::openNoteFileName() const {
    return openName();
}

// Does nothing beyond the trace when no note is open.
void NotesController::saveOpenNote() {
    m_services.trace.note(QStringLiteral("notes.saveOpenNote"));
    if (OpenNote* note = openNote())
        note->save();
}

} // namespace brindlet
