/*
 * Builds a row of key hints from the current paste state and draws as many as the width allows.
 * update() composes the parts, tooltip and accessible name; painting then measures the parts, lets
 * fitting() choose among them, and spaces and centres the rest with gap() and firstX(). Nothing of
 * the layout is stored, so a new width or text takes effect at the next paint. The measuring and
 * the drawing use the same fonts and paddings and must stay in step.
 */
#include "app/Clipboard/HistoryKeysFooter.h"

#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/AdaptiveColor.h"
#include "core/Look/ThemePalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace brindlet {

namespace {

// Both sides of the cap together, 6 each.
constexpr double capPadding = 12;
constexpr double capToAction = 5;
constexpr double minimumGap = 6;
constexpr double maximumGap = 16;
// Also both sides together; firstX() keeps at least 8 on the left.
constexpr double sideRoom = 16;

QFont keyFont() {
    QFont font;
    font.setPointSizeF(fontPoints(10));
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont actionFont() {
    QFont font;
    font.setPointSizeF(fontPoints(11));
    return font;
}

AdaptiveColor capFill() {
    return AdaptiveColor{ThemeColor::black(0.07), ThemeColor::white(0.12), {}, {}};
}

double sum(const QList<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

} // namespace

HistoryKeysFooter::HistoryKeysFooter(QWidget* parent) : QWidget(parent), m_divider(new FillView(this)) {
    setObjectName(QStringLiteral("historyWindow.keys"));
    m_divider->fillColor = ThemePalette::divider();
    m_divider->setDecoration(true);
}

QString HistoryKeysFooter::escapeKey() {
    //: History window keys: the Escape key's cap
    return tr("Esc");
}

QString HistoryKeysFooter::optionsKey() {
    return QStringLiteral("←→");
}

// The key texts also identify their parts: fitting() finds what to drop by comparing them, so
// update() must build its parts from these same functions.
QString HistoryKeysFooter::listsKey() {
    //: History window keys: the cap of Ctrl with the left and right arrows
    return tr("Ctrl ←→");
}

// Hides QWidget::update(), so a plain repaint has to be asked for with the qualified name, as at
// the end.
void HistoryKeysFooter::update(bool lettingGoPastes, bool canPaste, bool canAsk) {
    QString pasteAction;
    if (!canPaste)
        //: History window keys: Return puts the clip on the clipboard (pasting is not possible)
        pasteAction = tr("to the clipboard");
    else if (lettingGoPastes)
        //: History window keys: letting go of Shift pastes
        pasteAction = tr("let go to paste");
    else
        //: History window keys: Return pastes
        pasteAction = tr("paste");
    // The let-go state never shows while pasting cannot happen.
    const bool letGoKey = lettingGoPastes && canPaste;
    // This is the order on screen, left to right; the order of dropping is set in fitting().
    m_parts = {
        //: History window keys: the arrows choose a clip
        {QStringLiteral("↑↓"), tr("choose")},
        //: History window keys: Ctrl with the arrows switches between History, Favorites and your own lists
        {listsKey(), tr("lists")},
        //: History window keys: the arrows choose one of a clip’s buttons, such as HEX or Plain
        {optionsKey(), tr("options")},
        //: History window keys: the Shift key's cap
        {letGoKey ? tr("Shift") : QStringLiteral("↩"), pasteAction},
        //: History window keys: Esc closes the window
        {escapeKey(), tr("cancel")},
    };
    if (canPaste)
        setToolTip({});
    else if (canAsk)
        setToolTip(tr("Pasting into other applications needs an X11 session. The clip goes onto the "
                      "clipboard; paste it with Ctrl+V."));
    else
        setToolTip(tr("The clip goes onto the clipboard. Paste it with Ctrl+V."));
    // Speaks every part, including those too wide to be drawn.
    QStringList spoken;
    for (const Part& part : std::as_const(m_parts))
        spoken << part.key + u' ' + part.action;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    QWidget::update();
}

// Drops Esc first, then the options, then the lists, measuring again before each and counting the
// smallest gap. Five parts of 60 need 300 + 4 * 6 = 324; in a width of 300 only 284 are free, so
// Esc goes, and the other four fit with 240 + 18 = 258. The remaining two kinds of part are kept
// even when they do not fit. Positions stay in ascending order.
QList<qsizetype> HistoryKeysFooter::fitting(const QList<Part>& parts, const QList<double>& widths,
                                            double width) {
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < parts.size(); ++i)
        kept << i;
    const auto total = [&] {
        double used = 0;
        for (qsizetype i : std::as_const(kept))
            used += widths.value(i);
        return used + minimumGap * double(std::max<qsizetype>(kept.size() - 1, 0));
    };
    for (const QString& key : {escapeKey(), optionsKey(), listsKey()}) {
        if (total() > width - sideRoom)
            kept.removeIf([&](qsizetype i) { return parts.at(i).key == key; });
    }
    return kept;
}

// Shares the free room out evenly in whole pixels, within 6 to 16. Four parts of 60 in 300 leave
// 300 - 16 - 240 = 44 for three spaces, so 14 each. Counting at least one space avoids dividing by
// zero for a single part or none.
double HistoryKeysFooter::gap(const QList<double>& keptWidths, double width) {
    const double spaces = double(std::max<qsizetype>(keptWidths.size() - 1, 1));
    return std::clamp(std::floor((width - sideRoom - sum(keptWidths)) / spaces), minimumGap, maximumGap);
}

// Centres the parts: 240 + 3 * 14 = 282 in 300 starts at 9. When they are too wide, the start
// stays at 8 and the excess runs off the right.
double HistoryKeysFooter::firstX(const QList<double>& keptWidths, double gap, double width) {
    const double used = sum(keptWidths) + double(std::max<qsizetype>(keptWidths.size() - 1, 0)) * gap;
    return std::max(std::round((width - used) / 2), 8.0);
}

// Each width is what paintEvent() advances by for the part, without the gap; a change to the
// drawing there belongs here too.
QList<double> HistoryKeysFooter::partWidths(const QList<Part>& parts) const {
    const QFontMetricsF keys(keyFont());
    const QFontMetricsF actions(actionFont());
    QList<double> widths;
    for (const Part& part : parts)
        widths << std::ceil(keys.horizontalAdvance(part.key)) + capPadding + capToAction +
                      std::ceil(actions.horizontalAdvance(part.action));
    return widths;
}

// Empty until update() has been called once.
QList<HistoryKeysFooter::Part> HistoryKeysFooter::shownParts() const {
    QList<Part> shown;
    for (qsizetype i : fitting(m_parts, partWidths(m_parts), width()))
        shown << m_parts.at(i);
    return shown;
}

void HistoryKeysFooter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_divider->setGeometry(0, 0, width(), 1);
}

void HistoryKeysFooter::paintEvent(QPaintEvent*) {
    const QList<Part> shown = shownParts();
    const QList<double> widths = partWidths(shown);
    const double space = gap(widths, width());
    double x = firstX(widths, space, width());
    // One pixel below the centre, as the divider takes the top line.
    const double middle = std::round(height() / 2.0) + 1;
    const QColor quiet = Theme::color(ThemePalette::quietText(), this);
    const QColor cap = Theme::color(capFill(), this);
    const QFont keys = keyFont();
    const QFont actions = actionFont();
    const QFontMetricsF keyMetrics(keys);
    const QFontMetricsF actionMetrics(actions);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Part& part : shown) {
        const double keyWidth = std::ceil(keyMetrics.horizontalAdvance(part.key));
        const QRectF capRect(x, middle - 8.5, keyWidth + capPadding, 17);
        QPainterPath path;
        path.addRoundedRect(capRect, 5, 5);
        painter.fillPath(path, cap);
        painter.setPen(quiet);
        painter.setFont(keys);
        painter.drawText(QRectF(x + capPadding / 2, capRect.top(), keyWidth, capRect.height()),
                         Qt::AlignCenter, part.key);
        const double actionWidth = std::ceil(actionMetrics.horizontalAdvance(part.action));
        painter.setFont(actions);
        painter.drawText(
            QRectF(capRect.right() + capToAction, capRect.top() - 2, actionWidth, capRect.height() + 4),
            Qt::AlignVCenter | Qt::AlignLeft, part.action);
        // The steps add up to the part's width from partWidths() plus one gap, which keeps the row
        // centred as firstX() reckoned.
        x = capRect.right() + capToAction + actionWidth + space;
    }
}

} // namespace brindlet
