/*
 * Keeps the rows of the list in one flat QList and answers the view's questions from it. The row
 * lookup checks its range, so a stale or invalid index gives empty data, not a read past the end.
 * Changes come in three strengths: a full reset, a refill that keeps the indexes valid, and a move
 * of one row.
 */
#include "app/Notes/NotesListModel.h"

namespace brindlet {

int NotesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant NotesListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which the lookup gives null.
    const NoteListEntry* shown = entry(index.row());
    if (!shown || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shown->title;
    case Qt::AccessibleTextRole: {
        QStringList parts;
        for (const QString& part : {shown->title, shown->date, shown->detail})
            if (!part.isEmpty())
                parts.append(part);
        return parts.join(QStringLiteral(", "));
    }
    case nameRole:
        return shown->name;
    default:
        return {};
    }
}

Qt::ItemFlags NotesListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

const NoteListEntry* NotesListModel::entry(int row) const {
    return row >= 0 && row < m_entries.size() ? &m_entries[row] : nullptr;
}

void NotesListModel::reset(QList<NoteListEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

bool NotesListModel::refill(const QList<NoteListEntry>& entries) {
    if (entries.size() != m_entries.size())
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        NoteListEntry other = entries[i];
        // Borrowing the old date makes the comparison blind to dates alone: "Today" turned
        // "Yesterday" passes, a changed title does not.
        other.date = m_entries[i].date;
        if (!(other == m_entries[i]))
            return false;
    }
    m_entries = entries;
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size() - 1)));
    return true;
}

int NotesListModel::row(const QString& name) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return int(i);
    return -1;
}

void NotesListModel::move(int from, int to) {
    if (from == to || !entry(from) || !entry(to))
        return;
    // Qt wants the row before which to insert, counted before the move: from 1 to 3 passes 4, from
    // 3 to 1 passes 1.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_entries.move(from, to);
    endMoveRows();
}

void NotesListModel::markGroupBottom() {
    qsizetype favorites = 0;
    while (favorites < m_entries.size() && m_entries[favorites].isFavorite)
        ++favorites;
    // With three favourites row 2 gets the mark and rows 0 and 1 lose theirs. No signal is emitted
    // here.
    for (qsizetype j = 0; j < favorites; ++j)
        m_entries[j].groupBottom = j == favorites - 1;
}

} // namespace brindlet
