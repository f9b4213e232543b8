#pragma once

#include "core/Files/FileItem.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QSet>
#include <functional>

namespace brindlet {

class ThumbnailCache;

// The items shown by the icon grid and the list: one row per item, columns for the list.
class FilesItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { nameColumn, dateColumn, sizeColumn, kindColumn };
    static constexpr int columns = 4;
    enum Role { pathRole = Qt::UserRole + 1, itemRole, dropTargetRole, depthRole, openRole };
    // What dropTargetRole answers for a row.
    enum class DropLook { none, target, flash };

    explicit FilesItemModel(QObject* parent = nullptr);

    // Resets the rows; nothing happens when the items are the same.
    void setItems(const QList<FileItem>& items);
    void insertItem(qsizetype row, const FileItem& item);
    void removeItem(qsizetype row);
    void replaceItem(qsizetype row, const FileItem& item);
    const QList<FileItem>& items() const { return m_items; }
    const FileItem* item(int row) const;
    // -1 when not listed.
    int rowOf(const QString& path) const;
    // The rows of the paths, from the first column to `lastColumn`.
    QItemSelection rowsOf(const QSet<QString>& paths, int lastColumn) const;

    // The folders opened in place and the outline depth of the rows inside them (the list's).
    void setOutline(const QSet<QString>& open, const QHash<QString, int>& depths);
    const QSet<QString>& openFolders() const { return m_open; }

    // The folder a drag aims at, flashing just before it springs open; an empty path for none.
    void setDropTarget(const QString& path, bool flash);

    // "relativeMediumShort" dates and decimal sizes.
    static QString dateText(const std::optional<QDateTime>& date, const QDateTime& now);
    static QString sizeText(const FileItem& item);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Items dragged out may be copied, moved or linked: the place they land decides.
    Qt::DropActions supportedDragActions() const override;
    // A drop that moves the files takes them from the disk; the rows follow the folder's listing.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    void rowChanged(const QString& path);

    QList<FileItem> m_items;
    QSet<QString> m_open;
    QHash<QString, int> m_depths;
    QString m_dropTarget;
    bool m_flash = false;
};

} // namespace brindlet
