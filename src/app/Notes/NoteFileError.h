#pragma once

#include <QCoreApplication>
#include <QString>

namespace brindlet {

// Why a note file could not be read or written. Beside the note's own errors it carries the
// system's: a missing file, one too large to read, or any other errno.
struct NoteFileError {
    Q_DECLARE_TR_FUNCTIONS(NoteFileError)
public:
    enum class Kind { unreadable, unwritable, taken, missing, tooLarge, system };

    Kind kind = Kind::system;
    QString reason; // unreadable and unwritable
    int code = 0;   // the errno of missing and system

    static NoteFileError unreadable(const QString& reason) { return {Kind::unreadable, reason, 0}; }
    static NoteFileError unwritable(const QString& reason) { return {Kind::unwritable, reason, 0}; }
    static NoteFileError taken() { return {Kind::taken, {}, 0}; }
    static NoteFileError tooLarge() { return {Kind::tooLarge, {}, 0}; }
    // ENOENT and ENOTDIR count as missing.
    static NoteFileError fromErrno(int code);

    bool isMissing() const { return kind == Kind::missing; }
    QString description() const;
    // After "The note could not be saved:" when no free name was found.
    static QString noFreeName(const QString& name);

    friend bool operator==(const NoteFileError&, const NoteFileError&) = default;
};

} // namespace brindlet
