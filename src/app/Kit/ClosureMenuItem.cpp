/*
 * Runs the stored closure from the action's own triggered signal; with an empty closure, choosing
 * the item does nothing.
 */
#include "app/Kit/ClosureMenuItem.h"

namespace brindlet {

ClosureMenuItem::ClosureMenuItem(const QString& title, std::function<void()> handler, QObject* parent)
    : QAction(title, parent), m_handler(std::move(handler)) {
    connect(this, &QAction::triggered, this, [this] {
        if (m_handler)
            m_handler();
    });
}

} // namespace brindlet
