/*
 * Draws one row of the notes list and answers the pointer over its star. Painting, tooltips and
 * clicks take the star's place from starRect, so it is hit where it is drawn, and rowHeight must
 * stay in step with the offsets paint uses. The note comes from the model by row number, and the
 * public drag fields decide whether its row is skipped, shifted or given a card. Title and preview
 * both go through drawLines. A click on the star only sends a signal with the note's name; the
 * note itself is not changed here.
 */
#include "app/Notes/NoteRowDelegate.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "app/Notes/NotesListModel.h"
#include "core/Look/ThemePalette.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>

namespace brindlet {

namespace {

// Rounds to whole pixels, halves away from zero: at scale 1.25 a base of 17 gives 21 (from 21.25)
// and 14 gives 18 (from 17.5).
int points(double base, double scale) {
    return int(std::lround(base * scale));
}

// Points as the rest of the application takes them, made smaller where the font's lines would
// be taller than the row's fixed lines: glyphs must not spill into the line above or below.
QFont fontOf(const QWidget* widget, double size, QFont::Weight weight, int lineHeight) {
    QFont font = widget ? widget->font() : QFont();
    font.setPointSizeF(fontPoints(size, 1));
    font.setWeight(weight);
    const double height = QFontMetricsF(font).height();
    // The size shrinks by the ratio of the two heights: a font 20 high in a line of 16 gets 0.8 of
    // its points. The floor of 1 keeps the size above zero, which setPointSizeF requires.
    if (height > lineHeight)
        font.setPointSizeF(std::max(1.0, fontPoints(size, 1) * lineHeight / height));
    return font;
}

QList<QTextLayout::FormatRange> marksOf(const NoteListEntry::Marks& marks, const QColor& colour) {
    QList<QTextLayout::FormatRange> formats;
    for (const SearchQuery::Range& mark : marks) {
        QTextLayout::FormatRange range;
        range.start = int(mark.start);
        range.length = int(mark.length);
        range.format.setBackground(colour);
        formats.append(range);
    }
    return formats;
}

// Lays out `text` in lines of the box's width, at most `lines` of them; the last line ends in an
// ellipsis when text is left over.
void drawLines(QPainter& painter, const QString& text, const QFont& font, const NoteListEntry::Marks& marks,
               const QColor& markColour, const QRectF& box, int lineHeight, int lines) {
    QString shown = text;
    // Cutting at the first break keeps the start of the text, so the positions in `marks` still
    // fit.
    if (lines == 1)
        shown = shown.section(QLatin1Char('\n'), 0, 0);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(lines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(marksOf(marks, markColour));
    const QFontMetricsF metrics(font);
    // Centres the font's height in the line: 15 in a line of 17 starts 1 lower. A font taller than
    // the line starts at its top.
    const double inset = std::max(0.0, (lineHeight - metrics.height()) / 2);
    layout.beginLayout();
    int made = 0;
    qsizetype lastStart = 0;
    bool cut = false;
    // Asks for one line more than may be shown. That extra line is never placed or drawn; its
    // being there tells that text is left over.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (made == lines) {
            cut = true;
            break;
        }
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, made * lineHeight + inset));
        lastStart = line.textStart();
        ++made;
    }
    layout.endLayout();
    // A line that does not wrap runs on past the box, so too long a text shows only in its natural
    // width.
    const bool overflows =
        lines == 1 && layout.lineCount() > 0 && layout.lineAt(0).naturalTextWidth() > box.width();
    painter.save();
    painter.setClipRect(box);
    // With `lines` at least 1, as both callers ensure, either condition means that a line was
    // made, so made - 1 below is a valid index.
    if (!cut && !overflows) {
        layout.draw(&painter, box.topLeft());
    } else {
        for (int i = 0; i < made - 1; ++i)
            layout.lineAt(i).draw(&painter, box.topLeft());
        // Takes the text from the last line's start onwards rather than only what was wrapped into
        // it, so that elidedText sees what runs past the box and can end it in an ellipsis.
        const QString rest = shown.mid(lastStart).section(QLatin1Char('\n'), 0, 0);
        painter.setFont(font);
        painter.drawText(QRectF(box.left(), box.top() + (made - 1) * lineHeight, box.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(rest, Qt::ElideRight, box.width()));
    }
    painter.restore();
}

} // namespace

// Only a reference to the model is kept, so the model must outlive the delegate.
NoteRowDelegate::NoteRowDelegate(const NotesListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// At scale 1 a row is 33 high without preview and 63 with two lines (8 + 17 + 2 + 28 + 8). The
// line is rounded before it is multiplied, as in paint, so the preview fills its space exactly.
int NoteRowDelegate::rowHeight(int previewLines, double scale) {
    const int title = points(17, scale);
    const int line = points(14, scale);
    return previewLines <= 0 ? 8 + title + 8 : 8 + title + 2 + line * previewLines + 8;
}

// The square stays 20 wide at any scale and only moves down with the title's middle. In a row 300
// wide at the origin it starts at x 269, and at y 6 for scale 1 or y 8 for scale 1.25, where the
// title is 21 high.
QRect NoteRowDelegate::starRect(const QRect& row, double scale) {
    const int title = points(17, scale);
    return QRect(row.left() + row.width() - 31, row.top() + int(std::lround((title - 17) / 2.0)) + 6, 20, 20);
}

QString NoteRowDelegate::starTip(bool isFavorite) {
    return isFavorite ? tr("Remove from Favorites") : tr("Add to Favorites");
}

// The height does not depend on the note, so rows are equally tall. previewLines is a plain field
// that sends no signal: after a change the view has to be made to ask for sizes again.
QSize NoteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    return QSize(option.rect.width(), rowHeight(previewLines, Theme::textScale()));
}

void NoteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const NoteListEntry* entry = m_model.entry(index.row());
    if (!entry || (!hidden.isEmpty() && entry->name == hidden))
        return;
    const QWidget* widget = option.widget;
    const double scale = Theme::textScale();
    const int titleHeight = points(17, scale);
    const int lineHeight = points(14, scale);
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Moves only the drawing, card and selection included; option.rect stays where the view put
    // the row.
    if (const auto offset = offsets.constFind(entry->name); offset != offsets.constEnd())
        painter->translate(0, *offset);
    if (entry->name == lifted) {
        QPainterPath card;
        card.addRoundedRect(QRectF(row).adjusted(2, 0, -2, 0), 8, 8);
        painter->fillPath(card, Theme::columnBackground(widget));
    }
    if (option.state & QStyle::State_Selected) {
        QPainterPath path;
        path.addRoundedRect(QRectF(row).adjusted(6, 1, -6, -1), 7, 7);
        painter->fillPath(path, Theme::chosenPastel(Theme::chosenWash(), widget));
    }
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QColor text = option.palette.color(QPalette::Text);
    const QColor quiet = Theme::color(ThemePalette::quietText(), widget);
    QColor mark = option.palette.color(QPalette::Highlight);
    mark.setAlphaF(0.35);

    // The star in the date's place while the pointer is over another note.
    const bool showsStar = entry->isFavorite || hovered;
    // Width taken from the title on the right. With a date 42 wide it is 48, or 70 beside a
    // favourite's star; a star standing in for the date takes 22.
    int room = 0;
    if (showsStar) {
        const QRect star = starRect(row, scale);
        const QColor tint = entry->isFavorite ? Theme::chosenStrong(Theme::chosenWash(), widget)
                                              : Theme::color(ThemePalette::secondaryIcon(), widget);
        const QIcon icon =
            Theme::symbol(entry->isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                          11 * scale, QFont::DemiBold, {}, tint);
        icon.paint(painter, star);
    }
    if (!(hovered && !entry->isFavorite)) {
        const QFont dateFont = fontOf(widget, 10.5 * scale, QFont::Normal, lineHeight);
        const QFontMetrics metrics(dateFont);
        const int width = metrics.horizontalAdvance(entry->date) + 2;
        // QRect::right() is one less than the true edge, hence the + 1. In a row 300 wide a date
        // of 42 starts at 244, or at 222 for a favourite, which leaves the star's square at 269
        // free.
        const int x = row.right() + 1 - 14 - (entry->isFavorite ? 22 : 0) - width;
        painter->setFont(dateFont);
        painter->setPen(quiet);
        painter->drawText(QRect(x, row.top() + 8 + (titleHeight - lineHeight) / 2, width, lineHeight),
                          Qt::AlignRight | Qt::AlignVCenter, entry->date);
        room = width + 6 + (entry->isFavorite ? 22 : 0);
    } else {
        room = 22;
    }
    painter->setPen(text);
    const QFont titleFont =
        fontOf(widget, 13 * scale, entry->isFavorite ? QFont::DemiBold : QFont::Normal, titleHeight);
    // The 30 is the left margin of 16 and the right one of 14. A very narrow row gives a width of
    // 0, not a negative one.
    drawLines(*painter, entry->title, titleFont, entry->titleMarks, mark,
              QRectF(row.left() + 16, row.top() + 8, std::max(0, row.width() - 30 - room), titleHeight),
              titleHeight, 1);
    if (previewLines > 0) {
        painter->setPen(quiet);
        const QFont detailFont = fontOf(widget, 11 * scale, QFont::Normal, lineHeight);
        drawLines(*painter, entry->detail, detailFont, entry->detailMarks, mark,
                  QRectF(row.left() + 16, row.top() + 8 + titleHeight + 2, std::max(0, row.width() - 30),
                         lineHeight * previewLines),
                  lineHeight, std::max(1, previewLines));
    }
    painter->restore();
}

// Only the star has a tip of its own; other requests go to the base class. Passing the star's
// square to showText makes the tip vanish once the pointer leaves it.
bool NoteRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const NoteListEntry* entry = m_model.entry(index.row());
    const QRect star = starRect(option.rect, Theme::textScale());
    if (event && view && entry && event->type() == QEvent::ToolTip && star.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), starTip(entry->isFavorite), view->viewport(), star);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Acts on the press, not the release, and returns true so that the press counts as handled.
// Presses elsewhere in the row and other buttons take the base class's path.
bool NoteRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const NoteListEntry* entry = m_model.entry(index.row());
        if (entry && press->button() == Qt::LeftButton &&
            starRect(option.rect, Theme::textScale()).contains(press->position().toPoint())) {
            emit starClicked(entry->name);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace brindlet
