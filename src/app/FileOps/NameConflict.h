#pragma once

#include <QString>

namespace brindlet {

// The question put when an item's name is already taken in the folder it goes into.
struct NameConflict {
    QString name;               // the name the item would have there
    QString destinationFolder;  // the folder it goes into
    bool isFolder = false;      // the item already there is a folder
    bool moreMayFollow = false; // more items follow in the same call: "Apply to all" makes sense

    friend bool operator==(const NameConflict&, const NameConflict&) = default;
};

} // namespace brindlet
