#pragma once

#include "core/Notes/NoteFileContents.h"
#include "core/Text/BigramSet.h"

#include <QString>

namespace brindlet {

// A note as the notes list shows and searches it.
struct NoteSummary {
    QString path;
    QString title;
    QString preview;
    QDateTime modified;
    qint64 size = 0;
    QString text;
    QString searchText; // title, LF and text, folded for search
    BigramSet bigrams;  // of searchText: most notes that cannot match are passed over unread
    NoteEncoding encoding;
    LineBreaks lineBreaks;

    static NoteSummary of(const QString& path, const NoteFileContents& contents);
    QString fileName() const;

    friend bool operator==(const NoteSummary&, const NoteSummary&) = default;
};

} // namespace brindlet
