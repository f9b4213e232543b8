/*
 * Insets the icon of a page column's button and passes right-clicks on to the sidebar, which shows
 * the menu.
 */
#include "app/Sidebar/SidebarPageButton.h"

#include "app/Kit/SymbolImageView.h"
#include "app/Sidebar/SidebarView.h"

#include <QContextMenuEvent>

namespace brindlet {

SidebarPageButton::SidebarPageButton(const QString& symbol, const QString& label, bool isToggle,
                                     QWidget* parent)
    : SidebarButton(symbol, label, isToggle, parent) {
    // Virtual calls during the base constructor cannot reach this override, so the parts are laid
    // out here.
    layoutParts();
}

void SidebarPageButton::layoutParts() {
    SidebarButton::layoutParts();
    symbolView()->setGeometry(rect().adjusted(7, 7, -7, -7));
}

void SidebarPageButton::contextMenuEvent(QContextMenuEvent* event) {
    if (!pageColumnID || !sidebar)
        return;
    event->accept();
    sidebar->showPageMenu(*pageColumnID, event->globalPos());
}

} // namespace brindlet
