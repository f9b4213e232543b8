/*
 * Presents the files views to assistive technology as tables of cells. install() registers a
 * factory, through which Qt gets a TableAccessible for a view; that table makes its cells when
 * they are asked for and keeps them until rows change. The static event functions name a cell by
 * its child number, so they and the table have to count alike: row times shown columns, plus the
 * place among the shown columns. Two column numbers are in play, the model's own and the place
 * among the shown ones, and shownColumns() leads from one to the other.
 */
#include "app/Files/FilesAccessible.h"

#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QWindow>

namespace brindlet {

namespace {

// A selection change of more rows than this is told as one change within the table: a reader
// announces a few rows, not a folder's worth.
constexpr qsizetype rowsToldOneByOne = 64;

class TableAccessible;

// One item in one shown column. It keeps its place, not the item: the table forgets its cells
// whenever rows come or go.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // column is the model's number, not the place among the shown columns, so the cell still means
    // the same field after another column is hidden.
    CellAccessible(QAbstractItemView* view, int row, int column)
        : m_view(view), m_row(row), m_column(column) {}

    bool isValid() const override { return m_view && m_row < m_view->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    // Qt keeps one interface for a view and returns it here, which is what lets indexOfChild()
    // compare tables by address.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return index().data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return index().data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect cell = m_view->visualRect(index());
        // visualRect() is in viewport coordinates, while accessibility wants the screen's.
        return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_view->selectionModel()->isSelected(index());
        // A row has the focus as a whole; its first cell stands for it.
        state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row &&
                        FilesAccessible::shownColumns(m_view).value(0) == m_column;
        const QRect cell = m_view->visualRect(index());
        // A cell scrolled out of the viewport is still valid; it is reported as offscreen and,
        // with that, invisible.
        state.offscreen = !cell.intersects(m_view->viewport()->rect());
        state.invisible = state.offscreen || !m_view->isVisible();
        return state;
    }

    // The cast matters: with two base classes, the table cell part lies at another address than
    // the object itself, and the caller gets a bare void pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    bool isSelected() const override { return isValid() && m_view->selectionModel()->isSelected(index()); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // With columns 0, 2 and 3 shown, model column 2 gives 1. A column hidden since gives -1, as
    // does a view that is gone.
    int columnIndex() const override {
        return m_view ? int(FilesAccessible::shownColumns(m_view).indexOf(m_column)) : -1;
    }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Uses the view unchecked, so callers ask isValid() first.
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }

    QPointer<QAbstractItemView> m_view;
    int m_row;
    int m_column;
};

// A files view as a table: rows are items, columns the ones shown.
class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~TableAccessible() override { forgetCells(); }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = true;
        state.extSelectable = true;
        return state;
    }

    int childCount() const override { return rowCount() * columnCount(); }

    // The inverse of indexOfChild(). With 3 shown columns, child 7 is row 2, place 1. No shown
    // columns is ruled out before the division.
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        // Cells of another table are refused, as their row and column would give a number that
        // means a different cell here.
        if (!cell || cell->table() != this)
            return -1;
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }

    // Takes a screen point. If the item's column is not among the shown ones, indexOf() gives -1,
    // which cellAt() answers with null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        if (!index.isValid())
            return nullptr;
        return cellAt(index.row(), int(FilesAccessible::shownColumns(view()).indexOf(index.column())));
    }

    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        if (!view()->hasFocus() || !current.isValid())
            return nullptr;
        // Place 0 stands for the whole row, as in CellAccessible::state() and currentChanged().
        return cellAt(current.row(), 0);
    }

    QAccessibleInterface* cellAt(int row, int column) const override {
        const QList<int> shown = FilesAccessible::shownColumns(view());
        if (row < 0 || row >= rowCount() || column < 0 || column >= shown.size())
            return nullptr;
        // The row sits above the low 8 bits, which hold the model's column: row 3, column 2 gives
        // 770. The numbers stay distinct while there are at most 256 columns.
        const quint64 key = quint64(row) << 8 | quint64(shown[column]);
        if (const auto found = m_cells.constFind(key); found != m_cells.cend())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new CellAccessible(view(), row, shown[column]);
        // Registering hands the cell to Qt's cache, which owns it from then on; the table keeps
        // the id to have it deleted.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        const QList<int> shown = FilesAccessible::shownColumns(view());
        if (column < 0 || column >= shown.size())
            return {};
        return view()->model()->headerData(shown[column], Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return int(FilesAccessible::shownColumns(view()).size()); }
    int rowCount() const override { return view()->model()->rowCount(); }

    QList<int> selectedRows() const override {
        QList<int> rows;
        // These are the rows selected in full, in no promised order, so they are sorted.
        for (const QModelIndex& index : view()->selectionModel()->selectedRows())
            rows.append(index.row());
        std::ranges::sort(rows);
        return rows;
    }
    int selectedRowCount() const override { return int(view()->selectionModel()->selectedRows().size()); }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const int columns = columnCount();
        for (const int row : selectedRows()) {
            for (int column = 0; column < columns; ++column)
                cells.append(cellAt(row, column));
        }
        return cells;
    }
    bool isRowSelected(int row) const override {
        return view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    bool selectRow(int row) override { return chooseRow(row, QItemSelectionModel::Select); }
    bool unselectRow(int row) override { return chooseRow(row, QItemSelectionModel::Deselect); }

    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Reached through QAccessible::updateAccessibility() with a model change event; cellsChanged()
    // sends DataChanged, which leaves the cells in place.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // Cells keep their places; when rows come or go, those places hold other items.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetCells();
    }

private:
    bool chooseRow(int row, QItemSelectionModel::SelectionFlags how) {
        if (row < 0 || row >= rowCount())
            return false;
        // The Rows flag stretches the index in column 0 to the whole row. Without a Clear flag the
        // other rows stay as they are.
        view()->selectionModel()->select(view()->model()->index(row, 0), how | QItemSelectionModel::Rows);
        return true;
    }

    // Deleting by id destroys the cells too, so pointers given out by cellAt() are dead
    // afterwards. The ids are cleared so that the destructor does not hand them in twice.
    void forgetCells() {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    mutable QHash<quint64, QAccessible::Id> m_cells;
};

QAccessibleInterface* filesViewFactory(const QString& className, QObject* object) {
    // Qt asks by class name; null means that this factory has nothing for the class.
    if (className == QLatin1String(FilesListView::staticMetaObject.className()) ||
        className == QLatin1String(FilesIconView::staticMetaObject.className()))
        return new TableAccessible(static_cast<QAbstractItemView*>(object));
    return nullptr;
}

// The child of a view's table that is the row's first shown cell.
int childOf(const QAbstractItemView* view, int row) {
    // Must match TableAccessible::child(): with 3 shown columns, row 4 gives child 12.
    return row * int(FilesAccessible::shownColumns(view).size());
}

} // namespace

void FilesAccessible::install() {
    // A static initialiser runs once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(filesViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QList<int> FilesAccessible::shownColumns(const QAbstractItemView* view) {
    // A view that is no FilesListView shows just the name. For a list, the hidden sections are
    // left out and the numbers come in the model's order, whatever order the header draws them in.
    const auto* list = qobject_cast<const FilesListView*>(view);
    if (!list)
        return {FilesItemModel::nameColumn};
    QList<int> shown;
    for (int column = 0; column < FilesItemModel::columns; ++column) {
        if (!list->header()->isSectionHidden(column))
            shown.append(column);
    }
    return shown;
}

void FilesAccessible::currentChanged(QAbstractItemView* view, const QModelIndex& current) {
    // A current item that changes in a view without focus is not told, or the reader would be
    // drawn away from where the user is.
    if (!QAccessible::isActive() || !current.isValid() || !view->hasFocus())
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(childOf(view, current.row()));
    QAccessible::updateAccessibility(&event);
}

void FilesAccessible::selectionChanged(QAbstractItemView* view, const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    if (!QAccessible::isActive())
        return;
    // Both directions count together: 40 rows selected and 30 deselected make 70, above the limit
    // of 64, and go out as one SelectionWithin event.
    qsizetype rows = 0;
    for (const QItemSelection* part : {&selected, &deselected}) {
        for (const QItemSelectionRange& range : *part)
            rows += range.height();
    }
    if (rows > rowsToldOneByOne) {
        QAccessibleEvent event(view, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
        return;
    }
    const auto tell = [view](const QItemSelection& part, QAccessible::Event kind) {
        for (const QItemSelectionRange& range : part) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                QAccessibleEvent event(view, kind);
                event.setChild(childOf(view, row));
                QAccessible::updateAccessibility(&event);
            }
        }
    };
    // Removals first, so that a move from one row to another ends with the row now selected.
    tell(deselected, QAccessible::SelectionRemove);
    tell(selected, QAccessible::SelectionAdd);
}

void FilesAccessible::cellsChanged(QAbstractItemView* view, const QModelIndex& topLeft,
                                   const QModelIndex& bottomRight) {
    if (!QAccessible::isActive())
        return;
    // The table takes this as a change of data and keeps its cells; the numbers sent are the
    // model's own rows and columns.
    QAccessibleTableModelChangeEvent event(view, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(topLeft.row());
    event.setLastRow(bottomRight.row());
    event.setFirstColumn(topLeft.column());
    event.setLastColumn(bottomRight.column());
    QAccessible::updateAccessibility(&event);
}

} // namespace brindlet
