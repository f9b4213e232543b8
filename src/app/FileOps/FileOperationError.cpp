#include "app/FileOps/FileOperationError.h"
#include "platform/Files/NativePath.h"

namespace brindlet {

QString FileOperationError::description() const {
    switch (kind) {
    case Kind::failed:
        //: Files: an error; the first value is a file name, the second why (often the system’s own message)
        return tr("“%1” could not be changed: %2").arg(NativePath::readable(name), why);
    case Kind::undoBlocked:
        //: Files: undo would put an item back where another one now has its name
        return tr("Can’t undo: “%1” is in the way.").arg(NativePath::readable(name));
    }
    return {};
}

QString FileOperationError::notTrashedReason() {
    //: Files: why an item could not be changed; follows “could not be changed:”
    return tr("it could not be moved to the Trash");
}

QString FileOperationError::holdsReason(const QString& name) {
    //: Files: why a folder could not be replaced (it contains the item being moved); follows “could not be
    //: changed:”
    return tr("it holds “%1”").arg(NativePath::readable(name));
}

} // namespace brindlet
