#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutTree.h"
#include "core/JSONValue.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <optional>

class QDebug;

namespace brindlet {

// What is remembered about every column that has floated: its last frame, the window area of the
// screen of that frame, and the panel's tree it left. Screen coordinates, y upwards.
struct FloatingMemory {
    static constexpr qsizetype maximumEntries = 200; // per map

    QMap<ColumnID, QRectF> frames;
    QMap<ColumnID, QRectF> screens;  // only columns that have a frame
    QMap<ColumnID, LayoutTree> left; // non-empty trees holding their own key's column

    FloatingMemory() = default;
    FloatingMemory(QMap<ColumnID, QRectF> frames, QMap<ColumnID, QRectF> screens,
                   QMap<ColumnID, LayoutTree> left);

    // The writers. Each makes the column the most recent one and then drops the oldest columns
    // while a map holds more than maximumEntries.
    void setFrame(const ColumnID& column, const QRectF& frame, const std::optional<QRectF>& screen);
    void setLeft(const ColumnID& column, std::optional<LayoutTree> tree);

    // Drops every entry of a column not in existing, then the oldest columns while a map holds
    // more than maximumEntries, so that what is written always reads back.
    void keepWithinLimits(const QSet<ColumnID>& existing);

    // Columns from the least to the most recently written; columns read from JSON count as older
    // than any written since, in identity order among themselves.
    QList<ColumnID> recency() const { return m_order; }

    JSONValue json() const;
    static std::optional<FloatingMemory> fromJson(const JSONValue& value);

    friend bool operator==(const FloatingMemory& a, const FloatingMemory& b) {
        return a.frames == b.frames && a.screens == b.screens && a.left == b.left;
    }

private:
    void touch(const ColumnID& column);
    void forget(const ColumnID& column);
    void limitTo(qsizetype maximum);

    QList<ColumnID> m_order;
};

QDebug operator<<(QDebug debug, const FloatingMemory& memory);

} // namespace brindlet
