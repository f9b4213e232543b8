/*
 * Shows the folder's items as a scrolling grid of icons with names of up to two lines, and reports
 * selections, opens, renames and drags as signals. Items go into a flat model. A row number alone
 * gives its cell through cellRect() in content coordinates, and visualRect() takes off the scroll
 * offset to get viewport coordinates. Painting, hit testing, band selection and cursor keys all
 * rest on that arithmetic, so nothing is stored per item. The scroll range has to be brought up to
 * date by updateGeometries() before anything scrolls, because the scroll bar clamps to it.
 * Selection changes made by code are kept from the user's by m_applyingSelection.
 */
#include "app/Files/FilesIconView.h"

#include "app/Files/CursorKeys.h"
#include "app/Files/FilesAccessible.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/RenameEditor.h"
#include "app/Files/ThumbnailCache.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "platform/Files/NativePath.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace brindlet {

namespace {

// Rounds halves away from zero, so 18.5 gives 19, where a plain conversion to int would drop the
// fraction.
int R(double value) {
    return int(std::round(value));
}

// Draws one item: the icon or thumbnail above its name, on a rounded selection.
class FileIconDelegate : public QStyledItemDelegate {
public:
    // The view is also the QObject parent, so the delegate is deleted with it and the reference to
    // the view does not outlive it.
    FileIconDelegate(FilesIconView& view, ThumbnailCache& thumbnails)
        : QStyledItemDelegate(&view), m_view(view), m_thumbnails(thumbnails) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // The same function gives the grid its cellSize(), so the hint and the cells that are laid
        // out agree.
        return FilesIconView::itemSize(m_view.iconSize(), Theme::textScale());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const FileItem* item = m_view.itemModel().item(index.row());
        if (!item)
            return;
        // This box is worked out as in iconRect(); both have to change together, or the rectangle
        // reported for an icon will not match the one drawn.
        const double size = m_view.iconSize();
        const QRect cell = option.rect;
        const QRectF iconBox(cell.x() + (cell.width() - size) / 2.0, cell.y() + 4, size, size);
        const auto look = FilesItemModel::DropLook(index.data(FilesItemModel::dropTargetRole).toInt());
        // A drop target looks selected; its flash before it springs open is stronger.
        const bool selected = option.state & QStyle::State_Selected || look != FilesItemModel::DropLook::none;
        // One painter serves every item of a paintEvent(). Without the save and restore, the clip
        // and font set below would carry over to the next item.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            QColor back = option.palette.color(QPalette::Highlight);
            back.setAlphaF(look == FilesItemModel::DropLook::flash ? 0.45 : 0.18);
            painter->setPen(Qt::NoPen);
            painter->setBrush(back);
            painter->drawRoundedRect(iconBox.adjusted(-4, -4, 4, 4), 6, 6);
        }
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The callback may run after the view is gone, so it holds a guarded pointer to the
        // viewport and not the view. Until an image is there the icon's place stays blank, and the
        // update paints the item again.
        QPointer<QWidget> viewport(m_view.viewport());
        const QImage image = m_thumbnails.image(*item, size, ratio, [viewport](const QImage&) {
            if (viewport)
                viewport->update();
        });
        if (!image.isNull()) {
            // Turns the image's pixels into logical units before fitting: 128 pixels at a ratio of
            // 2 count as 64.
            const QRectF drawn =
                FilesIconView::drawnImageRect(image.size() / image.devicePixelRatio(), iconBox);
            painter->drawImage(drawn, image);
        }
        const QStringList lines =
            FilesIconView::nameLines(item->displayName, m_view.font(), m_view.nameWidth(index));
        // The lines just broken are handed on, so that the name is not laid out a second time for
        // its rectangle.
        const QRect name = m_view.nameRect(index, lines);
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(name).adjusted(-3, -1, 3, 1), 4, 4);
            painter->setPen(option.palette.color(QPalette::HighlightedText));
        } else {
            painter->setPen(option.palette.color(QPalette::Text));
        }
        painter->setFont(m_view.font());
        const int lineHeight = painter->fontMetrics().lineSpacing();
        // Clips to the same rectangle as the selection behind the name, so that glyphs reaching
        // past their line do not spill outside it.
        painter->setClipRect(name.adjusted(-3, -1, 3, 1));
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter->drawText(
                QRect(name.x() - 3, name.y() + int(i) * lineHeight, name.width() + 6, lineHeight),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
        painter->restore();
    }

private:
    FilesIconView& m_view;
    ThumbnailCache& m_thumbnails;
};

} // namespace

// Answers in viewport coordinates, and none for a path without a row or an icon scrolled out of
// sight. An icon partly in sight gives its whole box, not just the visible part. Fractions are
// rounded outwards: a 55 wide icon in a 92 wide cell starts at 18.5, so the box runs from 18 to
// 74.
std::optional<QRect> FilesIconView::iconRect(const QString& path) const {
    const int row = m_model->rowOf(path);
    if (row < 0)
        return std::nullopt;
    const QRect cell = visualRect(m_model->index(row, 0));
    const double size = iconSize();
    const QRect box =
        QRectF(cell.x() + (cell.width() - size) / 2.0, cell.y() + 4, size, size).toAlignedRect();
    if (cell.isEmpty() || !viewport()->rect().intersects(box))
        return std::nullopt;
    return box;
}

FilesIconView::FilesIconView(ThumbnailCache& thumbnails, QWidget* parent)
    : QAbstractItemView(parent), m_model(new FilesItemModel(this)), m_thumbnails(thumbnails) {
    FilesAccessible::install();
    setObjectName(QStringLiteral("files.icons"));
    //: The name of the Files column
    setAccessibleName(tr("Files"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bar values are pixels here, which lets verticalOffset() return the value as it is.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // No click or key opens Qt's own item editor; renaming goes through beginRename() and a
    // RenameEditor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Has to come before the connection below: setModel() gives the view a new selection model,
    // and a connection to an earlier one would report nothing.
    setModel(m_model);
    setItemDelegate(new FileIconDelegate(*this, m_thumbnails));
    QFont font = this->font();
    font.setPointSizeF(fontPoints(11));
    setFont(font);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FilesIconView::reportSelection);
}

FilesIconView::~FilesIconView() = default;

// The cell is the icon plus margins, but never narrower than 92 scaled units, so names keep room
// under small icons. At scale 1 an icon size of 48 gives 92 by 96 (80 is below the minimum), and
// 64 gives 96 by 112. Only the parts for the name grow with the text scale.
QSize FilesIconView::itemSize(double iconSize, double scale) {
    return QSize(std::max(R(iconSize) + 32, R(92 * scale)), R(iconSize) + 8 + R(30 * scale) + 10);
}

// Fits the image into the bounds with its proportions kept, centred. The smaller of the two scales
// wins: 200 by 100 in a 64 square takes 0.32 and becomes 64 by 32. Small images are enlarged as
// well. An image without an area gives the bounds back, which avoids dividing by zero.
QRectF FilesIconView::drawnImageRect(const QSizeF& image, const QRectF& bounds) {
    if (image.width() <= 0 || image.height() <= 0)
        return bounds;
    const double scale = std::min(bounds.height() / image.height(), bounds.width() / image.width());
    const QSizeF size = image * scale;
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                  size.width(), size.height());
}

// Leaves 4 on each side of the cell. An index without a cell gives -8, which nameLines() takes as
// no width and leaves the name unbroken.
int FilesIconView::nameWidth(const QModelIndex& index) const {
    return visualRect(index).width() - 8;
}

QRect FilesIconView::nameRect(const QModelIndex& index) const {
    const FileItem* item = m_model->item(index.row());
    return nameRect(index, nameLines(item ? item->displayName : QString(), font(), nameWidth(index)));
}

// The rectangle hugs the text: as wide as the longest line plus 2, but no wider than nameWidth(),
// and centred in the cell. Its top lies 6 below the icon, which itself starts 4 below the cell's
// top, so with icons of 64 it is 74 down.
QRect FilesIconView::nameRect(const QModelIndex& index, const QStringList& lines) const {
    const QRect cell = visualRect(index);
    const int widest = nameWidth(index);
    const QFontMetrics metrics(font());
    int needed = 0;
    for (const QString& line : lines)
        needed = std::max(needed, metrics.horizontalAdvance(line));
    // Two whole lines of the font in use, even where they need more than the 30 points set aside.
    const int tallest = std::max(R(30 * Theme::textScale()), 2 * metrics.lineSpacing());
    const int h = std::min(int(lines.size()) * metrics.lineSpacing(), tallest);
    const int w = std::min(needed + 2, widest);
    return QRect(cell.x() + R((cell.width() - w) / 2.0), cell.y() + 4 + R(m_iconSize) + 6, w, h);
}

// Breaks a name into one or two lines. The text layout finds all the lines the name would need;
// with three or more, the second is made from everything after the first and elided at its end.
// The list is never empty: an empty name comes back as one empty line.
QStringList FilesIconView::nameLines(const QString& name, const QFont& font, int width) {
    if (name.isEmpty() || width <= 0)
        return {name};
    QTextLayout layout(name, font);
    QTextOption option;
    // A word longer than the width still breaks inside.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<int, int>> ranges;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // The spaces a line breaks at are not drawn; a name's own leading spaces are.
    const auto broken = [&](qsizetype i) {
        QString line = name.mid(ranges[i].first, ranges[i].second);
        // The last line keeps its trailing spaces, since no break follows it.
        while (i + 1 < ranges.size() && line.endsWith(u' '))
            line.chop(1);
        return line;
    };
    if (ranges.size() <= 2)
        return ranges.size() == 1 ? QStringList{broken(0)} : QStringList{broken(0), broken(1)};
    // Elides the name from where the second line starts, not just the second line's own text, so
    // that the ellipsis stands for all that is left.
    return {broken(0), QFontMetrics(font).elidedText(name.mid(ranges[1].first), Qt::ElideRight, width)};
}

// Replaces the rows and then selects. The flag covers the model changes, which can drop selected
// rows and would otherwise be reported as the user's doing.
void FilesIconView::showItems(const QList<FileItem>& items, const QSet<QString>& selection, double iconSize) {
    m_applyingSelection = true;
    // With a new icon size the rows are cleared first, so the items go into an empty model and
    // none is carried over from the old layout.
    if (iconSize != m_iconSize) {
        m_iconSize = iconSize;
        m_model->setItems({});
    }
    m_model->setItems(items);
    // The range has to fit the new rows before setSelection() scrolls to one of them.
    updateGeometries();
    viewport()->update();
    // setSelection() raises and lowers the flag itself. It is a plain bool and does not nest.
    m_applyingSelection = false;
    setSelection(selection);
    openPendingRename();
}

// Makes the selection exactly the paths that have rows; the others are skipped, and an empty set
// clears it. Nothing is reported to the user's signal. The current item stays if it is still
// selected, but the view scrolls to the first selected item either way.
void FilesIconView::setSelection(const QSet<QString>& selection) {
    m_applyingSelection = true;
    const QItemSelection wanted = m_model->rowsOf(selection, 0);
    selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (!wanted.isEmpty()) {
        // The keys move on from the selection, not from the first item, after a reload.
        if (!selectionModel()->isSelected(currentIndex()))
            selectionModel()->setCurrentIndex(wanted.indexes().first(), QItemSelectionModel::NoUpdate);
        scrollTo(wanted.indexes().first());
    }
    m_applyingSelection = false;
}

QSet<QString> FilesIconView::selectedPaths() const {
    QSet<QString> paths;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        paths.insert(index.data(FilesItemModel::pathRole).toString());
    return paths;
}

// Runs on every change of the selection model and passes on only those made outside showItems()
// and setSelection().
void FilesIconView::reportSelection() {
    if (!m_applyingSelection)
        emit selectionChangedByUser(selectedPaths());
}

// The request is kept until the path has a row: showItems() and rowsInserted() try again. A second
// request replaces one still waiting.
void FilesIconView::beginRename(const QString& path, const std::optional<QString>& name) {
    m_pendingRename = {path, name};
    openPendingRename();
}

void FilesIconView::openPendingRename() {
    if (!m_pendingRename)
        return;
    const int row = m_model->rowOf(m_pendingRename->first);
    if (row < 0)
        return;
    // Copies both values, since the reset on the next line destroys the stored pair. Clearing it
    // before the editor opens keeps a later insertion from opening a second one.
    const auto [path, name] = *m_pendingRename;
    m_pendingRename.reset();
    const FileItem item = *m_model->item(row);
    const QModelIndex index = m_model->index(row, 0);
    // Scrolling comes first because the name's rectangle is in viewport coordinates and moves with
    // the offset.
    scrollTo(index);
    const QRect nameFrame = nameRect(index);
    // Over both lines of a long name, so that no part of the old one shows below the field.
    const int height = std::max(fontMetrics().height() + 6, nameFrame.height() + 4);
    auto* editor = new RenameEditor(
        NativePath::readable(name.value_or(item.name)),
        QRect(nameFrame.x() - 3, nameFrame.y() - 2, std::max(nameFrame.width() + 6, 40), height), viewport());
    // The path is captured by value, so the commit names the item the editor was opened for, even
    // if the selection or the rows have changed since.
    connect(editor, &RenameEditor::committed, this,
            [this, path](const QString& text, bool byReturn) { emit renameCommitted(path, text, byReturn); });
}

// The base class runs the drag in a nested event loop and returns when it is over, so dragEnded()
// follows the drop or the cancelling. Both signals come even when there was nothing to drag.
void FilesIconView::startDrag(Qt::DropActions supportedActions) {
    emit dragBegan();
    QAbstractItemView::startDrag(supportedActions);
    emit dragEnded();
}

void FilesIconView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        emit openRequested(index.data(FilesItemModel::pathRole).toString());
        // The base class does not see a left double click on an item; other buttons and the
        // background still reach it.
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void FilesIconView::mousePressEvent(QMouseEvent* event) {
    // Kept in content coordinates so that the band's start stays with the items while the view
    // scrolls. A press at y 50 with an offset of 100 is stored as 150; once scrolled to 130, the
    // band starts at 20.
    m_bandStart = event->position().toPoint() + QPoint(0, verticalOffset());
    QAbstractItemView::mousePressEvent(event);
}

void FilesIconView::mouseMoveEvent(QMouseEvent* event) {
    // The base class goes first: it switches to the drag-selecting state tested below and selects
    // the items through setSelection().
    QAbstractItemView::mouseMoveEvent(event);
    if (state() != DragSelectingState)
        return;
    if (!m_band)
        m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_band->setGeometry(
        QRect(m_bandStart - QPoint(0, verticalOffset()), event->position().toPoint()).normalized());
    m_band->show();
}

void FilesIconView::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractItemView::mouseReleaseEvent(event);
    // The band is only hidden, and used again for the next drag; the viewport owns it.
    if (m_band)
        m_band->hide();
}

// ---- The grid

QSize FilesIconView::cellSize() const {
    return itemSize(m_iconSize, Theme::textScale());
}

int FilesIconView::columnCount() const {
    // The last column needs no gap after it, so one gap is added to the width before dividing by
    // cell plus gap. The minimum of one column keeps the divisions by the column count valid in a
    // view narrower than a cell.
    const int width = viewport()->width() - 2 * inset + itemGap;
    return std::max(1, width / (cellSize().width() + itemGap));
}

QRect FilesIconView::cellRect(int row) const {
    const QSize cell = cellSize();
    const int columns = columnCount();
    return QRect(inset + row % columns * (cell.width() + itemGap),
                 inset + row / columns * (cell.height() + rowGap), cell.width(), cell.height());
}

std::pair<int, int> FilesIconView::rowsIn(const QRect& rect) const {
    const int pitch = cellSize().height() + rowGap;
    const int columns = columnCount();
    const int first = std::max(0, (rect.top() - inset) / pitch) * columns;
    const int last = std::min(m_model->rowCount() - 1, ((rect.bottom() - inset) / pitch + 1) * columns - 1);
    return {first, last};
}

// An invalid or outdated index gives an empty rectangle, which scrollTo() and iconRect() test for.
QRect FilesIconView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return {};
    return cellRect(index.row()).translated(0, -verticalOffset());
}

int FilesIconView::verticalOffset() const {
    return verticalScrollBar()->value();
}

// The margins, the gaps between cells and the unfilled end of the last line belong to the
// background and give no index.
QModelIndex FilesIconView::indexAt(const QPoint& point) const {
    const QPoint at = point + QPoint(0, verticalOffset());
    if (at.x() < inset || at.y() < inset)
        return {};
    const QSize cell = cellSize();
    const int column = (at.x() - inset) / (cell.width() + itemGap);
    const int line = (at.y() - inset) / (cell.height() + rowGap);
    if (column >= columnCount())
        return {};
    const int row = line * columnCount() + column;
    if (row >= m_model->rowCount() || !cellRect(row).contains(at))
        return {};
    return m_model->index(row, 0);
}

// The cell is in viewport coordinates, so its distance from the wanted edge is just what the
// offset has to change by. EnsureVisible leaves an item in full sight where it is. The scroll bar
// clamps a result outside its range.
void FilesIconView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect cell = visualRect(index);
    if (cell.isEmpty())
        return;
    const QRect area = viewport()->rect();
    int offset = verticalOffset();
    if (hint == PositionAtTop || (hint == EnsureVisible && cell.top() < area.top()))
        offset += cell.top() - inset;
    else if (hint == PositionAtBottom || (hint == EnsureVisible && cell.bottom() > area.bottom()))
        offset += cell.bottom() - area.bottom() + inset;
    else if (hint == PositionAtCenter)
        offset += cell.center().y() - area.center().y();
    verticalScrollBar()->setValue(offset);
}

void FilesIconView::updateGeometries() {
    const int columns = columnCount();
    // Rounds up, so that a partly filled line counts: 9 items in four columns make 3 lines.
    const int lines = (m_model->rowCount() + columns - 1) / columns;
    const int pitch = cellSize().height() + rowGap;
    // The last line has no gap below it, hence one rowGap less.
    const int height = lines == 0 ? 0 : 2 * inset + lines * pitch - rowGap;
    verticalScrollBar()->setSingleStep(std::max(1, pitch / 3));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    QAbstractItemView::updateGeometries();
}

void FilesIconView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // A new width can change the column count, and with it the number of lines and the scroll
    // range.
    updateGeometries();
}

void FilesIconView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    // The range grows before the waiting rename is tried, which scrolls to the new row.
    updateGeometries();
    updateFrom(start);
    // A new folder can come in by itself, after its rename editor was asked for.
    openPendingRename();
}

void FilesIconView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The range follows once the rows are gone.
    QMetaObject::invokeMethod(this, &FilesIconView::updateGeometries, Qt::QueuedConnection);
    // This only schedules painting and needs no more than the row number, so it can be asked for
    // while the rows are still there.
    updateFrom(start);
}

void FilesIconView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    FilesAccessible::currentChanged(this, current);
}

void FilesIconView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    // Not filtered by m_applyingSelection: FilesAccessible is told of changes made by code as well
    // as the user's.
    FilesAccessible::selectionChanged(this, selected, deselected);
}

void FilesIconView::updateFrom(int row) {
    // Only the items from the row on move: those above it, or a change below the view, draw nothing.
    const QRect shown = viewport()->rect();
    // Starts at the top of the row's line, less the gap, and covers the full width, so items to
    // the left in the same line are painted again too.
    const int top = std::max(shown.top(), cellRect(row).top() - rowGap - verticalOffset());
    if (top <= shown.bottom())
        viewport()->update(QRect(shown.left(), top, shown.width(), shown.bottom() + 1 - top));
}

void FilesIconView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    // The event's rectangle is in viewport coordinates and is moved into the content's for
    // rowsIn(); lines outside it are not painted.
    const auto [first, last] = rowsIn(event->rect().translated(0, verticalOffset()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        option.rect = visualRect(index);
        // Set afresh for each item, since the option is shared and would otherwise keep the
        // previous item's selected state.
        option.state = QStyle::State_Enabled;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void FilesIconView::keyPressEvent(QKeyEvent* event) {
    // Read before the base class handles the key, which can move the current item.
    const QModelIndex before = currentIndex();
    QAbstractItemView::keyPressEvent(event);
    chooseCursorInPlace(*this, before, *event, selectionCommand(before, event));
}

// Left and right run on across line ends and stop at the first and last item. Up and down keep the
// column or do not move: with 9 items in four columns, down from row 6 would need row 10 and
// stays. The page keys move by the whole lines that fit, at least one, and are clamped, so a page
// up from row 2 lands on row 0. Without a current item, every key goes to the first.
QModelIndex FilesIconView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = m_model->rowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_model->index(0, 0);
    const int columns = columnCount();
    const int perPage = std::max(1, viewport()->height() / (cellSize().height() + rowGap)) * columns;
    int row = current.row();
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious:
        row -= 1;
        break;
    case MoveRight:
    case MoveNext:
        row += 1;
        break;
    case MoveUp:
        row = row >= columns ? row - columns : row;
        break;
    case MoveDown:
        row = row + columns < count ? row + columns : row;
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
    }
    return m_model->index(std::clamp(row, 0, count - 1), 0);
}

// Selects the cells a viewport rectangle touches, as for the rubber band; it is normalized because
// a drag can go up or left.
void FilesIconView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized().translated(0, verticalOffset());
    QItemSelection chosen;
    const auto [first, last] = rowsIn(area);
    for (int row = first; row <= last; ++row) {
        if (cellRect(row).intersects(area))
            chosen.select(m_model->index(row, 0), m_model->index(row, 0));
    }
    selectionModel()->select(chosen, command);
}

QRegion FilesIconView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        // Whole lines from the range's first row to its last, clipped to what is in sight.
        const QRect top = visualRect(m_model->index(range.top(), 0));
        const QRect bottom = visualRect(m_model->index(range.bottom(), 0));
        // A range can wrap: rows 2 to 5 in four columns end one line and begin the next, so a
        // rectangle from the first cell to the last would miss parts. The 1 is added because
        // QRect's bottom is the last row of pixels inside.
        region += QRect(0, top.top(), area.width(), bottom.bottom() - top.top() + 1).intersected(area);
    }
    return region;
}

} // namespace brindlet
