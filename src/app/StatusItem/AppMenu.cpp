/*
 * Builds the status menu and turns its items into signals for the application. The fixed items are
 * made once in the constructor, while the meeting and page items are removed and made again from
 * the hooks whenever the menu is about to show. Object names tie the two halves together: removal
 * finds last time's items by name, so whatever is inserted dynamically must carry one of the
 * listed identifiers.
 */
#include "app/StatusItem/AppMenu.h"

#include "app/Kit/ClosureMenuItem.h"
#include "platform/Keys/ShortcutActions.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>

namespace brindlet {
namespace {

// A title the user or a calendar wrote: an ampersand is text, not a mnemonic.
QString literal(QString text) {
    // Qt draws a doubled ampersand as one, so "R&D" is stored as "R&&D" and shown as "R&D".
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

std::unique_ptr<QMenu> AppMenu::make(AppMenuHooks hooks, DistributionChannel channel) {
    auto menu = std::make_unique<QMenu>();
    // Not a leak: the constructor makes the menu the parent, which deletes this object with
    // itself.
    new AppMenu(*menu, std::move(hooks), channel);
    return menu;
}

AppMenu* AppMenu::of(const QMenu& menu) {
    return menu.findChild<AppMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

AppMenu::AppMenu(QMenu& menu, AppMenuHooks hooks, DistributionChannel channel)
    : QObject(&menu), m_hooks(std::move(hooks)) {
    // Kept in a member because every opening retitles it and insertPagesItem() uses it as the
    // anchor.
    m_panelItem = addItem(tr("Open Panel"), "togglePanel", &AppMenu::togglePanel);
    menu.addSeparator();
    addItem(tr("Settings…"), "openSettings", &AppMenu::openSettings)
        ->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Comma));
    addItem(tr("About Brindlet"), "openAbout", &AppMenu::openAbout);
    if (channel == DistributionChannel::direct)
        addItem(tr("Check for Updates…"), "checkForUpdates", &AppMenu::checkForUpdates);
    addItem(tr("Send Feedback…"), "sendFeedback", &AppMenu::sendFeedback);
    menu.addSeparator();
    addItem(tr("Quit Brindlet"), "quit", &AppMenu::quit);
    connect(&menu, &QMenu::aboutToShow, this, &AppMenu::menuNeedsUpdate);
}

AppMenu::~AppMenu() = default;

QMenu& AppMenu::menu() const {
    // The cast holds because the only constructor passes a QMenu as the parent.
    return *static_cast<QMenu*>(parent());
}

QAction* AppMenu::addItem(const QString& title, const char* id, void (AppMenu::*action)()) {
    QAction* item = menu().addAction(title);
    // A fixed item must not share a name with a dynamic one, or removeDynamicItems() would delete
    // it at the next opening.
    item->setObjectName(QString::fromLatin1(id));
    connect(item, &QAction::triggered, this, action);
    return item;
}

void AppMenu::menuNeedsUpdate() {
    const bool showsOpen = m_hooks.panelShowsOpen && m_hooks.panelShowsOpen();
    m_panelItem->setText(showsOpen ? tr("Close Panel") : tr("Open Panel"));
    ShortcutActions::showsShortcut(m_panelItem, u"global.togglePanel");
    // Removal comes before both inserts; otherwise each opening would add a second set of items.
    removeDynamicItems();
    insertPagesItem();
    insertMeetingItems();
}

void AppMenu::removeDynamicItems() {
    const QList<QString> ids = {QString::fromLatin1(pagesID), QString::fromLatin1(joinID),
                                QString::fromLatin1(hideMeetingID), QString::fromLatin1(joinSeparatorID),
                                QString::fromLatin1(meetingTextID)};
    // actions() returns its own list, so taking items out of the menu does not disturb the loop.
    for (QAction* item : menu().actions()) {
        if (!ids.contains(item->objectName()))
            continue;
        menu().removeAction(item);
        // The Pages item is the submenu's own action and goes away with the submenu; deleting it
        // directly would leave the submenu with a dangling pointer. The other items are deleted
        // here, since removeAction() only detaches them.
        if (m_pagesMenu && item == m_pagesMenu->menuAction())
            m_pagesMenu.reset();
        else
            delete item;
    }
}

void AppMenu::insertPagesItem() {
    std::unique_ptr<QMenu> pages = m_hooks.pagesMenu ? m_hooks.pagesMenu() : nullptr;
    if (!pages)
        return;
    // Inserting a submenu's action does not pass ownership to the menu, so the member keeps the
    // submenu alive until the next rebuild.
    m_pagesMenu = std::move(pages);
    QAction* item = m_pagesMenu->menuAction();
    //: Menu: the web page columns
    item->setText(tr("Pages"));
    item->setObjectName(QString::fromLatin1(pagesID));
    const QList<QAction*> items = menu().actions();
    const qsizetype panelIndex = items.indexOf(m_panelItem);
    // With the panel item at index 0, Pages goes in before index 1, the separator. A null position
    // appends, which covers a panel item that stands last.
    menu().insertAction(panelIndex + 1 < items.size() ? items[panelIndex + 1] : nullptr, item);
}

void AppMenu::insertMeetingItems() {
    const std::optional<MeetingMenuItems> meeting = m_hooks.meeting ? m_hooks.meeting() : std::nullopt;
    QList<QAction*> top;
    const auto make = [this](const QString& title, const char* id) {
        auto* item = new QAction(title, &menu());
        item->setObjectName(QString::fromLatin1(id));
        return item;
    };
    if (m_meetingText) {
        QAction* text = make(literal(*m_meetingText), meetingTextID);
        text->setEnabled(false);
        top.append(text);
    }
    if (meeting) {
        //: A meeting with no title
        const auto named = [](const QString& title) { return title.isEmpty() ? tr("Meeting") : title; };
        // The closures do nothing once the AppMenu is gone, and they copy the hook's work because
        // `meeting` ends with this method.
        const QPointer<AppMenu> self(this);
        if (meeting->joinTitle) {
            //: Menu: joins the meeting's call
            auto* join = new ClosureMenuItem(
                tr("Join “%1”").arg(literal(named(*meeting->joinTitle))),
                [self, work = meeting->join] {
                    if (self && work)
                        work();
                },
                &menu());
            join->setObjectName(QString::fromLatin1(joinID));
            top.append(join);
        }
        //: Menu: takes the meeting's title out of the menu bar
        auto* hide = new ClosureMenuItem(
            tr("Hide “%1”").arg(literal(named(meeting->title))),
            [self, work = meeting->hide] {
                if (self && work)
                    work();
            },
            &menu());
        hide->setObjectName(QString::fromLatin1(hideMeetingID));
        top.append(hide);
    }
    if (top.isEmpty())
        return;
    QAction* separator = make(QString(), joinSeparatorID);
    separator->setSeparator(true);
    top.append(separator);
    // With text, join, hide and separator all present, the panel item moves from index 0 to 4.
    QAction* first = menu().actions().value(0, nullptr);
    menu().insertActions(first, top);
}

void AppMenu::togglePanel() {
    emit togglePanelRequested();
}

void AppMenu::openSettings() {
    // Asks the window system for the keys held now, rather than those of the last event Qt
    // handled.
    emit settingsRequested(QGuiApplication::queryKeyboardModifiers());
}

void AppMenu::openAbout() {
    emit aboutRequested();
}

void AppMenu::checkForUpdates() {
    // The request to close the panel goes out before the update check is asked for.
    emit closePanelRequested();
    emit updateCheckRequested();
}

void AppMenu::sendFeedback() {
    emit feedbackRequested();
}

void AppMenu::quit() {
    emit quitRequested();
}

} // namespace brindlet
