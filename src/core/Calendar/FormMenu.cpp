/*
 * Gives a menu's entries as plain strings in order, with a dash for a separator and square
 * brackets round a header.
 */
#include "core/Calendar/FormMenu.h"

namespace brindlet {

QStringList FormMenu::titles() const {
    QStringList result;
    for (const Entry& entry : entries)
        result.append(entry.kind == Kind::separator ? QStringLiteral("—")
                      : entry.kind == Kind::header  ? QStringLiteral("[%1]").arg(entry.title)
                                                    : entry.title);
    return result;
}

} // namespace brindlet
