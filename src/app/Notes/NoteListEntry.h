#pragma once

#include "core/Notes/NoteSummary.h"
#include "core/Text/SearchQuery.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <atomic>
#include <optional>

namespace brindlet {

// One row of the notes list: plain texts with the stretches a search marks in them. Made on the
// main thread for the plain list and on the search worker for results, so it holds no fonts.
struct NoteListEntry {
    using Marks = QList<SearchQuery::Range>;

    QString name; // the note's file name; identifies the row
    QString title;
    Marks titleMarks;
    QString date;
    QString detail;
    Marks detailMarks;
    bool isFavorite = false;
    bool groupBottom = false; // the last favourite: the line under the favourites is drawn here

    static NoteListEntry make(const NoteSummary& summary, bool favorite, const SearchQuery& query,
                              const QDateTime& now);
    // The same with its date text already made.
    static NoteListEntry make(const NoteSummary& summary, bool favorite, const SearchQuery& query,
                              const QString& date);
    // The matching line of a note's text, cut to show the first match; none without a match.
    static std::optional<QString> snippet(const QString& text, const SearchQuery& query);
    // A date text made earlier for a note's file name: it stands while the note keeps its date
    // and the day is the same.
    struct KnownDate {
        QDateTime modified;
        QDate day;
        QString text;
    };
    using KnownDates = QHash<QString, KnownDate>;

    // The matching notes, those whose title matches first; the order given stands within each
    // group. Empty as soon as `cancelled` is set. Dates already known are taken as they are:
    // making one is the dearest part of a row.
    static QList<NoteListEntry> search(const QList<NoteSummary>& notes, const SearchQuery& query,
                                       const QSet<QString>& favorites, const QDateTime& now,
                                       const std::atomic<bool>* cancelled = nullptr,
                                       const KnownDates& knownDates = {});

    friend bool operator==(const NoteListEntry&, const NoteListEntry&) = default;
};

} // namespace brindlet
