#pragma once

#include <QDebug>
#include <QString>

namespace brindlet {

// What one step of a file operation did; a list of them is the operation's undo record.
struct FileChange {
    enum class Kind { created, moved, trashed };

    Kind kind = Kind::created;
    QString path;  // the item made (created), the item's old place (moved) or its place before the Trash
    QString other; // its new place (moved) or its place in the Trash (trashed); empty for created

    static FileChange created(const QString& path) { return {Kind::created, path, {}}; }
    static FileChange moved(const QString& from, const QString& to) { return {Kind::moved, from, to}; }
    static FileChange trashed(const QString& original, const QString& inTrash) {
        return {Kind::trashed, original, inTrash};
    }

    friend bool operator==(const FileChange&, const FileChange&) = default;
};

inline QDebug operator<<(QDebug debug, const FileChange& change) {
    QDebugStateSaver saver(debug);
    static const char* const names[] = {"created", "moved", "trashed"};
    debug.nospace() << names[int(change.kind)] << '(' << change.path;
    if (change.kind != FileChange::Kind::created)
        debug << " -> " << change.other;
    return debug << ')';
}

} // namespace brindlet
