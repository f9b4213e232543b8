/*
 * Builds row keys in which a prefix keeps groups and pages with equal ids apart.
 */
#include "core/Pages/PageListRow.h"

namespace brindlet {

QString PageListRow::id() const {
    if (kind == Kind::heading)
        return QStringLiteral("g:") + column.id;
    return QStringLiteral("p:") + (page ? page->id : QString());
}

} // namespace brindlet
