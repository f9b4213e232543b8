#pragma once

#include "core/Files/FileItem.h"

#include <QAbstractItemView>
#include <QRubberBand>
#include <QSet>
#include <optional>

namespace brindlet {

class FilesItemModel;
class ThumbnailCache;

// The grid of icons: one item per file, icon above a name of up to two lines, in the order given.
// Every item has one size, so where an item lies follows from its row alone: an item made or
// removed moves the others without measuring them. Object name "files.icons".
class FilesIconView : public QAbstractItemView {
    Q_OBJECT

public:
    FilesIconView(ThumbnailCache& thumbnails, QWidget* parent = nullptr);
    ~FilesIconView() override;

    void showItems(const QList<FileItem>& items, const QSet<QString>& selection, double iconSize);
    void setSelection(const QSet<QString>& selection);
    void beginRename(const QString& path, const std::optional<QString>& name);
    FilesItemModel& itemModel() const { return *m_model; }
    double iconSize() const { return m_iconSize; }
    QSet<QString> selectedPaths() const;

    // The size of every item: max(iconSize + 32, R(92 × s)) by iconSize + 8 + R(30 × s) + 10.
    static QSize itemSize(double iconSize, double scale);
    // An image of `image` size fitted into `bounds`, centred, at any scale.
    static QRectF drawnImageRect(const QSizeF& image, const QRectF& bounds);
    // Where the item's icon is drawn in the viewport; none when it is not listed or out of sight.
    std::optional<QRect> iconRect(const QString& path) const;
    // The frame of an item's name within the item's rectangle.
    QRect nameRect(const QModelIndex& index) const;
    // The same for the name's lines already broken.
    QRect nameRect(const QModelIndex& index, const QStringList& lines) const;
    // A name as drawn under its icon: wrapped at words, at most two lines, the last one ending in
    // an ellipsis when the rest does not fit.
    static QStringList nameLines(const QString& name, const QFont& font, int width);
    // The widest a name's line may be.
    int nameWidth(const QModelIndex& index) const;

    // The grid: 10 points from the edges, items 4 apart in a row and rows 6 apart.
    static constexpr int inset = 10;
    static constexpr int itemGap = 4;
    static constexpr int rowGap = 6;
    int columnCount() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    // A drag of the selection out of the view starts, and is over.
    void dragBegan();
    void dragEnded();
    void selectionChangedByUser(const QSet<QString>& paths);
    void openRequested(const QString& path);
    void renameCommitted(const QString& path, const QString& name, bool byReturn);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A press on the background and a drag select the items the band covers.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void reportSelection();
    void openPendingRename();
    // The item's rectangle in the grid, before scrolling.
    QRect cellRect(int row) const;
    QSize cellSize() const;
    // The rows that meet a rectangle of the grid, in order.
    std::pair<int, int> rowsIn(const QRect& rect) const;
    // Draws again what a row made or removed at `row` moves.
    void updateFrom(int row);

    FilesItemModel* m_model;
    ThumbnailCache& m_thumbnails;
    double m_iconSize = 64;
    bool m_applyingSelection = false;
    std::optional<std::pair<QString, std::optional<QString>>> m_pendingRename;
    QRubberBand* m_band = nullptr;
    QPoint m_bandStart; // in the grid, before scrolling
};

} // namespace brindlet
