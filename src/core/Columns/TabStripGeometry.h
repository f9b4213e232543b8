#pragma once

#include "core/Columns/HeaderCollapse.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A tab being dragged sideways in a header's tab strip.
struct TabDrag {
    qsizetype index = 0;
    double startX = 0; // the dragged button's left edge when the drag began
    qsizetype target = 0;

    friend bool operator==(const TabDrag&, const TabDrag&) = default;
};

// A tab of the strip found at a position: its button index and tab id.
struct TabHit {
    qsizetype index = 0;
    QString id;

    friend bool operator==(const TabHit&, const TabHit&) = default;
};

QDebug operator<<(QDebug debug, const TabHit& hit);

// Where the buttons of a header's tab strip lie. Slots touch and sit `inset` points inside the
// strip; the add button follows the last slot.
namespace TabStripGeometry {

constexpr double inset = 2;
constexpr double symbolSlot = 26;
constexpr double addWidth = 24;
constexpr double chevronRoom = 16;

// The width the strip needs in a form. `titleWidths` are the tabs' full-form slot widths;
// `shown` the index of the tab the selected-only form shows.
double width(HeaderArrangement::Tabs form, const QList<double>& titleWidths, qsizetype shown, bool hasAdd);
// The slot width of each button in a form (one button in the selected-only form).
QList<double> slotWidths(HeaderArrangement::Tabs form, const QList<double>& titleWidths, double stripWidth);
// The right end of the slotWidths, where the add button starts.
double tabsEnd(const QList<double>& slotWidths);
// The frame of each button by index, laid out in display order: during a drag the dragged index is
// put at its target position. A slot reaching past the strip's end is cut to the room left.
QList<QRectF> frames(const QList<double>& slotWidths, double stripWidth, double stripHeight,
                     const std::optional<TabDrag>& drag);
QRectF addFrame(double tabsEnd, double stripWidth, double stripHeight);

// The tab at horizontal position x: the first button whose right edge is beyond x, else the last;
// none over the add button. In the selected-only form the selected tab (else the first).
std::optional<TabHit> tabAt(double x, const QList<QRectF>& frames, bool hasAdd, double tabsEnd,
                            HeaderArrangement::Tabs form, const QStringList& tabIds,
                            const std::optional<QString>& selected);

// What a drag over tab `hit` does to the spring-loading wait on `current`.
struct SpringStep {
    bool enabled = false;             // spring loading is on for the drag
    std::optional<QString> springTab; // the tab waited on afterwards
    bool restart = false;             // the wait starts again (and the blink is zeroed)

    friend bool operator==(const SpringStep&, const SpringStep&) = default;
};
// `canSpring`: the column has a spring handler and springs its tabs.
SpringStep springStep(bool canSpring, const std::optional<QString>& hit,
                      const std::optional<QString>& selected, const std::optional<QString>& current);

} // namespace TabStripGeometry

} // namespace brindlet
