#include "app/Columns/ColumnInfo.h"

#include <QCoreApplication>

namespace brindlet {

ColumnInfo ColumnInfo::of(const ColumnID& column) {
    if (column == ColumnID::files)
        //: The name of the Files tool
        return {QCoreApplication::translate("ColumnInfo", "Files"), QStringLiteral("folder"),
                QCoreApplication::translate("ColumnInfo", "Files: show or hide")};
    if (column == ColumnID::notes)
        //: The name of the Notes tool
        return {QCoreApplication::translate("ColumnInfo", "Notes"), QStringLiteral("note.text"),
                QCoreApplication::translate("ColumnInfo", "Notes: show or hide")};
    if (column == ColumnID::clipboard)
        //: The name of the Clipboard tool
        return {QCoreApplication::translate("ColumnInfo", "Clipboard"), QStringLiteral("doc.on.clipboard"),
                QCoreApplication::translate("ColumnInfo", "Clipboard: show or hide")};
    if (column == ColumnID::calendar)
        //: The name of the Calendar tool
        return {QCoreApplication::translate("ColumnInfo", "Calendar"), QStringLiteral("calendar"),
                QCoreApplication::translate("ColumnInfo", "Calendar: show or hide")};
    return {column.rawValue, QStringLiteral("globe"), column.rawValue};
}

} // namespace brindlet
