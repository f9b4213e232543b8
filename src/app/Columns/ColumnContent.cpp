/*
 * Supplies the translated tab names that a content reports unless it overrides tabNames().
 */
#include "app/Columns/ColumnContent.h"

#include <QCoreApplication>

namespace brindlet {

ColumnContent::TabNames ColumnContent::TabNames::folders() {
    return {QCoreApplication::translate("HeaderTabStrip", "Folders"),
            QCoreApplication::translate("HeaderTabStrip", "Choose a folder")};
}

} // namespace brindlet
