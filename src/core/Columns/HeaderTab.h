#pragma once

#include <QString>

namespace brindlet {

// One tab of a column header, as the column's content describes it.
struct HeaderTab {
    QString id; // passed back in every tab callback
    QString title;
    QString symbol; // shown when the tabs are drawn as symbols
    QString tooltip;

    friend bool operator==(const HeaderTab&, const HeaderTab&) = default;
};

} // namespace brindlet
