#pragma once

#include "app/Notes/NoteListEntry.h"
#include "core/Timers/TimerHandle.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class NotesColumnView;
class NotesLibrary;
class SettingsStore;

// The rows of the notes list: made from the library's listing, kept in a cache between listings,
// or found by a search off the main thread; with the state view shown when there are none and the
// matches of the search marked in the open note. Main thread only.
class NotesListController final : public QObject {
    Q_OBJECT

public:
    // What the list asks of its column.
    class Column {
    public:
        virtual ~Column() = default;
        // The file name of the note open in the editor, or nothing.
        virtual std::optional<QString> openName() const = 0;
        // Whether a note is open in the editor, a new one with no file yet too.
        virtual bool hasOpenNote() const = 0;
    };

    using SearchRunner = std::function<QFuture<QList<NoteListEntry>>(std::function<QList<NoteListEntry>()>)>;

    static constexpr double loadingMessageDelay = 0.3;

    // `runSearch` runs a search of the notes off the main thread; none runs it on the list's own pool.
    NotesListController(Column& column, NotesLibrary& library, SettingsStore& settings, Clock& clock,
                        NotesColumnView& view, SearchRunner runSearch);
    // A running search is cancelled and waited for.
    ~NotesListController() override;

    void rebuildList();
    // Rebuilds the rows when the day changed since they were made.
    void followDay();
    // The rows are made anew at the next listing (the text size changed).
    void clearCache() { m_entryCache.clear(); }
    qsizetype cachedEntries() const { return m_entryCache.size(); }

    bool isSearching() const { return m_isSearching; }
    void beginSearch();
    // Searches for `text`, shown in the search field.
    void search(const QString& text);
    // The user typed `text` into the search field.
    void searchTextChanged(const QString& text);
    void exitSearch();
    void highlightSearch();
    // The open note's text changed: its marks no longer stand where the matches are.
    void dropHighlights();

signals:
    // The header shows whether a search runs and what the rows are.
    void rowsShown();

private:
    struct EntryKey {
        QDateTime modified;
        bool favorite = false;
        QDate day;
        QString title;
        QString preview;
        friend bool operator==(const EntryKey&, const EntryKey&) = default;
    };
    struct Cached {
        EntryKey key;
        NoteListEntry entry;
    };

    void showRows(const QList<NoteListEntry>& entries, bool searching, int previewLines);
    NoteListEntry cachedEntry(const NoteSummary& summary, bool favorite, const QDate& day,
                              const QDateTime& now);
    static QDate listDay(const QDateTime& now);
    QList<NoteSummary> orderedNotes(QSet<QString>* favorites = nullptr);

    Column& m_column;
    NotesLibrary& m_library;
    SettingsStore& m_settings;
    Clock& m_clock;
    QPointer<NotesColumnView> m_view;
    SearchRunner m_runSearch;
    bool m_isSearching = false;
    QString m_searchText;
    // The query of the rows shown, empty for the plain list.
    QString m_rowsQuery;
    bool m_showsSearchHighlights = false;
    int m_searchGeneration = 0;
    std::shared_ptr<std::atomic<bool>> m_searchCancel;
    // A search waits on its slices, which run on the global pool: were it a task of that pool too,
    // two searches at once on a two-core machine would hold every thread of the pool waiting for
    // work that has none left to run on, and so would painting, which also shares that pool.
    QThreadPool m_searchPool;
    int m_loadingMessage = 0;
    TimerHandle m_loadingTimer;
    QHash<QString, Cached> m_entryCache;
    // The dates of the cached rows, handed to the search worker.
    NoteListEntry::KnownDates m_knownDates;
    QDate m_listedDay;
};

} // namespace brindlet
