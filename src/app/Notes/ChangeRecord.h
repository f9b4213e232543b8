#pragma once

#include "app/FileOps/FileChange.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brindlet {

// One undoable file operation of the notes column: what it was ("Rename", "Delete Note", "Copy
// Notes", "Move Notes") and the file changes it made, in the order made.
struct ChangeRecord {
    QString title;
    QList<FileChange> changes;
    // The favourites as they stood before a deletion that took some of them: its undo puts the
    // notes back among them in their places.
    QStringList favorites;
    friend bool operator==(const ChangeRecord&, const ChangeRecord&) = default;
};

} // namespace brindlet
