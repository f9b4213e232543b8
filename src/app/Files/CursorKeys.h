#pragma once

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QModelIndex>

namespace brindlet {

// After an item view's own handling of a key: a key that would move the cursor to where it already
// is chooses that item when nothing is chosen there, as it chooses any item it moves to. Qt does
// nothing then, and the cursor often rests on an item unchosen (the view's first focus puts it on
// the first item, a click into empty space keeps it where it was), so that Home, then Space, showed
// no preview. `command` is the view's selection command for the key at `before`.
void chooseCursorInPlace(QAbstractItemView& view, const QModelIndex& before, QKeyEvent& event,
                         QItemSelectionModel::SelectionFlags command);

} // namespace brindlet
