// The notes list: rows from the library's listing, kept in a cache, with the state view.
#include "app/Kit/FilesStateView.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "core/Continuation.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

QList<NoteSummary> NotesController::orderedNotes(QSet<QString>* favorites) {
    if (m_library->needsLoading())
        return {};
    const NotesLibrary::Ordered& ordered = m_library->ordered();
    if (favorites)
        for (const NoteSummary& summary : ordered.favorites)
            favorites->insert(summary.fileName());
    return ordered.favorites + ordered.others;
}

void NotesController::rebuildList() {
    const int previewLines = int(m_services.settings.value(Setting::notesPreviewLines()));
    const SearchQuery query(m_searchText);
    ++m_searchGeneration;
    if (m_searchCancel)
        m_searchCancel->store(true);
    m_searchCancel.reset();
    if (!query.isEmpty()) {
        QSet<QString> favorites;
        const QList<NoteSummary> all = orderedNotes(&favorites);
        const int generation = m_searchGeneration;
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        m_searchCancel = cancel;
        const QDateTime now = m_services.clock.wallTime();
        m_listedDay = listDay(now);
        QPointer<NotesController> self(this);
        std::function<QList<NoteListEntry>()> work = [all, query, favorites, now, cancel,
                                                      known = m_knownDates] {
            return NoteListEntry::search(all, query, favorites, now, cancel.get(), known);
        };
        QFuture<QList<NoteListEntry>> found = m_services.runSearch
                                                  ? m_services.runSearch(std::move(work))
                                                  : QtConcurrent::run(&m_searchPool, std::move(work));
        continueOn(std::move(found), this,
                   [self, generation, cancel, previewLines](const QList<NoteListEntry>& entries) {
                       if (!self || cancel->load() || generation != self->m_searchGeneration)
                           return;
                       self->showRows(entries, true, previewLines);
                   });
        return;
    }
    const QDateTime now = m_services.clock.wallTime();
    const QDate day = listDay(now);
    m_listedDay = day;
    QList<NoteListEntry> entries;
    if (!m_library->needsLoading()) {
        const NotesLibrary::Ordered& ordered = m_library->ordered();
        for (qsizetype i = 0; i < ordered.favorites.size(); ++i) {
            NoteListEntry entry = cachedEntry(ordered.favorites[i], true, day, now);
            entry.groupBottom = i == ordered.favorites.size() - 1;
            entries.append(std::move(entry));
        }
        for (const NoteSummary& summary : ordered.others)
            entries.append(cachedEntry(summary, false, day, now));
    }
    const QList<NoteSummary>& notes = m_library->notes();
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

QDate NotesController::listDay(const QDateTime& now) {
    return now.toTimeZone(QTimeZone::systemTimeZone()).date();
}

void NotesController::followDay() {
    // Dates read "Yesterday" or a weekday from the day the rows were made on.
    if (listDay(m_services.clock.wallTime()) != m_listedDay)
        rebuildList();
}

NoteListEntry NotesController::cachedEntry(const NoteSummary& summary, bool favorite, const QDate& day,
                                           const QDateTime& now) {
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

void NotesController::showRows(const QList<NoteListEntry>& entries, bool searching, int previewLines) {
    // The rows of another query are a new result set; a relisting under the same query is not.
    const bool newQuery = searching && m_searchText != m_rowsQuery;
    m_rowsQuery = searching ? m_searchText : QString();
    listView().show(entries, openName(), previewLines, newQuery);
    if (!searching)
        m_columnView->newNoteBar().setCount(int(entries.size()));
    const int message = ++m_loadingMessage;
    m_loadingTimer.stop();
    FilesStateView& state = m_columnView->stateView();
    if (m_library->isMissing()) {
        m_columnView->showMissing(m_library->missingPath(), m_library->shownFolderID() != notesTabID);
    } else if (!entries.isEmpty()) {
        state.hide();
    } else if (m_library->needsLoading() || !m_library->isLoaded()) {
        state.hide();
        QPointer<NotesController> self(this);
        m_loadingTimer = m_services.clock.schedule(loadingMessageDelay, false, 0, [self, message] {
            if (!self || self->m_loadingMessage != message || self->m_library->isMissing())
                return;
            if (!self->m_library->needsLoading() && self->m_library->isLoaded())
                return;
            FilesStateView& view = self->m_columnView->stateView();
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
    headerChanged();
}

void NotesController::libraryChanged() {
    const int shown = m_library->listingShown();
    for (auto it = m_written.begin(); it != m_written.end();)
        it = it->listing >= shown ? std::next(it) : m_written.erase(it);
    if (!m_restoredOpenNote && m_library->isLoaded() && !m_library->needsLoading()) {
        m_restoredOpenNote = true;
        const QString name = m_services.settings.value(Setting::notesOpenNote());
        if (!name.isEmpty() && m_library->note(name))
            open(name, false);
    }
    if (m_openNote && m_openNote->path()) {
        const QString path = *m_openNote->path();
        const QString name = QFileInfo(path).fileName();
        const std::optional<NoteSummary> listed = m_library->note(name);
        if (listed && listed->path == path) {
            m_openNote->fileChangedOnDisk(*listed);
        } else if (m_library->isLoaded() && !m_openNote->isMoving()) {
            std::weak_ptr<OpenNote> weak = m_openNote;
            QPointer<NotesController> self(this);
            continueOn(m_library->holds(path), this, [self, weak](bool held) {
                const std::shared_ptr<OpenNote> note = weak.lock();
                if (!self || !note || note != self->m_openNote || note->isMoving() ||
                    self->m_library->needsLoading() || held)
                    return;
                if (note->currentText() != note->savedText()) {
                    note->save();
                } else {
                    self->discardOpenNote();
                    self->hideStatus();
                }
            });
        }
    }
    rebuildList();
    openFirstBesideList();
}

std::optional<NoteFileContents> NotesController::writtenSinceListing(const QString& path) const {
    const auto found = m_written.constFind(path);
    if (found == m_written.constEnd() || found->listing < m_library->listingShown())
        return std::nullopt;
    return found->contents;
}

void NotesController::openFirstBesideList() {
    if (m_openNote || !m_library->isLoaded() || m_library->needsLoading() || m_isSearching || showsWebApp() ||
        !m_services.settings.value(Setting::notesListBesideNote()) ||
        m_columnView->width() < NotesColumnView::splitWidth)
        return;
    const NotesLibrary::Ordered& ordered = m_library->ordered();
    if (!ordered.favorites.isEmpty())
        open(ordered.favorites.first().fileName(), false);
    else if (!ordered.others.isEmpty())
        open(ordered.others.first().fileName(), false);
}

void NotesController::showList() {
    if (m_openNote)
        m_openNote->save();
    m_showsListAlone = true;
    m_columnView->layoutNow();
    headerChanged();
    if (m_columnView->window())
        listView().setFocus();
    rebuildList();
}

} // namespace brindlet
