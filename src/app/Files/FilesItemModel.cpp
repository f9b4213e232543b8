/*
 * Holds a flat list of files and answers a view's questions about it as a table of four columns.
 * The list changes by a full reset or one row at a time, and each change is announced to the
 * attached views as it is made. The open folders, outline depths and drop target are kept by path,
 * not by row, so they still fit after rows shift. data() joins the two by looking up the row's
 * path in them.
 */
#include "app/Files/FilesItemModel.h"
#include "platform/Files/NativePath.h"

#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <utility>

namespace brindlet {

FilesItemModel::FilesItemModel(QObject* parent) : QAbstractTableModel(parent) {}

void FilesItemModel::setItems(const QList<FileItem>& items) {
    // A reset makes the attached views forget their selection and current row, so an equal list
    // must not cause one.
    if (items == m_items)
        return;
    beginResetModel();
    // A list of its own, with room: rows added and removed one by one later change it in place.
    m_items.clear();
    m_items.reserve(items.size() + itemListRoom);
    m_items.append(items.cbegin(), items.cend());
    makeRoom(m_items);
    endResetModel();
}

void FilesItemModel::insertItem(qsizetype row, const FileItem& item) {
    // With 3 items, row 9 becomes 3 and appends, and row -1 becomes 0. The clamp comes first
    // because beginInsertRows() needs the final position.
    row = std::clamp<qsizetype>(row, 0, m_items.size());
    beginInsertRows({}, int(row), int(row));
    m_items.insert(row, item);
    endInsertRows();
}

void FilesItemModel::removeItem(qsizetype row) {
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, int(row), int(row));
    m_items.removeAt(row);
    endRemoveRows();
}

void FilesItemModel::replaceItem(qsizetype row, const FileItem& item) {
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = item;
    emit dataChanged(index(int(row), 0), index(int(row), columns - 1));
}

// The pointer leads into m_items, so it must not be kept across a change of the list.
const FileItem* FilesItemModel::item(int row) const {
    return row >= 0 && row < m_items.size() ? &m_items[row] : nullptr;
}

int FilesItemModel::rowOf(const QString& path) const {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].path == path)
            return int(i);
    }
    return -1;
}

// Walks the rows rather than the paths, so the ranges come out from top to bottom, and a path that
// isn't listed adds nothing.
QItemSelection FilesItemModel::rowsOf(const QSet<QString>& paths, int lastColumn) const {
    QItemSelection rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (paths.contains(m_items[row].path))
            rows.select(index(row, 0), index(row, lastColumn));
    }
    return rows;
}

QString FilesItemModel::dateText(const std::optional<QDateTime>& date, const QDateTime& now) {
    if (!date)
        return QStringLiteral("--");
    const QLocale locale;
    const QDateTime local = date->toLocalTime();
    // Counts calendar days, not hours: a file changed at 23:50 reads "Yesterday" at 00:10. A date
    // in the future gives a negative count and falls through to the full date.
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    // Hours and minutes, as the locale writes them, without seconds.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // "h:mm:ss AP" becomes "h:mm AP"; a format without seconds stays as it is.
    format.remove(seconds);
    const QString time = locale.toString(local.time(), format);
    if (days == 0)
        return tr("Today at %1").arg(time);
    if (days == 1)
        return tr("Yesterday at %1").arg(time);
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ") + time;
}

QString FilesItemModel::sizeText(const FileItem& item) {
    if (item.isFolder() || !item.size)
        return QStringLiteral("--");
    // Units step by 1000, with one decimal: 1,500,000 bytes are 1.5 MB in an English locale.
    return QLocale().formattedDataSize(*item.size, 1, QLocale::DataSizeSIFormat);
}

int FilesItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

int FilesItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

void FilesItemModel::setOutline(const QSet<QString>& open, const QHash<QString, int>& depths) {
    if (open == m_open && depths == m_depths)
        return;
    m_open = open;
    m_depths = depths;
    // An empty list has no valid index to name in the signal, hence the check.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, nameColumn), index(int(m_items.size()) - 1, nameColumn),
                         {depthRole, openRole, Qt::AccessibleDescriptionRole});
}

void FilesItemModel::setDropTarget(const QString& path, bool flash) {
    if (path == m_dropTarget && flash == m_flash)
        return;
    // Both the row that loses the mark and the one that gains it need a repaint. The members are
    // set before either signal, since a view may call data() while handling it.
    const QString before = std::exchange(m_dropTarget, path);
    m_flash = flash;
    rowChanged(before);
    if (path != before)
        rowChanged(path);
}

void FilesItemModel::rowChanged(const QString& path) {
    const int row = path.isEmpty() ? -1 : rowOf(path);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columns - 1), {dropTargetRole});
}

QVariant FilesItemModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, which item() answers with null, so no further check of the row
    // is needed below.
    const FileItem* entry = item(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case nameColumn:
            return entry->displayName;
        case dateColumn:
            return dateText(entry->modified, QDateTime::currentDateTime());
        case sizeColumn:
            return sizeText(*entry);
        case kindColumn:
            return entry->kind;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        return entry->displayName;
    case Qt::AccessibleDescriptionRole:
        if (index.column() != nameColumn || !entry->isFolder())
            return {};
        if (m_open.contains(entry->path)) {
            //: Files list: the triangle of an open folder
            return tr("Collapse Folder");
        }
        //: Files list: the triangle of a closed folder
        return tr("Expand Folder");
    case depthRole:
        return m_depths.value(entry->path, 0);
    case openRole:
        return m_open.contains(entry->path);
    case pathRole:
        return entry->path;
    case dropTargetRole:
        // Sent as an int; the name cell's delegate casts it back to DropLook.
        return int(m_dropTarget.isEmpty() || entry->path != m_dropTarget ? DropLook::none
                   : m_flash                                             ? DropLook::flash
                                                                         : DropLook::target);
    default:
        return {};
    }
}

QVariant FilesItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn:
        return tr("Name");
    case dateColumn:
        return tr("Date Modified");
    case sizeColumn:
        return tr("Size");
    case kindColumn:
        return tr("Kind");
    default:
        return {};
    }
}

Qt::ItemFlags FilesItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList FilesItemModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FilesItemModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        // A selected row brings one index per column, so without this check a file would be listed
        // up to four times.
        if (index.column() != nameColumn)
            continue;
        if (const FileItem* entry = item(index.row()))
            urls.append(NativePath::url(entry->path));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions FilesItemModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// An item view may ask for this after a drag that ended as a move; refusing leaves m_items
// untouched.
bool FilesItemModel::removeRows(int, int, const QModelIndex&) {
    return false;
}

} // namespace brindlet
