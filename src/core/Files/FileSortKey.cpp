#include "core/Files/FileSortKey.h"

#include <QCoreApplication>

namespace brindlet {

QString title(FileSortKey key) {
    switch (key) {
    case FileSortKey::name:
        //: Files: sort by name
        return QCoreApplication::translate("FileSortKey", "Name");
    case FileSortKey::kind:
        //: Files: sort by the kind of file
        return QCoreApplication::translate("FileSortKey", "Kind");
    case FileSortKey::dateModified:
        //: Files: sort by the date a file was last changed
        return QCoreApplication::translate("FileSortKey", "Date Modified");
    case FileSortKey::dateAdded:
        //: Files: sort by the date a file was put in its folder
        return QCoreApplication::translate("FileSortKey", "Date Added");
    case FileSortKey::size:
        //: Files: sort by file size
        return QCoreApplication::translate("FileSortKey", "Size");
    }
    return {};
}

} // namespace brindlet
