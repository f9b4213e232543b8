/*
 * Helpers for layout tests: short builders for trees, JSON conversion that fails loudly, and
 * comparison that tolerates rounding. Cards are wrapped with a share by child, gathered by rowOf
 * or stackOf, and turned into a tree by treeOf.
 */
#pragma once

#include "core/Columns/LayoutTree.h"
#include "core/JSONValue.h"

#include <QTest>
#include <initializer_list>

namespace brindlet::test {

inline ColumnID col(const char* id) {
    return ColumnID(QString::fromUtf8(id));
}

inline LayoutNode card(const char* id) {
    return LayoutNode::makeCard(col(id));
}

inline LayoutChild child(LayoutNode node, double share) {
    return {std::move(node), share};
}

// Elements of an initializer list are const, so the children are copied into the vector, whole
// subtrees included.
inline LayoutNode rowOf(std::initializer_list<LayoutChild> children) {
    return LayoutNode::makeSplit(LayoutAxis::row, std::vector<LayoutChild>(children));
}

inline LayoutNode stackOf(std::initializer_list<LayoutChild> children) {
    return LayoutNode::makeSplit(LayoutAxis::stack, std::vector<LayoutChild>(children));
}

inline LayoutTree treeOf(LayoutNode node) {
    return LayoutTree{std::move(node)};
}

// Malformed JSON here is a mistake in the test itself, so qFatal ends the run instead of letting a
// failed value be dereferenced.
inline JSONValue parsed(const char* text) {
    auto value = JSONValue::decode(QByteArray(text));
    if (!value)
        qFatal("test JSON does not parse: %s", text);
    return *value;
}

inline QString encoded(const JSONValue& value) {
    return QString::fromUtf8(value.encoded().value_or("<not encodable>"));
}

// Shares compared within a small tolerance, structure exactly.
inline bool nearlyEqual(const LayoutNode& a, const LayoutNode& b) {
    if (a.kind != b.kind)
        return false;
    // Kinds already match, so checking one side is enough. Cards have no shares and are compared
    // by identity alone.
    if (a.isCard())
        return a.card == b.card;
    if (a.axis != b.axis || a.children.size() != b.children.size())
        return false;
    // Children are compared in order, so the same cards in another order are not equal.
    for (size_t i = 0; i < a.children.size(); ++i) {
        if (std::abs(a.children[i].share - b.children[i].share) > 1e-9 ||
            !nearlyEqual(a.children[i].node, b.children[i].node))
            return false;
    }
    return true;
}

inline bool nearlyEqual(const LayoutTree& a, const LayoutTree& b) {
    // Emptiness is settled first because the roots are dereferenced below.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    return nearlyEqual(*a.root, *b.root);
}

inline QString describe(const LayoutTree& tree) {
    return encoded(tree.json());
}

} // namespace brindlet::test

// The declarations stand outside the namespace because the macro specializes a Qt template that
// belongs to the global one.
Q_DECLARE_METATYPE(brindlet::LayoutTree)
Q_DECLARE_METATYPE(brindlet::LayoutPlacement)
Q_DECLARE_METATYPE(brindlet::JSONValue)
