#include "app/Clipboard/ClipTableView.h"

#include "app/Clipboard/ClipListView.h"

#include <QKeyEvent>

namespace brindlet {

ClipTableView::ClipTableView(ClipListView* list, QWidget* parent) : QWidget(parent), m_list(list) {
    setObjectName(QStringLiteral("clipboard.list"));
    //: Accessibility: the list of clips
    setAccessibleName(tr("Clips"));
    setFocusPolicy(Qt::StrongFocus);
}

void ClipTableView::keyPressEvent(QKeyEvent* event) {
    m_list->keyOnTable(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

} // namespace brindlet
