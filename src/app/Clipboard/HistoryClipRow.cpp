/*
 * Turns a clip into a painted row with child tool buttons, and works out in advance how tall that
 * row must be. configure() copies what painting needs out of the clip, placeChildren() puts the
 * star and the action buttons at the right edge, and paintEvent() draws the rest from the copied
 * members. height() needs no widget, yet shares its text measuring and left edge with
 * paintEvent(), so the two must change together. Clicks leave as signals carrying the id of the
 * clip configured last.
 */
#include "app/Clipboard/HistoryClipRow.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {

// Bounds the text that is laid out on each measure and paint, however long the clip is.
constexpr qsizetype shownCharacters = 400;
constexpr int wideRow = 150;

int lineHeight() {
    return int(std::lround(13 * Theme::textScale()));
}

QFont smallFont(QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPointSizeF(10 * Theme::textScale());
    font.setWeight(weight);
    return font;
}

// From 150 pixels up, the text starts after the thumbnail: 14 of margin, 32 of picture and 10 of
// gap make 56. A narrower row draws no thumbnail, so its text starts at the margin itself.
int textLeftAt(int width) {
    return width >= wideRow ? 56 : 14;
}

// Height of the wrapped text, held between one line step and five: 15 to 75 pixels. Empty text
// therefore still takes 15. The width is raised to at least 1 so that the layout has a rectangle
// to wrap in.
int measuredTextHeight(const QString& text, int textWidth) {
    const QFontMetrics metrics(HistoryClipRow::textFont());
    const int measured =
        metrics.boundingRect(QRect(0, 0, std::max(textWidth, 1), 1000), Qt::TextWordWrap, text).height();
    return std::clamp(measured, HistoryClipRow::lineStep,
                      HistoryClipRow::lineStep * HistoryClipRow::maximumLines);
}

QString symbolName(const Clip& clip) {
    // Concealment comes before the kind, so a concealed clip does not show by its icon what it
    // holds.
    if (clip.isConcealed)
        return QStringLiteral("lock");
    switch (clip.kind) {
    case ClipKind::text:
        return QStringLiteral("text.alignleft");
    case ClipKind::richText:
        return QStringLiteral("doc.richtext");
    case ClipKind::link:
        return QStringLiteral("link");
    case ClipKind::image:
        return QStringLiteral("photo");
    // No symbol, as the swatch takes the thumbnail's place.
    case ClipKind::color:
        return {};
    case ClipKind::files:
        return QStringLiteral("doc.on.doc");
    }
    return {};
}

QString relativeDate(const QDateTime& date, const QDateTime& now) {
    // The absolute difference lets a time slightly ahead of `now` count as well: 59 seconds either
    // way is "Just now", 60 gives the written date.
    if (date.isValid() && std::abs(date.secsTo(now)) < 60)
        //: Clipboard: when a clip was last used, under a minute ago
        return HistoryClipRow::tr("Just now");
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

HistoryClipRow::HistoryClipRow(QWidget* parent) : QWidget(parent), m_star(new QToolButton(this)) {
    setObjectName(QStringLiteral("historyWindow.row"));
    m_star->setObjectName(QStringLiteral("clipboard.clip.star"));
    m_star->setAutoRaise(true);
    m_star->setFocusPolicy(Qt::NoFocus);
    m_star->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The id is read when the click comes, not when the connection is made, so a reused row
    // reports the clip it shows by then.
    connect(m_star, &QToolButton::clicked, this, [this] { emit starClicked(m_clipID); });
}

QFont HistoryClipRow::textFont() {
    QFont font;
    font.setPointSizeF(12 * Theme::textScale());
    return font;
}

// Painting, measuring and the spoken label all take the text from here, so concealed contents
// reach none of them.
QString HistoryClipRow::shownText(const Clip& clip) {
    if (clip.isConcealed)
        //: A password’s place in the list of clips
        return tr("•••••••• Concealed");
    return clip.preview().left(shownCharacters);
}

QString HistoryClipRow::spokenLabel(const Clip& clip) {
    return shownText(clip).left(120);
}

// The 32 taken off the width keep the text clear of the star. At scale 1 and width 400, the text
// gets 400 - 56 - 32 = 312 pixels; one line without a name needs 15 + 2 + 13 + 16 = 46, just above
// the minimum of 44. Five lines with a name need 75 + 2 + 13 + 13 + 16 = 119.
int HistoryClipRow::height(const Clip& clip, int width) {
    const int textWidth = std::max(width - textLeftAt(width) - 32, 0);
    const int text = measuredTextHeight(shownText(clip), textWidth);
    const int name = clip.name ? lineHeight() : 0;
    return std::max(int(std::lround(44 * Theme::textScale())), text + 2 + lineHeight() + name + 16);
}

// Overwrites all that came from the previous clip. Actions, selection and focused action stay as
// they were; their own setters change them.
void HistoryClipRow::configure(const Clip& clip, const std::optional<QString>& listName,
                               const QDateTime& now) {
    m_clipID = clip.id;
    m_kind = clip.kind;
    // The icon is looked up again only when the symbol differs from the one held.
    if (const QString symbol = symbolName(clip); symbol != m_symbol) {
        m_symbol = symbol;
        m_icon = Theme::hasSymbol(symbol) ? Theme::symbol(symbol, 15) : QIcon();
    }
    m_concealed = clip.isConcealed;
    m_kept = clip.isKept();
    m_text = shownText(clip);
    m_name = clip.name.value_or(QString());
    QStringList detail;
    if (clip.sourceName)
        detail << *clip.sourceName;
    detail << relativeDate(clip.used, now);
    if (clip.kind == ClipKind::image && !clip.isConcealed && clip.imageSize)
        detail << QStringLiteral("%1 × %2").arg(clip.imageSize->width).arg(clip.imageSize->height);
    m_detail = detail.join(QStringLiteral(" · "));
    // Cleared first, or a reused row would keep the colour of its previous clip. A concealed clip
    // gets no swatch, nor does a colour with fewer than four components.
    m_swatch.reset();
    if (const auto colour = clip.isConcealed ? std::nullopt : clip.swatchColor();
        colour && colour->size() >= 4)
        m_swatch = QColor::fromRgbF(float(colour->at(0)), float(colour->at(1)), float(colour->at(2)),
                                    float(colour->at(3)));
    QString starTip;
    if (!m_kept)
        starTip = tr("Add to Favorites");
    else if (listName)
        //: Clipboard: takes a clip out of one of your lists; the value is the list’s name
        starTip = tr("Remove from “%1”").arg(*listName);
    else
        starTip = tr("Remove from Favorites");
    m_star->setText(m_kept ? QStringLiteral("★") : QStringLiteral("☆"));
    m_star->setToolTip(starTip);
    m_star->setAccessibleName(starTip);
    setAccessibleName(spokenLabel(clip));
    // The star's visibility depends on m_kept, which may just have changed.
    placeChildren();
    update();
}

// An equal list keeps the present buttons. A different one deletes them at once, so pointers taken
// from actionButtons() before the call must not be used after it.
void HistoryClipRow::setActions(const QList<Action>& actions) {
    if (actions == m_actions)
        return;
    qDeleteAll(m_actionButtons);
    m_actionButtons.clear();
    m_actions = actions;
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(m_actions.at(i).title);
        button->setToolTip(m_actions.at(i).help);
        button->setObjectName(QStringLiteral("clipboard.clip.action.") + m_actions.at(i).id);
        button->setFocusPolicy(Qt::NoFocus);
        // The checked state marks the button that has the keyboard, since the buttons take no real
        // focus.
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Captured by value, because m_actions may be replaced while the connection stands.
        const QString id = m_actions.at(i).id;
        connect(button, &QToolButton::clicked, this, [this, id] { emit actionClicked(m_clipID, id); });
        m_actionButtons << button;
    }
    // The new buttons start unchecked, so the remembered position is applied to them again.
    setFocusedAction(m_focusedAction);
    placeChildren();
}

void HistoryClipRow::setShowsActions(bool shows) {
    m_showsActions = shows;
    placeChildren();
}

// The position is kept even if no button has it yet; one outside the list checks none.
void HistoryClipRow::setFocusedAction(std::optional<int> position) {
    m_focusedAction = position;
    for (qsizetype i = 0; i < m_actionButtons.size(); ++i)
        m_actionButtons[i]->setChecked(position && *position == i);
}

void HistoryClipRow::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    // A clip that is not kept shows its star only while selected; the call also repaints the
    // highlight.
    placeChildren();
}

int HistoryClipRow::textLeft() const {
    return textLeftAt(width());
}

// The loop ends on the first button, so the result is the left edge of the whole group, or of the
// star when there are no buttons.
int HistoryClipRow::actionsEdge() const {
    int edge = m_star->x() + 1;
    for (qsizetype i = m_actionButtons.size() - 1; i >= 0; --i)
        edge = m_actionButtons.at(i)->x() + 4;
    return edge;
}

void HistoryClipRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

// Works leftwards from the star, letting neighbours overlap by 4 pixels. At width 400 the star is
// at 370 and the edge at 371; a last button 50 wide goes to 321, and one 40 wide before it ends at
// 325 and starts at 285.
void HistoryClipRow::placeChildren() {
    const int w = width();
    // Qualified because the static height() of this class hides the widget's own.
    const int h = QWidget::height();
    m_star->setGeometry(w - 30, int(std::lround((h - 20) / 2.0)), 20, 20);
    m_star->setVisible(m_kept || m_selected);
    const bool showing = m_showsActions && !m_actionButtons.isEmpty();
    int edge = m_star->x() + 1;
    for (qsizetype i = m_actionButtons.size() - 1; i >= 0; --i) {
        QToolButton* button = m_actionButtons.at(i);
        const QSize size = button->sizeHint();
        button->setGeometry(edge - size.width(), int(std::lround((h - size.height()) / 2.0)), size.width(),
                            size.height());
        button->setVisible(showing);
        edge = button->x() + 4;
    }
    update();
}

void HistoryClipRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged out of the row and let go there does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_clipID);
    QWidget::mouseReleaseEvent(event);
}

void HistoryClipRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = QWidget::height();
    if (m_selected) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.18f);
        QPainterPath selection;
        selection.addRoundedRect(QRectF(4, 0, w - 8, h), 9, 9);
        painter.fillPath(selection, accent);
    }
    const bool wide = w >= wideRow;
    const QRect thumbnail(14, int(std::lround((h - 32) / 2.0)), 32, 32);
    if (wide && m_swatch) {
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(thumbnail.adjusted(3, 3, -3, -3)), 6, 6);
        painter.fillPath(swatch, *m_swatch);
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawPath(swatch);
    } else if (wide) {
        if (!m_icon.isNull())
            m_icon.paint(&painter, thumbnail.adjusted(6, 6, -6, -6));
    }

    const int left = textLeft();
    int textWidth = std::max(w - left - 32, 0);
    // Measured at the full width, before the buttons narrow it, so the block agrees with height()
    // and does not move when the buttons appear.
    const int measured = measuredTextHeight(m_text, textWidth);
    if (m_showsActions && !m_actionButtons.isEmpty())
        textWidth = std::max(actionsEdge() - 6 - left, 0);
    const int line = lineHeight();
    const int nameBlock = m_name.isEmpty() ? 0 : line;
    // Centres text, name and detail as one block. In the 46 pixel row it is 13 + 2 + 15 = 30 high
    // and starts at 8.
    const int top = int(std::lround((h - (nameBlock + line + 2 + measured)) / 2.0));
    const QColor quiet = Theme::color(ThemePalette::quietText(), this);
    QColor textColour = palette().color(QPalette::WindowText);
    if (m_concealed)
        textColour = quiet;
    else if (m_kind == ClipKind::link)
        textColour = palette().color(QPalette::Link);
    painter.setFont(textFont());
    painter.setPen(textColour);
    // The clip must cover the text only; restoring lifts it before the name and detail are drawn
    // below.
    painter.save();
    painter.setClipRect(QRect(left, top, textWidth, measured));
    const QFontMetrics metrics(textFont());
    // Lines that do not fit are cut; the last one shown ends with an ellipsis.
    const int lines = std::max(measured / std::max(metrics.lineSpacing(), 1), 1);
    QString shown = m_text;
    // Eliding works on one long line, so it gets the width of all lines together, less an average
    // character per line for what wrapping wastes. With 5 lines of 200 pixels and characters of 7,
    // that is 1000 - 35 = 965.
    if (metrics.boundingRect(QRect(0, 0, std::max(textWidth, 1), 1000), Qt::TextWordWrap, m_text).height() >
        measured)
        shown = metrics.elidedText(m_text, Qt::ElideRight,
                                   textWidth * lines - metrics.averageCharWidth() * lines);
    painter.drawText(QRect(left, top, textWidth, measured), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     shown);
    painter.restore();

    int y = top + measured + 2;
    if (!m_name.isEmpty()) {
        painter.setFont(smallFont(QFont::DemiBold));
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawText(
            QRect(left, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(smallFont(QFont::DemiBold)).elidedText(m_name, Qt::ElideRight, textWidth));
        y += line;
    }
    painter.setFont(smallFont());
    painter.setPen(quiet);
    painter.drawText(QRect(left, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(smallFont()).elidedText(m_detail, Qt::ElideRight, textWidth));
}

} // namespace brindlet
