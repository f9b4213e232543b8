/*
 * Computes tab strip widths, button frames and hits as plain functions without stored state. The
 * slot widths for a form feed both tabsEnd and frames, and tabAt then needs those frames together
 * with the same end and form, or positions and tab ids would not match. springStep is separate: it
 * takes the tab hit by a drag and decides whether the wait goes on, restarts or ends.
 */
#include "core/Columns/TabStripGeometry.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>

namespace brindlet::TabStripGeometry {

using Tabs = HeaderArrangement::Tabs;

double width(Tabs form, const QList<double>& titleWidths, qsizetype shown, bool hasAdd) {
    if (titleWidths.isEmpty())
        return 0;
    const double add = hasAdd ? addWidth : 0;
    switch (form) {
    case Tabs::full: {
        double sum = 0;
        for (double w : titleWidths)
            sum += w;
        return sum + 2 * inset + add;
    }
    case Tabs::selectedOnly:
        // An index outside the list falls back to the first tab's width. This form has room for
        // the chevron but none for the add button.
        return titleWidths.value(shown, titleWidths.first()) + chevronRoom + 2 * inset;
    case Tabs::symbols:
        return double(titleWidths.size()) * symbolSlot + 2 * inset + add;
    case Tabs::hidden:
        break;
    }
    return 0;
}

QList<double> slotWidths(Tabs form, const QList<double>& titleWidths, double stripWidth) {
    switch (form) {
    case Tabs::full:
        return titleWidths;
    case Tabs::symbols:
        return QList<double>(titleWidths.size(), symbolSlot);
    case Tabs::selectedOnly:
        return {stripWidth - 2 * inset};
    case Tabs::hidden:
        break;
    }
    return {};
}

double tabsEnd(const QList<double>& slotWidths) {
    double end = inset;
    for (double w : slotWidths)
        end += w;
    return end;
}

QList<QRectF> frames(const QList<double>& slotWidths, double stripWidth, double stripHeight,
                     const std::optional<TabDrag>& drag) {
    QList<qsizetype> order;
    for (qsizetype i = 0; i < slotWidths.size(); ++i)
        order.append(i);
    // Indexes from a drag that no longer match the buttons leave the order alone.
    if (drag && drag->index >= 0 && drag->index < order.size()) {
        order.removeAt(drag->index);
        // target counts positions with the dragged button already taken out, as TabOrder::target
        // does: of three buttons, index 0 with target 2 gives the order 1, 2, 0.
        order.insert(std::clamp<qsizetype>(drag->target, 0, order.size()), drag->index);
    }
    QList<QRectF> result(slotWidths.size());
    double x = inset;
    for (qsizetype index : order) {
        const double slot = slotWidths.at(index);
        // Results are stored by button index, not display order. In a strip of 100 with two slots
        // of 60, the second starts at 62 and is cut to 100 - 62 - 2 = 36; slots further right
        // shrink to 0, never below.
        result[index] = QRectF(x, inset, std::min(slot, std::max(0.0, stripWidth - x - inset)),
                               std::max(0.0, stripHeight - 2 * inset));
        x += slot;
    }
    return result;
}

QRectF addFrame(double end, double stripWidth, double stripHeight) {
    return QRectF(end, inset, std::max(0.0, std::min(stripWidth - end - inset, addWidth)),
                  std::max(0.0, stripHeight - 2 * inset));
}

std::optional<TabHit> tabAt(double x, const QList<QRectF>& frames, bool hasAdd, double end, Tabs form,
                            const QStringList& tabIds, const std::optional<QString>& selected) {
    if (frames.isEmpty())
        return std::nullopt;
    if (hasAdd && x >= end)
        return std::nullopt;
    qsizetype index = frames.size() - 1;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames.at(i).right() > x) {
            index = i;
            break;
        }
    }
    // The single button stands for whichever tab is selected, so the id cannot be looked up by
    // button index here.
    if (form == Tabs::selectedOnly) {
        if (selected)
            return TabHit{index, *selected};
        if (!tabIds.isEmpty())
            return TabHit{index, tabIds.first()};
        return std::nullopt;
    }
    if (index < tabIds.size())
        return TabHit{index, tabIds.at(index)};
    return std::nullopt;
}

SpringStep springStep(bool canSpring, const std::optional<QString>& hit,
                      const std::optional<QString>& selected, const std::optional<QString>& current) {
    // The selected tab never springs. Staying on the tab already waited for keeps the wait
    // running, and moving to another starts it anew. Otherwise the wait is dropped, with a restart
    // reported only if one was under way.
    if (canSpring && hit && (!selected || *hit != *selected)) {
        if (current == hit)
            return {true, current, false};
        return {true, hit, true};
    }
    return {false, std::nullopt, current.has_value()};
}

} // namespace brindlet::TabStripGeometry

namespace brindlet {

QDebug operator<<(QDebug debug, const TabHit& hit) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TabHit(" << hit.index << ", " << hit.id << ')';
    return debug;
}

} // namespace brindlet
