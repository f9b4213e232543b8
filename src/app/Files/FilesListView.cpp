#include "app/Files/FilesListView.h"

#include "app/Files/FilesItemModel.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "platform/Files/NativePath.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <cmath>

namespace brindlet {

namespace {

constexpr int dateWidth = 140;
constexpr int sizeWidth = 80;
constexpr int kindWidth = 80;

// The Name cell: the indent, the item's icon and its name.
class NameCellDelegate : public QStyledItemDelegate {
public:
    NameCellDelegate(FilesListView& view, ThumbnailCache& thumbnails)
        : QStyledItemDelegate(&view), m_view(view), m_thumbnails(thumbnails) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const FileItem* item = m_view.itemModel().item(index.row());
        QStyleOptionViewItem rest = option;
        initStyleOption(&rest, index);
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
        const int icon = std::min(16, cell.height());
        const QRect iconBox(cell.x() + FilesListView::iconX(depth), cell.y() + (cell.height() - icon) / 2,
                            icon, icon);
        QPointer<QWidget> viewport(m_view.viewport());
        const QImage image = m_thumbnails.image(*item, icon, painter->device()->devicePixelRatioF(),
                                                [viewport](const QImage&) {
                                                    if (viewport)
                                                        viewport->update();
                                                });
        if (!image.isNull())
            painter->drawImage(QRectF(iconBox), image);
        const QRect text = cell.adjusted(iconBox.right() + 6 - cell.x(), 0, -2, 0);
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(item->displayName, Qt::ElideMiddle, text.width()));
        painter->restore();
    }

private:
    // Pointing right when closed, down when open.
    static void paintTriangle(QPainter* painter, const QRect& box, bool open, const QColor& color) {
        const QPointF c = QRectF(box).center();
        const double r = 3.5;
        const QPolygonF shape = open ? QPolygonF{{c.x() - r, c.y() - r * 0.6},
                                                 {c.x() + r, c.y() - r * 0.6},
                                                 {c.x(), c.y() + r * 0.8}}
                                     : QPolygonF{{c.x() - r * 0.6, c.y() - r},
                                                 {c.x() - r * 0.6, c.y() + r},
                                                 {c.x() + r * 0.8, c.y()}};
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
    : QTreeView(parent), m_model(new FilesItemModel(this)), m_thumbnails(thumbnails) {
    setObjectName(QStringLiteral("files.list"));
    //: The name of the Files column
    setAccessibleName(tr("Files"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setModel(m_model);
    setItemDelegateForColumn(FilesItemModel::nameColumn, new NameCellDelegate(*this, m_thumbnails));
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(70);
    header()->resizeSection(FilesItemModel::dateColumn, dateWidth);
    header()->resizeSection(FilesItemModel::sizeColumn, sizeWidth);
    header()->resizeSection(FilesItemModel::kindColumn, kindWidth);
    connect(header(), &QHeaderView::sectionClicked, this, &FilesListView::headingClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FilesListView::reportSelection);
    textSizeChanged();
}

FilesListView::~FilesListView() = default;

int FilesListView::rowHeight(double scale) {
    return int(std::round(22 * scale));
}

QRect FilesListView::triangleFrame(int depth, int cellHeight) {
    return QRect(16 * depth, int(std::round((cellHeight - 16) / 2.0)), 16, 16);
}

int FilesListView::iconX(int depth) {
    return 16 + 16 * depth;
}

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
    setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(rowHeight(Theme::textScale())));
    doItemsLayout();
}

void FilesListView::fitColumns() {
    const Columns columns = columnsFor(viewport()->width());
    setColumnHidden(FilesItemModel::dateColumn, !columns.date);
    setColumnHidden(FilesItemModel::sizeColumn, !columns.size);
    setColumnHidden(FilesItemModel::kindColumn, !columns.kind);
    header()->resizeSection(FilesItemModel::nameColumn, columns.nameWidth);
}

void FilesListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitColumns();
}

void FilesListView::showItems(const QList<FileItem>& items, const QSet<QString>& selection,
                              const FileSortOrder& order, const QSet<QString>& open,
                              const QHash<QString, int>& depths) {
    m_applyingSelection = true;
    m_model->setOutline(open, depths);
    m_model->setItems(items);
    m_order = order;
    const int column = columnOf(order.key);
    const Qt::SortOrder direction = order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (header()->sortIndicatorSection() != column || header()->sortIndicatorOrder() != direction)
        header()->setSortIndicator(column, direction);
    m_applyingSelection = false;
    if (selection != selectedPaths())
        setSelection(selection);
    openPendingRename();
}

void FilesListView::headingClicked(int section) {
    const FileSortKey key = keyOf(section);
    bool ascending;
    if (key == m_order.key || (key == FileSortKey::name && m_order.key == FileSortKey::dateAdded))
        ascending = !m_order.ascending;
    else
        ascending = key == FileSortKey::name || key == FileSortKey::kind;
    // The controller decides; the indicator follows the next showItems().
    const int column = columnOf(m_order.key);
    header()->setSortIndicator(column, m_order.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    emit sortRequested(key, ascending);
}

void FilesListView::setSelection(const QSet<QString>& selection) {
    m_applyingSelection = true;
    const QItemSelection wanted = m_model->rowsOf(selection, FilesItemModel::columns - 1);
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

void FilesListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTreeView::rowsInserted(parent, start, end);
    // A new folder can come in by itself, after its rename editor was asked for.
    openPendingRename();
}

void FilesListView::beginRename(const QString& path, const std::optional<QString>& name) {
    m_pendingRename = {path, name};
    openPendingRename();
}

void FilesListView::openPendingRename() {
    if (!m_pendingRename)
        return;
    const int row = m_model->rowOf(m_pendingRename->first);
    if (row < 0)
        return;
    const auto [path, name] = *m_pendingRename;
    m_pendingRename.reset();
    const QModelIndex index = m_model->index(row, FilesItemModel::nameColumn);
    scrollTo(index);
    const QRect cell = visualRect(index);
    const int x = cell.x() + iconX(index.data(FilesItemModel::depthRole).toInt()) + 16 + 3;
    auto* editor =
        new RenameEditor(NativePath::readable(name.value_or(m_model->item(row)->name)),
                         QRect(x, cell.y(), std::max(cell.right() - x, 40), cell.height()), viewport());
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    //: Accessibility: the field to rename an item
    editor->setAccessibleName(tr("Name"));
    connect(editor, &RenameEditor::committed, this,
            [this, path](const QString& text, bool byReturn) { emit renameCommitted(path, text, byReturn); });
}

void FilesListView::startDrag(Qt::DropActions supportedActions) {
    emit dragBegan();
    QTreeView::startDrag(supportedActions);
    emit dragEnded();
}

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
    QTreeView::mousePressEvent(event);
}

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
    QTreeView::mouseDoubleClickEvent(event);
}

} // namespace brindlet
