/*
 * Remembers one layout tree for each set of columns, under a key made from the set. Lookups and
 * writes go through key, so the order in which columns are listed does not matter. m_order holds
 * the keys from oldest to newest; setTree renews it, and limitTo brings it in line with the map
 * and drops the oldest trees.
 */
#include "core/Columns/LayoutArrangements.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QSet>
#include <algorithm>

namespace brindlet {

// The parameter has been moved from by the time m_order is set, hence this->trees. The member
// trees must be initialised before m_order. Keys start in sorted order, as no ages are known.
LayoutArrangements::LayoutArrangements(QMap<QString, LayoutTree> trees)
    : trees(std::move(trees)), m_order(this->trees.keys()) {}

QString LayoutArrangements::key(const QList<ColumnID>& columns) {
    QStringList raw;
    raw.reserve(columns.size());
    for (const ColumnID& id : columns)
        raw.append(id.rawValue);
    // Sorting gives every listing of the same columns one key: notes, files and files, notes both
    // become "files|notes".
    std::sort(raw.begin(), raw.end());
    return raw.join(u'|');
}

std::optional<LayoutTree> LayoutArrangements::tree(const QList<ColumnID>& columns) const {
    const auto it = trees.constFind(key(columns));
    if (it == trees.cend())
        return std::nullopt;
    return *it;
}

void LayoutArrangements::setTree(const QList<ColumnID>& columns, std::optional<LayoutTree> tree) {
    const QString k = key(columns);
    // Done before the branch because both outcomes need it: a removed tree leaves the order, and a
    // replaced one moves to its end.
    m_order.removeAll(k);
    if (!tree) {
        trees.remove(k);
        return;
    }
    trees.insert(k, std::move(*tree));
    m_order.append(k);
    limitTo(maximumEntries);
}

void LayoutArrangements::keepWithinLimits(const QSet<ColumnID>& existing) {
    for (auto it = trees.begin(); it != trees.end();) {
        const QList<ColumnID> columns = it->columns();
        // One missing column is enough to drop the tree. An empty tree has none to miss and stays.
        const bool gone = std::any_of(columns.cbegin(), columns.cend(),
                                      [&](const ColumnID& id) { return !existing.contains(id); });
        if (gone) {
            m_order.removeAll(it.key());
            // erase returns the next entry, so the iterator advances either here or below, not in
            // the loop header.
            it = trees.erase(it);
        } else {
            ++it;
        }
    }
    limitTo(maximumEntries);
}

// Works on a new list: keys of unknown age first, then the known ones still in the map. With a
// maximum of 2, an unlisted key a and the order b, c give a, b, c, and a is dropped.
void LayoutArrangements::limitTo(qsizetype maximum) {
    // Keys put into the map directly have no known age: they count as the oldest.
    QStringList order;
    for (auto it = trees.cbegin(); it != trees.cend(); ++it) {
        if (!m_order.contains(it.key()))
            order.append(it.key());
    }
    for (const QString& k : std::as_const(m_order)) {
        if (trees.contains(k))
            order.append(k);
    }
    while (trees.size() > maximum && !order.isEmpty())
        trees.remove(order.takeFirst());
    m_order = order;
}

JSONValue LayoutArrangements::json() const {
    JSONValue::Object object;
    for (auto it = trees.cbegin(); it != trees.cend(); ++it)
        object.insert(it.key(), it->json());
    return object;
}

std::optional<LayoutArrangements> LayoutArrangements::fromJson(const JSONValue& value) {
    const auto object = value.objectValue();
    // Too many entries reject everything, whereas an unfit entry below is skipped alone.
    if (!object || object->size() > maximumEntries)
        return std::nullopt;
    QMap<QString, LayoutTree> trees;
    for (auto it = object->cbegin(); it != object->cend(); ++it) {
        if (!UserCharacters::fits(it.key(), maximumKeyLength))
            continue;
        // Null is accepted only under the empty key, which key gives for no columns, and is read
        // as an empty tree.
        if (it->isNull()) {
            if (it.key().isEmpty())
                trees.insert(it.key(), LayoutTree{});
            continue;
        }
        const auto tree = LayoutTree::fromJson(*it);
        // The key is computed again from the tree's own columns. An entry stored as "notes|files"
        // is dropped, since tree would look for "files|notes" and not find it.
        if (!tree || key(tree->columns()) != it.key())
            continue;
        trees.insert(it.key(), *tree);
    }
    return LayoutArrangements(std::move(trees));
}

QDebug operator<<(QDebug debug, const LayoutArrangements& arrangements) {
    return debugJSON(debug, "LayoutArrangements", arrangements.json());
}

} // namespace brindlet
