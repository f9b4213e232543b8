#pragma once

#include "core/Files/FileItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace brindlet {

// The folders opened in place in the list: which are open, their latest listings (unsorted), one
// watcher each, and the depth of every row shown inside one. It belongs to the folder shown when it
// was made; showing another folder starts a fresh one. Folders are keyed by path.
struct FilesOutline {
    std::optional<QString> base;
    QSet<QString> expanded;
    QHash<QString, QList<FileItem>> listings;
    std::map<QString, std::unique_ptr<QObject>> watchers;
    QHash<QString, int> depths;
};

} // namespace brindlet
