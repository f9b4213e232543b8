#pragma once

#include "app/Notes/NoteListEntry.h"

#include <QAbstractListModel>

namespace brindlet {

// The rows of the notes list for its view: one entry per row, the title as display text.
class NotesListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { nameRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<NoteListEntry>& entries() const { return m_entries; }
    const NoteListEntry* entry(int row) const;
    // Replaces every row.
    void reset(QList<NoteListEntry> entries);
    // New dates for the same rows, filled in row by row: hover, selection and scroll stay. False,
    // changing nothing, when anything else differs.
    bool refill(const QList<NoteListEntry>& entries);
    // The first row with that file name, or -1.
    int row(const QString& name) const;
    // Moves one row so that it ends up at `to`.
    void move(int from, int to);
    // Marks the last of the leading favourites as the bottom of their group.
    void markGroupBottom();

private:
    QList<NoteListEntry> m_entries;
};

} // namespace brindlet
