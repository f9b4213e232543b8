/*
 * Shows the path as a row of buttons with chevrons between them, shortening titles when room is
 * tight. A new path or palette makes rebuild() replace all buttons and separators; relayout() then
 * places them by hand, and does so again on each resize. Buttons and segments share their indexes,
 * which segmentAt() and setDropTarget() rely on. The drop highlight is painted by the bar itself,
 * behind the button it marks.
 */
#include "app/Files/PathBarView.h"

#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace brindlet {

namespace {

constexpr int separatorWidth = 12;

// A path button draws its title truncated in the middle.
class SegmentButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // The 16 must stay above the 12 taken off in updateText(): a title 50 wide gets a button of 66
    // and 54 to draw in, so it is not shortened at its natural width.
    int naturalWidth() const { return int(std::ceil(fontMetrics().horizontalAdvance(m_title))) + 16; }
    void setTitle(const QString& title) {
        m_title = title;
        updateText();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        updateText();
    }

private:
    void updateText() {
        // Shortens from the full title each time. Starting from text() would lose more letters
        // with each resize and never bring them back.
        setText(fontMetrics().elidedText(m_title, Qt::ElideMiddle, std::max(width() - 12, 0)));
    }
    QString m_title;
};

} // namespace

PathBarView::PathBarView(QWidget* parent) : QWidget(parent), m_divider(new FillView(this)) {
    setObjectName(QStringLiteral("files.pathBar"));
    //: Accessibility: the Files path bar
    setAccessibleName(tr("Path"));
    m_divider->fillColor = ThemePalette::divider();
    m_divider->setDecoration(true);
}

void PathBarView::setSegments(const QList<FilesPathSegment>& segments) {
    m_segments = segments;
    rebuild();
}

void PathBarView::rebuild() {
    // The index refers to buttons about to be deleted, so the highlight goes with them.
    m_dropIndex = -1;
    m_flash = false;
    update();
    qDeleteAll(m_buttons);
    qDeleteAll(m_separators);
    m_buttons.clear();
    m_separators.clear();
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const FilesPathSegment segment = m_segments[i];
        const bool current = i == m_segments.size() - 1;
        auto* button = new SegmentButton(this);
        button->setObjectName(QStringLiteral("path.") + segment.title);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSizeF(fontPoints(11));
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        // The font is set before the title because shortening measures with the button's current
        // metrics.
        button->setFont(font);
        button->setTitle(segment.title);
        button->setAccessibleName(segment.title);
        button->setToolTip(current
                               ? segment.title
                               : tr("Go to “%1”. Drop items here to move them into it.").arg(segment.title));
        if (!current) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, Theme::color(ThemePalette::quietText(), this));
            button->setPalette(palette);
            connect(button, &QToolButton::clicked, this,
                    [this, folder = segment.path] { emit navigateRequested(folder); });
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons.append(button);
    }
    for (qsizetype i = 1; i < m_segments.size(); ++i) {
        auto* separator = new QLabel(this);
        const QIcon icon = Theme::symbol(QStringLiteral("chevron.right"), 8, QFont::DemiBold, {},
                                         Theme::color(ThemePalette::tertiaryIcon(), this));
        const QSize size = Theme::symbolSize(icon);
        if (!icon.isNull() && size.isValid())
            separator->setPixmap(icon.pixmap(size));
        separator->setAlignment(Qt::AlignCenter);
        separator->setAttribute(Qt::WA_TransparentForMouseEvents);
        separator->show();
        m_separators.append(separator);
    }
    relayout();
}

// When the room is short, the last button is reserved its natural width and the earlier ones share
// the rest under one cap. For naturals 100, 80, 60 in a room of 200, separators take 24, the cap
// is (200 - 84) / 2 = 58 and the result is 58, 58, 60. The floor of 24 wins over the room, so a
// very narrow bar overflows: these three need at least 96.
QList<int> PathBarView::widths(const QList<int>& naturals, int room) {
    const qsizetype count = naturals.size();
    if (count == 0)
        return {};
    const int separators = int(count - 1) * separatorWidth;
    int sum = separators;
    for (int width : naturals)
        sum += width;
    if (room >= sum)
        return naturals;
    const int last = naturals.last();
    // A single button has no earlier ones: the 0 avoids dividing by zero and is not used.
    const int cap = count == 1 ? 0 : std::max(std::max(room - (last + separators), 0) / int(count - 1), 24);
    QList<int> result;
    int earlier = 0;
    for (qsizetype i = 0; i + 1 < count; ++i) {
        // A title shorter than the cap keeps its own width, and what it leaves over is not passed
        // on to the others.
        result.append(std::min(naturals[i], cap));
        earlier += result.last();
    }
    result.append(std::max(std::min(room - earlier - separators, last), 24));
    return result;
}

int PathBarView::segmentAt(int x) const {
    if (m_buttons.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        // Only right edges are compared, so a separator counts towards the button after it: with
        // buttons at 8 to 58 and from 70, x = 60 gives 1. Left of the first button gives 0, and
        // beyond the last one gives the last.
        if (m_buttons[i]->geometry().x() + m_buttons[i]->width() > x)
            return int(i);
    }
    return int(m_buttons.size() - 1);
}

void PathBarView::relayout() {
    const int W = width();
    const int H = height();
    m_divider->setGeometry(0, H - 1, W, 1);
    QList<int> naturals;
    for (QToolButton* button : m_buttons)
        naturals.append(static_cast<SegmentButton*>(button)->naturalWidth());
    // The 16 is a margin of 8 at each end, the first being the starting x below.
    const QList<int> sizes = widths(naturals, W - 16);
    int x = 8;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(x, 3, sizes[i], std::max(H - 7, 0));
        x += sizes[i];
        if (i < m_separators.size()) {
            m_separators[i]->setGeometry(x, 0, separatorWidth, std::max(H - 1, 0));
            x += separatorWidth;
        }
    }
}

// An index out of range means no target and clears the flash too, so repeated calls during a drag
// compare equal and cause no repaint.
void PathBarView::setDropTarget(int index, bool flash) {
    if (index < 0 || index >= m_buttons.size()) {
        index = -1;
        flash = false;
    }
    if (index == m_dropIndex && flash == m_flash)
        return;
    m_dropIndex = index;
    m_flash = flash;
    update();
}

void PathBarView::paintEvent(QPaintEvent*) {
    if (m_dropIndex < 0 || m_dropIndex >= m_buttons.size())
        return;
    QColor back = palette().color(QPalette::Highlight);
    back.setAlphaF(m_flash ? 0.45 : 0.25);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    painter.drawRoundedRect(QRectF(m_buttons[m_dropIndex]->geometry()), 4, 4);
}

void PathBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void PathBarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The separators are pictures in the look's tint: a switch between light and dark draws them anew.
    if (event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, this, &PathBarView::rebuild);
}

} // namespace brindlet
