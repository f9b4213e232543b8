/*
 * Deletes its view when destroyed; if the view went first, the guarded pointer is null and
 * deleting it does nothing.
 */
#include "app/Columns/PlaceholderContent.h"

#include <QMenu>
#include <QWidget>

namespace brindlet {

PlaceholderContent::PlaceholderContent(QString title, QWidget* view)
    : m_title(std::move(title)), m_view(view) {}

PlaceholderContent::~PlaceholderContent() {
    delete m_view.data();
}

std::unique_ptr<QMenu> PlaceholderContent::menu(const QString&) {
    return nullptr;
}

} // namespace brindlet
