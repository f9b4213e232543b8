/*
 * Shows one clip in a row widget that is filled again for other clips: text on top, an optional
 * name and a detail line under it, a thumbnail or colour swatch at the left, star and action
 * buttons at the right. configure() copies what the row needs from the clip into members, and
 * after that applyState() decides what is visible and layoutRow() decides where it stands and how
 * the text is cut. Hovering, resizing and showing the actions go through the same two steps, in
 * that order. Clicks leave as signals carrying the id the row holds at that moment. Text measuring
 * and symbol drawing are cached, because both steps run often for one clip.
 */
#include "app/Clipboard/ClipRowView.h"

#include "app/Clipboard/ClipActionButton.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/RedactionBars.h"
#include "app/Kit/FillView.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ClipList.h"
#include "core/Continuation.h"
#include "core/Look/ThemePalette.h"
#include "core/Notes/NoteText.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace brindlet {
namespace {

// From this width on, the row has a 32 wide thumbnail and its text starts at 56; below it the
// thumbnail goes and the text starts at 14. applyState(), layoutRow(), heightFor() and
// HeightEstimate all test it and have to agree, or rows get a height that does not suit their
// text.
constexpr double wideWidth = 150;
// Counts user-perceived characters in shownText() but UTF-8 bytes in HeightEstimate.
constexpr int shownTextLimit = 400;

double rounded(double value) {
    return std::round(value);
}

QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, qsizetype count) {
    // size() counts UTF-16 units, of which a perceived character has one or more, so a text this
    // short cannot be over the limit and needs no boundary search.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    // toNextBoundary() gives -1 once the end is passed. Five units forming three characters with a
    // count of 4 take this path: the fourth step yields -1 and the whole text is returned.
    for (qsizetype i = 0; i < count && position >= 0; ++i)
        position = finder.toNextBoundary();
    return position < 0 ? text : text.left(position);
}

// The row wraps and cuts the text itself (fittedText), so the label only draws its lines.
QLabel* makeTextLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(systemFont(12));
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setObjectName(QStringLiteral("clipboard.clip.text"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* makeLineLabel(QWidget* parent, double pointSize, QFont::Weight weight) {
    auto* label = new QLabel(parent);
    label->setFont(systemFont(pointSize, weight));
    truncateOnOneLine(label);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The height of `lines` lines of text, at least one line of 15.
double textHeightFor(int lines, const QFont& font) {
    // The spacing is rounded up before it is multiplied, so lines fall on whole pixels: 3 lines at
    // a spacing of 14.3 give 45. A count of 0, from an empty text, still gives 15.
    return std::max(15.0, lines * std::ceil(QFontMetricsF(font).lineSpacing()));
}

void setTextColor(QLabel* label, const QColor& color) {
    // Rows are filled again and again; an unchanged colour costs nothing then.
    if (label->palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

ClipRowView::ClipRowView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clipRow"));
    // Siblings stack in the order they are made: the hover background comes first and lies under
    // the content, while the star and the "Copied" label come after the content and lie over it.
    m_hoverBackground = new FillView(this);
    m_hoverBackground->fillColor =
        AdaptiveColor{ThemeColor::black(0.045), ThemeColor::white(0.06), std::nullopt, std::nullopt};
    m_hoverBackground->cornerRadius = 8;
    m_hoverBackground->setDecoration(true);
    m_hoverBackground->hide();
    m_content = new QWidget(this);
    // The content covers the whole row, so without this it would take the presses meant for the
    // row. The attribute holds for its children too.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_thumbnail = new QLabel(m_content);
    m_thumbnail->setObjectName(QStringLiteral("clip.thumbnail"));
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_swatch = new FillView(m_content);
    m_swatch->cornerRadius = 6;
    m_swatch->borderColor = ThemePalette::cardBorder();
    m_swatch->borderWidth = 1;
    m_pictureCover = new FillView(m_content);
    m_pictureCover->fillColor = RedactionBars::barColor();
    m_pictureCover->cornerRadius = 6;
    m_pictureCover->hide();
    m_textLabel = makeTextLabel(m_content);
    m_bars = new RedactionBars(m_content);
    m_bars->hide();
    m_detailLabel = makeLineLabel(m_content, 10, QFont::Normal);
    m_nameTag = makeLineLabel(m_content, 10, QFont::DemiBold);
    m_nameTag->setObjectName(QStringLiteral("clipboard.clip.name"));
    m_starButton = new QToolButton(this);
    m_starButton->setAutoRaise(true);
    // A click on the star leaves the keyboard focus where it was.
    m_starButton->setFocusPolicy(Qt::NoFocus);
    m_starButton->setObjectName(QStringLiteral("clipboard.clip.star"));
    // The id is read at the click, not captured here, because the row may show another clip by
    // then.
    connect(m_starButton, &QToolButton::clicked, this, [this] {
        if (m_clipID)
            emit starClicked(*m_clipID);
    });
    //: Shown a moment on a clip that went back onto the clipboard
    m_copiedLabel = new QLabel(tr("Copied"), this);
    m_copiedLabel->setFont(systemFont(11, QFont::DemiBold));
    m_copiedLabel->hide();
    applyColors();
}

// Resolved again at every change of the look: a colour taken once would stay light or dark.
void ClipRowView::applyColors() {
    QColor textColor = palette().color(QPalette::WindowText);
    // Being concealed comes before the kind: a concealed link gets the quiet colour, not the link
    // colour, so its colour does not give the kind away.
    if (m_isConcealed)
        textColor = Theme::color(ThemePalette::quietText(), this);
    else if (m_kind == ClipKind::link)
        textColor = palette().color(QPalette::Link);
    setTextColor(m_textLabel, textColor);
    setTextColor(m_detailLabel, Theme::color(ThemePalette::quietText(), this));
    setTextColor(m_nameTag, palette().color(QPalette::Highlight));
    setTextColor(m_copiedLabel, palette().color(QPalette::Highlight));
}

void ClipRowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // This sets palettes on the child labels and not on the row itself, so it does not bring
        // the row another palette change.
        applyColors();
        // The kind's symbol is a picture in the old tint.
        if (!m_symbol.isEmpty())
            setSymbol(m_symbol);
    }
}

void ClipRowView::configure(const Clip& clip, bool hides, ClipboardService& service, const QDateTime& now) {
    // A row taken over by another clip starts without hover, which also masks its text again where
    // texts are hidden. The same clip filled anew keeps its hover, so a refresh under the pointer
    // does not cover what is being read.
    if (m_clipID != clip.id)
        m_hovered = false;
    m_clipID = clip.id;
    m_hides = hides;
    m_isConcealed = clip.isConcealed;
    m_isKept = clip.isKept();
    // Emptied first, or a reused row would keep the list name of its former clip. It stays empty
    // for Favorites, which has a tooltip of its own in applyState().
    m_keptListName.reset();
    if (const auto listID = clip.keptIn(); listID && *listID != ClipList::favoritesID) {
        if (const auto list = service.history().list(*listID))
            m_keptListName = list->name;
    }
    m_kind = clip.kind;

    // The preview is made once: it walks the clip's text.
    const QString preview = clip.isConcealed ? QString() : clip.preview();
    m_text = shownText(clip, preview);
    // Has to follow the assignments of m_isConcealed and m_kind, since it picks the text colour
    // from both.
    applyColors();

    m_detailLabel->setText(detailText(clip, now));

    m_nameTag->setText(clip.name.value_or(QString()));
    m_nameTag->setVisible(clip.name.has_value());

    const auto swatchColor = clip.isConcealed ? std::nullopt : clip.swatchColor();
    // Settled before applyState(), which keeps the thumbnail hidden while the swatch is visible.
    m_swatch->setVisible(swatchColor.has_value());
    if (swatchColor) {
        // Missing parts fall back: red, green and blue to 0, the fourth value to 1. A list of 1,
        // 0.5, 0 therefore gives an opaque orange.
        const QList<double>& c = *swatchColor;
        const QColor colour =
            QColor::fromRgbF(float(c.value(0)), float(c.value(1)), float(c.value(2)), float(c.value(3, 1)));
        const ThemeColor themed{{colour.redF(), colour.greenF(), colour.blueF()}, colour.alphaF()};
        m_swatch->fillColor = AdaptiveColor{themed, themed, std::nullopt, std::nullopt};
        m_swatch->update();
    }
    m_thumbnail->setVisible(!swatchColor);
    showThumbnail(clip, service);
    setAccessibleName(accessibilityLabel(clip, preview));
    // The order matters: applyState() still finds the former clip's text in the label. layoutRow()
    // then puts in the new text, cut to the width, and has the bars drawn again from it if the row
    // is masked.
    applyState();
    layoutRow();
}

// Joins the parts that exist, for example "Editor · 5 min ago · 640 × 480". Without a source name
// the line starts with the date, and a concealed picture does not give its size.
QString ClipRowView::detailText(const Clip& clip, const QDateTime& now) {
    QStringList detail;
    if (clip.sourceName)
        detail.append(*clip.sourceName);
    detail.append(relativeDate(clip.used, now));
    if (clip.kind == ClipKind::image && !clip.isConcealed && clip.imageSize)
        detail.append(QStringLiteral("%1 × %2").arg(clip.imageSize->width).arg(clip.imageSize->height));
    return detail.join(QStringLiteral(" · "));
}

// Changes the date without filling the row again. A clip other than the one shown is ignored, as
// is any clip while the row has none. The label's frame depends on the row's width and not on its
// text, so no layout is needed.
void ClipRowView::refreshDate(const Clip& clip, const QDateTime& now) {
    if (clip.id != m_clipID)
        return;
    const QString text = detailText(clip, now);
    if (text != m_detailLabel->text())
        m_detailLabel->setText(text);
}

// Rows show the same few kind symbols over and over: each is drawn once per tint and text scale.
void ClipRowView::setSymbol(const QString& name) {
    const QColor tint = Theme::color(ThemePalette::secondaryIcon(), this);
    // Whatever changes the drawn pixels is in the key, so a new tint, text scale or screen density
    // finds no old picture.
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(name)
                            .arg(tint.rgba())
                            .arg(Theme::textScale())
                            .arg(devicePixelRatioF());
    static QHash<QString, QPixmap> drawn;
    auto found = drawn.constFind(key);
    if (found == drawn.cend()) {
        // Old tints and scales would otherwise pile up. The table is emptied before the insert
        // below, so `found` stays valid, and labels keep their pictures because a QPixmap shares
        // its data by reference count.
        if (drawn.size() > 256)
            drawn.clear();
        const QIcon icon = Theme::symbol(name, 15, QFont::Normal, {}, tint);
        // A name without a symbol is stored as an empty picture, so it is not looked up again for
        // each row.
        found = drawn.insert(key, icon.isNull() ? QPixmap() : icon.pixmap(Theme::symbolSize(icon)));
    }
    m_thumbnail->setPixmap(*found);
    // Remembered for changeEvent(), which redraws the symbol in the new tint. Code that sets a
    // real picture clears m_symbol, or the next palette change would put a symbol over that
    // picture.
    m_symbol = name;
}

void ClipRowView::showThumbnail(const Clip& clip, ClipboardService& service) {
    // Comes before the switch on the kind, so a concealed picture shows the lock and is not
    // loaded.
    if (clip.isConcealed) {
        setSymbol(QStringLiteral("lock"));
        return;
    }
    switch (clip.kind) {
    case ClipKind::text:
        setSymbol(QStringLiteral("text.alignleft"));
        return;
    case ClipKind::richText:
        setSymbol(QStringLiteral("doc.richtext"));
        return;
    case ClipKind::link:
        setSymbol(QStringLiteral("link"));
        return;
    // The swatch stands for a colour, so the picture of a reused row's former clip is taken away
    // here.
    case ClipKind::color:
        m_thumbnail->setPixmap({});
        m_symbol.clear();
        return;
    case ClipKind::files: {
        const QList<QUrl> urls = clip.fileURLs();
        // No file or several files get the common symbol; exactly one gets the icon of a file or a
        // folder.
        if (urls.size() != 1) {
            setSymbol(QStringLiteral("doc.on.doc"));
            return;
        }
        const QString path = urls.first().toLocalFile();
        static QFileIconProvider provider;
        const QFileInfo info(path);
        // A path ending in "/" counts as a folder even if it is no longer on disk; for other paths
        // isDir() asks the file system.
        const QIcon icon = path.endsWith(u'/') || info.isDir() ? provider.icon(QFileIconProvider::Folder)
                                                               : provider.icon(QFileIconProvider::File);
        m_thumbnail->setPixmap(icon.pixmap(32, 32));
        m_symbol.clear();
        return;
    }
    case ClipKind::image:
        break;
    }
    // A picture already in memory is set at once, so the row does not flash the symbol first.
    // Scaling keeps the proportions: 640 × 480 becomes 32 × 24.
    if (const auto cached = service.cachedImage(clip, ClipboardService::PictureSize::row)) {
        m_thumbnail->setPixmap(
            QPixmap::fromImage(*cached).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_symbol.clear();
        return;
    }
    // Stands in until the picture arrives, and stays if none does.
    setSymbol(QStringLiteral("photo"));
    // The id is copied because the result may come after `clip`, a reference, has gone. The test
    // in the continuation also drops a picture whose clip has become concealed in the meantime.
    const QString id = clip.id;
    continueOn(service.image(clip, ClipboardService::PictureSize::row), this,
               [this, id](const std::optional<QImage>& image) {
                   // A reused row shows another clip by now: the late picture is dropped.
                   if (!image || m_clipID != id || m_isConcealed)
                       return;
                   m_thumbnail->setPixmap(QPixmap::fromImage(*image).scaled(32, 32, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
                   m_symbol.clear();
               });
}

// The label lies over the row at a place layoutRow() has already given it, so showing and hiding
// it moves nothing else.
void ClipRowView::flash() {
    m_copiedLabel->show();
    // The first flash's hiding ends every flash that came after it within 1.2 s.
    QTimer::singleShot(1200, this, [this] { m_copiedLabel->hide(); });
}

void ClipRowView::setMaximumLines(int lines) {
    m_maximumLines = lines;
    // The line limit is part of what measuredTextHeight() compares, so this layout measures and
    // cuts the text anew if the limit changed.
    layoutRow();
}

void ClipRowView::setHoverActions(const QList<ClipRowAction>& actions) {
    // An unchanged list keeps its buttons, so filling rows again does not destroy and remake them.
    if (actions == m_hoverActions)
        return;
    m_hoverActions = actions;
    makeActionButtons();
}

void ClipRowView::makeActionButtons() {
    qDeleteAll(m_actionButtons);
    m_actionButtons.clear();
    for (qsizetype i = 0; i < m_hoverActions.size(); ++i) {
        auto* button = new ClipActionButton(m_hoverActions.at(i), this);
        // New buttons know nothing of the row's state, so the focus and the visibility that
        // setFocusedAction() and applyState() gave the old ones are given again here.
        button->setFocused(m_focusedAction == int(i));
        button->setVisible(m_hovered || m_showsActions);
        const QString actionID = m_hoverActions.at(i).id;
        connect(button, &QPushButton::clicked, this, [this, actionID] {
            if (m_clipID)
                emit actionClicked(*m_clipID, actionID);
        });
        m_actionButtons.append(button);
    }
    layoutRow();
}

// Shows the action buttons without the pointer, but is not the same as hovering: the text stays
// masked, and the star of a clip that is not kept stays hidden.
void ClipRowView::setShowsActions(bool shows) {
    if (shows == m_showsActions)
        return;
    m_showsActions = shows;
    applyState();
    layoutRow();
}

void ClipRowView::setFocusedAction(std::optional<int> index) {
    // Kept as well as passed on, so that buttons made later get it too. An empty index, or one
    // past the last button, leaves no button focused.
    m_focusedAction = index;
    for (qsizetype i = 0; i < m_actionButtons.size(); ++i)
        m_actionButtons.at(i)->setFocused(index == int(i));
}

void ClipRowView::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    applyState();
    // Hovering changes the geometry just by making room for action buttons. Without any,
    // applyState() is enough.
    if (!m_actionButtons.isEmpty())
        layoutRow();
}

// Asks for the pointer's place instead of waiting for an enter or leave event, which suits rows
// that move under a resting pointer. visibleRegion() leaves out what a parent clips away, so a
// pointer over a scrolled-out part of the row does not count.
void ClipRowView::followPointer() {
    const QPoint point = mapFromGlobal(QCursor::pos());
    setHovered(isVisible() && visibleRegion().contains(point));
}

bool ClipRowView::isMasked() const {
    // A concealed clip needs no bars, as its text is already a placeholder. Hovering lifts the
    // mask for this one row.
    return m_hides && !m_hovered && !m_isConcealed;
}

void ClipRowView::applyState() {
    const bool masked = isMasked();
    m_textLabel->setVisible(!masked);
    m_bars->setVisible(masked);
    m_bars->setLink(m_kind == ClipKind::link);
    m_pictureCover->setVisible(masked && m_kind == ClipKind::image);
    const bool wide = width() >= wideWidth;
    // The thumbnail gives way in three cases: the swatch takes its place, the row is too narrow,
    // or the cover stands over a masked picture.
    m_thumbnail->setVisible(!m_swatch->isVisible() && wide && !(masked && m_kind == ClipKind::image));
    m_hoverBackground->setVisible(m_hovered);
    const bool buttons = (m_hovered || m_showsActions) && !m_actionButtons.isEmpty();
    for (ClipActionButton* button : m_actionButtons)
        button->setVisible(buttons);
    // A kept clip shows its star all the time; on other clips it appears with the pointer, as an
    // offer to keep them.
    m_starButton->setVisible(m_isKept || m_hovered);
    QString tip;
    if (m_isKept && m_keptListName)
        //: Clipboard: takes a clip out of one of your lists; the value is the list’s name
        tip = tr("Remove from “%1”").arg(*m_keptListName);
    else if (m_isKept)
        tip = tr("Remove from Favorites");
    else
        tip = tr("Add to Favorites");
    m_starButton->setToolTip(tip);
    m_starButton->setAccessibleName(tip);
    const QColor tint = m_isKept ? Theme::chosenStrong(Theme::chosenWash(), this)
                                 : Theme::color(ThemePalette::tertiaryIcon(), this);
    // Drawing the star anew at every state change would cost more than the rest of the row.
    const QString starKey =
        QStringLiteral("%1 %2 %3 %4").arg(m_isKept).arg(tint.rgba()).arg(Theme::textScale()).arg(tip);
    // The tooltip is in the key because the icon is made with it: a clip going from Favorites to a
    // list named "Work" needs a new icon though its tint is the same.
    if (starKey != m_starKey) {
        m_starKey = starKey;
        const QIcon star = Theme::symbol(m_isKept ? QStringLiteral("star.fill") : QStringLiteral("star"), 11,
                                         QFont::Medium, tip, tint);
        m_starButton->setIcon(star);
        m_starButton->setIconSize(Theme::symbolSize(star));
    }
    // The hidden label still holds the text and font that the bars are made from.
    if (masked)
        m_bars->show(m_textLabel->text(), m_textLabel->font(), m_maximumLines);
}

void ClipRowView::resizeEvent(QResizeEvent*) {
    // The width decides whether the thumbnail shows at all, so visibility is settled again before
    // the geometry.
    applyState();
    layoutRow();
}

// Centres text, name and detail line as one block. In a 300 × 60 row at scale 1 with one line of
// text 15 high and no name, the text is 300 - 56 - 32 = 212 wide, the block is 13 + 2 + 15 = 30
// high and starts at 15, and the detail line stands at 15 + 15 + 2 = 32.
void ClipRowView::layoutRow() {
    const double W = width();
    const double H = height();
    const double s = Theme::textScale();
    m_hoverBackground->setGeometry(QRectF(6, 1, std::max(0.0, W - 12), std::max(0.0, H - 2)).toRect());
    m_content->setGeometry(rect());
    const bool wide = W >= wideWidth;
    const double side = wide ? 32 : 0;
    const QRect thumb(14, int(rounded((H - side) / 2)), int(side), int(side));
    m_thumbnail->setGeometry(thumb);
    m_swatch->setGeometry(wide ? thumb.adjusted(3, 3, -3, -3) : QRect());
    m_pictureCover->setGeometry(thumb);
    const double textX = wide ? 56 : 14;
    double textWidth = std::max(0.0, W - textX - 32);
    const double lineHeight = rounded(13 * s);
    // isVisibleTo() also answers for a row that is not on screen yet, where isVisible() would be
    // false and the name would get no room.
    const double nameBlock = m_nameTag->isVisibleTo(this) || !m_nameTag->text().isEmpty() ? lineHeight : 0;
    // Measured at the full width, before the buttons take their share, so the text block keeps its
    // height and place when the pointer comes and goes. It also fills m_measured, which is read
    // without a check further down.
    const double measured = measuredTextHeight(int(textWidth));
    m_starButton->setGeometry(int(W - 30), int(rounded((H - 20) / 2)), 20, 20);
    // Buttons are set from right to left, the last action nearest the star, each reaching 4 pixels
    // over the next. With W = 300 and widths 60 and 50, the last spans 221 to 271 and the first
    // 165 to 225. `edge` ends at 169, so the text stops at 163 and is 107 wide.
    double edge = W - 30 + 1;
    for (qsizetype i = m_actionButtons.size() - 1; i >= 0; --i) {
        ClipActionButton* button = m_actionButtons.at(i);
        const QSize hint = button->sizeHint().expandedTo(button->minimumSize());
        const double w = std::ceil(double(hint.width()));
        button->setGeometry(int(edge - w), int(rounded((H - hint.height()) / 2)), int(w), hint.height());
        edge = edge - w + 4;
    }
    const double textHeight = measured;
    if ((m_hovered || m_showsActions) && !m_actionButtons.isEmpty())
        textWidth = std::max(0.0, edge - 6 - textX);
    // A narrower text keeps the lines measured at the full width, cut sooner.
    const QString shown = int(textWidth) == m_measured->width
                              ? m_measured->fitted
                              : fittedText(m_text, m_textLabel->font(), textWidth, m_measured->shown).text;
    if (m_textLabel->text() != shown)
        m_textLabel->setText(shown);
    const double block = nameBlock + lineHeight + 2 + textHeight;
    const double top = rounded((H - block) / 2);
    const QRect textFrame{int(textX), int(top), int(textWidth), int(textHeight)};
    m_textLabel->setGeometry(textFrame);
    m_bars->setGeometry(textFrame);
    // Repeated after the label has its final text, since applyState() may have drawn the bars from
    // an earlier one.
    if (isMasked())
        m_bars->show(m_textLabel->text(), m_textLabel->font(), m_maximumLines);
    double y = top + textHeight + 2;
    if (nameBlock > 0) {
        m_nameTag->setGeometry(int(textX), int(y), int(textWidth), int(lineHeight));
        y += lineHeight;
    }
    m_detailLabel->setGeometry(int(textX), int(y), int(textWidth), int(lineHeight));
    const int copiedWidth = m_copiedLabel->sizeHint().width();
    // Ends 4 pixels left of the star, which starts at W - 30.
    m_copiedLabel->setGeometry(int(W - 34 - copiedWidth), 4, copiedWidth, int(rounded(14 * s)));
}

// The height of the text at a width; laying out the text is the dearest part of a row, and a row
// is laid out several times for one clip.
double ClipRowView::measuredTextHeight(int width) {
    const QFont font = m_textLabel->font();
    // One result is kept, and it holds as long as text, width, line limit and font are all the
    // same. Anything new that affects wrapping has to be compared here too, or the row shows an
    // outdated cut.
    if (!m_measured || m_measured->width != width || m_measured->lines != m_maximumLines ||
        m_measured->font != font || m_measured->text != m_text) {
        // A limit of 0 or less is measured as one line here, while heightFor() gives such a text
        // no height.
        FittedText fitted = fittedText(m_text, font, width, std::max(m_maximumLines, 1));
        m_measured = Measured{m_text,
                              width,
                              m_maximumLines,
                              font,
                              textHeightFor(fitted.lines, font),
                              std::max(fitted.lines, 1),
                              std::move(fitted.text)};
    }
    return m_measured->height;
}

// Wraps the text with QTextLayout and returns the lines joined by line breaks, with their number.
// An empty text or a limit below 1 gives no text and 0 lines.
ClipRowView::FittedText ClipRowView::fittedText(const QString& text, const QFont& font, double width,
                                                int maximumLines) {
    if (text.isEmpty() || maximumLines <= 0)
        return {};
    const double lineWidth = std::max(width, 1.0);
    // QTextLayout breaks lines at the line separator, not at "\n".
    const QString laidOut = QString(text).replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    // A long link without spaces is broken inside the word instead of running out of the row.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype lastStart = 0;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        // One line more than allowed is made, just to learn whether text is left over. With a
        // limit of 2, a third valid line sets `cut` and is not kept; a text of exactly 2 lines
        // ends the loop uncut.
        if (lines.size() == maximumLines) {
            cut = true;
            break;
        }
        lastStart = line.textStart();
        lines.append(laidOut.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // A wrapped line still carries the space or separator it broke at. A separator left in place
    // would break the line a second time in the label.
    const auto trimmedEnd = [](QString line) {
        while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
            line.chop(1);
        return line;
    };
    for (QString& line : lines)
        line = trimmedEnd(line);
    if (cut) {
        // The last line runs on into what did not fit and is cut at its tail; when the rest would
        // fit whole (it was on lines of its own), the cut still shows.
        const QFontMetricsF metrics(font);
        // Example with a limit of 1: "alpha" and "beta" on two lines become "alpha beta". In a
        // wide row that fits whole and gets no ellipsis, so the next step takes "alpha…" instead.
        // If the width leaves no ellipsis at the end even then, a lone "…" is used.
        const QString rest = laidOut.mid(lastStart).replace(QChar::LineSeparator, u' ');
        QString last = metrics.elidedText(rest, Qt::ElideRight, lineWidth);
        if (!last.endsWith(QChar(0x2026)))
            last = metrics.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, lineWidth);
        if (!last.endsWith(QChar(0x2026)))
            last = QString(QChar(0x2026));
        lines.last() = last;
    }
    return {lines.join(u'\n'), int(lines.size())};
}

void ClipRowView::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void ClipRowView::leaveEvent(QEvent*) {
    setHovered(false);
}

void ClipRowView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_clipID)
        return;
    // Where presses are taken, the receiver follows the pointer and tells a click from a drag.
    // Otherwise the press itself counts as the click, without waiting for the release.
    if (m_takesPresses)
        emit pressed(*m_clipID, event->globalPosition(), event->modifiers());
    else
        emit clicked(*m_clipID);
}

void ClipRowView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (m_clipID)
        emit menuRequested(*m_clipID, event->globalPos());
}

// For callers without a preview at hand, such as heightFor(); configure() passes the one it has
// made.
QString ClipRowView::shownText(const Clip& clip) {
    return shownText(clip, clip.isConcealed ? QString() : clip.preview());
}

QString ClipRowView::shownText(const Clip& clip, const QString& preview) {
    if (clip.isConcealed)
        //: A password’s place in the list of clips
        return tr("•••••••• Concealed");
    return firstCharacters(preview, shownTextLimit);
}

// Works out a height without a row, so its margins must match those of layoutRow(). At scale 1,
// two lines with a spacing of 15 give 30 + 2 + 13 + 16 = 61, and 74 with a name. A limit of 0
// gives 31, which is raised to the smallest height of 44.
double ClipRowView::heightFor(const Clip& clip, double width, int maximumLines) {
    const double s = Theme::textScale();
    const QFont font = systemFont(12);
    const double textX = width >= wideWidth ? 56 : 14;
    const double textWidth = std::max(0.0, width - textX - 32);
    const double textHeight =
        maximumLines <= 0
            ? 0
            : textHeightFor(fittedText(shownText(clip), font, textWidth, maximumLines).lines, font);
    const double lineHeight = rounded(13 * s);
    const double nameHeight = clip.name ? lineHeight : 0;
    return std::max(rounded(44 * s), std::ceil(textHeight + 2 + lineHeight + nameHeight + 16));
}

// Takes the font measures once, so that estimating a clip is plain arithmetic without a text
// layout. The lower bound of 1 on the text width keeps the later division from dividing by 0.
ClipRowView::HeightEstimate::HeightEstimate(double width, int maximumLines)
    : m_maximumLines(maximumLines), m_lineHeight(rounded(13 * Theme::textScale())),
      m_smallest(rounded(44 * Theme::textScale())) {
    const QFontMetricsF metrics(systemFont(12));
    m_textWidth = std::max(1.0, width - (width >= wideWidth ? 56 : 14) - 32);
    m_characterWidth = std::max(1.0, metrics.averageCharWidth());
    m_lineSpacing = std::ceil(metrics.lineSpacing());
}

double ClipRowView::HeightEstimate::operator()(const Clip& clip) const {
    double textHeight = 0;
    if (m_maximumLines > 0) {
        // The preview runs the text's lines together, so its length alone tells the lines it fills;
        // wrapping at words leaves some room at each line's end.
        // Its UTF-8 bytes, not counted as characters: every row of a long history is estimated at
        // each search, and a row in view is measured anyway.
        const qsizetype characters =
            clip.isConcealed ? 1 : std::min<qsizetype>(clip.text.utf8().size(), shownTextLimit);
        // 100 bytes at a character width of 7 in 212 pixels make 770 / 212 = 3.6, so 4 lines, or 3
        // with a limit of 3. An empty text counts as one line. std::clamp needs its upper bound to
        // be at least 1, which the test of m_maximumLines above ensures.
        const int lines = std::clamp(
            int(std::ceil(double(characters) * m_characterWidth * 1.1 / m_textWidth)), 1, m_maximumLines);
        textHeight = std::max(15.0, lines * m_lineSpacing);
    }
    const double nameHeight = clip.name ? m_lineHeight : 0;
    return std::max(m_smallest, std::ceil(textHeight + 2 + m_lineHeight + nameHeight + 16));
}

QString ClipRowView::relativeDate(const QDateTime& date, const QDateTime& now) {
    // A date after `now` gives a negative number and so reads "Just now". 60 seconds read as 1
    // minute and 3599 as 59, as the division drops the rest; from 3600 on the calendar wording
    // takes over.
    const qint64 seconds = date.secsTo(now);
    if (seconds < 60)
        //: Clipboard: when a clip was copied
        return tr("Just now");
    if (seconds < 3600)
        //: Clipboard: when a clip was copied
        return tr("%1 min ago").arg(seconds / 60);
    return NoteText::friendlyDate(date, now, QTimeZone::systemTimeZone(), QLocale());
}

QString ClipRowView::accessibilityLabel(const Clip& clip) {
    return accessibilityLabel(clip, clip.isConcealed ? QString() : clip.preview());
}

QString ClipRowView::accessibilityLabel(const Clip& clip, const QString& preview) {
    // Tells neither the kind nor the content of a concealed clip.
    if (clip.isConcealed)
        return tr("Concealed clip");
    // Cut shorter than the text on screen, so that a screen reader does not read out up to 400
    // characters for each row.
    const QString start = firstCharacters(preview, 120);
    switch (clip.kind) {
    case ClipKind::text:
        //: Accessibility: a plain text clip; the value is the start of its text
        return tr("Text: %1").arg(start);
    case ClipKind::richText:
        //: Accessibility: a formatted text clip; the value is the start of its text
        return tr("Formatted text: %1").arg(start);
    case ClipKind::link:
        //: Accessibility: a link clip; the value is the link
        return tr("Link: %1").arg(start);
    case ClipKind::image:
        //: Accessibility: an image clip; the value is its description, such as “Image 640 × 480”
        return tr("Image: %1").arg(start);
    case ClipKind::color:
        //: Accessibility: a color clip; the value is the color as hex
        return tr("Color: %1").arg(start);
    case ClipKind::files:
        //: Accessibility: a clip of copied files; the value is their paths
        return tr("Files: %1").arg(start);
    }
    return start;
}

} // namespace brindlet
