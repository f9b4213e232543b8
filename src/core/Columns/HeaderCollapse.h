#pragma once

#include "core/Values/SettingEnum.h"

#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// The widths a header's parts need, in points; 0 (or less) means the header has no such part.
struct HeaderMeasure {
    double title = 0;
    double tabsFull = 0;
    double tabsSelected = 0;
    double tabsSymbols = 0;
    QList<double> buttons; // left to right
    double overflow = 0;
    double window = 0;
    double close = 0;
    double badge = 0;
    double spacing = 0; // between two shown parts
    double insets = 0;  // left and right together

    friend bool operator==(const HeaderMeasure&, const HeaderMeasure&) = default;
};

// What a header shows at a width.
struct HeaderArrangement {
    enum class Tabs { full, selectedOnly, symbols, hidden };

    bool showsTitle = false;
    Tabs tabs = Tabs::hidden;
    qsizetype visibleButtons = 0; // counted from the first; the rest go into the overflow menu
    bool showsOverflow = false;
    bool showsWindow = false;
    bool showsClose = false;
    bool showsBadge = false;

    static QString rawValue(Tabs tabs);
    static std::optional<Tabs> tabsFromRaw(const QString& raw);

    friend bool operator==(const HeaderArrangement&, const HeaderArrangement&) = default;
};

template <> struct SettingEnumCases<HeaderArrangement::Tabs> {
    static constexpr const char* typeName = "HeaderArrangement.Tabs";
    static constexpr std::array cases{
        std::pair{HeaderArrangement::Tabs::full, "full"},
        std::pair{HeaderArrangement::Tabs::selectedOnly, "selectedOnly"},
        std::pair{HeaderArrangement::Tabs::symbols, "symbols"},
        std::pair{HeaderArrangement::Tabs::hidden, "hidden"},
    };
};

// Which parts of a header give way, and in which order, when it is too narrow.
namespace HeaderCollapse {

// The fullest arrangement that fits, giving way in order: title; the tabs' full form for the
// selected-only or symbol form; buttons from the right; the whole tab strip; window; close; badge.
// The last arrangement is answered even when it does not fit. A width that is not a number is
// wide enough.
HeaderArrangement arrange(const HeaderMeasure& measure, double width);
double required(const HeaderArrangement& arrangement, const HeaderMeasure& measure);
// A header that shows nothing but the overflow button.
double minimumWidth(const HeaderMeasure& measure);

} // namespace HeaderCollapse

} // namespace brindlet
