#pragma once

#include "app/FileOps/ConflictChoice.h"
#include "app/FileOps/NameConflict.h"
#include "app/Files/FilesPathSegment.h"
#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"
#include "core/Files/FilesViewMode.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// What the files controller asks of the column's views; the column view does it, tests record it.
class FilesColumnSurface {
public:
    virtual ~FilesColumnSurface() = default;

    virtual FilesViewMode mode() const = 0;
    // Shows the items in the mode; the other item view hides.
    virtual void showIcons(const QList<FileItem>& items, const QSet<QString>& selection, double iconSize) = 0;
    // The list with the folders opened in place and the outline depth of the rows inside them.
    virtual void showList(const QList<FileItem>& items, const QSet<QString>& selection,
                          const FileSortOrder& order, const QSet<QString>& open,
                          const QHash<QString, int>& depths) = 0;
    // One item in or out of the items shown, at a row of the new list.
    virtual void insertItem(qsizetype row, const FileItem& item) = 0;
    virtual void removeItem(qsizetype row) = 0;
    virtual void replaceItem(qsizetype row, const FileItem& item) = 0;
    virtual void setSelection(const QSet<QString>& selection) = 0;
    // Whether the item view in use has the keyboard focus.
    virtual bool itemViewHasFocus() const = 0;
    virtual void focusItemView() = 0;

    virtual void showEmpty(const QString& message, bool noMatches) = 0;
    virtual void hideState() = 0;
    virtual void showMissing(const QString& path) = 0;
    virtual void setPath(const QList<FilesPathSegment>& segments) = 0;
    // An error hides itself after a while.
    virtual void showStatus(const QString& text, bool isError, bool busy) = 0;
    virtual void hideStatus() = 0;
    virtual void setSearch(bool visible, const QString& text, bool focus) = 0;
    // Opens the rename editor of an item, now or when it is listed.
    virtual void beginRename(const QString& path, const std::optional<QString>& name) = 0;
    virtual void textSizeChanged() = 0;
    // The inline question about a taken name; a prompt still shown goes without answering.
    virtual void showConflict(const NameConflict& conflict,
                              std::function<void(ConflictChoice, bool applyToAll)> completion) = 0;
    virtual void hideConflict() = 0;
    // Whether the column is in a window on screen, where a question can be seen.
    virtual bool isOnScreen() const = 0;
};

} // namespace brindlet
