/*
 * Shows the stored page columns as rows of widgets and lets the user reorder and group them by
 * dragging. refresh() matches the widgets to rows(), which is the stored order or, during a drag,
 * the proposed one, and layOut() then places them. A drag runs through begin(), update() and
 * end(): the grips' event filter starts it, after which the list's own mouse and key handlers feed
 * it. The settings are written only through the page manager, from end() and the actions menus,
 * and the observer brings such changes back into the rows.
 */
#include "app/Pages/PageColumnsList.h"

#include "app/Kit/Settings/GroupDivider.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "app/Pages/PageIcons.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PageRow.h"
#include "app/Pages/PagesPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Pages/PageList.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Headless/Headless.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int rowInset = 8;
// Dynamic property on each row widget that holds the shape it was built for; refresh() compares it
// to decide whether the widget can stay.
const char* rowProperty = "pageListRow";

QLabel* iconLabel(const QIcon& icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(18, 18);
    label->setPixmap(icon.pixmap(18, 18));
    return label;
}

QToolButton* actionsButton(const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("pages.actions"));
    button->setAutoRaise(true);
    button->setIcon(Theme::symbol(QStringLiteral("ellipsis"), 13));
    button->setAccessibleName(PageColumnsList::tr("Actions for %1").arg(title));
    return button;
}

} // namespace

PageColumnsList::PageColumnsList(PagesPaneModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("pages.list"));
    // The list must be able to take focus, because begin() focuses it to receive Ctrl presses and
    // releases during a drag.
    setFocusPolicy(Qt::ClickFocus);
    // Changes that arrive during a drag do not refresh here; end() refreshes once the drag is
    // cleared and picks them up.
    m_observation = model.settings().observe(QList<AnySettingKey>{Setting::pageColumns().erased()},
                                             [this](const QString&) {
                                                 if (!m_drag)
                                                     refresh();
                                             });
    refresh();
}

PageColumnsList::~PageColumnsList() = default;

QList<PageListRow> PageColumnsList::rows() const {
    if (m_drag)
        return m_drag->state.rows();
    return m_stored;
}

// Brings the widgets in line with the rows by row id: it keeps, rebuilds or makes one for each
// row, deletes those whose row has gone, then lays them out. During a drag rows() gives the
// proposal, so a page that would enter or leave a group is rebuilt in its new shape.
void PageColumnsList::refresh() {
    m_stored = PageList::rows(m_model.settings().value(Setting::pageColumns()), {});
    const QList<PageListRow> shown = rows();
    QSet<QString> ids;
    for (const PageListRow& row : shown) {
        const QString id = row.id();
        ids.insert(id);
        QWidget* view = m_views.value(id);
        // A row stays while it keeps its kind and place in a group: its fields keep what is typed.
        const QString shape = QStringLiteral("%1 %2").arg(int(row.kind)).arg(row.inGroup());
        if (view && view->property(rowProperty).toString() != shape) {
            // m_pageRows holds plain pointers to editors inside the row widgets, so the entry goes
            // before the widget that owns the editor is deleted.
            m_pageRows.remove(id);
            delete view;
            view = nullptr;
        }
        if (!view) {
            view = makeRow(row);
            view->setProperty(rowProperty, shape);
            view->setParent(this);
            m_views.insert(id, view);
        }
        // A kept row gets its new title through the label's object name, which headings and pages
        // share; the rest of the row is not rebuilt.
        if (auto* title = view->findChild<QLabel*>(QStringLiteral("pages.rowTitle")))
            title->setText(row.page ? row.page->displayName() : row.column.title());
        if (row.page)
            if (PageRow* editing = m_pageRows.value(id))
                editing->setPage(*row.page);
    }
    // erase() returns the next entry, so the iterator is advanced by hand only when the row is
    // kept.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        m_pageRows.remove(it.key());
        delete it.value();
        it = m_views.erase(it);
    }
    layOut();
    updateGeometry();
}

// The widget comes back without a parent; refresh() gives it one and layOut() makes it visible.
// The grip is aligned to the top so that it stays beside the title when the page's editor makes
// the row tall.
QWidget* PageColumnsList::makeRow(const PageListRow& row) {
    auto* view = new QWidget;
    auto* line = new QHBoxLayout(view);
    line->setContentsMargins(0, rowInset, 0, rowInset);
    line->setSpacing(8);
    line->addWidget(grip(row.id(), row.kind == PageListRow::Kind::heading), 0, Qt::AlignTop);
    if (row.kind == PageListRow::Kind::heading)
        line->addWidget(headingRow(row.column), 1);
    else
        line->addWidget(pageRow(row.column, *row.page, row.inGroup()), 1);
    return view;
}

QWidget* PageColumnsList::headingRow(const PageColumn& column) {
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(iconLabel(m_model.pages().icons().icon(column), content));
    auto* title = new QLabel(column.title(), content);
    title->setObjectName(QStringLiteral("pages.rowTitle"));
    title->setFont(settingsFont(13, QFont::DemiBold));
    line->addWidget(title, 1);
    QToolButton* actions = actionsButton(column.title(), content);
    const QString id = column.id;
    // Only the id is captured, and the column is read again at the click, so the menu shows
    // current data and does not open for a group that has gone.
    connect(actions, &QToolButton::clicked, this, [this, actions, id] {
        const auto columns = m_model.settings().value(Setting::pageColumns());
        const auto found = std::ranges::find_if(columns, [&](const PageColumn& c) { return c.id == id; });
        if (found != columns.end())
            actionsMenu(actions, *found, std::nullopt, false);
    });
    line->addWidget(actions);
    return content;
}

QWidget* PageColumnsList::pageRow(const PageColumn& column, const PageEntry& page, bool inGroup) {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->addWidget(iconLabel(m_model.pages().icons().icon(page), content));
    auto* title = new QLabel(page.displayName(), content);
    title->setObjectName(QStringLiteral("pages.rowTitle"));
    title->setFont(settingsFont(13, QFont::Medium));
    line->addWidget(title, 1);
    QToolButton* actions = actionsButton(page.displayName(), content);
    const QString columnID = column.id;
    const QString pageID = page.id;
    // The column and the page are looked up again at the click, and both must still exist for the
    // menu to open. inGroup can be captured as it is, because refresh() rebuilds the row when that
    // changes.
    connect(actions, &QToolButton::clicked, this, [this, actions, columnID, pageID, inGroup] {
        const auto columns = m_model.settings().value(Setting::pageColumns());
        const auto found =
            std::ranges::find_if(columns, [&](const PageColumn& c) { return c.id == columnID; });
        const auto entry = m_model.pages().page(pageID);
        if (found != columns.end() && entry)
            actionsMenu(actions, *found, entry, inGroup);
    });
    line->addWidget(actions);
    stack->addLayout(line);
    auto* editing = new PageRow(m_model, page, content);
    // The key has to equal the row's id, since refresh() uses that id to find the editor and to
    // drop it.
    m_pageRows.insert(QStringLiteral("p:") + page.id, editing);
    stack->addWidget(editing);
    return content;
}

// In the look of now: a switch between light and dark draws it anew.
void PageColumnsList::drawGrip(QLabel* grip) {
    const QIcon symbol = Theme::symbol(QStringLiteral("line.3.horizontal"), 12, QFont::Medium, {},
                                       Theme::color(SettingsLook::detail(), grip));
    grip->setPixmap(symbol.pixmap(Theme::symbolSize(symbol)));
}

QWidget* PageColumnsList::grip(const QString& rowID, bool heading) {
    auto* grip = new QLabel;
    grip->setObjectName(QStringLiteral("pages.grip"));
    grip->setFixedSize(18, 20);
    grip->setAlignment(Qt::AlignCenter);
    drawGrip(grip);
    grip->setCursor(Qt::OpenHandCursor);
    grip->setToolTip(heading ? tr("Drag to move the group")
                             : tr("Drag to move; hold Ctrl to put it in the group it is over"));
    grip->setAccessibleName(tr("Reorder"));
    grip->setProperty("rowID", rowID);
    // The label has no drag handling of its own: the list filters its events and reads the row
    // from the "rowID" property.
    grip->installEventFilter(this);
    return grip;
}

// Redraws a grip when its palette changes and turns a left press and the moves after it into a
// drag. Other watched objects go to the base class. Once begin() has grabbed the mouse, moves and
// the release reach mouseMoveEvent() and mouseReleaseEvent() instead; while the list is not
// visible there is no grab, and the grip goes on driving the drag.
bool PageColumnsList::eventFilter(QObject* watched, QEvent* event) {
    auto* grip = qobject_cast<QLabel*>(watched);
    if (!grip || grip->objectName() != u"pages.grip")
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::PaletteChange:
        drawGrip(grip);
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressedRow = grip->property("rowID").toString();
        // Kept in global coordinates, because the row and its grip can move during the drag and
        // local positions would shift with them.
        m_pressAt = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressedRow.isEmpty())
            return false;
        const double dy = mouse->globalPosition().y() - m_pressAt.y();
        const bool ctrl = mouse->modifiers().testFlag(Qt::ControlModifier);
        // A start that fails is tried again at the next move.
        if (!m_drag && QLineF(mouse->globalPosition(), m_pressAt).length() >= dragThreshold)
            begin(m_pressedRow);
        if (m_drag)
            update(dy, ctrl);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_pressedRow.clear();
        if (m_drag)
            end();
        return true;
    default:
        return false;
    }
}

// Starts a drag of the row with this id and returns false, with nothing changed, if the row is no
// longer stored or PageListDrag refuses it. The first proposal is made by the update() that
// follows.
bool PageColumnsList::begin(const QString& rowID) {
    const QList<PageColumn> columns = m_model.settings().value(Setting::pageColumns());
    const QList<PageListRow> stored = PageList::rows(columns, {});
    const auto at = std::ranges::find_if(stored, [&](const PageListRow& row) { return row.id() == rowID; });
    if (at == stored.end())
        return false;
    const PageListDrag::Item item = at->kind == PageListRow::Kind::heading
                                        ? PageListDrag::Item::group(at->column.id)
                                        : PageListDrag::Item::page(at->page->id);
    std::optional<PageListDrag> state = PageListDrag::start(item, columns);
    if (!state)
        return false;
    // Heights are measured now and kept for the whole drag.
    m_heights.clear();
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.value())
            m_heights.insert(it.key(), it.value()->height());
    // A group drags its heading and all its pages, a page only itself. With rows of 40 and 60
    // above it, startTop is 100; a heading of 40 with two pages of 90 makes the height 220.
    Drag drag{*state, {rowID}, 0, 0, 0, false};
    if (at->kind == PageListRow::Kind::heading)
        for (const PageEntry& page : at->column.pages)
            drag.rows.append(QStringLiteral("p:") + page.id);
    for (auto row = stored.begin(); row != at; ++row)
        drag.startTop += m_heights.value(row->id(), 0);
    for (const QString& id : std::as_const(drag.rows))
        drag.height += m_heights.value(id, 0);
    // Has to be set before showFloating(), which reads the dragged rows, their top and their
    // height from it.
    m_drag = drag;
    showFloating();
    setFocus();
    // Qt lets only visible widgets grab the mouse. The grab is needed because the grip is hidden
    // along with its row during the drag.
    if (isVisible())
        grabMouse();
    return true;
}

// dy is the whole distance from the press, not the step since the last call, so a skipped move
// does no harm.
void PageColumnsList::update(double dy, bool ctrl) {
    if (!m_drag)
        return;
    m_drag->dy = dy;
    m_drag->ctrl = ctrl;
    repropose();
}

// Asks the drag state for a new proposal at the current offset and Ctrl state, then shows it.
// Callers must have checked that a drag is running. With startTop 100 and dy 30, the dragged block
// is tried at 130.
void PageColumnsList::repropose() {
    const QHash<QString, double> heights = m_heights;
    m_drag->state.move(m_drag->startTop + m_drag->dy, m_drag->height, m_drag->ctrl,
                       [heights](const QString& id) -> std::optional<double> {
                           if (const auto found = heights.constFind(id); found != heights.constEnd())
                               return *found;
                           return std::nullopt;
                       });
    refresh();
    // The copy follows the pointer only vertically; sideways it takes the indent of a group when
    // the drop would join one.
    if (m_floating)
        m_floating->move(m_drag->state.group() ? indent : 0, int(m_drag->startTop + m_drag->dy));
}

// Finishes the drag, stores the proposal if it differs from the stored order, and lets the rows
// settle. If the columns were changed meanwhile, nothing is stored and the rows return to the
// stored order.
void PageColumnsList::end() {
    if (!m_drag)
        return;
    const PageListDrag state = m_drag->state;
    const QStringList dragged = m_drag->rows;
    // The state and the row ids are copied out above because this destroys them. It has to come
    // before refresh(), so that rows() gives the stored order and layOut() shows the dragged rows
    // again.
    m_drag.reset();
    m_pressedRow.clear();
    if (mouseGrabber() == this)
        releaseMouse();
    // The dropped rows settle from where their copy floats to their place.
    if (m_floating) {
        int y = m_floating->y();
        for (const QString& id : std::as_const(dragged)) {
            if (QWidget* view = m_views.value(id)) {
                view->move(view->x(), y);
                // layOut() animates a drop only for visible rows, so the rows hidden during the
                // drag are shown here first.
                view->show();
                y += view->height();
            }
        }
    }
    delete m_floating;
    // Set before arrange(), so that a refresh caused by the settings change already uses the drop
    // motion.
    m_dropping = true;
    const QList<PageColumn> stored = m_model.settings().value(Setting::pageColumns());
    // A page added or removed while dragging would be lost or come back with the proposal.
    if (state.proposal() != stored && stored == state.columns())
        m_model.pages().arrange(state.proposal());
    refresh();
    m_dropping = false;
}

// Paints the dragged rows into one picture and floats it over the list as a label. It must run
// while those rows still have their places, before the first proposal hides them.
void PageColumnsList::showFloating() {
    // The pixmap is sized in device pixels: 300 by 40 at a ratio of 2 becomes 600 by 80, while
    // painting goes on in logical units. A height of at least 1 avoids a null pixmap, which cannot
    // be painted on.
    QPixmap picture(QSize(width(), std::max(1, int(m_drag->height))) * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        int y = 0;
        for (const QString& id : std::as_const(m_drag->rows)) {
            QWidget* view = m_views.value(id);
            if (!view)
                continue;
            // A page taken from its group drops its indent; a group's pages keep theirs.
            const int x = id == m_drag->rows.first() ? 0 : view->x();
            view->render(&painter, QPoint(x, y), QRegion(), QWidget::DrawChildren);
            y += view->height();
        }
    }
    auto* floating = new QLabel(this);
    floating->setObjectName(QStringLiteral("pages.floating"));
    floating->setAutoFillBackground(true);
    floating->setPixmap(picture);
    floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(floating);
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 56));
    floating->setGraphicsEffect(shadow);
    floating->setGeometry(0, int(m_drag->startTop), width(), int(m_drag->height));
    floating->show();
    floating->raise();
    m_floating = floating;
}

// Without a page the menu acts on the group, otherwise on the page. The actions hold copies of the
// ids and not references to the column or page passed in.
void PageColumnsList::actionsMenu(QWidget* button, const PageColumn& column,
                                  const std::optional<PageEntry>& page, bool inGroup) {
    QMenu menu(this);
    PageManager& pages = m_model.pages();
    if (!page) {
        const QString id = column.id;
        menu.addAction(tr("Ungroup"), this, [&pages, id] { pages.ungroup(id); });
        menu.addSeparator();
        menu.addAction(tr("Remove Group"), this, [&pages, id] { pages.removeColumn(id); });
    } else {
        const QString pageID = page->id;
        if (inGroup) {
            menu.addAction(tr("Take Out of Group"), this, [&pages, pageID] { pages.detach(pageID); });
        } else {
            QList<PageColumn> others = m_model.settings().value(Setting::pageColumns());
            others.removeIf([&](const PageColumn& other) { return other.id == column.id; });
            // A page on its own is moved as its whole column, hence column.id below. With no other
            // column to join, the submenu is left out.
            if (!others.isEmpty()) {
                QMenu* with = menu.addMenu(tr("Group With"));
                for (const PageColumn& other : std::as_const(others)) {
                    const QString moving = column.id;
                    const QString onto = other.id;
                    with->addAction(other.title(), this,
                                    [&pages, moving, onto] { pages.group(moving, onto); });
                }
            }
        }
        menu.addSeparator();
        menu.addAction(tr("Remove Page"), this, [&pages, pageID] { pages.removePage(pageID); });
    }
    Headless::popUpUnlessHeadless(menu, button->mapToGlobal(QPoint(0, button->height() + 2)));
}

int PageColumnsList::rowHeight(QWidget* view, int width) const {
    if (view->hasHeightForWidth())
        return view->heightForWidth(width);
    return view->sizeHint().height();
}

// Takes the indent off the width just as layOut() does, so the height asked for matches the one
// used: at 320 a page in a group is measured at 294.
int PageColumnsList::heightForWidth(int width) const {
    int height = 0;
    for (const PageListRow& row : rows())
        if (QWidget* view = m_views.value(row.id()))
            height += rowHeight(view, width - (row.inGroup() ? indent : 0));
    return height;
}

QSize PageColumnsList::sizeHint() const {
    return {320, heightForWidth(width() > 0 ? width() : 320)};
}

QSize PageColumnsList::minimumSizeHint() const {
    return {200, heightForWidth(width() > 0 ? width() : 320)};
}

// Stacks the rows from the top at their height for the width left after the indent. All frames are
// worked out before any widget moves, since the choice of motion needs the complete new order.
void PageColumnsList::layOut() {
    QStringList ids;
    QList<std::pair<QWidget*, QRect>> frames;
    int y = 0;
    for (const PageListRow& row : rows()) {
        QWidget* view = m_views.value(row.id());
        if (!view)
            continue;
        const int x = row.inGroup() ? indent : 0;
        const int height = rowHeight(view, width() - x);
        ids.append(row.id());
        frames.append({view, QRect(x, y, width() - x, height)});
        y += height;
    }
    // Rows slide to new places when their order changes, and settle after a drop; a row new to the
    // list, a new width or a new height takes its place at once.
    Motion motion;
    if (m_dropping)
        motion = Motion::easeOut(dropMilliseconds);
    else if (ids != m_laidOut)
        motion = Motion::easeInOut(reorderMilliseconds);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const auto& [view, frame] = frames[i];
        // Only a visible row that was laid out before and keeps its size slides, because its
        // content needs no new layout on the way. During a drop a visible row slides even if its
        // size changes.
        const bool known = m_laidOut.contains(ids[i]) && view->isVisible() &&
                           view->width() == frame.width() && view->height() == frame.height();
        (known || (m_dropping && view->isVisible()) ? motion : Motion{}).slide(view, frame);
        // The dragged rows keep their proposed place as a gap; their copy floats under the pointer.
        view->setVisible(!m_drag || !m_drag->rows.contains(ids[i]));
    }
    m_laidOut = ids;
    if (m_floating)
        m_floating->raise();
    // Qualified because update(double, bool) in this class hides QWidget's own overloads.
    QWidget::update();
}

void PageColumnsList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Paints behind the row widgets: a tinted band on the group a drop would join, and a hairline
// under each row but the last. Hidden dragged rows keep their geometry, so their gap is painted
// too.
void PageColumnsList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<PageListRow> shown = rows();
    const std::optional<QString> group = m_drag ? m_drag->state.group() : std::nullopt;
    QColor band = Theme::chosenStrong(ColourWash::none, this);
    band.setAlphaF(0.14f);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* view = m_views.value(shown[i].id());
        if (!view)
            continue;
        const QRect frame = view->geometry();
        if (group && shown[i].column.id == *group) {
            // The rows of the group the drop joins form one band.
            const bool joinedAbove = i > 0 && shown[i - 1].column.id == *group;
            const bool joinedBelow = i + 1 < shown.size() && shown[i + 1].column.id == *group;
            const QRectF area = QRectF(frame).adjusted(-8, 0, 8, 0);
            QPainterPath path;
            path.addRoundedRect(area, 8, 8);
            // Adding the upper or lower half as a plain rectangle squares off the corners that
            // meet a neighbour of the same group. The parts are united and filled once, since
            // overlapping fills of a translucent colour would show darker.
            if (joinedAbove)
                path = path.united(QPainterPath([&] {
                    QPainterPath top;
                    top.addRect(area.adjusted(0, 0, 0, -area.height() / 2));
                    return top;
                }()));
            if (joinedBelow)
                path = path.united(QPainterPath([&] {
                    QPainterPath bottom;
                    bottom.addRect(area.adjusted(0, area.height() / 2, 0, 0));
                    return bottom;
                }()));
            painter.fillPath(path, band);
        }
        if (i + 1 < shown.size()) {
            painter.setPen(QPen(GroupDivider::colour(this), 0.5));
            // QRect::bottom() is the last pixel row inside the frame: for a top of 0 and a height
            // of 40 it is 39, and the line runs through its middle at 39.5.
            painter.drawLine(QPointF(frame.left(), frame.bottom() + 0.5),
                             QPointF(frame.right(), frame.bottom() + 0.5));
        }
    }
}

void PageColumnsList::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag)
        return QWidget::mouseMoveEvent(event);
    update(event->globalPosition().y() - m_pressAt.y(), event->modifiers().testFlag(Qt::ControlModifier));
}

void PageColumnsList::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_drag)
        return QWidget::mouseReleaseEvent(event);
    end();
}

// Pressing Ctrl while the pointer rests makes a new proposal at the last offset, without waiting
// for a move; keyReleaseEvent() does the same when it is let go.
void PageColumnsList::keyPressEvent(QKeyEvent* event) {
    if (m_drag && event->key() == Qt::Key_Control) {
        m_drag->ctrl = true;
        repropose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageColumnsList::keyReleaseEvent(QKeyEvent* event) {
    if (m_drag && event->key() == Qt::Key_Control) {
        m_drag->ctrl = false;
        repropose();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace brindlet
