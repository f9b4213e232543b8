/*
 * Keeps the last frame, its screen and the tree left behind for each floated column, in three maps
 * that share one order of age. The writers update a map, move the column to the end of m_order and
 * then let limitTo drop the oldest columns. Reading from JSON fills the maps directly and calls
 * limitTo once to build that order. Whenever a column is dropped for age or absence it leaves all
 * three maps together.
 */
#include "core/Columns/FloatingMemory.h"
#include "core/Columns/FloatingColumn.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>

namespace brindlet {

namespace {

bool isColumnKey(const QString& key) {
    return !key.isEmpty() && UserCharacters::fits(key, FloatingColumn::maximumColumnLength);
}

JSONValue::Object rectsJson(const QMap<ColumnID, QRectF>& rects) {
    JSONValue::Object object;
    for (auto it = rects.cbegin(); it != rects.cend(); ++it)
        object.insert(it.key().rawValue, FloatingColumn::rectJson(*it));
    return object;
}

} // namespace

FloatingMemory::FloatingMemory(QMap<ColumnID, QRectF> frames, QMap<ColumnID, QRectF> screens,
                               QMap<ColumnID, LayoutTree> left)
    : frames(std::move(frames)), screens(std::move(screens)), left(std::move(left)) {}

void FloatingMemory::setFrame(const ColumnID& column, const QRectF& frame,
                              const std::optional<QRectF>& screen) {
    // Frame and screen are replaced as a pair: without a new screen the old one must go, or the
    // new frame would be placed relative to a screen it was never on.
    frames.insert(column, frame);
    if (screen)
        screens.insert(column, *screen);
    else
        screens.remove(column);
    touch(column);
    limitTo(maximumEntries);
}

// No tree erases the stored one but leaves the column's age alone. A tree that lacks the column is
// ignored, and whatever was stored before stays.
void FloatingMemory::setLeft(const ColumnID& column, std::optional<LayoutTree> tree) {
    if (!tree) {
        left.remove(column);
        return;
    }
    if (!tree->contains(column))
        return;
    left.insert(column, std::move(*tree));
    touch(column);
    limitTo(maximumEntries);
}

void FloatingMemory::keepWithinLimits(const QSet<ColumnID>& existing) {
    // The keys are gathered first because forget removes from the very maps being walked. A set
    // suffices, as the order of forgetting does not matter here.
    QSet<ColumnID> all;
    for (const auto* map : {&frames, &screens})
        for (auto it = map->cbegin(); it != map->cend(); ++it)
            all.insert(it.key());
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        all.insert(it.key());
    for (const ColumnID& column : std::as_const(all)) {
        if (!existing.contains(column))
            forget(column);
    }
    limitTo(maximumEntries);
}

// Removing before appending keeps each column in the order at most once, with the newest at the
// end.
void FloatingMemory::touch(const ColumnID& column) {
    m_order.removeAll(column);
    m_order.append(column);
}

void FloatingMemory::forget(const ColumnID& column) {
    frames.remove(column);
    screens.remove(column);
    left.remove(column);
    m_order.removeAll(column);
}

// Rebuilds m_order to name exactly the columns present in some map, then drops from its front
// until no map exceeds the maximum.
void FloatingMemory::limitTo(qsizetype maximum) {
    // Columns put into the maps directly have no known age: they count as the oldest.
    QList<ColumnID> unknown;
    auto note = [&](const ColumnID& column) {
        if (!m_order.contains(column) && !unknown.contains(column))
            unknown.append(column);
    };
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        note(it.key());
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        note(it.key());
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        note(it.key());
    // Sorting by identity makes the outcome independent of which map a column was found in first.
    std::sort(unknown.begin(), unknown.end());
    QList<ColumnID> order = unknown;
    // Columns that setLeft has emptied out may still be listed in m_order; this leaves them
    // behind.
    for (const ColumnID& column : std::as_const(m_order)) {
        if (frames.contains(column) || screens.contains(column) || left.contains(column))
            order.append(column);
    }
    m_order = order;
    // One map over the limit is enough to go on. The oldest column goes from all maps, so with 201
    // frames and 3 trees a tree may be lost too, or a pass may drop only a tree and the loop runs
    // again.
    while ((frames.size() > maximum || screens.size() > maximum || left.size() > maximum) &&
           !m_order.isEmpty())
        forget(m_order.first());
}

JSONValue FloatingMemory::json() const {
    JSONValue::Object leftObject;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        leftObject.insert(it.key().rawValue, it->json());
    JSONValue::Object object{{QStringLiteral("frames"), rectsJson(frames)},
                             {QStringLiteral("left"), std::move(leftObject)}};
    if (!screens.isEmpty())
        object.insert(QStringLiteral("screens"), rectsJson(screens));
    return object;
}

std::optional<FloatingMemory> FloatingMemory::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    auto member = [&](const char* name) {
        return value[QString::fromLatin1(name)]
            .value_or(JSONValue())
            .objectValue()
            .value_or(JSONValue::Object{});
    };
    const JSONValue::Object framesObject = member("frames");
    const JSONValue::Object screensObject = member("screens");
    const JSONValue::Object leftObject = member("left");
    // Too many entries in one map reject the whole value, while a single bad entry below is merely
    // skipped.
    if (framesObject.size() > maximumEntries || screensObject.size() > maximumEntries ||
        leftObject.size() > maximumEntries)
        return std::nullopt;

    FloatingMemory memory;
    for (auto it = framesObject.cbegin(); it != framesObject.cend(); ++it) {
        if (!isColumnKey(it.key()))
            continue;
        if (const auto rect = FloatingColumn::rect(*it))
            memory.frames.insert(ColumnID(it.key()), *rect);
    }
    if (!memory.frames.isEmpty()) {
        for (auto it = screensObject.cbegin(); it != screensObject.cend(); ++it) {
            const ColumnID column(it.key());
            // Keeps the rule that a screen has a frame. It also makes a key check needless,
            // because the keys of frames have passed isColumnKey.
            if (!memory.frames.contains(column))
                continue;
            if (const auto rect = FloatingColumn::rect(*it))
                memory.screens.insert(column, *rect);
        }
    }
    for (auto it = leftObject.cbegin(); it != leftObject.cend(); ++it) {
        if (!isColumnKey(it.key()))
            continue;
        const ColumnID column(it.key());
        const auto tree = LayoutTree::fromJson(*it);
        // The same condition as in setLeft: a tree is of use only if it holds the column it is
        // stored for.
        if (tree && tree->contains(column))
            memory.left.insert(column, *tree);
    }
    memory.limitTo(maximumEntries); // gives the read columns their order
    return memory;
}

QDebug operator<<(QDebug debug, const FloatingMemory& memory) {
    return debugJSON(debug, "FloatingMemory", memory.json());
}

} // namespace brindlet
