/*
 * Shows files as a table of equally high rows under a header and turns clicks, keys and drags into
 * signals; it neither sorts nor renames anything itself. A caller hands the listing to
 * showItems(), which fills the model, sets the sort indicator and restores the selection. Where a
 * cell lies is worked out from the row number, the row height, the scroll bar's value in pixels
 * and the header's sections, and painting, hit testing, scrolling and selection share that
 * arithmetic. Selection changes made by the code run under m_applyingSelection, so only the user's
 * own are reported. A rename asked for before its item is listed waits until the row arrives.
 */
#include "app/Files/FilesListView.h"

#include "app/Files/CursorKeys.h"
#include "app/Files/FilesAccessible.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "platform/Files/NativePath.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <cmath>

namespace brindlet {

namespace {

// Repaints for a new range only when its slider moves or resizes on screen. The range of a long
// list changes by a row with every item another program adds or removes, which moves the slider of
// 50,000 rows by no pixel at all; each repaint of the bar is a repaint of the panel behind it.
class SteadyScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // The comparison is with the slider as last painted, not with the previous range. Changes too
    // small to show therefore add up, and the bar repaints once their sum moves the slider by a
    // pixel. Changes of value or orientation go straight to the base class.
    void sliderChange(SliderChange change) override {
        if (change == SliderRangeChange && isVisible() && sliderRect() == m_drawn)
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        m_drawn = sliderRect();
        QScrollBar::paintEvent(event);
    }

private:
    // The style works this out from the current range and value, so within sliderChange() it
    // already answers for the new range.
    QRect sliderRect() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    }
    QRect m_drawn;
};

// Used twice: the constructor gives these widths to the header and columnsFor() subtracts them to
// find what is left for Name. Both must use the same numbers.
constexpr int dateWidth = 140;
constexpr int sizeWidth = 80;
constexpr int kindWidth = 80;

// The Name cell: the indent, the item's icon and its name.
class NameCellDelegate : public QStyledItemDelegate {
public:
    // The view is the parent and so deletes the delegate.
    NameCellDelegate(FilesListView& view, ThumbnailCache& thumbnails)
        : QStyledItemDelegate(&view), m_view(view), m_thumbnails(thumbnails) {}

    // Paints in layers: the style's background and selection, the drop tint, the triangle, the
    // icon and last the name. A layer moved earlier would be covered by those after it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const FileItem* item = m_view.itemModel().item(index.row());
        QStyleOptionViewItem rest = option;
        initStyleOption(&rest, index);
        // With no text the style draws only what lies behind it; the name is drawn further down,
        // beside an icon whose place depends on the depth.
        rest.text.clear();
        m_view.style()->drawControl(QStyle::CE_ItemViewItem, &rest, painter, &m_view);
        const auto look = FilesItemModel::DropLook(index.data(FilesItemModel::dropTargetRole).toInt());
        if (look != FilesItemModel::DropLook::none) {
            QColor back = option.palette.color(QPalette::Highlight);
            back.setAlphaF(look == FilesItemModel::DropLook::flash ? 0.45 : 0.25);
            painter->fillRect(option.rect, back);
        }
        if (!item)
            return;
        const QRect cell = option.rect;
        const int depth = index.data(FilesItemModel::depthRole).toInt();
        const bool selected = option.state & QStyle::State_Selected;
        if (item->isFolder())
            paintTriangle(
                painter, FilesListView::triangleFrame(depth, cell.height()).translated(cell.topLeft()),
                index.data(FilesItemModel::openRole).toBool(),
                option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        // iconRect() repeats this arithmetic to tell others where the icon is, so the two must
        // change together. In a cell 22 high the icon is 16 and starts 3 below the top.
        const int icon = std::min(16, cell.height());
        const QRect iconBox(cell.x() + FilesListView::iconX(depth), cell.y() + (cell.height() - icon) / 2,
                            icon, icon);
        // The callback holds a QPointer because it may outlive the view; the pointer turns null
        // when the viewport is destroyed. It repaints the whole viewport, so it need not know
        // which row the item is in by then.
        QPointer<QWidget> viewport(m_view.viewport());
        const QImage image = m_thumbnails.image(*item, icon, painter->device()->devicePixelRatioF(),
                                                [viewport](const QImage&) {
                                                    if (viewport)
                                                        viewport->update();
                                                });
        // Without an image the icon's place stays blank, and the name does not shift when one
        // comes.
        if (!image.isNull())
            painter->drawImage(QRectF(iconBox), image);
        // QRect::right() is the last pixel inside the box. At depth 0 in a cell at x = 0 the icon
        // covers 16 to 31 and the name starts at 31 + 6 = 37; it stops 2 short of the cell's right
        // edge.
        const QRect text = cell.adjusted(iconBox.right() + 6 - cell.x(), 0, -2, 0);
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        // Cutting the middle keeps the start of the name and its extension readable.
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(item->displayName, Qt::ElideMiddle, text.width()));
        painter->restore();
    }

private:
    // Pointing right when closed, down when open.
    static void paintTriangle(QPainter* painter, const QRect& box, bool open, const QColor& color) {
        const QPointF c = QRectF(box).center();
        // Half the length of the long side. An open triangle is 7 wide and reaches 2.1 above the
        // centre and 2.8 below it; a closed one has the same measures turned on their side.
        const double r = 3.5;
        const QPolygonF shape = open ? QPolygonF{{c.x() - r, c.y() - r * 0.6},
                                                 {c.x() + r, c.y() - r * 0.6},
                                                 {c.x(), c.y() + r * 0.8}}
                                     : QPolygonF{{c.x() - r * 0.6, c.y() - r},
                                                 {c.x() - r * 0.6, c.y() + r},
                                                 {c.x() + r * 0.8, c.y()}};
        // The same painter goes on to draw the icon, the name and the other cells, so the brush,
        // the missing pen and the smoothing must not stay set.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawPolygon(shape);
        painter->restore();
    }

    FilesListView& m_view;
    ThumbnailCache& m_thumbnails;
};

// Gives a key for every column but never dateAdded, which has no heading to click.
FileSortKey keyOf(int column) {
    switch (column) {
    case FilesItemModel::dateColumn:
        return FileSortKey::dateModified;
    case FilesItemModel::sizeColumn:
        return FileSortKey::size;
    case FilesItemModel::kindColumn:
        return FileSortKey::kind;
    default:
        return FileSortKey::name;
    }
}

// A key without a column of its own, such as dateAdded, is shown under Name. Turning a key into a
// column and back can therefore change it.
int columnOf(FileSortKey key) {
    switch (key) {
    case FileSortKey::dateModified:
        return FilesItemModel::dateColumn;
    case FileSortKey::size:
        return FilesItemModel::sizeColumn;
    case FileSortKey::kind:
        return FilesItemModel::kindColumn;
    default:
        return FilesItemModel::nameColumn;
    }
}

} // namespace

FilesListView::FilesListView(ThumbnailCache& thumbnails, QWidget* parent)
    : QAbstractItemView(parent), m_model(new FilesItemModel(this)), m_thumbnails(thumbnails),
      m_header(new QHeaderView(Qt::Horizontal, this)), m_rowHeight(rowHeight(Theme::textScale())) {
    FilesAccessible::install();
    setObjectName(QStringLiteral("files.list"));
    //: The name of the Files column
    setAccessibleName(tr("Files"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must be in place before the range or value is used, since verticalOffset() reads whichever
    // bar is installed.
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Creates the selection model, so the connection to selectionModel() below has to come after
    // it.
    setModel(m_model);
    setItemDelegateForColumn(FilesItemModel::nameColumn, new NameCellDelegate(*this, m_thumbnails));
    m_header->setModel(m_model);
    // A click on a heading leaves the keyboard with the list.
    m_header->setFocusProxy(this);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Name takes the spare width through fitColumns(); a stretched last section would compete with
    // it for the same space.
    m_header->setStretchLastSection(false);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    // Sections stay in the order of the model's columns. paintRow() relies on this when it marks
    // the first and last shown column as the row's ends.
    m_header->setSectionsMovable(false);
    m_header->setMinimumSectionSize(70);
    m_header->resizeSection(FilesItemModel::dateColumn, dateWidth);
    m_header->resizeSection(FilesItemModel::sizeColumn, sizeWidth);
    m_header->resizeSection(FilesItemModel::kindColumn, kindWidth);
    connect(m_header, &QHeaderView::sectionClicked, this, &FilesListView::headingClicked);
    // Cells are painted where the header's sections lie, so a section that changes width moves
    // cells in every row.
    connect(m_header, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FilesListView::reportSelection);
    // The range follows once the rows are gone.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FilesListView::updateGeometries);
    textSizeChanged();
}

FilesListView::~FilesListView() = default;

// 22 pixels at scale 1, 33 at 1.5; a half rounds up, so 1.25 gives 27.5 and thus 28.
int FilesListView::rowHeight(double scale) {
    return int(std::round(22 * scale));
}

// Relative to the cell, so callers translate it by the cell's top left corner. Painting and
// triangleAt() both use it, which keeps the clickable square where the triangle is drawn. Depth 2
// in a row 22 high gives x = 32, y = 3.
QRect FilesListView::triangleFrame(int depth, int cellHeight) {
    return QRect(16 * depth, int(std::round((cellHeight - 16) / 2.0)), 16, 16);
}

// The first 16 pixels are kept for the triangle even on rows that have none, so files and folders
// at one depth line up: depth 0 starts at 16, depth 1 at 32.
int FilesListView::iconX(int depth) {
    return 16 + 16 * depth;
}

// Columns appear one by one as the view widens. At 450 the date and size are shown but not the
// kind, and Name gets 450 - 140 - 80 - 24 = 206; at 90 only Name is left, held at 80 although 66
// would remain. The 24 is kept free.
FilesListView::Columns FilesListView::columnsFor(int width) {
    Columns columns;
    columns.date = width >= 300;
    columns.size = width >= 400;
    columns.kind = width >= 520;
    // The others take their width; Name takes the rest, at least 80.
    const int others =
        (columns.date ? dateWidth : 0) + (columns.size ? sizeWidth : 0) + (columns.kind ? kindWidth : 0);
    columns.nameWidth = std::max(80, width - others - 24);
    return columns;
}

void FilesListView::textSizeChanged() {
    QFont font = this->font();
    font.setPointSizeF(fontPoints(11));
    setFont(font);
    // Has to precede updateGeometries(), which multiplies the row height into the scroll range.
    m_rowHeight = rowHeight(Theme::textScale());
    updateGeometries();
    viewport()->update();
}

void FilesListView::fitColumns() {
    const Columns columns = columnsFor(viewport()->width());
    m_header->setSectionHidden(FilesItemModel::dateColumn, !columns.date);
    m_header->setSectionHidden(FilesItemModel::sizeColumn, !columns.size);
    m_header->setSectionHidden(FilesItemModel::kindColumn, !columns.kind);
    m_header->resizeSection(FilesItemModel::nameColumn, columns.nameWidth);
}

void FilesListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    fitColumns();
}

void FilesListView::showItems(const QList<FileItem>& items, const QSet<QString>& selection,
                              const FileSortOrder& order, const QSet<QString>& open,
                              const QHash<QString, int>& depths) {
    // Selection changes caused by swapping the rows are not the user's, and reportSelection()
    // keeps quiet about them while this is set.
    m_applyingSelection = true;
    // The outline goes in before the items, so the new rows have their depths and open folders
    // from the moment they are listed.
    m_model->setOutline(open, depths);
    m_model->setItems(items);
    m_order = order;
    const int column = columnOf(order.key);
    const Qt::SortOrder direction = order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (m_header->sortIndicatorSection() != column || m_header->sortIndicatorOrder() != direction)
        m_header->setSortIndicator(column, direction);
    m_applyingSelection = false;
    // setSelection() also scrolls to the selected rows. Skipping it when nothing differs lets a
    // refreshed listing stay where the user has scrolled to.
    if (selection != selectedPaths())
        setSelection(selection);
    openPendingRename();
}

void FilesListView::headingClicked(int section) {
    const FileSortKey key = keyOf(section);
    // The heading already sorted by reverses its direction; another one starts ascending for name
    // and kind, descending for date and size. While the order is dateAdded, which is shown under
    // Name, a click on Name counts as the same heading: from dateAdded descending it asks for name
    // ascending.
    bool ascending;
    if (key == m_order.key || (key == FileSortKey::name && m_order.key == FileSortKey::dateAdded))
        ascending = !m_order.ascending;
    else
        ascending = key == FileSortKey::name || key == FileSortKey::kind;
    // The controller decides; the indicator follows the next showItems().
    const int column = columnOf(m_order.key);
    // By the time it reports the click the header has moved the indicator to the clicked section
    // itself; this puts it back to the order still in force.
    m_header->setSortIndicator(column, m_order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    emit sortRequested(key, ascending);
}

void FilesListView::setSelection(const QSet<QString>& selection) {
    m_applyingSelection = true;
    // The ranges span all four columns, hidden ones included, because selectedRows(), which
    // selectedPaths() reads, leaves out rows that are only partly selected.
    const QItemSelection wanted = m_model->rowsOf(selection, FilesItemModel::columns - 1);
    // An empty set clears the selection and leaves the current index and the scroll position
    // alone.
    selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (!wanted.isEmpty()) {
        // The keys move on from the selection, not from the first item, after a reload.
        if (!selectionModel()->isSelected(currentIndex()))
            selectionModel()->setCurrentIndex(wanted.indexes().first(), QItemSelectionModel::NoUpdate);
        scrollTo(wanted.indexes().first());
    }
    m_applyingSelection = false;
}

QSet<QString> FilesListView::selectedPaths() const {
    QSet<QString> paths;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        paths.insert(index.data(FilesItemModel::pathRole).toString());
    return paths;
}

void FilesListView::reportSelection() {
    if (!m_applyingSelection)
        emit selectionChangedByUser(selectedPaths());
}

// Holds one request at a time: a second call before the row is listed replaces the first.
// showItems() and rowsInserted() try again.
void FilesListView::beginRename(const QString& path, const std::optional<QString>& name) {
    m_pendingRename = {path, name};
    openPendingRename();
}

void FilesListView::openPendingRename() {
    if (!m_pendingRename)
        return;
    const int row = m_model->rowOf(m_pendingRename->first);
    // Not listed yet, so the request is kept for a later try.
    if (row < 0)
        return;
    // A copy, since the reset on the next line destroys the stored pair. Clearing the request
    // before the editor opens means it is carried out once.
    const auto [path, name] = *m_pendingRename;
    m_pendingRename.reset();
    const QModelIndex index = m_model->index(row, FilesItemModel::nameColumn);
    // Scrolling comes before visualRect(), whose answer depends on the scroll position.
    scrollTo(index);
    const QRect cell = visualRect(index);
    // Two pixels left of where the name is painted: at depth 1 in a cell at x = 0 the editor
    // starts at 32 + 16 + 3 = 51 and the painted name at 53.
    const int x = cell.x() + iconX(index.data(FilesItemModel::depthRole).toInt()) + 16 + 3;
    // Without a suggested name the item's present one is offered. The field keeps a width of at
    // least 40, even where a deep indent leaves less.
    auto* editor =
        new RenameEditor(NativePath::readable(name.value_or(m_model->item(row)->name)),
                         QRect(x, cell.y(), std::max(cell.right() - x, 40), cell.height()), viewport());
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    //: Accessibility: the field to rename an item
    editor->setAccessibleName(tr("Name"));
    // The path is captured by value, so the answer names the item the rename began with, whatever
    // is listed by then.
    connect(editor, &RenameEditor::committed, this,
            [this, path](const QString& text, bool byReturn) { emit renameCommitted(path, text, byReturn); });
}

// The base class returns only when the drag is over, so the two signals bracket it. They also come
// as a pair when nothing in the selection can be dragged.
void FilesListView::startDrag(Qt::DropActions supportedActions) {
    emit dragBegan();
    QAbstractItemView::startDrag(supportedActions);
    emit dragEnded();
}

// Gives the folder's path, or an empty string for a point that is on no triangle: beside the
// square, in another column or on a row that is not a folder.
QString FilesListView::triangleAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    const FileItem* item = index.isValid() ? m_model->item(index.row()) : nullptr;
    if (!item || !item->isFolder() || index.column() != FilesItemModel::nameColumn)
        return {};
    const QRect cell = visualRect(index);
    const int depth = index.data(FilesItemModel::depthRole).toInt();
    return triangleFrame(depth, cell.height()).translated(cell.topLeft()).contains(point) ? item->path
                                                                                          : QString();
}

std::optional<QRect> FilesListView::iconRect(const QString& path) const {
    const int row = m_model->rowOf(path);
    if (row < 0)
        return std::nullopt;
    const QModelIndex index = m_model->index(row, FilesItemModel::nameColumn);
    const QRect cell = visualRect(index);
    const int icon = std::min(16, cell.height());
    const QRect box(cell.x() + iconX(index.data(FilesItemModel::depthRole).toInt()),
                    cell.y() + (cell.height() - icon) / 2, icon, icon);
    // The cell is empty when the Name column is hidden. An icon partly in sight counts and is
    // returned whole, not clipped.
    if (cell.isEmpty() || !viewport()->rect().intersects(box))
        return std::nullopt;
    return box;
}

void FilesListView::mousePressEvent(QMouseEvent* event) {
    // A click on a triangle opens or closes its folder and leaves the selection alone.
    if (event->button() == Qt::LeftButton) {
        if (const QString folder = triangleAt(event->position().toPoint()); !folder.isEmpty()) {
            emit outlineToggled(folder);
            event->accept();
            return;
        }
    }
    QAbstractItemView::mousePressEvent(event);
}

// The second of two quick clicks arrives here and not as a press. Without the triangle test,
// clicking a triangle twice in quick succession would ask to open the folder instead of toggling
// it again.
void FilesListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const QString folder = triangleAt(event->position().toPoint()); !folder.isEmpty()) {
            emit outlineToggled(folder);
            event->accept();
            return;
        }
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        emit openRequested(index.data(FilesItemModel::pathRole).toString());
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
}

// ---- The rows

int FilesListView::verticalOffset() const {
    return verticalScrollBar()->value();
}

// In viewport coordinates and as wide as the viewport, beyond the last column too. With rows 22
// high and scrolled by 100, row 10 starts at 120. The row is not checked against the count.
QRect FilesListView::rowRect(int row) const {
    return QRect(0, row * m_rowHeight - verticalOffset(), viewport()->width(), m_rowHeight);
}

// Takes viewport coordinates and includes both ends. With rows 22 high and scrolled by 50, 0 to 99
// covers 50 to 149 of the list, so rows 2 to 6. When no row is met, as in an empty list, the last
// is smaller than the first and callers' loops do not run.
std::pair<int, int> FilesListView::rowsIn(int top, int bottom) const {
    const int offset = verticalOffset();
    const int first = std::max(0, (top + offset) / m_rowHeight);
    const int last = std::min(m_model->rowCount() - 1, (std::max(bottom + offset, 0)) / m_rowHeight);
    return {first, last};
}

// Empty for a hidden column or a row past the end. A row scrolled out of sight still gets its
// rectangle, which then lies outside the viewport.
QRect FilesListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_model->rowCount() || m_header->isSectionHidden(index.column()))
        return {};
    return QRect(m_header->sectionViewportPosition(index.column()),
                 index.row() * m_rowHeight - verticalOffset(), m_header->sectionSize(index.column()),
                 m_rowHeight);
}

// Scrolled by 50 with rows 22 high, y = 20 is 70 in the list and so row 3. Points below the last
// row or beside the columns give an invalid index, which makes them background.
QModelIndex FilesListView::indexAt(const QPoint& point) const {
    const int y = point.y() + verticalOffset();
    if (y < 0 || y >= m_model->rowCount() * m_rowHeight)
        return {};
    const int column = m_header->logicalIndexAt(point.x());
    if (column < 0)
        return {};
    return m_model->index(y / m_rowHeight, column);
}

bool FilesListView::isIndexHidden(const QModelIndex& index) const {
    return m_header->isSectionHidden(index.column());
}

void FilesListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const QRect row = rowRect(index.row());
    const QRect area = viewport()->rect();
    // rowRect() is relative to the viewport, so its distance from an edge is just what to add. In
    // a viewport 200 high at offset 0, row 12 of height 22 ends at 285; 285 - 199 scrolls by 86. A
    // row fully in sight stays put under EnsureVisible, and the scroll bar clamps the result to
    // its range.
    int offset = verticalOffset();
    if (hint == PositionAtTop || (hint == EnsureVisible && row.top() < area.top()))
        offset += row.top();
    else if (hint == PositionAtBottom || (hint == EnsureVisible && row.bottom() > area.bottom()))
        offset += row.bottom() - area.bottom();
    else if (hint == PositionAtCenter)
        offset += row.center().y() - area.center().y();
    verticalScrollBar()->setValue(offset);
}

void FilesListView::updateGeometries() {
    const int heading = m_header->isHidden() ? 0 : m_header->sizeHint().height();
    // Setting the margins resizes the viewport, which leads back here through resizeEvent(); the
    // test ends that circle.
    if (viewportMargins().top() != heading)
        setViewportMargins(0, heading, 0, 0);
    // Read after the margins are set, because the header is placed in the strip they leave above
    // the viewport.
    const QRect shown = viewport()->geometry();
    m_header->setGeometry(shown.left(), shown.top() - heading, shown.width(), heading);
    verticalScrollBar()->setSingleStep(m_rowHeight);
    verticalScrollBar()->setPageStep(viewport()->height());
    // 100 rows of 22 in a viewport 500 high give 2200 - 500 = 1700; rows that fit give 0 and no
    // scrolling.
    verticalScrollBar()->setRange(0, std::max(0, m_model->rowCount() * m_rowHeight - viewport()->height()));
    QAbstractItemView::updateGeometries();
}

void FilesListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    updateFrom(start);
    // A new folder can come in by itself, after its rename editor was asked for.
    openPendingRename();
}

// The rows are still in the model here. The update is only scheduled, so it paints after they are
// gone, and the scroll range is set by the connection to rowsRemoved.
void FilesListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    updateFrom(start);
}

void FilesListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>&) {
    // The rows changed that are in sight, and no others.
    const auto [first, last] = rowsIn(0, viewport()->height() - 1);
    // With rows 3 to 8 in sight, a change to rows 6 to 20 repaints 6 to 8; one to rows 20 to 30
    // repaints nothing.
    const int from = std::max(first, topLeft.row());
    const int to = std::min(last, bottomRight.row());
    if (from <= to)
        viewport()->update(rowRect(from).united(rowRect(to)));
    // Gets the whole changed range, not the part in sight.
    FilesAccessible::cellsChanged(this, topLeft, bottomRight);
}

// Repaints from the row down to the viewport's bottom edge, since rows above it do not move. A row
// above the viewport means all of it, one below means nothing.
void FilesListView::updateFrom(int first) {
    const QRect shown = viewport()->rect();
    const int top = std::max(shown.top(), rowRect(first).top());
    if (top <= shown.bottom())
        viewport()->update(QRect(shown.left(), top, shown.width(), shown.bottom() + 1 - top));
}

void FilesListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // The focus frame goes around the whole row.
    if (previous.isValid())
        viewport()->update(rowRect(previous.row()));
    if (current.isValid())
        viewport()->update(rowRect(current.row()));
    FilesAccessible::currentChanged(this, current);
}

void FilesListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    FilesAccessible::selectionChanged(this, selected, deselected);
}

void FilesListView::keyPressEvent(QKeyEvent* event) {
    // Taken before the base class handles the key, since that can move the current index through
    // moveCursor().
    const QModelIndex before = currentIndex();
    QAbstractItemView::keyPressEvent(event);
    chooseCursorInPlace(*this, before, *event, selectionCommand(before, event));
}

QModelIndex FilesListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = m_model->rowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_model->index(0, FilesItemModel::nameColumn);
    // At least one, so that the page keys still move in a viewport lower than a row.
    const int perPage = std::max(1, viewport()->height() / m_rowHeight);
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row -= 1;
        break;
    case MoveDown:
    case MoveNext:
        row += 1;
        break;
    case MovePageUp:
        row -= perPage;
        break;
    case MovePageDown:
        row += perPage;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    // Left and right give back the current index and so move nothing.
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Steps past either end stop there: with 100 rows and 22 to a page, page down from row 95
    // gives 117 and lands on 99. The column is kept.
    return m_model->index(std::clamp(row, 0, count - 1), current.column());
}

void FilesListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    // A drag up or to the left gives a rectangle with negative size, which the comparisons below
    // could not use.
    const QRect area = rect.normalized();
    QItemSelection chosen;
    // Beside the columns, as below the rows, lies no row.
    if (area.right() >= 0 && area.left() < m_header->length()) {
        const int offset = verticalOffset();
        const int first = std::max(0, (area.top() + offset) / m_rowHeight);
        const int last = std::min(m_model->rowCount() - 1, (area.bottom() + offset) / m_rowHeight);
        // Division rounds toward zero, so a bottom edge 5 pixels above the list would give -5 / 22
        // = 0 and pick row 0. The test for a negative edge prevents that.
        if (area.bottom() + offset >= 0 && first <= last)
            chosen.select(m_model->index(first, 0), m_model->index(last, FilesItemModel::columns - 1));
    }
    // Also runs with nothing chosen, so that a command that clears, as after a press on the
    // background, empties the selection.
    selectionModel()->select(chosen, command);
}

QRegion FilesListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    // Clipping keeps the region within the viewport however long the selection is; ranges out of
    // sight add nothing.
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection)
        region += rowRect(range.top()).united(rowRect(range.bottom())).intersected(area);
    return region;
}

void FilesListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Whole rows select: the first column's selection runs on into the next.
    option.showDecorationSelected = true;
    // Only the rows that meet the area to repaint are painted, so the cost does not grow with the
    // length of the list.
    const auto [first, last] = rowsIn(event->rect().top(), event->rect().bottom());
    for (int row = first; row <= last; ++row)
        paintRow(painter, option, row, rowRect(row).top());
}

void FilesListView::paintRow(QPainter& painter, const QStyleOptionViewItem& base, int row, int y) {
    QList<int> shown;
    for (int column = 0; column < FilesItemModel::columns; ++column) {
        if (!m_header->isSectionHidden(column))
            shown.append(column);
    }
    const bool enabled = base.state & QStyle::State_Enabled;
    QStyleOptionViewItem option = base;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QModelIndex index = m_model->index(row, shown[i]);
        option.rect = QRect(m_header->sectionViewportPosition(shown[i]), y, m_header->sectionSize(shown[i]),
                            m_rowHeight);
        // The option is reused from cell to cell; starting again from the base state keeps one
        // cell's selected flag out of the next.
        option.state = base.state;
        // Tells the style where the row's ends are among the shown columns. With the kind hidden,
        // size is the End.
        option.viewItemPosition = shown.size() == 1       ? QStyleOptionViewItem::OnlyOne
                                  : i == 0                ? QStyleOptionViewItem::Beginning
                                  : i + 1 == shown.size() ? QStyleOptionViewItem::End
                                                          : QStyleOptionViewItem::Middle;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled)
            option.palette.setCurrentColorGroup(option.state & QStyle::State_Active ? QPalette::Active
                                                                                    : QPalette::Inactive);
        // The panel behind the cell is drawn as if unselected, because the delegate draws the
        // selection on top.
        QStyleOptionViewItem back = option;
        back.state &= ~QStyle::State_Selected;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &back, &painter, this);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    // After the loop, so that the frame lies over the cells, and once for the whole row whichever
    // column is current.
    const QModelIndex current = currentIndex();
    if (hasFocus() && current.isValid() && current.row() == row) {
        QStyleOptionFocusRect focus;
        // Copies only the part both option types share, such as the state and palette; the
        // rectangle and background colour are set below.
        focus.QStyleOption::operator=(base);
        focus.state |= QStyle::State_KeyboardFocusChange;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = base.palette.color(
            group, selectionModel()->isRowSelected(row) ? QPalette::Highlight : QPalette::Window);
        focus.rect = QRect(0, y, m_header->length(), m_rowHeight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
    }
}

} // namespace brindlet
