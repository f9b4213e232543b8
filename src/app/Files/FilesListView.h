#pragma once

#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QRect>
#include <QSet>
#include <optional>

namespace brindlet {

class FilesItemModel;
class ThumbnailCache;

// The list of the files: columns Name, Date Modified, Size and Kind, the narrower ones hidden when
// there is no room; a heading click asks the controller for that order. Object name "files.list".
// Every row has one height, so where a row lies follows from its number alone: a row made or
// removed moves the rows below it without measuring any. The rows are drawn by the view itself.
class FilesListView : public QAbstractItemView {
    Q_OBJECT

public:
    FilesListView(ThumbnailCache& thumbnails, QWidget* parent = nullptr);
    ~FilesListView() override;

    void showItems(const QList<FileItem>& items, const QSet<QString>& selection, const FileSortOrder& order,
                   const QSet<QString>& open = {}, const QHash<QString, int>& depths = {});
    void setSelection(const QSet<QString>& selection);
    void beginRename(const QString& path, const std::optional<QString>& name);
    FilesItemModel& itemModel() const { return *m_model; }
    QHeaderView* header() const { return m_header; }
    QSet<QString> selectedPaths() const;
    void textSizeChanged();

    // Which of Date Modified, Size and Kind show at a content width, and Name's width.
    struct Columns {
        bool date = false;
        bool size = false;
        bool kind = false;
        int nameWidth = 80;
        friend bool operator==(const Columns&, const Columns&) = default;
    };
    static Columns columnsFor(int width);
    // round(22 × s).
    static int rowHeight(double scale);
    // Triangle and icon of a row at an outline depth: x = 16 × depth and 16 + 16 × depth.
    static QRect triangleFrame(int depth, int cellHeight);
    static int iconX(int depth);
    // The triangle of a folder row under a point of the viewport: that folder's path, else empty.
    QString triangleAt(const QPoint& point) const;
    // Where the item's icon is drawn in the viewport; none when it is not listed or out of sight.
    std::optional<QRect> iconRect(const QString& path) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    // A drag of the selection out of the view starts, and is over.
    void dragBegan();
    void dragEnded();
    void selectionChangedByUser(const QSet<QString>& paths);
    void openRequested(const QString& path);
    void sortRequested(FileSortKey key, bool ascending);
    void renameCommitted(const QString& path, const QString& name, bool byReturn);
    // Whether to open or close is the controller's: the triangle's own state is not asked.
    void outlineToggled(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    // The row's whole width in the viewport, scrolled.
    QRect rowRect(int row) const;
    // The rows that meet a band of the viewport, in order; first > last when none.
    std::pair<int, int> rowsIn(int top, int bottom) const;
    // Draws again the rows from `first` down that are in sight; nothing when they are below it.
    void updateFrom(int first);
    void paintRow(QPainter& painter, const QStyleOptionViewItem& base, int row, int y);
    void fitColumns();
    void reportSelection();
    void headingClicked(int section);
    void openPendingRename();

    FilesItemModel* m_model;
    ThumbnailCache& m_thumbnails;
    QHeaderView* m_header;
    int m_rowHeight;
    FileSortOrder m_order;
    bool m_applyingSelection = false;
    std::optional<std::pair<QString, std::optional<QString>>> m_pendingRename;
};

} // namespace brindlet
