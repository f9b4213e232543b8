/*
 * Offers one choice out of a list of titles through a button that pops up a menu. A press builds a
 * fresh menu from the titles, and the action picked is turned back into its index, stored by
 * setCurrent() and then announced with chosen(). Setting the choice from code takes the same
 * setCurrent() but emits nothing.
 */
#include "app/Kit/Settings/SettingsMenuButton.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"
#include "platform/Headless/Headless.h"

#include <QMenu>
#include <QPainter>

namespace brindlet {

namespace {
constexpr int chevronGap = 6;
constexpr double chevronPoints = 9;
} // namespace

SettingsMenuButton::SettingsMenuButton(const QStringList& titles, const QString& name, QWidget* parent)
    : SettingsButton(QString(), Kind::plain, parent), m_titles(titles) {
    setAccessibleName(name);
    connect(this, &QPushButton::clicked, this, &SettingsMenuButton::showMenu);
}

void SettingsMenuButton::setCurrent(int index) {
    // An index out of range becomes -1: with three titles, 2 is kept and 3 gives -1 and an empty
    // text.
    m_current = index >= 0 && index < m_titles.size() ? index : -1;
    setText(m_current >= 0 ? m_titles[m_current] : QString());
    updateGeometry();
    update();
}

QSize SettingsMenuButton::sizeHint() const {
    const QSize plain = SettingsButton::sizeHint();
    // Must reserve what paintEvent() draws: at text scale 1 that is 6 + 9 + 2 = 17 px beyond the
    // plain button.
    return {plain.width() + chevronGap + int(chevronPoints * Theme::textScale()) + 2, plain.height()};
}

void SettingsMenuButton::paintEvent(QPaintEvent* event) {
    SettingsButton::paintEvent(event);
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const int side = int(chevronPoints * Theme::textScale()) + 2;
    const QIcon chevron = Theme::symbol(QStringLiteral("chevron.up.chevron.down"), chevronPoints, QFont::Bold,
                                        {}, Theme::color(SettingsLook::detail(), this));
    chevron.paint(&painter, QRect(width() - 12 - side, (height() - side) / 2, side, side));
}

void SettingsMenuButton::showMenu() {
    QMenu menu(this);
    menu.setFont(settingsFont(13));
    menu.setMinimumWidth(width());
    QAction* positioning = nullptr;
    QList<QAction*> items;
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        QAction* item = menu.addAction(m_titles[i]);
        item->setCheckable(true);
        item->setChecked(i == m_current);
        if (i == m_current)
            positioning = item;
        items.append(item);
    }
    QAction* picked = Headless::popUpUnlessHeadless(menu, mapToGlobal(QPoint(-2, 0)), positioning);
    // No pick, or an action not in the list, gives -1 and leaves the choice alone.
    const int index = int(items.indexOf(picked));
    if (index < 0)
        return;
    setCurrent(index);
    // Emitted after the store, so a listener reading current() gets the new index; picking the
    // checked item again emits too.
    emit chosen(index);
}

} // namespace brindlet
