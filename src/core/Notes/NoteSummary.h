#pragma once

#include "core/Notes/NoteFileContents.h"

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
    NoteEncoding encoding;
    LineBreaks lineBreaks;

    static NoteSummary of(const QString& path, const NoteFileContents& contents);
    QString fileName() const;

    friend bool operator==(const NoteSummary&, const NoteSummary&) = default;
};

} // namespace brindlet
