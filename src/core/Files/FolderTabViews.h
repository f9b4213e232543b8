#pragma once

#include "core/Files/FilesView.h"
#include "core/JSONValue.h"

#include <QMap>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// The view settings of each folder tab, keyed by the tab's identifier.
struct FolderTabViews {
    static constexpr qsizetype maximumTabs = 64;
    static constexpr qsizetype maximumTabIDLength = 64; // user-perceived characters

    QMap<QString, FilesView> views;

    JSONValue json() const;
    // Nothing for a value that is not an object of at most maximumTabs members; a bad member is
    // dropped and the others kept.
    static std::optional<FolderTabViews> fromJson(const JSONValue& value);

    friend bool operator==(const FolderTabViews&, const FolderTabViews&) = default;
};

QDebug operator<<(QDebug debug, const FolderTabViews& views);

} // namespace brindlet
