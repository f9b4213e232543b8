#include "app/Notes/NoteFileError.h"

#include <cerrno>
#include <cstring>

namespace brindlet {

NoteFileError NoteFileError::fromErrno(int code) {
    return {code == ENOENT ? Kind::missing : Kind::system, {}, code};
}

QString NoteFileError::description() const {
    switch (kind) {
    case Kind::unreadable:
        //: Notes: a note’s file could not be read; the reason follows
        return tr("The note could not be read: %1").arg(reason);
    case Kind::unwritable:
        //: Notes: a note’s file could not be written; the reason follows
        return tr("The note could not be saved: %1").arg(reason);
    case Kind::taken:
        return tr("The note could not be saved: its name was just taken");
    case Kind::tooLarge:
        //: Notes: a note’s file is larger than the notes can read
        return tr("The file is too large.");
    case Kind::missing:
    case Kind::system:
        return QString::fromLocal8Bit(std::strerror(code));
    }
    return {};
}

QString NoteFileError::noFreeName(const QString& name) {
    //: Notes: why a note could not be saved (after “The note could not be saved:”)
    return tr("no free name for “%1”").arg(name);
}

} // namespace brindlet
