#pragma once

#include "app/Columns/DraggingInfo.h"
#include "app/Columns/HeaderButton.h"
#include "core/Columns/HeaderTab.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace brindlet {

// What every tool that can stand as a column implements; the column machinery knows tools only
// through it. Contents are held by std::shared_ptr (the application controller owns them, cards
// share them, headers keep a std::weak_ptr) and compared by identity. Main thread only.
class ColumnContent {
public:
    // The add control's tooltip/accessibility label, and the add item's title in menus.
    struct NewTabTitles {
        QString button;
        QString menu;
    };
    // Names the set of tabs for accessibility; the collapsed tab chooser's tooltip.
    struct TabNames {
        QString group;
        QString choose;
        // "Folders" / "Choose a folder".
        static TabNames folders();
    };

    virtual ~ColumnContent() = default;

    // The column's body, the same object at every call. The content owns it: a card that embeds
    // it gives it back (setParent(nullptr)) before the card goes.
    virtual QWidget* view() = 0;
    virtual QString title() const = 0;
    // Empty: the header shows the title in place of a tab strip.
    virtual QList<HeaderTab> tabs() const = 0;
    virtual std::optional<QString> selectedTab() const = 0;
    // The column's own header buttons, left to right.
    virtual QList<HeaderButton> buttons() const = 0;

    // Set by the card that shows the content; the content calls it (through headerChanged())
    // whenever anything the header shows changed.
    std::function<void()> headerNeedsUpdate;
    void headerChanged() const {
        if (headerNeedsUpdate)
            headerNeedsUpdate();
    }

    virtual void selectTab(const QString& id) = 0;
    // A tab's context menu; null: none. The caller owns the menu.
    virtual std::unique_ptr<QMenu> menu(const QString& tabId) = 0;
    // Tabs before this index stay put; nullopt: no tab can be moved.
    virtual std::optional<int> firstMovableTab() const = 0;
    virtual void moveTab(const QString& id, int index) = 0;
    // Set: the header offers an add control.
    virtual std::optional<NewTabTitles> newTabTitles() const = 0;
    virtual TabNames tabNames() const { return TabNames::folders(); }
    // `from` is the add button, or the menu's anchor, to place a popover or menu at.
    virtual void newTab(QWidget* from) = 0;

    // MIME types the header and its tabs accept; empty: no drop target.
    virtual QStringList tabDropTypes() const { return {}; }
    // The operation a drop on `tab` would perform (nullopt: the header outside the tabs);
    // Qt::IgnoreAction: none.
    virtual Qt::DropAction tabDropOperation(const DraggingInfo& info, const std::optional<QString>& tab) {
        Q_UNUSED(info);
        Q_UNUSED(tab);
        return Qt::IgnoreAction;
    }
    // True when the drop was taken.
    virtual bool dropOnTab(const DraggingInfo& info, const std::optional<QString>& tab) {
        Q_UNUSED(info);
        Q_UNUSED(tab);
        return false;
    }
    // A drag rested on the tab long enough to open it.
    virtual void springOpenTab(const QString& id, const DraggingInfo& info) {
        Q_UNUSED(id);
        Q_UNUSED(info);
    }
    virtual bool springLoadsTabs() const { return true; }
    // A drag over the header or its tabs ended, dropped or not.
    virtual void tabDragEnded(const DraggingInfo& info) { Q_UNUSED(info); }

    // Takes the focus when the column is focused; null: the focus is left alone.
    virtual QWidget* preferredFocusWidget() const = 0;
    // Extra items for the column's context and overflow menus; the caller takes ownership (it
    // parents them to its menu).
    virtual QList<QAction*> headerMenuItems(bool floating) {
        Q_UNUSED(floating);
        return {};
    }
};

} // namespace brindlet
