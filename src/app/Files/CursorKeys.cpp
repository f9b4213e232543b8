/*
 * Runs after the view's own key handling and compares the cursor with the index taken before it,
 * so a key that moved nothing can still select.
 */
#include "app/Files/CursorKeys.h"

#include <QItemSelectionModel>

namespace brindlet {

void chooseCursorInPlace(QAbstractItemView& view, const QModelIndex& before, QKeyEvent& event,
                         QItemSelectionModel::SelectionFlags command) {
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return;
    }
    QItemSelectionModel* selection = view.selectionModel();
    // An accepted event or a changed index means the view already acted; NoUpdate asks for the
    // selection to stay as it is.
    if (event.isAccepted() || !before.isValid() || view.currentIndex() != before || !selection ||
        selection->isSelected(before) || command == QItemSelectionModel::NoUpdate)
        return;
    selection->setCurrentIndex(before, command);
    event.accept();
}

} // namespace brindlet
