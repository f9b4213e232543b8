/*
 * Shows two wrapped labels above each other with a chevron at the right, and reports a press or
 * Space through clicked(). The row does not open itself: its owner answers the signal and calls
 * setOpen(), which only turns the chevron. Heights depend on the width, so preferredHeight() and
 * resizeEvent() must count the same margins.
 */
#include "app/Calendar/WhenRowView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace brindlet {

namespace {

// The width can come in as 0 from resizeEvent() on a very narrow row; the label is then asked for
// the height at 1.
int textHeight(const QLabel* label, int width) {
    return label->heightForWidth(std::max(width, 1));
}

} // namespace

WhenRowView::WhenRowView(QWidget* parent)
    : QWidget(parent), m_summary(new QLabel(this)), m_detail(new QLabel(this)) {
    setObjectName(QStringLiteral("calendar.form.when"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {m_summary, m_detail}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        // Without this the labels would take the presses meant for the row below them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_summary->setFont(Theme::font(13, QFont::Medium));
    m_detail->setFont(Theme::font(12));
    CalendarColors::setTextColor(m_detail, Theme::color(ThemePalette::quietText(), this));
    const QColor tint = Theme::color(ThemePalette::secondaryIcon(), this);
    m_up = Theme::symbol(QStringLiteral("chevron.up"), 11, QFont::DemiBold, {}, tint);
    m_down = Theme::symbol(QStringLiteral("chevron.down"), 11, QFont::DemiBold, {}, tint);
}

void WhenRowView::set(const QString& summary, const QString& detail, bool problem) {
    m_summary->setText(summary);
    CalendarColors::setTextColor(m_summary, problem ? Theme::color(ThemePalette::problemText(), this)
                                                    : palette().color(QPalette::WindowText));
    m_detail->setText(detail);
    setAccessibleName(summary + QStringLiteral(", ") + detail);
    // New text can wrap to another number of lines while the row keeps its size, so the labels are
    // placed again here. The handler ignores its event, which is why null will do.
    resizeEvent(nullptr);
}

int WhenRowView::preferredHeight(int width) const {
    // 24 keeps the text clear of the 16 wide chevron with 8 to spare. With labels 16 and 15 high
    // the row wants 9 + 16 + 2 + 15 + 10 = 52.
    const int text = std::max(width - 24, 1);
    return 9 + textHeight(m_summary, text) + 2 + textHeight(m_detail, text) + 10;
}

void WhenRowView::setOpen(bool open) {
    m_open = open;
    update();
}

void WhenRowView::mousePressEvent(QMouseEvent*) {
    emit clicked();
}

void WhenRowView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WhenRowView::resizeEvent(QResizeEvent*) {
    const int text = std::max(width() - 24, 0);
    const int summary = textHeight(m_summary, text);
    m_summary->setGeometry(0, 9, text, summary);
    m_detail->setGeometry(0, 9 + summary + 2, text, textHeight(m_detail, text));
}

void WhenRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    (m_open ? m_up : m_down).paint(&painter, QRect(width() - 16, (height() - 16) / 2, 16, 16));
}

} // namespace brindlet
