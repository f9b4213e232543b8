/*
 * Lays out and paints a stack of form rows. row() packs a label and its widgets into a closure
 * that positions them inside a rectangle handed to it later. arrange() adds up the heights and,
 * unless only measuring, records the hairlines and runs each closure from top to bottom;
 * paintEvent() then draws the ground and the lines of the last arrangement.
 */
#include "app/Calendar/FormGroupView.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace brindlet {

namespace {

const AdaptiveColor ground{ThemeColor::black(0.045), ThemeColor::white(0.07), ThemeColor::black(0.08),
                           ThemeColor::white(0.12)};

int rounded(double value) {
    return int(std::lround(value));
}

} // namespace

FormGroupView::FormGroupView(QWidget* parent) : QWidget(parent) {}

QLabel* FormGroupView::label(const QString& text, QWidget* parent) {
    auto* made = new QLabel(text, parent);
    made->setFont(Theme::font(13));
    made->setTextFormat(Qt::PlainText);
    return made;
}

FormGroupView::Row FormGroupView::row(QLabel* label, const QList<std::pair<QWidget*, int>>& views, int height,
                                      bool line) {
    Row made;
    made.height = height;
    made.line = line;
    // The closure keeps plain pointers, so the widgets must live as long as the Row is used.
    // Hidden widgets are left out at placing time, so showing or hiding one takes effect at the
    // next arrange().
    made.place = [label, views](const QRect& r) {
        QList<std::pair<QWidget*, int>> visible;
        for (const auto& each : views)
            if (!each.first->isHidden())
                visible.append(each);
        const int natural = label ? label->sizeHint().width() : 0;
        int wanted = 0;
        for (const auto& each : visible)
            wanted += each.second;
        wanted += 8 * std::max<int>(0, int(visible.size()) - 1);
        // For example, a row 300 wide with a label of 80 has room for 184. Widgets wanting 120 and
        // 90 need 218 with their gap, which is 34 too many, so the first one gets 86.
        const int room = r.width() - 24 - (label ? 12 + natural : 0);
        const int overflow = wanted - room;
        int x = r.x() + r.width() - 12;
        int leftmost = r.x() + r.width() - 16 + 4; // 16 before the edge without widgets
        // Runs from the right edge to the left, so index 0 comes last and takes the whole
        // overflow.
        for (qsizetype index = visible.size() - 1; index >= 0; --index) {
            auto [view, want] = visible[index];
            const int fitting = view->sizeHint().expandedTo(view->minimumSize()).height();
            const int height = std::min(r.height(), std::max(fitting, 16));
            const int y = r.y() + rounded((r.height() - height) / 2.0);
            // Once the first widget is down to 40 it shrinks no further, and the label is cut
            // instead.
            const int width = index == 0 && overflow > 0 ? std::max(want - overflow, 40) : want;
            view->setGeometry(x - width, y, width, height);
            // A shortened widget offers its full text as a tooltip; the empty text removes it once
            // the widget fits again.
            if (auto* combo = qobject_cast<QComboBox*>(view))
                combo->setToolTip(width < want ? combo->currentText() : QString());
            else if (auto* button = qobject_cast<QAbstractButton*>(view))
                button->setToolTip(width < want ? button->text() : QString());
            leftmost = x - width;
            x -= width + 8;
        }
        if (!label)
            return;
        const int height = label->sizeHint().height();
        const int left = r.x() + 12;
        const int width = std::max(0, std::min(natural, leftmost - 12 - left));
        label->setGeometry(left, r.y() + rounded((r.height() - height) / 2.0), width, height);
    };
    return made;
}

int FormGroupView::arrange(const QList<Row>& rows, int width, bool measuring) {
    int total = 0;
    for (const Row& row : rows)
        total += row.height;
    // Measuring returns before any state is touched, so it can be called freely without moving
    // widgets.
    if (measuring)
        return total;
    int y = 0;
    m_used = 0;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        if (index > 0 && row.line) {
            const QRect line(12, y, std::max(width - 24, 0), 1);
            // Entries are reused and the list never shrinks; those from m_used on are left over
            // from a longer arrangement and must not be drawn.
            if (m_used < m_lines.size())
                m_lines[m_used] = line;
            else
                m_lines.append(line);
            ++m_used;
        }
        if (row.place)
            row.place(QRect(0, y, width, row.height));
        y += row.height;
    }
    update();
    return total;
}

QList<QRect> FormGroupView::lines() const {
    return m_lines.mid(0, m_used);
}

void FormGroupView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(ground, this));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // A hairline may be a fraction of a logical pixel, such as 0.5 at a ratio of 2; smoothing
    // could blur it across neighbouring device pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One device pixel thick.
    const double thickness = 1.0 / std::max(devicePixelRatioF(), 1.0);
    const QColor divider = Theme::color(ThemePalette::divider(), this);
    for (int index = 0; index < m_used; ++index) {
        const QRect& line = m_lines[index];
        painter.fillRect(QRectF(line.x(), line.y(), line.width(), thickness), divider);
    }
}

} // namespace brindlet
