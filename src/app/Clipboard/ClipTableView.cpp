#include "app/Clipboard/ClipTableView.h"

#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipboardController.h"

#include <QKeyEvent>

namespace brindlet {

ClipTableView::ClipTableView(ClipListView* list, QWidget* parent) : QWidget(parent), m_list(list) {
    setObjectName(QStringLiteral("clipboard.list"));
    //: Accessibility: the list of clips
    setAccessibleName(tr("Clips"));
    setFocusPolicy(Qt::StrongFocus);
    // It draws nothing of its own, only its rows: when the list's length changes far below the
    // rows in sight, resizing it must not draw those rows again.
    setAttribute(Qt::WA_StaticContents);
}

bool ClipTableView::validateCommand(const QByteArray& slot) const {
    const ClipboardController* controller = m_list->controller();
    if (slot == "undo")
        return controller && !controller->deleted().isEmpty();
    if (slot == "redo")
        return controller && !controller->redoable().isEmpty();
    return true;
}

void ClipTableView::undo() {
    if (ClipboardController* controller = m_list->controller())
        controller->undo();
}

void ClipTableView::redo() {
    if (ClipboardController* controller = m_list->controller())
        controller->redo();
}

void ClipTableView::keyPressEvent(QKeyEvent* event) {
    m_list->keyOnTable(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

} // namespace brindlet
