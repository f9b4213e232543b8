/*
 * Orders file items by a chain of rules that exists twice. Comparator runs it for whole lists,
 * over collation keys computed once per item; goesBefore runs it on two plain items, to place a
 * single one. The two must agree, or an item placed singly lands where a full sort would not put
 * it. Sorting moves pointers to the caller's items and copies the items once the order is known.
 */
#include "core/Files/FileSorting.h"
#include "core/Text/SearchQuery.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace brindlet {

namespace {

QCollator fileCollator() {
    // The C locale compares code units, which puts "File 10" before "file 2"; no user wants that order.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

int sign(qint64 difference) {
    // A plain cast of the 64-bit difference to int could lose it: 4294967296 would become 0 and
    // count as equal.
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int compareSizes(const FileItem& a, const FileItem& b) {
    // An unknown size counts as -1, so such an item, folders included, comes before an empty file
    // when ascending.
    return sign(a.size.value_or(-1) - b.size.value_or(-1));
}

// The result refers into the item, which must outlive its use.
const std::optional<QDateTime>& addedOrCreated(const FileItem& item) {
    return item.added ? item.added : item.created;
}

// Thrown by the comparator, as std::stable_sort has no other way to stop early.
struct Cancelled {};

// One item with the keys its comparisons need, computed once.
struct Keyed {
    // Not owned: the caller's list must stay unchanged until the sorted copy is made.
    const FileItem* item;
    QCollatorSortKey name;
    // Filled only when the order's key is kind, the one case in which compareByKey dereferences
    // it.
    std::optional<QCollatorSortKey> kind;
    QString path; // composed, for the last tie-break
};

class Comparator {
public:
    Comparator(const FileSortOrder& order, const std::function<bool()>* isCancelled)
        : m_order(order), m_isCancelled(isCancelled) {}

    bool operator()(const Keyed& a, const Keyed& b) const {
        if (m_isCancelled && (*m_isCancelled)())
            throw Cancelled{};
        if (m_order.foldersOnTop && a.item->isFolder() != b.item->isFolder())
            return a.item->isFolder();
        if (const int byKey = compareByKey(a, b); byKey != 0)
            return m_order.ascending ? byKey < 0 : byKey > 0;
        // Equal keys fall back to the name, ascending even in a descending order: two folders
        // without sizes still read from A to Z.
        if (const int byName = a.name.compare(b.name); byName != 0)
            return byName < 0;
        // Names that differ only in case compare as equal, so the path settles the order. It is
        // composed so that both encodings of "é" count as the same text.
        return a.path < b.path;
    }

private:
    int compareByKey(const Keyed& a, const Keyed& b) const {
        switch (m_order.key) {
        case FileSortKey::name:
            return a.name.compare(b.name);
        case FileSortKey::kind:
            return a.kind->compare(*b.kind);
        case FileSortKey::dateModified:
        case FileSortKey::dateAdded:
        case FileSortKey::size:
            // Dates and sizes are cheap to compare directly; names and kinds would need a new
            // collator for each call.
            return FileSorting::compare(*a.item, *b.item, m_order.key);
        }
        return 0;
    }

    FileSortOrder m_order;
    // Null when the sort can't be cancelled. A pointer keeps the comparator cheap for the sort to
    // copy; the function must outlive the sort.
    const std::function<bool()>* m_isCancelled;
};

QList<FileItem> sortItems(const QList<const FileItem*>& items, const FileSortOrder& order,
                          const std::function<bool()>* isCancelled) {
    // One collator makes all the keys, because sort keys are only comparable when they come from
    // the same one.
    const QCollator collator = fileCollator();
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (const FileItem* item : items) {
        keyed.push_back(
            {item, collator.sortKey(item->displayName),
             order.key == FileSortKey::kind ? std::optional(collator.sortKey(item->kind)) : std::nullopt,
             item->path.normalized(QString::NormalizationForm_C)});
    }
    // A cancelled sort throws from here and loses only the keyed entries; the caller's items are
    // untouched.
    std::stable_sort(keyed.begin(), keyed.end(), Comparator(order, isCancelled));
    QList<FileItem> sorted;
    sorted.reserve(items.size());
    for (const Keyed& entry : keyed)
        sorted.append(*entry.item);
    return sorted;
}

} // namespace

int FileSorting::compare(const FileItem& a, const FileItem& b, FileSortKey key) {
    switch (key) {
    case FileSortKey::name:
        // Builds a collator on each call, which suits single comparisons but not the sorting of a
        // long list.
        return fileCollator().compare(a.displayName, b.displayName);
    case FileSortKey::kind:
        return fileCollator().compare(a.kind, b.kind);
    case FileSortKey::dateModified:
        return compareDates(a.modified, b.modified);
    case FileSortKey::dateAdded:
        return compareDates(addedOrCreated(a), addedOrCreated(b));
    case FileSortKey::size:
        return compareSizes(a, b);
    }
    return 0;
}

int FileSorting::compareDates(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    // Undated items end an ascending list; since goesBefore and Comparator turn this result too,
    // they begin a descending one.
    if (!a || !b)
        return a ? -1 : b ? 1 : 0;
    return sign(a->toMSecsSinceEpoch() - b->toMSecsSinceEpoch());
}

// Must keep the same steps in the same order as Comparator's call operator.
bool FileSorting::goesBefore(const FileItem& a, const FileItem& b, const FileSortOrder& order) {
    if (order.foldersOnTop && a.isFolder() != b.isFolder())
        return a.isFolder();
    if (const int byKey = compare(a, b, order.key); byKey != 0)
        return order.ascending ? byKey < 0 : byKey > 0;
    if (const int byName = compare(a, b, FileSortKey::name); byName != 0)
        return byName < 0;
    return a.path.normalized(QString::NormalizationForm_C) < b.path.normalized(QString::NormalizationForm_C);
}

QList<FileItem> FileSorting::sorted(const QList<FileItem>& items, const FileSortOrder& order) {
    QList<const FileItem*> pointers;
    pointers.reserve(items.size());
    for (const FileItem& item : items)
        pointers.append(&item);
    // Without a cancel function the comparator can't throw Cancelled, so nothing needs catching
    // here.
    return sortItems(pointers, order, nullptr);
}

std::optional<QList<FileItem>> FileSorting::filteredAndSorted(const QList<FileItem>& items,
                                                              const SearchQuery& query,
                                                              const FileSortOrder& order,
                                                              const std::function<bool()>& isCancelled) {
    QList<const FileItem*> kept;
    kept.reserve(items.size());
    for (const FileItem& item : items) {
        if (isCancelled && isCancelled())
            return std::nullopt;
        if (query.isEmpty() || query.matches(item.displayName))
            kept.append(&item);
    }
    // The comparator leaves the sort by an exception of its own, which never passes this function.
    try {
        return sortItems(kept, order, isCancelled ? &isCancelled : nullptr);
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

} // namespace brindlet
