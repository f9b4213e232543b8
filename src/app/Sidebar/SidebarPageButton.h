#pragma once

#include "app/Kit/SidebarButton.h"

#include <QPointer>
#include <optional>

namespace brindlet {

class SidebarView;

// A page column's sidebar icon: the site icon at 20 × 20 inside the button, and the page
// column's own context menu on a right-click.
class SidebarPageButton : public SidebarButton {
    Q_OBJECT

public:
    SidebarPageButton(const QString& symbol, const QString& label, bool isToggle, QWidget* parent = nullptr);

    QPointer<SidebarView> sidebar;
    std::optional<QString> pageColumnID;

protected:
    void layoutParts() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace brindlet
