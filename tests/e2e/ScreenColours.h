#pragma once

// What a screenshot shows: a calendar's colour marks, texts against their ground, lines of ink.

#include "core/Look/Contrast.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"
#include "remote/RemoteResponse.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace brindlet::e2e {

// Whether the picture holds the colour as a calendar shows it: a bar at least 20 pixels tall (an
// event row) and a small spot no taller than 6 pixels (a day's dot).
struct ColourMarks {
    bool bar = false;
    bool dot = false;
    QPoint dotAt; // the first dot's middle
};

inline ColourMarks colourMarks(const QImage& image, const QColor& colour) {
    const auto near = [&colour](QRgb pixel) {
        return std::abs(qRed(pixel) - colour.red()) <= 6 && std::abs(qGreen(pixel) - colour.green()) <= 6 &&
               std::abs(qBlue(pixel) - colour.blue()) <= 6;
    };
    ColourMarks marks;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y <= image.height(); ++y) {
            if (y < image.height() && near(image.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= 20)
                marks.bar = true;
            // A spot: a short run with no matching pixel three columns to either side.
            if (run > 0 && run <= 6) {
                bool alone = true;
                for (int dx : {-3, 3})
                    for (int dy = y - run; dy < y && alone; ++dy)
                        if (x + dx >= 0 && x + dx < image.width() && near(image.pixel(x + dx, dy)))
                            alone = false;
                if (alone && !marks.dot)
                    marks.dotAt = QPoint(x, y - (run + 1) / 2);
                marks.dot = marks.dot || alone;
            }
            run = 0;
        }
    }
    return marks;
}

// How many pixels of the area show each colour, and the colour most of them show (its ground).
struct AreaColours {
    QHash<QRgb, int> counts;
    QRgb ground = 0;
};

inline std::optional<AreaColours> coloursOf(const QImage& shot, const QRect& area) {
    AreaColours colours;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++colours.counts[shot.pixel(x, y) & 0xffffff];
    if (colours.counts.isEmpty())
        return std::nullopt;
    colours.ground = colours.counts.cbegin().key();
    for (auto it = colours.counts.cbegin(); it != colours.counts.cend(); ++it)
        if (it.value() > colours.counts.value(colours.ground))
            colours.ground = it.key();
    return colours;
}

// How far the colour that stands out most in the area is from its ground (the colour most of the
// area shows), as a contrast ratio.
inline double standOut(const QImage& shot, const QRect& area) {
    const std::optional<AreaColours> colours = coloursOf(shot, area);
    if (!colours)
        return 1;
    const QRgb ground = colours->ground;
    const auto rgb = [](QRgb pixel) {
        return brindlet::Contrast::RGB::fromBytes(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    double best = 1;
    for (auto it = colours->counts.cbegin(); it != colours->counts.cend(); ++it)
        best = std::max(best, brindlet::Contrast::ratio(rgb(ground), rgb(it.key())));
    return best;
}

// What is wrong with the texts the application shows inside `view` (X server coordinates) in the
// shot of that view: a text under 3:1 against its ground, a widget lower than its lines, or one
// narrower than its line that cuts it without an ellipsis.
inline QStringList textFaults(brindlet::LineChannel& channel, std::int64_t id, const QImage& shot,
                              const QRect& view) {
    QStringList faults;
    const brindlet::RemoteResponse answer = ask(channel, id, "ui.texts");
    if (!answer.ok)
        return {QStringLiteral("ui.texts: ") + QString::fromStdString(answer.error.value_or(""))};
    for (const brindlet::JSONValue& entry :
         answer.result.arrayValue().value_or(brindlet::JSONValue::Array{})) {
        const auto number = [&](const brindlet::JSONValue& value, const char* key) {
            const auto found = value[QString::fromLatin1(key)];
            return found ? found->doubleValue().value_or(0) : 0.0;
        };
        const brindlet::JSONValue rectValue = entry[QStringLiteral("rect")].value_or(nullptr);
        const QRect rect = QRectF(number(rectValue, "x"), number(rectValue, "y"), number(rectValue, "w"),
                                  number(rectValue, "h"))
                               .toRect();
        if (!view.contains(rect.center()))
            continue;
        const QString text =
            entry[QStringLiteral("text")].and_then(&brindlet::JSONValue::stringValue).value_or(QString());
        const QString name =
            entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue).value_or(QString());
        const QString what = QStringLiteral("\"%1\" (%2)")
                                 .arg(text.left(40).replace(QLatin1Char('\n'), QLatin1Char('|')), name);
        if (number(entry, "needed") > number(entry, "height"))
            faults.append(QStringLiteral("%1 needs %2 px, has %3")
                              .arg(what)
                              .arg(number(entry, "needed"))
                              .arg(number(entry, "height")));
        if (number(entry, "wide") > number(entry, "width") + 1)
            faults.append(QStringLiteral("%1 needs %2 px wide, has %3, cut without an ellipsis")
                              .arg(what)
                              .arg(number(entry, "wide"))
                              .arg(number(entry, "width")));
        // Partly scrolled away, the text may lie in the part not shown.
        const bool whole =
            entry[QStringLiteral("whole")].and_then(&brindlet::JSONValue::boolValue).value_or(false);
        const double contrast = whole ? standOut(shot, rect.translated(-view.topLeft())) : 3;
        if (contrast < 3)
            faults.append(QStringLiteral("%1 stands out %2:1").arg(what).arg(contrast, 0, 'f', 2));
    }
    return faults;
}

// The height of the first band of rows in `area` of the shot that holds ink: three pixels or more
// 3:1 off the area's most common colour. 0 when the area holds none.
inline int firstInkBand(const QImage& shot, const QRect& area) {
    const std::optional<AreaColours> colours = coloursOf(shot, area);
    if (!colours)
        return 0;
    const QRgb ground = colours->ground;
    const QRect inside = area.intersected(shot.rect());
    const auto rgb = [](QRgb pixel) {
        return brindlet::Contrast::RGB::fromBytes(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    int top = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // A caret's column of a pixel or two is no ink.
        int inked = 0;
        for (int x = inside.left(); x <= inside.right() && inked < 3; ++x)
            inked += brindlet::Contrast::ratio(rgb(ground), rgb(shot.pixel(x, y))) >= 3 ? 1 : 0;
        const bool ink = inked >= 3;
        if (ink && top < 0)
            top = y;
        else if (!ink && top >= 0)
            return y - top;
    }
    return top < 0 ? 0 : inside.bottom() + 1 - top;
}

// Today's red circle in the month, in root coordinates; empty while it does not show.
inline QRect todaysCircle(const QImage& image, const QRect& month) {
    QRect found;
    const QRect area = month & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - 255) <= 3 && std::abs(qGreen(pixel) - 59) <= 3 &&
                std::abs(qBlue(pixel) - 48) <= 3)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

} // namespace brindlet::e2e
