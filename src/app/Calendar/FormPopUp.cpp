/*
 * Opens a combo box menu wide enough for its widest item and keeps it on the screen. The minimum
 * width has to be set before the base class opens the menu, and the position can be corrected only
 * afterwards, when the menu's window has its geometry.
 */
#include "app/Calendar/FormPopUp.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionMenuItem>

namespace brindlet {

namespace {

// The width a menu item needs for its text, icon and check mark, measured as menus measure their
// items: the item view's own size hint leaves the text out.
int menuItemWidth(const QComboBox& box, int row) {
    const QModelIndex index = box.model()->index(row, box.modelColumn(), box.rootModelIndex());
    QFont font = box.view()->font();
    // An item's own font wins; whatever it leaves unset comes from the list's font.
    if (const QVariant own = index.data(Qt::FontRole); own.canConvert<QFont>())
        font = own.value<QFont>().resolve(font);
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyleOptionMenuItem option;
    option.initFrom(box.view());
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    // Menu items read a single & as a shortcut mark, so a literal one is doubled for the style.
    option.text = QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
    option.icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    option.maxIconWidth = box.iconSize().width() + 4;
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    const QSize contents(option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height());
    return box.style()->sizeFromContents(QStyle::CT_MenuItem, &option, contents, &box).width();
}

} // namespace

void FormPopUp::showPopup() {
    QAbstractItemView* list = view();
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, menuItemWidth(*this, row));
    const QScrollBar* scroller = list->verticalScrollBar();
    const int frame =
        list->frameWidth() * 2 + (scroller->isVisibleTo(list) ? scroller->sizeHint().width() : 0);
    list->setMinimumWidth(widest + frame);
    QComboBox::showPopup();
    QWidget* menu = list->window();
    const QScreen* on = screen();
    // If the list shares the form's window, moving it would move the whole form.
    if (!menu || menu == window() || !on)
        return;
    const QRect room = on->availableGeometry();
    QRect at = menu->geometry();
    // With the width limited first, both edges can fit: in a room from 0 to 1000, a menu 200 wide
    // at 900 moves to 800.
    at.setWidth(std::min(at.width(), room.width()));
    if (at.right() > room.right())
        at.moveRight(room.right());
    if (at.left() < room.left())
        at.moveLeft(room.left());
    if (at != menu->geometry())
        menu->setGeometry(at);
}

} // namespace brindlet
