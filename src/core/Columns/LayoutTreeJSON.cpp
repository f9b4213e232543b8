/*
 * Writes a layout tree as nested JSON objects and reads it back strictly. A node is either a card
 * with its column id or a split with an axis and a list of children, each holding a share and a
 * node. Reading recurses through readNode and gives up on the whole tree at the first bad part, so
 * no partly read layout gets out.
 */
#include "core/Columns/LayoutTree.h"
#include "core/Text/UserCharacters.h"

#include <QSet>
#include <cmath>

namespace brindlet {

namespace {

JSONValue nodeJson(const LayoutNode& node) {
    if (node.isCard())
        return JSONValue::Object{{QStringLiteral("card"), JSONValue(node.card.rawValue)}};
    JSONValue::Array children;
    for (const LayoutChild& child : node.children) {
        children.append(JSONValue::Object{{QStringLiteral("share"), JSONValue(child.share)},
                                          {QStringLiteral("node"), nodeJson(child.node)}});
    }
    return JSONValue::Object{{QStringLiteral("split"), JSONValue(rawValue(node.axis))},
                             {QStringLiteral("children"), JSONValue(std::move(children))}};
}

std::optional<ColumnID> cardOf(const JSONValue::Object& object) {
    const auto card = object.value(QStringLiteral("card")).stringValue();
    if (!card || card->isEmpty() || !UserCharacters::fits(*card, LayoutTree::maximumCardLength))
        return std::nullopt;
    return ColumnID(*card);
}

} // namespace

JSONValue LayoutTree::json() const {
    return root ? nodeJson(*root) : JSONValue();
}

std::optional<LayoutNode> LayoutTree::readNode(const JSONValue& value, int depth) {
    // The root has depth 0, so nodes at depths up to maximumDepth - 1 are accepted; this also
    // bounds the recursion on deeply nested input.
    if (depth >= maximumDepth)
        return std::nullopt;
    const auto object = value.objectValue();
    if (!object || object->isEmpty())
        return std::nullopt;
    // A usable card wins over split keys in the same object; an empty or overlong one falls
    // through and the object is tried as a split.
    if (auto card = cardOf(*object))
        return LayoutNode::makeCard(std::move(*card));

    const auto split = object->value(QStringLiteral("split")).stringValue();
    const auto axis = split ? enumFromRawValue<LayoutAxis>(*split) : std::nullopt;
    const auto elements = object->value(QStringLiteral("children")).arrayValue();
    if (!axis || !elements || elements->isEmpty() || elements->size() > maximumChildren)
        return std::nullopt;

    std::vector<LayoutChild> children;
    for (const JSONValue& element : *elements) {
        const auto child = element.objectValue();
        if (!child || child->isEmpty())
            return std::nullopt;
        const auto share = child->value(QStringLiteral("share")).doubleValue();
        if (!share || !std::isfinite(*share) || *share < 0)
            return std::nullopt;
        const auto nodeValue = element[QStringLiteral("node")];
        if (!nodeValue)
            return std::nullopt;
        auto node = readNode(*nodeValue, depth + 1);
        if (!node)
            return std::nullopt;
        children.push_back({std::move(*node), *share});
    }
    return normalized(*axis, std::move(children));
}

std::optional<LayoutTree> LayoutTree::fromJson(const JSONValue& value) {
    // JSON null is a valid tree without a root, whereas nullopt means the value could not be read.
    if (value.isNull())
        return LayoutTree{};
    auto node = readNode(value, 0);
    if (!node)
        return std::nullopt;
    const QList<ColumnID> columns = node->columns();
    // The set drops repeats, so columns A, B, A give 2 against 3 and the tree is refused: a column
    // may appear once.
    if (QSet<ColumnID>(columns.cbegin(), columns.cend()).size() != columns.size())
        return std::nullopt;
    return LayoutTree{std::move(node)};
}

} // namespace brindlet
