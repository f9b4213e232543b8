/*
 * Builds the sidebar's buttons, stacks them by hand to fit the height, and turns clicks and drags
 * into signals or calls to the services. updatePages() and updateProfiles() bring the buttons in
 * line with the stored pages and the shown profiles and queue a layout, while updateColumns() sets
 * the on and waiting states. When profiles or pages do not fit, layoutButtons() replaces them with
 * one button that opens a menu. Page and profile drags share startReorder(), and a generation
 * counter keeps a drag from applying its indexes after the buttons have changed.
 */
#include "app/Sidebar/SidebarView.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Kit/FillView.h"
#include "app/Kit/SidebarButton.h"
#include "app/Kit/SymbolImageView.h"
#include "app/Look/Theme.h"
#include "app/Sidebar/ProfileButton.h"
#include "app/Sidebar/SidebarPageButton.h"
#include "core/Look/TextScale.h"
#include "core/Look/ThemePalette.h"
#include "core/MainThread.h"
#include "core/Pages/PageColumn.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/ProfileTexts.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/Reordering.h"
#include "platform/Headless/Headless.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {
// Gives menu items a globe when the page has no icon of its own.
QIcon pageIconOr(const QIcon& icon) {
    return icon.isNull() ? Theme::symbol(QStringLiteral("globe"), 15) : icon;
}
} // namespace

SidebarView::SidebarView(SettingsStore& settings, Services services, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_services(std::move(services)) {
    setObjectName(QStringLiteral("sidebar"));
    //: Accessibility: the strip of icons at the left of the panel
    setAccessibleName(tr("Sidebar"));
    m_background = new FillView(this);
    m_background->setObjectName(QStringLiteral("sidebar.background"));
    m_background->setDecoration(true);
    m_divider = new FillView(this);
    m_divider->setObjectName(QStringLiteral("sidebar.divider"));
    m_divider->setDecoration(true);

    // The built-in tools get their buttons once, here. updatePages() removes only ids listed in
    // m_pageOrder, so these stay for the life of the view.
    for (const ColumnID& id : ColumnID::builtIn) {
        const ColumnInfo info = ColumnInfo::of(id);
        auto* button = new SidebarButton(info.symbol, info.title, true, this);
        button->setObjectName(QStringLiteral("sidebar.") + id.rawValue);
        button->setToolTip(info.tooltip);
        connect(button, &QAbstractButton::clicked, this, &SidebarView::columnButtonClicked);
        // The handler holds a guarded pointer because it is stored outside the view and may be
        // called when the view is gone.
        QPointer<SidebarView> self(this);
        // The drag's answer goes through done: false when no service can take the drag, otherwise
        // the service receives done and answers itself.
        button->setDragHandler([self, id](const SidebarPress& press, std::function<void(bool)> done) {
            if (!self || !self->m_services.dragFromSidebar)
                return done(false);
            self->m_services.dragFromSidebar(id, press.global, std::move(done));
        });
        m_columnButtons.insert(id, button);
    }

    //: Sidebar button: adds a web page as a tool
    m_addPageButton = makeButton(QStringLiteral("plus"), tr("Add a Page"), QStringLiteral("sidebar.addPage"),
                                 tr("Add a web page as a tool"), &SidebarView::addPageClicked);
    //: Sidebar button: the web page columns
    m_pagesButton = makeButton(QStringLiteral("globe"), tr("Pages"), QStringLiteral("sidebar.pages"),
                               tr("Pages: show or hide, or add one"), &SidebarView::pagesClicked);
    // Hidden until layoutButtons() finds that the page icons do not fit.
    m_pagesButton->hide();
    m_addProfileButton =
        makeButton(QStringLiteral("plus"), tr("Add a Profile"), QStringLiteral("sidebar.addProfile"),
                   tr("Add a profile: another arrangement of the panel"), &SidebarView::addProfileClicked);
    //: Sidebar button: the profiles
    const QString profiles = tr("Profiles");
    m_profilesButton = makeButton(QStringLiteral("person.2"), profiles, QStringLiteral("sidebar.profiles"),
                                  profiles, &SidebarView::profilesClicked);
    //: Sidebar button: opens Settings
    m_settingsButton =
        makeButton(QStringLiteral("gearshape"), tr("Settings"), QStringLiteral("sidebar.settings"),
                   tr("Settings (Ctrl+,). Right-click for the app menu."), &SidebarView::settingsClicked);
    // With this policy Qt emits customContextMenuRequested instead of calling the button's
    // contextMenuEvent(). The signal's position is in the button's coordinates, hence the mapping
    // to global ones below.
    m_settingsButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_settingsButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu = m_services.appMenu ? m_services.appMenu() : nullptr;
        if (menu)
            Headless::popUpUnlessHeadless(*menu, m_settingsButton->mapToGlobal(at));
    });
    m_feedbackButton =
        makeButton(QStringLiteral("text.bubble"), tr("Send Feedback"), QStringLiteral("sidebar.feedback"),
                   tr("Send feedback about this beta"), &SidebarView::feedbackClicked);
    // The feedback button belongs to major version 0. layoutButtons() tests the same value, so
    // change both together, or room is kept for a hidden button.
    if (m_services.majorVersion > 0)
        m_feedbackButton->hide();
    applyStyle();
}

SidebarView::~SidebarView() = default;

// Makes a plain button, not a toggle, whose click calls the given member function. The view is its
// parent and so deletes it.
SidebarButton* SidebarView::makeButton(const QString& symbol, const QString& label, const QString& id,
                                       const QString& tooltip, void (SidebarView::*action)()) {
    auto* button = new SidebarButton(symbol, label, false, this);
    button->setObjectName(id);
    button->setToolTip(tooltip);
    connect(button, &QAbstractButton::clicked, this, action);
    return button;
}

// MARK: style and tool states

void SidebarView::setStyle(PanelStyle style) {
    m_style = style;
    applyStyle();
}

// Any style other than edgeToEdge clears both fills. The colours are assigned straight to the
// fields, so the repaints are requested by hand.
void SidebarView::applyStyle() {
    Q_ASSERT(isMainThread());
    if (m_style == PanelStyle::edgeToEdge) {
        m_background->fillColor = AdaptiveColor{ThemeColor::white(0.35), ThemeColor::black(0.18), {}, {}};
        m_divider->fillColor = ThemePalette::divider();
    } else {
        m_background->fillColor.reset();
        m_divider->fillColor.reset();
    }
    m_background->update();
    m_divider->update();
}

// Sets the on and waiting state of each column button, built-in or page, with matching texts. It
// works on the buttons that exist now, so a page added to the settings must go through
// updatePages() first.
void SidebarView::updateColumns(const QSet<ColumnID>& visible, const QSet<ColumnID>& waiting) {
    Q_ASSERT(isMainThread());
    // Kept for pagesMenu(), which marks the waiting pages with a dot.
    m_waitingColumns = waiting;
    // The Pages button stands for all pages, so one waiting page is enough to mark it.
    m_pagesButton->isWaiting = std::any_of(m_pageOrder.begin(), m_pageOrder.end(),
                                           [&](const ColumnID& id) { return waiting.contains(id); });
    m_pagesButton->refresh();
    for (auto it = m_columnButtons.begin(); it != m_columnButtons.end(); ++it) {
        const ColumnID& id = it.key();
        SidebarButton* button = it.value();
        button->isOn = visible.contains(id);
        button->isWaiting = waiting.contains(id);
        button->refresh();
        const QString title = m_services.columnTitle ? m_services.columnTitle(id) : ColumnInfo::of(id).title;
        // Waiting is tested before on: a column found in both sets is described as waiting, not as
        // shown. The tooltip below follows the same order.
        if (button->isWaiting)
            //: Accessibility: a tool that waits for room in the panel
            button->setAccessibleDescription(tr("Waiting: no room"));
        else if (button->isOn)
            //: Accessibility: a tool that is on
            button->setAccessibleDescription(tr("Shown"));
        else
            //: Accessibility: a tool that is off
            button->setAccessibleDescription(tr("Hidden"));
        if (button->isWaiting)
            //: The name of a tool, like Notes
            button->setToolTip(tr("%1 is waiting: there is no room for it on this screen.").arg(title));
        else if (id.isBuiltIn())
            button->setToolTip(ColumnInfo::of(id).tooltip);
        else
            button->setToolTip(pageTip(title));
    }
}

// MARK: layout

bool SidebarView::event(QEvent* event) {
    // Takes the event queued by scheduleLayout(). If a resize has done the layout in the meantime,
    // the flag is already clear and the late event goes to QWidget as usual.
    if (event->type() == QEvent::LayoutRequest && m_layoutPending) {
        m_layoutPending = false;
        layoutButtons();
        return true;
    }
    return QWidget::event(event);
}

void SidebarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

// Merges several changes into one layout: the first call queues an event, and further calls do
// nothing until a layout clears the flag. The caller can therefore finish its changes before any
// button moves.
void SidebarView::scheduleLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

// Places the buttons from top to bottom, carrying y as the next free position: profiles, built-in
// tools, pages, then settings and feedback at the bottom. The profiles are decided first and the
// pages get what remains, so pages can collapse while profiles stay open.
void SidebarView::layoutButtons() {
    Q_ASSERT(isMainThread());
    // Cleared here as well as in event(), because resizeEvent() calls this directly and makes a
    // queued layout needless.
    m_layoutPending = false;
    const int s = int(TextScale::points(SidebarButton::side, Theme::textScale()));
    const int w = width();
    const int h = height();
    const int x = int(std::round((w - s) / 2.0));
    const auto place = [&](QWidget* button, int y) {
        // Buttons in a running reorder are left alone, since the drag slides their frames itself.
        // The end of the drag empties the set and schedules a layout.
        if (!m_reordering.contains(button))
            button->setGeometry(x, y, s, s);
    };
    const int profileCount = int(m_profileButtons.size());
    int toolCount = 0;
    // Counts the built-in tools alone; m_columnButtons also holds the pages.
    for (const ColumnID& id : ColumnID::builtIn)
        toolCount += m_columnButtons.contains(id) ? 1 : 0;
    const int pageCount = int(m_pageOrder.size());
    const int feedbackRoom = m_services.majorVersion < 1 ? s + 6 : 0;

    m_background->setGeometry(rect());
    m_divider->setGeometry(w - 1, 0, 1, h);

    // Profiles, with room kept for the tools, one more row and the settings button.
    const int tools = (toolCount + 1) * (s + 6) + s + 16;
    // More than five profiles collapse at any height. Otherwise height decides: with s = 30, three
    // profiles and four tools, tools is 5 * 36 + 30 + 16 = 226 and the profile part 12 + 3 * 34 +
    // 30 + 10 = 154, so they collapse below a height of 380.
    m_profilesCollapsed = profileCount > 5 || 12 + profileCount * (s + 4) + s + 10 + tools > h;
    // In the same example the single Profiles button needs 12 + 30 + 10 + 226 = 278. Below that it
    // is hidden too, and the tools start at 12. The branches further down ask isHidden(), which
    // reports this choice even while the window itself is not on screen.
    m_profilesButton->setVisible(m_profilesCollapsed && 12 + s + 10 + tools <= h);
    m_addProfileButton->setVisible(!m_profilesCollapsed);
    for (ProfileButton* button : m_profileButtons)
        button->setVisible(!m_profilesCollapsed);
    int y = 12;
    if (!m_profilesCollapsed) {
        for (ProfileButton* button : m_profileButtons) {
            place(button, y);
            y += s + 4;
        }
        place(m_addProfileButton, y);
        y += s + 10;
    } else if (!m_profilesButton->isHidden()) {
        place(m_profilesButton, 12);
        y = 12 + s + 10;
    }

    for (const ColumnID& id : ColumnID::builtIn) {
        if (SidebarButton* button = m_columnButtons.value(id)) {
            place(button, y);
            y += s + 6;
        }
    }

    // Room for the page icons and the add button, plus a gap of 6 above them if there are pages.
    // With s = 30 and two pages this is 3 * 36 + 6 = 114.
    const int pages = (pageCount + 1) * (s + 6) + (pageCount > 0 ? 6 : 0);
    const int bottom = s + 16 + feedbackRoom;
    // Continuing the example, y is 154 + 4 * 36 = 298 after the tools, and bottom is 30 + 16 + 36
    // = 82 with feedback. The pages collapse below 298 + 114 + 82 = 494.
    m_pagesCollapsed = y + pages + bottom > h;
    // The single Pages button needs 298 + 36 + 82 = 416 in that example; with less height it is
    // hidden as well.
    m_pagesButton->setVisible(m_pagesCollapsed && y + s + 6 + bottom <= h);
    m_addPageButton->setVisible(!m_pagesCollapsed);
    for (const ColumnID& id : m_pageOrder)
        if (SidebarButton* button = m_columnButtons.value(id))
            button->setVisible(!m_pagesCollapsed);
    if (m_pagesCollapsed && !m_pagesButton->isHidden()) {
        place(m_pagesButton, y);
        // While collapsed, the Pages button shows as on if at least one page is on. This reads the
        // page buttons' isOn, which is kept up to date although they are hidden.
        m_pagesButton->isOn = std::any_of(m_pageOrder.begin(), m_pageOrder.end(), [&](const ColumnID& id) {
            const SidebarButton* button = m_columnButtons.value(id);
            return button && button->isOn;
        });
        m_pagesButton->refresh();
        y += s + 6;
    } else if (!m_pagesCollapsed) {
        if (pageCount > 0)
            y += 6;
        for (const ColumnID& id : m_pageOrder) {
            if (SidebarButton* button = m_columnButtons.value(id))
                place(button, y);
            y += s + 6;
        }
        place(m_addPageButton, y);
        y += s + 6;
    }

    // Settings sits 16 above the bottom edge, but never higher than y, so on a short panel it
    // follows the last row instead of covering it.
    const int settingsY = std::max(y, h - s - 16);
    place(m_settingsButton, settingsY);
    if (m_services.majorVersion > 0)
        return;
    const int feedbackY = settingsY - s - 6;
    // Feedback goes directly above Settings and is dropped when it would reach into the rows
    // above. At height 494 in the example, Settings is at 448 and feedback at 412, exactly where
    // the pages end.
    m_feedbackButton->setVisible(feedbackY >= y);
    if (feedbackY >= y)
        place(m_feedbackButton, feedbackY);
}

// Finds the button that a note about a column can point at. A page whose own icon is hidden falls
// back to the Pages button; a built-in tool without a visible button gives null, so callers must
// handle that.
QWidget* SidebarView::noteAnchor(const ColumnID& id) const {
    SidebarButton* button = m_columnButtons.value(id);
    if (button && !button->isHidden())
        return button;
    return id.isBuiltIn() ? nullptr : m_pagesButton;
}

// MARK: actions

void SidebarView::columnButtonClicked() {
    // sender() names the clicked button only while its signal is being delivered, so this slot
    // cannot be called directly. The id is looked up in the map, which serves built-in tools and
    // pages alike.
    Q_ASSERT(isMainThread());
    for (auto it = m_columnButtons.begin(); it != m_columnButtons.end(); ++it) {
        if (it.value() == sender()) {
            emit columnToggleRequested(it.key());
            return;
        }
    }
}

void SidebarView::settingsClicked() {
    // Passes on the modifier keys held at the moment of the click, so the receiver can tell a
    // plain click from a modified one.
    emit settingsRequested(QGuiApplication::keyboardModifiers());
}

void SidebarView::feedbackClicked() {
    emit feedbackRequested();
}

void SidebarView::popUp(QMenu& menu, QWidget* button) {
    // The button's top right corner, so that the menu opens beside the sidebar and leaves the
    // button uncovered.
    Headless::popUpUnlessHeadless(menu, button->mapToGlobal(QPoint(button->width(), 0)));
}

// MARK: pages

void SidebarView::buttonsWillChange() {
    // The count goes up before the cancel: if escapePressed() ends the drag at once, the end
    // handler must already see the new number.
    ++m_buttonsGeneration;
    if (m_reorder && m_reorder->isRunning())
        m_reorder->escapePressed();
}

// Brings the page buttons in line with the stored page columns. Buttons of remaining pages are
// kept, with their on and waiting state; a new button gets that state from the next
// updateColumns().
void SidebarView::updatePages() {
    Q_ASSERT(isMainThread());
    const QList<PageColumn> columns = m_settings.value(Setting::pageColumns());
    QList<ColumnID> ids;
    for (const PageColumn& column : columns)
        ids.append(column.columnID());
    // Only a changed set or order of pages disturbs a drag. A new title or icon leaves it running.
    if (ids != m_pageOrder)
        buttonsWillChange();
    for (const ColumnID& id : std::as_const(m_pageOrder)) {
        if (ids.contains(id))
            continue;
        if (SidebarButton* button = m_columnButtons.take(id)) {
            // Both members hold plain pointers to buttons, so they must forget this one before it
            // is deleted. The drop target is cleared directly, as setDropTarget() would refresh a
            // button that is about to go.
            m_reordering.remove(button);
            if (m_dropTarget == button)
                m_dropTarget = nullptr;
            delete button;
        }
    }
    for (const PageColumn& column : columns) {
        SidebarButton* button = m_columnButtons.value(column.columnID());
        if (!button)
            button = makePageButton(column);
        const QString title = column.title();
        if (qobject_cast<SidebarPageButton*>(button) && m_services.pageIcon) {
            const QIcon icon = m_services.pageIcon(column);
            // A null icon keeps the image already there: the globe at first, or the last icon that
            // was found.
            if (!icon.isNull())
                button->symbolView()->setImage(icon);
        }
        button->setAccessibleName(title);
        button->setToolTip(pageTip(title));
    }
    // Replaced only now, because the removal loop above needs the old order to find the pages that
    // are gone.
    m_pageOrder = ids;
    scheduleLayout();
}

// Makes and registers the button for one page. sidebar and pageColumnID are what the button's
// context menu needs; without either, a right-click does nothing there.
SidebarButton* SidebarView::makePageButton(const PageColumn& column) {
    const ColumnID id = column.columnID();
    auto* button = new SidebarPageButton(QStringLiteral("globe"), column.title(), true, this);
    button->setObjectName(QStringLiteral("sidebar.") + id.rawValue);
    connect(button, &QAbstractButton::clicked, this, &SidebarView::columnButtonClicked);
    button->sidebar = this;
    button->pageColumnID = column.id;
    QPointer<SidebarView> self(this);
    // Page drags go through dragPage(), which can reorder or group. The built-in tools go straight
    // to dragFromSidebar.
    button->setDragHandler([self, id](const SidebarPress& press, std::function<void(bool)> done) {
        if (!self)
            return done(false);
        self->dragPage(id, press, std::move(done));
    });
    // Hidden until the next layout places it.
    button->hide();
    m_columnButtons.insert(id, button);
    return button;
}

QString SidebarView::pageTip(const QString& title) {
    //: The name of a page, like Gmail
    return tr("%1: show or hide. Ctrl-drag onto another page to group.").arg(title);
}

// Draws the icon with a waiting dot in its top right corner, for menus, where no button can show
// the state.
QIcon SidebarView::withWaitingDot(const QIcon& icon) {
    constexpr int points = 20;
    constexpr qreal ratio = 2;
    // 20 points at ratio 2 give 40 by 40 pixels. Setting the ratio on the image lets the painting
    // below count in points.
    QImage image(QSize(points, points) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    icon.paint(&painter, QRect(0, 0, points, points));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::waitingDot(nullptr));
    // The dot covers x from 13 to 20 and y from 0 to 7.
    painter.drawEllipse(QRectF(points - 7, 0, 7, 7));
    // Painting must end before the image is turned into a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

// Builds the menu behind the Pages button: a checkable item per stored page, then the item that
// adds one. The caller owns the menu, and the actions are deleted with it.
std::unique_ptr<QMenu> SidebarView::pagesMenu(QWidget* anchor) {
    Q_ASSERT(isMainThread());
    auto menu = std::make_unique<QMenu>();
    // QMenu does not show the tooltips of its actions by default, and the waiting text below
    // depends on them.
    menu->setToolTipsVisible(true);
    const QList<ColumnID> visible =
        m_services.visibleColumns ? m_services.visibleColumns() : QList<ColumnID>();
    const QList<PageColumn> columns = m_settings.value(Setting::pageColumns());
    for (const PageColumn& column : columns) {
        const ColumnID id = column.columnID();
        const QString title = column.title();
        QAction* item = menu->addAction(title);
        connect(item, &QAction::triggered, this, [this, id] { emit columnToggleRequested(id); });
        item->setCheckable(true);
        // The check mark reflects what the service reports now. Choosing the item only asks for a
        // toggle.
        item->setChecked(visible.contains(id));
        const QIcon icon = pageIconOr(m_services.pageIcon ? m_services.pageIcon(column) : QIcon());
        if (m_waitingColumns.contains(id)) {
            item->setIcon(withWaitingDot(icon));
            // A menu item has no subtitle line here: the status tip carries it.
            item->setStatusTip(tr("Waiting: no room on this screen"));
            //: The name of a page, like Gmail
            item->setToolTip(tr("Close another tool to make room, or choose %1 to turn it off.").arg(title));
        } else {
            item->setIcon(icon);
        }
    }
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    // Guarded, because the anchor may be deleted before the item is chosen; the signal then
    // carries null.
    QPointer<QWidget> from(anchor);
    connect(menu->addAction(tr("Add a Page…")), &QAction::triggered, this,
            [this, from] { emit addPageFormRequested(from); });
    return menu;
}

void SidebarView::showPageMenu(const QString& pageColumnID, const QPoint& globalPosition) {
    std::unique_ptr<QMenu> menu = m_services.pageMenu ? m_services.pageMenu(pageColumnID) : nullptr;
    if (menu)
        Headless::popUpUnlessHeadless(*menu, globalPosition);
}

void SidebarView::pagesClicked() {
    std::unique_ptr<QMenu> menu = pagesMenu(m_pagesButton);
    popUp(*menu, m_pagesButton);
}

void SidebarView::addPageClicked() {
    emit addPageFormRequested(m_addPageButton);
}

// Moves the drop highlight, so that at most one button wears it. Null just removes it.
void SidebarView::setDropTarget(SidebarButton* button) {
    if (m_dropTarget == button)
        return;
    if (m_dropTarget) {
        m_dropTarget->isDropTarget = false;
        m_dropTarget->refresh();
    }
    m_dropTarget = button;
    if (button) {
        button->isDropTarget = true;
        button->refresh();
    }
}

// Runs a reorder drag for pages or profiles. views fixes what the indexes mean, configure sets up
// the drag before it starts, and finished receives the outcome.
void SidebarView::startReorder(QList<QWidget*> views, int index, const SidebarPress& press,
                               const std::function<void(ReorderDrag&)>& configure,
                               std::function<void(const ReorderDrag::Outcome&)> finished) {
    auto* drag = new ReorderDrag(views, ReorderDrag::Axis::vertical, this);
    configure(*drag);
    m_reorder = drag;
    // From here until the end handler, layoutButtons() does not move these buttons.
    m_reordering = QSet<QWidget*>(views.begin(), views.end());
    QPointer<SidebarView> self(this);
    // Remembers the generation at the start. If it was 4 and a page is removed during the drag, it
    // is 5 at the end, and the outcome is replaced by a move from an index to itself. Both callers
    // then send no signal but still answer done(true).
    auto end = [self, drag, generation = m_buttonsGeneration,
                finished = std::move(finished)](const ReorderDrag::Outcome& outcome) {
        // Deleted later, not at once, because the drag may still be running the call that led
        // here.
        drag->deleteLater();
        if (!self)
            return;
        // Cleared before finished runs, so that a layout caused by its signals can place the
        // buttons again.
        self->m_reordering.clear();
        self->setDropTarget(nullptr);
        if (self->m_buttonsGeneration == generation) {
            finished(outcome);
        } else {
            // The buttons changed under the drag: its indexes name other items now.
            ReorderDrag::Outcome unmoved;
            unmoved.kind = ReorderDrag::Outcome::Kind::moved;
            unmoved.from = unmoved.to = outcome.from;
            finished(unmoved);
        }
        // The drag only slid the frames: the layout puts every button where the order says.
        self->scheduleLayout();
    };
    // A service may run the drag in its own way; without one it starts directly. Both get the same
    // end handler.
    if (m_services.startReorder)
        m_services.startReorder(*drag, index, press.inParent, std::move(end));
    else
        drag->start(index, press.inParent, std::move(end));
}

// Starts a drag of a page icon. Inside the sidebar it reorders pages or groups two of them; past
// the right edge it becomes a drag of the whole column.
void SidebarView::dragPage(const ColumnID& id, const SidebarPress& press, std::function<void(bool)> done) {
    Q_ASSERT(isMainThread());
    const auto continueAsColumnDrag = [this, id](const QPointF& global, std::function<void(bool)> answer) {
        if (m_services.dragFromSidebar)
            m_services.dragFromSidebar(id, global, std::move(answer));
        else
            answer(false);
    };
    // With no row of page icons to reorder, the press becomes a column drag at once.
    if (m_pagesCollapsed || !m_pageOrder.contains(id))
        return continueAsColumnDrag(press.global, std::move(done));
    // A second drag must not start over a running one; the press is answered as taken.
    if (m_reorder && m_reorder->isRunning())
        return done(true);
    // Filled in step, so an index reported by the drag fits both lists.
    QList<QWidget*> views;
    QList<SidebarButton*> buttons;
    for (const ColumnID& page : std::as_const(m_pageOrder)) {
        if (SidebarButton* button = m_columnButtons.value(page)) {
            views.append(button);
            buttons.append(button);
        }
    }
    const int index = int(views.indexOf(m_columnButtons.value(id)));
    QPointer<SidebarView> self(this);
    const auto configure = [this, self, buttons](ReorderDrag& drag) {
        // The pointer has left once it is more than 2 past the right edge: at width 44, position
        // 46 is still inside and 47 is out.
        drag.leaves = [self](const QPointF& position) { return self && position.x() > self->width() + 2; };
        drag.canCombine = true;
        connect(&drag, &ReorderDrag::combineTargetChanged, this, [this, buttons](std::optional<int> target) {
            // No target, or an index outside the list, removes the highlight.
            setDropTarget(target && *target >= 0 && *target < buttons.size() ? buttons.at(*target) : nullptr);
        });
    };
    startReorder(views, index, press, configure,
                 [self, id, buttons, done = std::move(done),
                  continueAsColumnDrag](const ReorderDrag::Outcome& outcome) {
                     using Kind = ReorderDrag::Outcome::Kind;
                     switch (outcome.kind) {
                     case Kind::moved:
                         if (outcome.from != outcome.to)
                             emit self->pageColumnMoved(outcome.from, outcome.to);
                         return done(true);
                     case Kind::combined: {
                         // Turns an index into a page id, or nothing when it is out of range. If
                         // the buttons changed during the drag, startReorder() reports a move
                         // instead, so the captured pointers are not read here after a deletion.
                         const auto pageID = [&](int index) -> std::optional<QString> {
                             if (index < 0 || index >= buttons.size())
                                 return std::nullopt;
                             auto* page = qobject_cast<SidebarPageButton*>(buttons.at(index));
                             return page ? page->pageColumnID : std::nullopt;
                         };
                         const std::optional<QString> dragged = pageID(outcome.from);
                         const std::optional<QString> onto = pageID(outcome.to);
                         if (dragged && onto)
                             emit self->pagesGrouped(*dragged, *onto);
                         return done(true);
                     }
                     // done is answered here, so the column drag gets an empty callback and the
                     // press is not answered twice.
                     case Kind::left:
                         // The page column goes on as a column drag into the panel or out to float.
                         continueAsColumnDrag(outcome.globalPosition, [](bool) {});
                         return done(true);
                     case Kind::untouched:
                         return done(false);
                     }
                 });
}

// MARK: profiles

void SidebarView::updateProfiles() {
    Q_ASSERT(isMainThread());
    const QList<Profile> shown = m_services.shownProfiles ? m_services.shownProfiles() : QList<Profile>();
    // Compares ids in order. Any difference means that positions are about to name other profiles,
    // so a running drag is cancelled before the buttons change.
    if (!std::ranges::equal(shown, m_profileButtons, [](const Profile& profile, const ProfileButton* button) {
            return button->profileID == profile.id;
        }))
        buttonsWillChange();
    const QString activeID = m_services.activeProfileID ? m_services.activeProfileID() : QString();
    QPointer<SidebarView> self(this);
    while (m_profileButtons.size() < shown.size()) {
        auto* button = new ProfileButton(this);
        connect(button, &QAbstractButton::clicked, this, &SidebarView::profileClicked);
        QPointer<ProfileButton> weakButton(button);
        button->setDragHandler([self, weakButton](const SidebarPress& press, std::function<void(bool)> done) {
            if (!self || !weakButton)
                return done(false);
            self->dragProfile(weakButton, press, std::move(done));
        });
        button->hide(); // until the layout places it
        m_profileButtons.append(button);
    }
    while (m_profileButtons.size() > shown.size()) {
        ProfileButton* button = m_profileButtons.takeLast();
        // A deleted button must not stay in the set as a dangling pointer.
        m_reordering.remove(button);
        delete button;
    }
    // Without a canAddProfile service, adding is allowed.
    const bool canAdd = !m_services.canAddProfile || m_services.canAddProfile();
    m_addProfileButton->setEnabled(canAdd);
    m_addProfileButton->setToolTip(canAdd ? tr("Add a profile: another arrangement of the panel")
                                          : ProfileTexts::tooManyText());
    const QColor chosen = Theme::chosenStrong(m_settings.value(Setting::colourWash()), this);
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const Profile& profile = shown.at(k);
        ProfileButton* button = m_profileButtons.at(k);
        const int number = int(k + 1);
        button->chosenColor = chosen;
        // Numbers stop at 9: the tenth profile keeps its initials even while the numbers show.
        button->configure(profile, profile.id == activeID,
                          showsProfileNumbers && number <= 9 ? std::optional<int>(number) : std::nullopt);
        // Copied, because profile refers into a local list that is gone when the menu is opened.
        const QString id = profile.id;
        button->menuProvider = [self, id]() -> std::unique_ptr<QMenu> {
            if (!self || !self->m_services.profileMenu)
                return nullptr;
            return self->m_services.profileMenu(id);
        };
    }
    scheduleLayout();
}

void SidebarView::profileClicked() {
    // The id is read from the button at click time, since a reused button may stand for another
    // profile than the one it was made for.
    auto* button = qobject_cast<ProfileButton*>(sender());
    if (button && button->profileID)
        emit profileSwitchRequested(*button->profileID);
}

void SidebarView::addProfileClicked() {
    emit addProfileFormRequested(m_addProfileButton);
}

// Offers the collapsed profiles as a menu, with the one in use checked.
void SidebarView::profilesClicked() {
    auto menu = std::make_unique<QMenu>();
    const QList<Profile> shown = m_services.shownProfiles ? m_services.shownProfiles() : QList<Profile>();
    const QString activeID = m_services.activeProfileID ? m_services.activeProfileID() : QString();
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const QString id = shown.at(k).id;
        QAction* item = menu->addAction(shown.at(k).displayName());
        connect(item, &QAction::triggered, this, [this, id] { emit profileSwitchRequested(id); });
        // The profile numbers go with the key named "control", which is Super here.
        if (k < 9)
            item->setShortcut(QKeySequence(Qt::MetaModifier | Qt::Key(Qt::Key_1 + int(k))));
        item->setCheckable(true);
        item->setChecked(id == activeID);
    }
    menu->addSeparator();
    QAction* add = menu->addAction(tr("New Profile…"));
    // The form is anchored to the Profiles button, because the add button is hidden while the
    // profiles are collapsed.
    connect(add, &QAction::triggered, this, [this] { emit addProfileFormRequested(m_profilesButton); });
    if (m_services.canAddProfile && !m_services.canAddProfile()) {
        add->setEnabled(false);
        add->setToolTip(ProfileTexts::tooManyText());
    }
    popUp(*menu, m_profilesButton);
}

// Starts a drag that reorders the profiles. Unlike a page, a profile cannot be grouped or dragged
// out as a column, so a collapsed list or an unknown button is answered with done(false).
void SidebarView::dragProfile(ProfileButton* button, const SidebarPress& press,
                              std::function<void(bool)> done) {
    Q_ASSERT(isMainThread());
    const int index = int(m_profileButtons.indexOf(button));
    if (m_profilesCollapsed || index < 0)
        return done(false);
    if (m_reorder && m_reorder->isRunning())
        return done(true);
    const QList<Profile> shown = m_services.shownProfiles ? m_services.shownProfiles() : QList<Profile>();
    // The ids are taken at the start of the drag, in the order the buttons had then.
    QStringList ids;
    for (const Profile& profile : shown)
        ids.append(profile.id);
    // One view is pinned when the default profile comes first, otherwise none.
    const int pinned = !ids.isEmpty() && ids.first() == Profiles::defaultID ? 1 : 0;
    const QList<QWidget*> views(m_profileButtons.begin(), m_profileButtons.end());
    QPointer<SidebarView> self(this);
    startReorder(
        views, index, press, [pinned](ReorderDrag& drag) { drag.pinned = pinned; },
        [self, ids, done = std::move(done)](const ReorderDrag::Outcome& outcome) {
            using Kind = ReorderDrag::Outcome::Kind;
            if (outcome.kind == Kind::untouched)
                return done(false);
            const int from = outcome.from;
            const int to = outcome.to;
            QList<ProfileButton*>& buttons = self->m_profileButtons;
            // The same two indexes are applied to both lists, so the lists must be equally long
            // and the indexes inside them.
            if (outcome.kind == Kind::moved && from != to && ids.size() == buttons.size() && from >= 0 &&
                to >= 0 && from < buttons.size() && to < buttons.size()) {
                // The buttons move before the signal goes out, so an updateProfiles() with the new
                // order finds them already matching and does not count it as a change.
                buttons = moving(buttons, from, to);
                emit self->profilesReordered(moving(ids, from, to));
            }
            done(true);
        });
}

} // namespace brindlet
