/*
 * Shows a column's title or tabs with its buttons, and turns clicks, menu choices and drops into
 * calls on the column's content. updateFrom() reads the content's state, layoutParts() measures
 * the parts and places those the arrangement has room for, and overflowMenu() offers what that
 * arrangement left out. The content is held weakly and locked when needed, so the header keeps
 * working, without effect, once it is gone. The tab strip reports actions through signals and asks
 * for answers through its delegate, which is this view.
 */
#include "app/Columns/Header/ColumnHeaderView.h"

#include "app/Columns/ColumnContent.h"
#include "app/Columns/Header/HeaderButtonView.h"
#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Kit/ClosureMenuItem.h"
#include "app/Kit/SymbolButton.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "platform/Headless/Headless.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <cmath>

namespace brindlet {

namespace {

double roundPoint(double x) {
    return std::round(x);
}
// Rounds to the nearest half: 10.3 becomes 20.6, then 21, then 10.5.
double halfRound(double x) {
    return std::round(2 * x) / 2;
}

// The width of a symbol button: the symbol plus its margins.
double symbolButtonWidth(double pointSize) {
    const double s = Theme::textScale();
    // At a text scale of 1 the margins add 14 - 2 = 12 to the symbol's side.
    return halfRound(Theme::symbolSide(pointSize * s) + roundPoint(14 * s) - 2);
}

} // namespace

QString ColumnHeaderView::windowItemTitle() const {
    if (m_floating) {
        //: Moves a floating tool back into the panel
        return tr("Dock in Panel");
    }
    //: Moves a tool out of the panel into a window of its own
    return tr("Float");
}

ColumnHeaderView::ColumnHeaderView(const QString& title, bool floating, QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_tabStrip(new HeaderTabStrip(this)),
      m_floating(floating) {
    //: Accessibility: closes the tool, like Notes
    m_closeButton = symbolButton(QStringLiteral("xmark"), 12, tr("Close %1").arg(title), this);
    m_closeButton->setObjectName(QStringLiteral("header.close"));

    m_windowSymbol =
        floating ? QStringLiteral("arrow.down.backward.square") : QStringLiteral("arrow.up.forward.app");
    m_windowButton = symbolButton(m_windowSymbol, 13, windowItemTitle(), this);
    m_windowButton->setObjectName(QStringLiteral("header.window"));
    m_windowButton->setToolTip(floating ? tr("Back in the panel, where it was")
                                        : tr("Float in a window of its own"));

    //: The ⋯ button in a tool's header
    m_overflowButton = symbolButton(QStringLiteral("ellipsis"), 13, tr("More"), this);
    m_overflowButton->setObjectName(QStringLiteral("header.more"));
    //: The ⋯ button in a tool's header
    m_overflowButton->setToolTip(tr("More"));

    m_titleLabel->setText(title);
    m_titleLabel->setFont(Theme::font(13, QFont::DemiBold));
    m_titleLabel->setObjectName(QStringLiteral("header.title"));

    connect(m_overflowButton, &QToolButton::clicked, this, &ColumnHeaderView::showOverflow);
    connect(m_windowButton, &QToolButton::clicked, this, &ColumnHeaderView::windowButtonClicked);
    // Sends the button along as the view the request came from; the menu's Close item sends its
    // anchor instead.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { emit closeRequested(m_closeButton); });
    wireStrip();

    // Subviews in order: title, strip, overflow, window, close.
    m_tabStrip->stackUnder(m_overflowButton);
    m_titleLabel->stackUnder(m_tabStrip);
    setObjectName(QStringLiteral("header"));
}

ColumnHeaderView::~ColumnHeaderView() {
    // The strip, a child, goes after this part of the header.
    m_tabStrip->setDelegate(nullptr);
}

// The handlers look the content up when they run, not when they are connected. They are thus wired
// once, and updateFrom() can switch to another content without touching them.
void ColumnHeaderView::wireStrip() {
    m_tabStrip->setDelegate(this);
    connect(m_tabStrip, &HeaderTabStrip::tabSelected, this, [this](const QString& id) {
        if (auto c = m_content.lock())
            c->selectTab(id);
    });
    connect(m_tabStrip, &HeaderTabStrip::tabMoved, this, [this](const QString& id, int index) {
        if (auto c = m_content.lock())
            c->moveTab(id, index);
    });
    connect(m_tabStrip, &HeaderTabStrip::addRequested, this, [this](QWidget* from) {
        if (auto c = m_content.lock())
            c->newTab(from);
    });
    connect(m_tabStrip, &HeaderTabStrip::springOpened, this,
            [this](const QString& id, const DraggingInfo& info) {
                if (auto c = m_content.lock())
                    c->springOpenTab(id, info);
            });
    connect(m_tabStrip, &HeaderTabStrip::draggingEnded, this, [this](const DraggingInfo& info) {
        if (auto c = m_content.lock())
            c->tabDragEnded(info);
    });
}

// This and the next two are the strip's questions, which need an answer at once. Without content
// the answers are no menu, no action and not taken.
std::unique_ptr<QMenu> ColumnHeaderView::tabMenu(const QString& id) {
    const auto content = m_content.lock();
    return content ? content->menu(id) : nullptr;
}

Qt::DropAction ColumnHeaderView::tabDropOperation(const DraggingInfo& info, const QString& id) {
    const auto content = m_content.lock();
    return content ? content->tabDropOperation(info, id) : Qt::IgnoreAction;
}

bool ColumnHeaderView::dropOnTab(const DraggingInfo& info, const QString& id) {
    const auto content = m_content.lock();
    return content && content->dropOnTab(info, id);
}

// Call it whenever the content's title, tabs or buttons have changed. Null only cuts the link: the
// parts on show stay as they were, but no longer reach a content.
void ColumnHeaderView::updateFrom(const std::shared_ptr<ColumnContent>& content) {
    m_content = content;
    if (!content)
        return;
    m_titleLabel->setText(content->title());
    m_tabStrip->firstMovable = content->firstMovableTab();
    m_tabStrip->setAddTitles(content->newTabTitles());
    m_tabStrip->springLoads = content->springLoadsTabs();
    const ColumnContent::TabNames names = content->tabNames();
    if (names.group != m_tabStrip->names().group || names.choose != m_tabStrip->names().choose)
        m_tabStrip->setNames(names);
    const QStringList types = content->tabDropTypes();
    m_tabStrip->setDropTypes(types);
    // The header takes the same types as its strip, so a drop beside the tabs works too.
    setDropTypes(types);
    m_tabStrip->updateTabs(content->tabs(), content->selectedTab());

    m_buttons = content->buttons();
    // Views are rebuilt only when their number changes; with as many buttons as before, the
    // existing ones are just configured anew. Either way m_buttonViews and m_buttons match index
    // by index afterwards, which the layout relies on.
    if (m_buttonViews.size() != m_buttons.size()) {
        for (HeaderButtonView* view : std::as_const(m_buttonViews)) {
            // deleteLater() leaves the old view a child until control is back in the event loop.
            // Without its name and hidden, it can't be found or seen in the meantime, and a button
            // whose own click led here isn't deleted under its running code.
            view->setObjectName(QString());
            view->hide();
            view->deleteLater();
        }
        m_buttonViews.clear();
        for (qsizetype i = 0; i < m_buttons.size(); ++i) {
            auto* view = new HeaderButtonView(this);
            view->stackUnder(m_overflowButton);
            view->show();
            m_buttonViews.append(view);
        }
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttonViews.at(i)->configure(m_buttons.at(i), false);
    // Comes last, because the widths depend on the title, tabs and buttons set above.
    layoutParts();
}

void ColumnHeaderView::setDropTypes(const QStringList& types) {
    if (types == m_dropTypes)
        return;
    m_dropTypes = types;
    setAcceptDrops(!types.isEmpty());
}

// Tabs take the place of the title, so with tabs it asks for no room. Otherwise the width is
// rounded up, 81.2 to 82, to keep the last letter from being cut.
double ColumnHeaderView::titleWidth() const {
    const std::shared_ptr<ColumnContent> content = m_content.lock();
    if (content && !content->tabs().isEmpty())
        return 0;
    return std::ceil(QFontMetricsF(m_titleLabel->font()).horizontalAdvance(m_titleLabel->text()));
}

void ColumnHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

// Measures the parts, lets HeaderCollapse choose what to show at this width, then places the parts
// from the right edge inwards. `x` is the right edge of the room still free; what remains at the
// end goes to the tab strip.
void ColumnHeaderView::layoutParts() {
    const double s = Theme::textScale();
    const double H = roundPoint(24 * s);
    const double overflowWidth = symbolButtonWidth(13);
    const double windowWidth = symbolButtonWidth(13);
    const double closeWidth = symbolButtonWidth(12);

    HeaderMeasure measure;
    measure.title = titleWidth();
    if (!m_tabStrip->tabs().isEmpty()) {
        measure.tabsFull = m_tabStrip->width(HeaderArrangement::Tabs::full);
        measure.tabsSelected = m_tabStrip->width(HeaderArrangement::Tabs::selectedOnly);
        measure.tabsSymbols = m_tabStrip->width(HeaderArrangement::Tabs::symbols);
    }
    QList<double> buttonWidths;
    for (qsizetype i = 0; i < m_buttonViews.size() && i < m_buttons.size(); ++i) {
        const HeaderButton& button = m_buttons.at(i);
        if (button.pill)
            buttonWidths.append(std::ceil(HeaderButtonView::pillTitleWidth(*button.pill) + 16));
        else
            buttonWidths.append(symbolButtonWidth(13));
    }
    measure.buttons = buttonWidths;
    measure.overflow = overflowWidth;
    measure.window = windowWidth;
    measure.close = closeWidth;
    // These must agree with the placing below: 2 is the gap left after each part, and 16 equals
    // the 10 before the title plus the 6 kept free at the right edge.
    measure.spacing = 2;
    measure.insets = 16;
    const HeaderArrangement arrangement = HeaderCollapse::arrange(measure, width());
    // Kept for overflowMenu(), which must list exactly what this layout hides.
    m_arrangement = arrangement;

    const double y0 = roundPoint((height() - H) / 2);
    double x = width() - 6;
    // A hidden part takes no room. In a header 300 wide, a close button 26 wide covers 268 to 294,
    // and the next part ends at 266.
    auto place = [&](QWidget* view, bool shown, double w) {
        view->setVisible(shown);
        if (!shown)
            return;
        view->setGeometry(qRound(x - w), qRound(y0), qRound(w), qRound(H));
        x -= w + 2;
    };
    place(m_closeButton, arrangement.showsClose, closeWidth);
    place(m_windowButton, arrangement.showsWindow, windowWidth);
    place(m_overflowButton, arrangement.showsOverflow, overflowWidth);
    // Runs backwards because the placing goes leftwards: the buttons then read in their own order.
    // Those from visibleButtons on are hidden, so the last ones go first when room gets short.
    for (qsizetype i = m_buttonViews.size() - 1; i >= 0; --i) {
        HeaderButtonView* view = m_buttonViews.at(i);
        const bool shown = i < arrangement.visibleButtons && i < buttonWidths.size();
        view->setVisible(shown);
        if (!shown)
            continue;
        const double w = buttonWidths.at(i);
        const bool pill = m_buttons.at(i).pill.has_value();
        // Pills are lower than the row and centred in it: at scale 1, 18 in 24 puts them 3 down.
        const double h = pill ? roundPoint(18 * s) : H;
        view->setGeometry(qRound(x - w), qRound(y0 + roundPoint((H - h) / 2)), qRound(w), qRound(h));
        x -= w + 2;
    }

    m_titleLabel->setVisible(arrangement.showsTitle);
    if (arrangement.showsTitle) {
        const int textHeight = m_titleLabel->sizeHint().height();
        m_titleLabel->setGeometry(10, qRound(roundPoint((height() - textHeight) / 2.0)),
                                  qRound(measure.title), textHeight);
    }

    m_tabStrip->setMode(arrangement.tabs);
    m_tabStrip->setVisible(arrangement.tabs != HeaderArrangement::Tabs::hidden);
    if (arrangement.tabs != HeaderArrangement::Tabs::hidden) {
        // The strip gets its natural width or the room left, whichever is less. With x at 200 and
        // a natural width of 250 it gets 190 and ends at 196; the lower bound of 0 prevents a
        // negative width in a very narrow header.
        const double w = std::min(std::max(x - 10, 0.0), m_tabStrip->width(arrangement.tabs));
        m_tabStrip->setGeometry(6, qRound(y0), qRound(w), qRound(H));
    }
}

// MARK: menus

void ColumnHeaderView::showOverflow() {
    std::unique_ptr<QMenu> menu = overflowMenu(m_overflowButton);
    // Opens at the button's left edge, 4 below its bottom.
    Headless::popUpUnlessHeadless(*menu,
                                  m_overflowButton->mapToGlobal(QPoint(0, m_overflowButton->height() + 4)));
}

std::unique_ptr<QMenu> ColumnHeaderView::overflowMenu(QWidget* anchor) {
    // Before the first layout nothing is known to be hidden, so the menu is empty.
    if (!m_arrangement)
        return std::make_unique<QMenu>();
    const HeaderArrangement& a = *m_arrangement;
    // With five buttons of which three show, the menu starts at index 3 and lists the last two.
    // Tabs are listed only when the strip is hidden, not when it is merely reduced to symbols.
    return menu({.buttonsFrom = a.visibleButtons,
                 .tabs = a.tabs == HeaderArrangement::Tabs::hidden,
                 .window = !a.showsWindow,
                 .close = !a.showsClose},
                anchor);
}

// Unlike overflowMenu(), doesn't depend on what the header currently shows.
std::unique_ptr<QMenu> ColumnHeaderView::fullMenu(QWidget* anchor) {
    return menu(HeaderMenuOptions{}, anchor);
}

// Builds the groups in a fixed order: buttons, tabs with the new-tab item, the content's own
// items, then window and close. A separator goes in only when something stands before it, so the
// menu can't begin with one.
std::unique_ptr<QMenu> ColumnHeaderView::menu(const HeaderMenuOptions& options, QWidget* anchor) {
    auto menu = std::make_unique<QMenu>();
    // The anchor may be destroyed before an item is chosen; the items check this pointer and then
    // do nothing.
    QPointer<QWidget> weakAnchor = anchor;
    for (qsizetype i = std::max<qsizetype>(options.buttonsFrom, 0); i < m_buttons.size(); ++i) {
        const HeaderButton& button = m_buttons.at(i);
        if (const auto* kind = std::get_if<HeaderButton::Menu>(&button.kind)) {
            QMenu* submenu = menu->addMenu(button.title);
            if (kind->make) {
                if (std::unique_ptr<QMenu> built = kind->make()) {
                    for (QAction* action : built->actions()) {
                        // The built menu is destroyed at the end of this block and would take the
                        // actions it owns with it, so the submenu becomes their owner first.
                        action->setParent(submenu);
                        submenu->addAction(action);
                    }
                }
            }
            continue;
        }
        // Copied, so that the item doesn't depend on m_buttons, which updateFrom() may replace
        // while the menu exists.
        const auto run = std::get<HeaderButton::Action>(button.kind).run;
        auto* item = new ClosureMenuItem(
            button.title,
            [run, weakAnchor] {
                if (run && weakAnchor)
                    run(weakAnchor);
            },
            menu.get());
        // Checkable only when on: a button that is off gets an ordinary item without a check mark.
        if (button.isOn) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        menu->addAction(item);
    }

    const std::shared_ptr<ColumnContent> content = m_content.lock();
    const std::weak_ptr<ColumnContent> weakContent = content;
    // The content is captured weakly and the tab by its id, so an item chosen late neither keeps
    // the content alive nor points into an old tab list.
    if (options.tabs && content && !content->tabs().isEmpty()) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        const std::optional<QString> selected = content->selectedTab();
        for (const HeaderTab& tab : content->tabs()) {
            auto* item = new ClosureMenuItem(
                tab.title,
                [weakContent, id = tab.id] {
                    if (auto c = weakContent.lock())
                        c->selectTab(id);
                },
                menu.get());
            item->setCheckable(true);
            item->setChecked(selected && *selected == tab.id);
            menu->addAction(item);
        }
        // Without titles the content offers no new tab, and the item is left out.
        if (const std::optional<ColumnContent::NewTabTitles> titles = content->newTabTitles()) {
            menu->addAction(new ClosureMenuItem(
                titles->menu,
                [weakContent, weakAnchor] {
                    if (auto c = weakContent.lock(); c && weakAnchor)
                        c->newTab(weakAnchor);
                },
                menu.get()));
        }
    }

    // The content's items accompany the window item and are left out when that one is not asked
    // for.
    if (options.window && content) {
        const QList<QAction*> items = content->headerMenuItems(m_floating);
        if (!items.isEmpty()) {
            if (!menu->actions().isEmpty())
                menu->addSeparator();
            for (QAction* item : items) {
                // From here on the menu owns the item and deletes it with itself.
                item->setParent(menu.get());
                menu->addAction(item);
            }
        }
    }

    // Returns before the separator, which would otherwise end the menu with nothing below it.
    if (!options.window && !options.close)
        return menu;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (options.window)
        connect(menu->addAction(windowItemTitle()), &QAction::triggered, this,
                &ColumnHeaderView::windowButtonClicked);
    if (options.close) {
        //: Menu: closes the tool
        connect(menu->addAction(tr("Close")), &QAction::triggered, this, [this, weakAnchor] {
            if (weakAnchor)
                emit closeRequested(weakAnchor);
        });
    }
    return menu;
}

// MARK: mouse and drops

void ColumnHeaderView::mousePressEvent(QMouseEvent* event) {
    // Passes on a press with any mouse button; telling them apart is up to the receiver.
    emit dragStarted(event);
}

void ColumnHeaderView::contextMenuEvent(QContextMenuEvent* event) {
    if (!extraMenu) {
        // An ignored event goes on to the parent widget, which may show a menu of its own.
        event->ignore();
        return;
    }
    if (std::unique_ptr<QMenu> menu = extraMenu())
        Headless::popUpUnlessHeadless(*menu, event->globalPos());
    // Accepted even if extraMenu() returned no menu, so the parent doesn't get the event.
    event->accept();
}

// Checks only the formats. Which action applies, if any, is asked of the content on each move, and
// Qt sends moves only after the enter was accepted.
void ColumnHeaderView::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggingInfo::carriesAny(event->mimeData(), m_dropTypes)) {
        event->ignore();
        return;
    }
    // Notes that the content is owed a tabDragEnded() if the drag leaves without a drop.
    m_dragInside = true;
    event->acceptProposedAction();
}

void ColumnHeaderView::dragMoveEvent(QDragMoveEvent* event) {
    const std::shared_ptr<ColumnContent> content = m_content.lock();
    // No tab id means the header itself, outside the tabs.
    const Qt::DropAction operation =
        content ? content->tabDropOperation(DraggingInfo::from(*event), std::nullopt) : Qt::IgnoreAction;
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The content may choose another action than the proposed one, so its choice is set before the
    // plain accept().
    event->setDropAction(operation);
    event->accept();
}

void ColumnHeaderView::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    // Reading and clearing the flag in one step lets an entered drag report its leaving once. A
    // leave event carries no data, hence the empty info.
    if (!std::exchange(m_dragInside, false))
        return;
    if (const std::shared_ptr<ColumnContent> content = m_content.lock())
        content->tabDragEnded(DraggingInfo{});
}

void ColumnHeaderView::dropEvent(QDropEvent* event) {
    const DraggingInfo info = DraggingInfo::from(*event);
    // Cleared before the content is called, so a leave event after the drop reports no second end.
    m_dragInside = false;
    const std::shared_ptr<ColumnContent> content = m_content.lock();
    const bool taken = content && content->dropOnTab(info, std::nullopt);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
    // The end is reported after the drop was offered, whether it was taken or not, so the content
    // can clear up in either case.
    if (content)
        content->tabDragEnded(info);
}

} // namespace brindlet
