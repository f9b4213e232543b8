#pragma once

#include "app/Notes/NoteFileError.h"
#include "core/Notes/NoteFileContents.h"

#include <QDateTime>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// Reading and writing single note files. Every call blocks its thread (never the main thread) and
// holds the file layer's lock on the file while it reads or writes, so this process's own readers
// and writers of one note never cross. Nothing here ever replaces a file it has not seen: a version
// written elsewhere is kept as a conflict copy, and new files appear by an exclusive move.
namespace NoteFile {

inline constexpr qint64 largestRead = 32'000'000;
inline constexpr int nameAttempts = 50;

struct Saved {
    QDateTime modified;
    qint64 size = 0;
    std::optional<QString> conflictCopy; // its file name, in the note's folder
    NoteEncoding encoding;
    LineBreaks lineBreaks;
};

struct Created {
    QString path;
    QDateTime modified;
};

std::optional<QDateTime> modificationDate(const QString& path);

// Without a limit the whole file, refusing files over `largestRead`; with one at most that many
// bytes, a character cut at the end dropped.
std::expected<NoteFileContents, NoteFileError> read(const QString& path,
                                                    std::optional<qint64> limit = std::nullopt);

// Saves `text` over the file, which held `base` when last seen; another version found there is
// first kept beside it as "<name> (changed elsewhere)".
std::expected<Saved, NoteFileError> save(const QString& text, const QString& path,
                                         const NoteEncoding& encoding, const LineBreaks& lineBreaks,
                                         const QString& base);
// Replaces the file without looking at it.
std::expected<QDateTime, NoteFileError> write(const QString& text, const QString& path,
                                              const NoteEncoding& encoding, const LineBreaks& lineBreaks);
// A new file; `taken` when the name exists.
std::expected<QDateTime, NoteFileError> create(const QString& text, const QString& path,
                                               const NoteEncoding& encoding, const LineBreaks& lineBreaks);
// A new file under the name, or the next free one ("Name 2.md", ...).
std::expected<Created, NoteFileError> createUnique(const QString& text, const QString& name,
                                                   const QString& folder, const NoteEncoding& encoding,
                                                   const LineBreaks& lineBreaks);
// Moves the file into the folder under the name, or the next free one; answers its new path.
std::expected<QString, NoteFileError> moveUnique(const QString& source, const QString& name,
                                                 const QString& folder);

QString conflictCopyName(const QString& stem, const QString& extension);

// What saves and creations ended by a crash left in a notes folder, from before `before`: a staged
// new file whose text no note of the folder holds moves into `rescueFolder` (made when needed)
// under a new note's name; other staged files and the temporary files of saves are removed. Only
// files under the names these calls give are touched, never a user's hidden files.
void tidy(const QString& folder, const QString& rescueFolder, const QDateTime& before);

// A regular file, not a link, last changed before the moment.
bool isRegularBefore(const QString& path, const QDateTime& before);
// Whether a file of the folder that `counts` by its name holds exactly these bytes.
bool heldIn(const QString& folder, const QByteArray& bytes,
            const std::function<bool(const QString&)>& counts);
// Moves a leftover into the rescue folder (made when needed) under the name or the next free one,
// dated now; one whose bytes a file there holds already is removed instead, so that each text is
// rescued once. Answers the new path; none when removed or when it could not move.
std::optional<QString> rescueInto(const QString& path, const QByteArray& bytes, const QString& name,
                                  const QString& rescueFolder);

} // namespace NoteFile

} // namespace brindlet
