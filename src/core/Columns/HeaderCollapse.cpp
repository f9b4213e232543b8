/*
 * Finds what a column header can show in a given width. arrange starts with all the parts the
 * measure has, then alternates between required, which adds up the width, and giveWay, which gives
 * up one thing at a time. The loop ends when the arrangement fits or giveWay has nothing left.
 */
#include "core/Columns/HeaderCollapse.h"

#include <cmath>

namespace brindlet {

using Tabs = HeaderArrangement::Tabs;

// The qualification is needed: a plain rawValue would find this member first and call itself
// without end.
QString HeaderArrangement::rawValue(Tabs tabs) {
    return brindlet::rawValue(tabs);
}

std::optional<Tabs> HeaderArrangement::tabsFromRaw(const QString& raw) {
    return enumFromRawValue<Tabs>(raw);
}

namespace HeaderCollapse {

static double tabsWidth(Tabs tabs, const HeaderMeasure& measure) {
    switch (tabs) {
    case Tabs::full:
        return measure.tabsFull;
    case Tabs::selectedOnly:
        return measure.tabsSelected;
    case Tabs::symbols:
        return measure.tabsSymbols;
    case Tabs::hidden:
        break;
    }
    return 0;
}

double required(const HeaderArrangement& arrangement, const HeaderMeasure& measure) {
    QList<double> widths;
    if (arrangement.showsTitle)
        widths.append(measure.title);
    // A strip without width is left out of the list, or it would still cost one spacing.
    if (const double tabs = tabsWidth(arrangement.tabs, measure); tabs > 0)
        widths.append(tabs);
    // Bounded by the list as well, since a caller may pass an arrangement with more visible
    // buttons than were measured.
    for (qsizetype i = 0; i < std::min(arrangement.visibleButtons, measure.buttons.size()); ++i)
        widths.append(measure.buttons.at(i));
    if (arrangement.showsOverflow)
        widths.append(measure.overflow);
    if (arrangement.showsWindow)
        widths.append(measure.window);
    if (arrangement.showsBadge)
        widths.append(measure.badge);
    if (arrangement.showsClose)
        widths.append(measure.close);
    double sum = measure.insets;
    for (double width : widths)
        sum += width;
    // Spacing goes between parts only. Insets 20, tabs 80 and two buttons of 24 need 20 + 128 + 2
    // * 8 = 164.
    if (!widths.isEmpty())
        sum += measure.spacing * double(widths.size() - 1);
    return sum;
}

// One step of giving way; false when nothing is left to give up.
static bool giveWay(HeaderArrangement& a, const HeaderMeasure& m) {
    if (a.showsTitle) {
        a.showsTitle = false;
        return true;
    }
    // A shorter form is taken only if it is narrower than the present one. When neither is, the
    // tabs stay full and the buttons go first.
    if (a.tabs == Tabs::full) {
        if (m.tabsSelected < m.tabsFull) {
            a.tabs = Tabs::selectedOnly;
            return true;
        }
        if (m.tabsSymbols > 0 && m.tabsSymbols < m.tabsFull) {
            a.tabs = Tabs::symbols;
            return true;
        }
    }
    if (a.tabs == Tabs::selectedOnly && m.tabsSymbols > 0 && m.tabsSymbols < m.tabsSelected) {
        a.tabs = Tabs::symbols;
        return true;
    }
    // The first button given up may save nothing, because the overflow button takes its place;
    // with both 24 wide the sum stays the same and the next round removes another. Parts that go
    // from here on turn the overflow on, except the badge.
    if (a.visibleButtons > 0) {
        --a.visibleButtons;
        a.showsOverflow = true;
        return true;
    }
    if (a.tabs != Tabs::hidden) {
        a.tabs = Tabs::hidden;
        a.showsOverflow = true;
        return true;
    }
    if (a.showsWindow) {
        a.showsWindow = false;
        a.showsOverflow = true;
        return true;
    }
    if (a.showsClose) {
        a.showsClose = false;
        a.showsOverflow = true;
        return true;
    }
    if (a.showsBadge) {
        a.showsBadge = false;
        return true;
    }
    return false;
}

HeaderArrangement arrange(const HeaderMeasure& measure, double width) {
    HeaderArrangement a;
    a.showsTitle = measure.title > 0;
    a.tabs = measure.tabsFull > 0 ? Tabs::full : Tabs::hidden;
    a.visibleButtons = measure.buttons.size();
    a.showsWindow = measure.window > 0;
    a.showsClose = measure.close > 0;
    a.showsBadge = measure.badge > 0;
    if (std::isnan(width))
        return a;
    // This ends because every step lowers the button count, clears a flag or moves the tabs to a
    // later form, and none is undone.
    while (required(a, measure) > width) {
        if (!giveWay(a, measure))
            break;
    }
    return a;
}

// A single part has no neighbour, so spacing does not enter.
double minimumWidth(const HeaderMeasure& measure) {
    return measure.insets + measure.overflow;
}

} // namespace HeaderCollapse

} // namespace brindlet
