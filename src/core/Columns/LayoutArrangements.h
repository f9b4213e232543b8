#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutTree.h"
#include "core/JSONValue.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <optional>

class QDebug;

namespace brindlet {

// One stored layout tree per set of panel columns, keyed by key() of the set.
struct LayoutArrangements {
    static constexpr qsizetype maximumEntries = 500;
    static constexpr qsizetype maximumKeyLength = 4096; // user-perceived characters

    QMap<QString, LayoutTree> trees;

    LayoutArrangements() = default;
    explicit LayoutArrangements(QMap<QString, LayoutTree> trees);

    // The identities sorted in plain string order and joined with "|"; independent of the order.
    static QString key(const QList<ColumnID>& columns);

    std::optional<LayoutTree> tree(const QList<ColumnID>& columns) const;
    // Stores (or, with none, removes) the tree of that set. The set becomes the most recent one,
    // and the oldest others are dropped while more than maximumEntries remain.
    void setTree(const QList<ColumnID>& columns, std::optional<LayoutTree> tree);

    // Drops every entry whose tree names a column not in existing, then the oldest entries while
    // more than maximumEntries remain, so that what is written always reads back.
    void keepWithinLimits(const QSet<ColumnID>& existing);

    // Keys from the least to the most recently stored; entries read from JSON count as older than
    // any stored since, in key order among themselves.
    QStringList recency() const { return m_order; }

    JSONValue json() const;
    // Rejects a value that is not an object or has more than maximumEntries entries; drops bad
    // entries one at a time.
    static std::optional<LayoutArrangements> fromJson(const JSONValue& value);

    // The trees alone; how recently they were stored does not count.
    friend bool operator==(const LayoutArrangements& a, const LayoutArrangements& b) {
        return a.trees == b.trees;
    }

private:
    void limitTo(qsizetype maximum);

    QStringList m_order;
};

QDebug operator<<(QDebug debug, const LayoutArrangements& arrangements);

} // namespace brindlet
