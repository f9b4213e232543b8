/*
 * Turns the library's notes into the rows of the notes column and runs the search over them.
 * Changes of the search text, and a change of day, go through rebuildList, which builds plain rows
 * at once on the calling thread or hands a snapshot to a background search. Both paths end in
 * showRows, which fills the list, picks the state message and emits rowsShown. A generation number
 * and a shared cancel flag keep results of an outdated search from reaching the view.
 */
#include "app/Notes/NotesListController.h"

#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

NotesListController::NotesListController(Column& column, NotesLibrary& library, SettingsStore& settings,
                                         Clock& clock, NotesColumnView& view, SearchRunner runSearch)
    : m_column(column), m_library(library), m_settings(settings), m_clock(clock), m_view(&view),
      m_runSearch(std::move(runSearch)) {
    // One search at a time: a newer one waits for the cancelled older one to give up.
    m_searchPool.setMaxThreadCount(1);
}

NotesListController::~NotesListController() {
    // The pool waits for a running search as it goes; a cancelled one ends at its next note.
    if (m_searchCancel)
        m_searchCancel->store(true);
}

// Favourites come first, then the rest. When a set is passed in, it receives the favourites' file
// names from the same ordering, so list and set agree.
QList<NoteSummary> NotesListController::orderedNotes(QSet<QString>* favorites) {
    if (m_library.needsLoading())
        return {};
    const NotesLibrary::Ordered& ordered = m_library.ordered();
    if (favorites)
        for (const NoteSummary& summary : ordered.favorites)
            favorites->insert(summary.fileName());
    return ordered.favorites + ordered.others;
}

void NotesListController::rebuildList() {
    const int previewLines = int(m_settings.value(Setting::notesPreviewLines()));
    const SearchQuery query(m_searchText);
    // Raised for plain rebuilds too, so a search still running when the text is cleared cannot
    // replace the plain rows later.
    ++m_searchGeneration;
    if (m_searchCancel)
        m_searchCancel->store(true);
    m_searchCancel.reset();
    if (!query.isEmpty()) {
        QSet<QString> favorites;
        const QList<NoteSummary> all = orderedNotes(&favorites);
        const int generation = m_searchGeneration;
        // Shared with the worker, so the flag outlives both this rebuild and the controller.
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        m_searchCancel = cancel;
        const QDateTime now = m_clock.wallTime();
        m_listedDay = listDay(now);
        QPointer<NotesListController> self(this);
        // The worker gets copies of everything it reads and touches no member, since the main
        // thread may change the caches and the library meanwhile.
        std::function<QList<NoteListEntry>()> work = [all, query, favorites, now, cancel,
                                                      known = m_knownDates] {
            return NoteListEntry::search(all, query, favorites, now, cancel.get(), known);
        };
        QFuture<QList<NoteListEntry>> found =
            m_runSearch ? m_runSearch(std::move(work)) : QtConcurrent::run(&m_searchPool, std::move(work));
        continueOn(std::move(found), this,
                   [self, generation, cancel, previewLines](const QList<NoteListEntry>& entries) {
                       // The controller may be gone, so self is tested before any member is read.
                       // A cancelled search may have stopped partway, so its rows are dropped.
                       if (!self || cancel->load() || generation != self->m_searchGeneration)
                           return;
                       self->showRows(entries, true, previewLines);
                   });
        return;
    }
    const QDateTime now = m_clock.wallTime();
    const QDate day = listDay(now);
    m_listedDay = day;
    QList<NoteListEntry> entries;
    if (!m_library.needsLoading()) {
        const NotesLibrary::Ordered& ordered = m_library.ordered();
        for (qsizetype i = 0; i < ordered.favorites.size(); ++i) {
            NoteListEntry entry = cachedEntry(ordered.favorites[i], true, day, now);
            // Set on the returned copy, not in the cache: the last place can pass to another
            // favourite while both notes' keys stay the same. With three favourites only index 2
            // gets it.
            entry.groupBottom = i == ordered.favorites.size() - 1;
            entries.append(std::move(entry));
        }
        for (const NoteSummary& summary : ordered.others)
            entries.append(cachedEntry(summary, false, day, now));
    }
    const QList<NoteSummary>& notes = m_library.notes();
    // Names of removed or renamed notes are left in the cache until it exceeds the listing by more
    // than 200. With 50 notes, pruning starts at 251 entries. Both maps are filled together in
    // cachedEntry, so they are pruned together.
    if (m_entryCache.size() > notes.size() + 200) {
        QSet<QString> listed;
        for (const NoteSummary& summary : notes)
            listed.insert(summary.fileName());
        for (auto it = m_entryCache.begin(); it != m_entryCache.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_entryCache.erase(it);
        for (auto it = m_knownDates.begin(); it != m_knownDates.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_knownDates.erase(it);
    }
    showRows(entries, false, previewLines);
}

QDate NotesListController::listDay(const QDateTime& now) {
    return now.toTimeZone(QTimeZone::systemTimeZone()).date();
}

void NotesListController::followDay() {
    // Dates read "Yesterday" or a weekday from the day the rows were made on.
    if (listDay(m_clock.wallTime()) != m_listedDay)
        rebuildList();
}

// Keeps one entry per file name and reuses it while its key matches; otherwise the new entry
// overwrites the old one. The search text is no part of the key, as only plain rows come through
// here.
NoteListEntry NotesListController::cachedEntry(const NoteSummary& summary, bool favorite, const QDate& day,
                                               const QDateTime& now) {
    // The day belongs to the key because the date text depends on it: a note untouched since
    // Monday still needs a new entry on Tuesday.
    const EntryKey key{summary.modified, favorite, day, summary.title, summary.preview};
    const QString name = summary.fileName();
    const auto found = m_entryCache.constFind(name);
    if (found != m_entryCache.constEnd() && found->key == key)
        return found->entry;
    NoteListEntry entry = NoteListEntry::make(summary, favorite, SearchQuery(), now);
    m_entryCache.insert(name, {key, entry});
    m_knownDates.insert(name, {summary.modified, day, entry.date});
    return entry;
}

void NotesListController::showRows(const QList<NoteListEntry>& entries, bool searching, int previewLines) {
    // The rows of another query are a new result set; a relisting under the same query is not.
    const bool newQuery = searching && m_searchText != m_rowsQuery;
    // Cleared by plain rows, so searching "plan", leaving the search and searching "plan" again
    // counts as a new query.
    m_rowsQuery = searching ? m_searchText : QString();
    m_view->listView().show(entries, m_column.openName(), previewLines, newQuery);
    // The count stays that of the full list during a search, not the number of matches.
    if (!searching)
        m_view->newNoteBar().setCount(int(entries.size()));
    // Outdates any loading message scheduled by an earlier call.
    const int message = ++m_loadingMessage;
    m_loadingTimer.stop();
    FilesStateView& state = m_view->stateView();
    if (m_library.isMissing()) {
        // A missing folder takes precedence over rows and over the loading message.
        m_view->showMissing(m_library.missingPath(), m_library.shownFolderID() != NotesLibrary::mainFolderID);
    } else if (!entries.isEmpty()) {
        state.hide();
    } else if (m_library.needsLoading() || !m_library.isLoaded()) {
        state.hide();
        QPointer<NotesListController> self(this);
        // Delayed so that a quick load shows no message. The state is checked again when the timer
        // fires, because loading may have ended or the folder gone missing without new rows.
        m_loadingTimer = m_clock.schedule(loadingMessageDelay, false, 0, [self, message] {
            if (!self || !self->m_view || self->m_loadingMessage != message || self->m_library.isMissing())
                return;
            if (!self->m_library.needsLoading() && self->m_library.isLoaded())
                return;
            FilesStateView& view = self->m_view->stateView();
            view.showEmpty(QCoreApplication::translate("NotesController", "Loading notes…"), false);
            view.titleLabel()->setText(QCoreApplication::translate("NotesController", "Loading notes…"));
            view.detailLabel()->clear();
            view.symbolView()->clear();
            view.show();
        });
    } else {
        state.showEmpty(searching ? QCoreApplication::translate("NotesController", "No matches")
                                  : QCoreApplication::translate("NotesController", "No notes yet"),
                        searching);
        state.show();
    }
    emit rowsShown();
}

void NotesListController::beginSearch() {
    m_isSearching = true;
    m_view->setShowsSearch(true);
    m_view->layoutNow();
    QLineEdit* field = m_view->searchBar().field();
    if (field->text() != m_searchText)
        field->setText(m_searchText);
    field->setFocus();
}

void NotesListController::search(const QString& text) {
    QLineEdit* field = m_view->searchBar().field();
    if (field->text() != text) {
        // Signals are blocked so the field does not report this change as well; the direct call
        // below runs the search once.
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    searchTextChanged(text);
}

void NotesListController::searchTextChanged(const QString& text) {
    m_searchText = text;
    rebuildList();
    highlightSearch();
}

void NotesListController::exitSearch() {
    // The text is tested too, because search() sets it without turning m_isSearching on.
    if (!m_isSearching && m_searchText.isEmpty())
        return;
    m_isSearching = false;
    m_searchText.clear();
    m_view->setShowsSearch(false);
    m_view->setNeedsLayout();
    QLineEdit* field = m_view->searchBar().field();
    if (!field->text().isEmpty()) {
        const QSignalBlocker blocker(field);
        field->clear();
    }
    dropHighlights();
    // Runs after the text is cleared, so it cancels a running search and takes the plain path.
    rebuildList();
}

void NotesListController::highlightSearch() {
    const SearchQuery query(m_searchText);
    if (query.isEmpty() || !m_column.hasOpenNote()) {
        dropHighlights();
        return;
    }
    NoteEditor& editor = m_view->editorView().editor();
    QList<TextRange> ranges;
    for (const SearchQuery::Range& range : query.ranges(editor.text()))
        ranges.append(TextRange{range.start, range.length});
    editor.highlight(ranges);
    // With no match the empty list has already removed older highlights, so dropHighlights has
    // nothing left to do.
    m_showsSearchHighlights = !ranges.isEmpty();
}

void NotesListController::dropHighlights() {
    if (!m_showsSearchHighlights)
        return;
    m_showsSearchHighlights = false;
    m_view->editorView().editor().highlight({});
}

} // namespace brindlet
