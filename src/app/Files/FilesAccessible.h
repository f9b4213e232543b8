#pragma once

#include <QItemSelection>
#include <QList>

class QAbstractItemView;

namespace brindlet {

// What a screen reader reads of the files views: a table named after the view, one cell per item
// and shown column, with its text, selection and focus. Qt gives its own tables this; our views
// draw their rows themselves and tell it here.
struct FilesAccessible {
    // Once, before a view is first asked for: the views answer with tables of their own.
    static void install();
    // The events a reader follows, sent only while one listens.
    static void currentChanged(QAbstractItemView* view, const QModelIndex& current);
    static void selectionChanged(QAbstractItemView* view, const QItemSelection& selected,
                                 const QItemSelection& deselected);
    static void cellsChanged(QAbstractItemView* view, const QModelIndex& topLeft,
                             const QModelIndex& bottomRight);
    // The columns a view shows, in order.
    static QList<int> shownColumns(const QAbstractItemView* view);
};

} // namespace brindlet
