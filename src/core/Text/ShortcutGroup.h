#pragma once

#include "core/Settings/ShortcutDefinition.h"

#include <QList>
#include <QString>

namespace brindlet {

// One group of the Shortcuts settings pane: a localized title and its rows in order.
struct ShortcutGroup {
    QString title;
    QList<ShortcutDefinition> rows;
};

} // namespace brindlet
