// Measuring and placing the form: the kind switch at the top, the groups scrolling under it,
// the error line and the buttons at the foot.
#include "app/Calendar/DayButton.h"
#include "app/Calendar/EventFormView.h"
#include "app/Calendar/FormGroupView.h"
#include "app/Calendar/SegmentedSwitch.h"
#include "app/Calendar/WhenRowView.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "core/Calendar/MonthLayout.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace brindlet {

namespace {

using MonthLayout::rnd;

// Computes the height the form wants and places its controls, with one set of code for both so
// that the two agree. arrange works out the kind switch at the top and the error line and buttons
// at the foot, and has arrangeBody measure the groups between them. When placing, the scroll area
// gets what height is left and arrangeBody runs again at the width that remains beside a scroll
// bar. fitHeight compares the wanted height with the current one and signals the owner when they
// differ. Hidden controls take no room, so visibility must be set before any of this runs.
int buttonWidth(const QPushButton* button) {
    return button->sizeHint().width();
}

} // namespace

// An editable box has a fixed width, so it does not change with what is typed. Other boxes follow
// the current entry alone, so a long entry that is not chosen does not widen the row: 60 pixels of
// text with a 12 pixel icon ask for 60 + 16 + 32 = 108.
int EventFormView::wantedWidth(QWidget* view) {
    const double s = Theme::textScale();
    if (auto* box = qobject_cast<QComboBox*>(view)) {
        if (box->isEditable())
            return rnd(86 * s);
        const QFontMetrics metrics(box->font());
        const int text = metrics.horizontalAdvance(box->currentText());
        const int image = box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4;
        return text + image + 32;
    }
    return view->sizeHint().width();
}

// Stacks the groups from the top and returns the height they take, including the gap of 10 after
// the last one. With measuring set, no group or bar is given a frame here.
int EventFormView::arrangeBody(int width, bool measuring) {
    const double s = Theme::textScale();
    const int inner = std::max(width - 24, 0);
    const int standard = rnd(38 * s);
    const auto row = [standard](QLabel* label, const QList<QWidget*>& views) {
        QList<std::pair<QWidget*, int>> wanted;
        for (QWidget* view : views)
            wanted.append({view, wantedWidth(view)});
        return FormGroupView::row(label, wanted, standard);
    };
    int y = 12;
    // The title group, with the colour bar beside the title and the when row.
    if (!m_titleGroup->isHidden()) {
        QList<FormGroupView::Row> rows;
        rows.append({rnd(44 * s), true, [this](const QRect& r) {
                         const int height = m_title->sizeHint().height();
                         // The left margin of 22 leaves room for the colour bar, which covers 10
                         // to 14. The 34 taken from the width is that margin plus 12 on the right.
                         m_title->setGeometry(22, r.y() + rnd((r.height() - height) / 2.0),
                                              std::max(r.width() - 34, 0), height);
                     }});
        if (!m_whenRow->isHidden())
            rows.append({m_whenRow->preferredHeight(inner - 34), true, [this](const QRect& r) {
                             m_whenRow->setGeometry(22, r.y(), std::max(r.width() - 34, 0), r.height());
                         }});
        const int h = m_titleGroup->arrange(rows, inner, measuring);
        if (!measuring) {
            m_titleGroup->setGeometry(12, 12, inner, h);
            m_colourBar->setGeometry(10, 10, 4, std::max(h - 20, 0));
        }
        y = 12 + h + 10;
    }
    // Moves y on past each group, so the order of the calls is the order on screen. A hidden group
    // adds neither height nor gap.
    const auto place = [&y, inner, measuring](FormGroupView* group, const QList<FormGroupView::Row>& rows) {
        if (group->isHidden())
            return;
        const int h = group->arrange(rows, inner, measuring);
        if (!measuring)
            group->setGeometry(12, y, inner, h);
        y += h + 10;
    };
    if (m_kind == Kind::event) {
        FormGroupView::Row duration{rnd(22 * s), false, [this](const QRect& r) {
                                        m_duration->setGeometry(12, r.y(), std::max(r.width() - 24, 0),
                                                                m_duration->sizeHint().height());
                                    }};
        place(m_timesGroup, {row(m_allDayLabel, {m_allDay}), row(m_startLabel, {m_startDay, m_startTime}),
                             row(m_endLabel, {m_endDay, m_endTime}), duration, row(m_repeatLabel, {m_repeat}),
                             row(m_alertLabel, {m_alert})});
        place(m_placeGroup,
              {{standard, true, [this](const QRect& r) {
                    const int join = m_join->isHidden() ? 0 : buttonWidth(m_join);
                    const int joinHeight = m_join->sizeHint().height();
                    // QRect::right() is one less than the true edge, hence the + 1. In a row 316
                    // wide starting at 0, a join button of 60 starts at 248 and the place field
                    // runs from 12 to 240, leaving a gap of 8.
                    m_join->setGeometry(r.right() + 1 - 8 - join,
                                        r.y() + rnd((r.height() - joinHeight) / 2.0), join, joinHeight);
                    const int height = m_place->sizeHint().height();
                    m_place->setGeometry(12, r.y() + rnd((r.height() - height) / 2.0),
                                         std::max(r.width() - 24 - (join ? join + 4 : 0), 0), height);
                }}});
        place(m_calendarGroup, {row(m_calendarLabel, {m_calendarChoice})});
    } else {
        const int label = m_accessLabel->heightForWidth(std::max(inner - 24, 1));
        const QSize button(buttonWidth(m_accessButton), m_accessButton->sizeHint().height());
        // The row is 12 above the label, 10 between label and button, and 12 below: a label of 48
        // and a button of 28 make 110.
        place(m_accessGroup,
              {{label + 12 + 10 + button.height() + 12, true, [this, label, button](const QRect& r) {
                    m_accessLabel->setGeometry(12, r.y() + 12, std::max(r.width() - 24, 0), label);
                    m_accessButton->setGeometry(12, r.y() + 12 + label + 10,
                                                std::min(r.width() - 24, button.width()), button.height());
                }}});
        place(m_dateGroup, {row(m_dateLabel, {m_reminderDay, m_dateSwitch}),
                            row(m_timeLabel, {m_reminderTime, m_timeSwitch})});
        place(m_reminderRepeatGroup,
              {row(m_reminderRepeatLabel, {m_reminderRepeat}), row(m_earlyLabel, {m_early})});
        place(m_listGroup, {row(m_listLabel, {m_list}), row(m_priorityLabel, {m_priority})});
    }
    // The notes grow with their text up to eight lines, then scroll.
    if (m_notesGroup->isHidden())
        return y;
    const int textWidth = std::max(inner - 24, 1);
    const QFontMetrics metrics(m_notes->font());
    const int line = metrics.lineSpacing();
    // The start is enough to tell whether eight lines fill: laying out long notes whole takes long.
    QString start;
    // Stops once 2000 characters are gathered and takes at most 2000 from one block, so no more
    // than 4000 are ever laid out here.
    for (QTextBlock block = m_notes->document()->begin(); block.isValid() && start.size() < 2000;
         block = block.next())
        start += (start.isEmpty() ? QString() : QStringLiteral("\n")) + block.text().left(2000);
    // A separate document with no margin, so its height is that of the wrapped text alone and the
    // field's own layout is left untouched.
    QTextDocument measure;
    measure.setDefaultFont(m_notes->font());
    measure.setDocumentMargin(0);
    measure.setPlainText(start.isEmpty() ? QStringLiteral(" ") : start);
    measure.setTextWidth(textWidth);
    // In whole lines: a font of fractional pixels would otherwise gain a pixel every few lines.
    const int lines =
        int(std::lround(measure.size().height() / QFontMetricsF(m_notes->font()).lineSpacing()));
    const int text = std::min(std::max(lines * line, line), 8 * line);
    const int cut = m_notesCut->isHidden() ? 0 : m_notesCut->heightForWidth(textWidth);
    // The field gets 10 above and below its text. With lines of 16 pixels, three lines give 48 +
    // 20 = 68, while twenty are held to 128 + 20 = 148. A single line gives 36 and is raised to
    // the standard row height where that is larger.
    const int height = std::max(standard, text + 20);
    // Below eight lines the bar is forced off, so a small rounding difference in the height cannot
    // bring one up and narrow the text.
    if (!measuring)
        m_notes->setVerticalScrollBarPolicy(text < 8 * line ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The field ends 10 above the height, the cut label starts 6 below it, and the extra 8 leaves
    // 12 under the label.
    place(m_notesGroup, {{height + (cut ? cut + 8 : 0), true, [this, textWidth, height, cut](const QRect& r) {
                              m_notes->setGeometry(12, r.y() + 10, textWidth, height - 20);
                              if (cut)
                                  m_notesCut->setGeometry(12, r.y() + height - 4, textWidth, cut);
                          }}});
    return y;
}

// Returns the height the form wants at this width, in both modes, even when placing had to make do
// with less. A width of zero or below, as before the first layout, falls back to formWidth.
int EventFormView::arrange(int width, bool measuring) {
    if (width <= 0)
        width = formWidth;
    int top = 0;
    if (!m_kindSwitch->isHidden()) {
        const int height = std::max(m_kindSwitch->sizeHint().height(), 24);
        if (!measuring)
            m_kindSwitch->setGeometry(12, 12, std::max(width - 24, 0), height);
        top = height + 12;
    }
    const int inner = std::max(width - 24, 0);
    const int error = m_error->isHidden() ? 0 : m_error->heightForWidth(inner);
    const int button = m_save->sizeHint().height();
    QList<QPushButton*> trailing;
    // Save comes first, which puts it rightmost in a row and topmost in a stack.
    for (QPushButton* each : {m_save, m_cancel})
        if (!each->isHidden())
            trailing.append(each);
    int trailingWidth = 0;
    for (QPushButton* each : trailing)
        trailingWidth += buttonWidth(each);
    trailingWidth += 8 * std::max<int>(0, int(trailing.size()) - 1);
    // When the buttons do not fit side by side they go one above the other at full width. Two
    // buttons 28 high then take 36 * 2 - 8 = 64.
    const bool stacked = trailingWidth > inner;
    const int stack = stacked ? (button + 8) * int(trailing.size()) - 8 : button;
    int x = width - 12;
    QList<int> lefts;
    // Works leftwards from the right margin. At width 340, a Save of 80 starts at 248 and a Cancel
    // of 70 at 170, which leaves x at 162 as the limit for the buttons on the left.
    for (QPushButton* each : trailing) {
        lefts.append(x - buttonWidth(each));
        x = lefts.last() - 8;
    }
    QList<QPushButton*> leading;
    int leadingWidth = 0;
    for (QPushButton* each : {m_delete, m_open})
        if (!each->isHidden()) {
            leading.append(each);
            leadingWidth += buttonWidth(each) + 8;
        }
    // With x at 162, a Delete of 60 needs 60 + 8 + 12 = 80 and shares the row. Adding an Open of
    // 150 makes 238, so both move to a row below.
    const bool ownRow = !leading.isEmpty() && (stacked || leadingWidth + 12 > x);
    const int foot =
        (m_error->isHidden() ? 0 : error + 8) + 2 + std::max(stack, 0) + (ownRow ? button + 8 : 0) + 12;
    const int body = arrangeBody(width, true);
    if (measuring)
        return top + body + foot;

    // The body takes only what it needs, so in a form that is too tall the buttons follow the
    // groups directly. With a height of 400, a top of 40 and a foot of 42, a body of 500 is cut to
    // 318 and scrolls.
    const int scroll = std::min(std::max(height() - top - foot, 0), body);
    m_bodyScroll->setVerticalScrollBarPolicy(scroll < body ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_bodyScroll->setGeometry(0, top, width, scroll);
    // A scrolling body gives its scroll bar room.
    const int content = scroll < body ? width - m_bodyScroll->verticalScrollBar()->sizeHint().width() : width;
    // Beside a scroll bar the text may wrap onto more lines, so the body takes this second height
    // and not the one measured at full width.
    const int placed = arrangeBody(content, false);
    m_body->resize(content, placed);
    int y = top + scroll;
    if (!m_error->isHidden()) {
        m_error->setGeometry(12, y, inner, error);
        y += error + 8;
    }
    y += 2;
    if (stacked) {
        for (int index = 0; index < trailing.size(); ++index)
            trailing[index]->setGeometry(12, y + index * (button + 8), inner, button);
        // Moves y to the top of the last stacked button, so that the step below lands one row
        // under the stack.
        y += std::max(stack, 0) - button;
    } else {
        for (int index = 0; index < trailing.size(); ++index)
            trailing[index]->setGeometry(lefts[index], y, buttonWidth(trailing[index]), button);
    }
    if (ownRow)
        y += button + 8;
    int left = 12;
    for (QPushButton* each : leading) {
        each->setGeometry(left, y, buttonWidth(each), button);
        left += buttonWidth(each) + 8;
    }
    return top + body + foot;
}

// Measures at formWidth whatever the current width. The owner's limit is applied before comparing,
// since a form already at its largest height would otherwise signal on each call.
void EventFormView::fitHeight() {
    if (isHidden() || width() <= 0)
        return;
    int wanted = arrange(formWidth, true);
    if (maxHeight)
        if (const auto limit = maxHeight())
            wanted = std::min(wanted, *limit);
    if (std::abs(wanted - height()) > 0)
        emit fittingHeightChanged();
}

} // namespace brindlet
