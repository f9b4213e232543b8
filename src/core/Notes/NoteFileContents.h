#pragma once

#include "core/Notes/LineBreaks.h"
#include "core/Notes/NoteEncoding.h"

#include <QDateTime>
#include <QString>

namespace brindlet {

// A note file as read: its text with LF breaks, and what it takes to write it back the same way.
struct NoteFileContents {
    QString text;
    NoteEncoding encoding;
    LineBreaks lineBreaks;
    QDateTime modified; // invalid when the file system gives none
    qint64 size = 0;    // the file's size, even when only a part was read

    friend bool operator==(const NoteFileContents&, const NoteFileContents&) = default;
};

} // namespace brindlet
