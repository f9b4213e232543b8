/*
 * Shows one clip at a time and lets its text be edited in place. show() picks which of the text,
 * picture and swatch is visible, builds the note and resets the buttons; layoutDetail() then
 * places everything from that state. Edit, Save and Discard switch m_editing, which makes show()
 * leave an edit alone when the same clip comes again. Pictures may arrive later from the service
 * and are matched to the clip by id.
 */
#include "app/Clipboard/ClipDetailView.h"

#include "app/Clipboard/ClipboardService.h"
#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Continuation.h"
#include "core/Look/ThemePalette.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace brindlet {
namespace {

QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}

// Counts whole graphemes, so a cut does not part a letter from its combining accent or split a
// surrogate pair. For "e", a combining acute and "x" with count 1 the position is 2 and both code
// units of the letter stay. Running past the end gives -1, and then the whole text is returned.
QString firstCharacters(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (qsizetype i = 0; i < count && position >= 0; ++i)
        position = finder.toNextBoundary();
    return position < 0 ? text : text.left(position);
}

QPushButton* makeButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(systemFont(11));
    return button;
}

} // namespace

ClipDetailView::ClipDetailView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clipboard.detail"));
    // Made first so that it lies below the later children; the text's viewport does not fill
    // itself, so this ground shows through.
    m_background = new FillView(this);
    m_background->fillColor = ThemePalette::columnBackground();
    m_textView = new QPlainTextEdit(this);
    m_textView->setReadOnly(true);
    m_textView->setFont(systemFont(13));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->document()->setDocumentMargin(10);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setObjectName(QStringLiteral("clipboard.detail.text"));
    m_imageView = new QLabel(this);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_swatch = new FillView(this);
    m_swatch->cornerRadius = 12;
    m_swatch->borderColor = ThemePalette::cardBorder();
    m_swatch->borderWidth = 1;
    m_note = new QLabel(this);
    m_note->setFont(systemFont(11));
    QPalette quiet = m_note->palette();
    quiet.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), this));
    m_note->setPalette(quiet);
    //: Edits the clip's text
    m_editButton = makeButton(tr("Edit"), this);
    m_editButton->setObjectName(QStringLiteral("clipboard.detail.edit"));
    m_saveButton = makeButton(tr("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("clipboard.detail.save"));
    //: Throws away the changes to the clip's text
    m_discardButton = makeButton(tr("Discard"), this);
    connect(m_editButton, &QPushButton::clicked, this, &ClipDetailView::editClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &ClipDetailView::saveClicked);
    connect(m_discardButton, &QPushButton::clicked, this, &ClipDetailView::discardClicked);
    m_saveButton->hide();
    m_discardButton->hide();
}

// Replaces what is shown, including an edit under way when the clip has another id or has become
// concealed. The layout at the end has to follow the note and the buttons' visibility, since it
// measures both.
void ClipDetailView::show(ClipboardService& service, const Clip& clip) {
    // An edit in progress survives refreshes of the same clip.
    if (m_clip && m_clip->id == clip.id && m_editing && !clip.isConcealed)
        return;
    m_clip = clip;
    m_editing = false;
    m_textView->setReadOnly(true);
    // Drops the last clip's picture at once, so it cannot stand in for the new one while that
    // loads.
    setPicture(std::nullopt);
    const qsizetype length = clip.text.size();
    // A concealed clip counts as text whatever its kind, because the notice takes the place of its
    // content.
    const bool textual = clip.isConcealed || (clip.kind != ClipKind::image && clip.kind != ClipKind::color);
    m_textView->setVisible(textual);
    m_imageView->setVisible(!clip.isConcealed && clip.kind == ClipKind::image);
    m_swatch->setVisible(!clip.isConcealed && clip.kind == ClipKind::color);
    if (clip.isConcealed) {
        m_shownText =
            tr("•••••••• This clip is concealed: it came from a password manager, and goes again after a "
               "minute and a half.");
        m_textView->setPlainText(m_shownText);
    } else if (textual) {
        // m_shownText is kept beside the view because Discard needs the text as it was before the
        // edit.
        m_shownText = length > shownLimit ? firstCharacters(clip.text, shownLimit) : clip.text.toString();
        m_textView->setPlainText(m_shownText);
    }
    m_swatch->fillColor.reset();
    if (!clip.isConcealed && clip.color) {
        const QList<double>& c = *clip.color;
        // Missing channels become 0 and a missing alpha becomes 1: {1, 0.5} gives red 1, green
        // 0.5, blue 0, fully opaque.
        const ThemeColor colour{{c.value(0), c.value(1), c.value(2)}, c.value(3, 1)};
        m_swatch->fillColor = AdaptiveColor{colour, colour, std::nullopt, std::nullopt};
    }
    m_swatch->update();
    if (!clip.isConcealed && clip.kind == ClipKind::image) {
        // A cached picture shows straight away. The request below can end after another clip was
        // chosen, so its answer counts only while the same id is shown and not concealed; an empty
        // answer leaves the cached picture.
        setPicture(service.cachedImage(clip, ClipboardService::PictureSize::full));
        const QString id = clip.id;
        continueOn(service.image(clip, ClipboardService::PictureSize::full), this,
                   [this, id](const std::optional<QImage>& image) {
                       if (image && m_clip && m_clip->id == id && !m_clip->isConcealed)
                           setPicture(image);
                   });
    }
    m_noteParts.clear();
    if (clip.isConcealed)
        //: A password, so its length is not shown
        m_noteParts.append(tr("concealed"));
    else if (clip.kind == ClipKind::image && clip.imageSize)
        m_noteParts.append(tr("%1 × %2 pixels").arg(clip.imageSize->width).arg(clip.imageSize->height));
    else if (clip.kind == ClipKind::color)
        m_noteParts.append(clip.text);
    else if (clip.kind != ClipKind::image)
        m_noteParts.append(tr("%1 characters").arg(length));
    if (!clip.isConcealed && length > shownLimit)
        m_noteParts.append(tr("showing the start"));
    if (clip.sourceName)
        m_noteParts.append(tr("from %1").arg(*clip.sourceName));
    // The tooltip holds the whole note, as layoutDetail() may leave out its last parts.
    m_note->setToolTip(m_noteParts.join(QStringLiteral(" · ")));
    // editLimit lies below shownLimit, so an editable text is shown whole. If it were the larger
    // one, saving could replace a long clip with only its start.
    const bool editable =
        !clip.isConcealed &&
        (clip.kind == ClipKind::text || clip.kind == ClipKind::richText || clip.kind == ClipKind::link) &&
        length <= editLimit;
    m_editButton->setVisible(editable);
    m_saveButton->hide();
    m_discardButton->hide();
    layoutDetail();
}

void ClipDetailView::setPicture(const std::optional<QImage>& image) {
    m_picture = image.value_or(QImage());
    layoutDetail();
}

void ClipDetailView::editClicked() {
    m_editing = true;
    m_textView->setReadOnly(false);
    m_textView->setFocus(Qt::OtherFocusReason);
    m_editButton->hide();
    m_saveButton->show();
    m_discardButton->show();
    layoutDetail();
}

// Editing ends before the signal goes out, so a show() made in answer is not turned away by the
// check for an edit in progress. Save and Discard stay visible until that show().
void ClipDetailView::saveClicked() {
    if (!m_clip)
        return;
    m_editing = false;
    m_textView->setReadOnly(true);
    emit saveRequested(m_clip->id, m_textView->toPlainText());
}

void ClipDetailView::discardClicked() {
    if (!m_clip)
        return;
    m_editing = false;
    m_textView->setReadOnly(true);
    m_textView->setPlainText(m_shownText);
    m_saveButton->hide();
    m_discardButton->hide();
    m_editButton->show();
    layoutDetail();
}

void ClipDetailView::resizeEvent(QResizeEvent*) {
    layoutDetail();
}

void ClipDetailView::layoutDetail() {
    const int W = width();
    const int H = height();
    m_background->setGeometry(rect());
    // The lowest 36 pixels belong to the note and the buttons.
    const int ch = std::max(0, H - 36);
    m_textView->setGeometry(0, 0, W, ch);
    const QRect pictureRect = QRect(0, 0, W, ch).adjusted(12, 12, -12, -12);
    m_imageView->setGeometry(pictureRect);
    if (!m_picture.isNull() && pictureRect.width() > 0 && pictureRect.height() > 0) {
        // Scaled from the full picture on each layout, so growing the view again loses no detail.
        // A 552 × 276 picture in a 276 × 276 space becomes 276 × 138.
        QPixmap pixmap = QPixmap::fromImage(m_picture);
        // Pictures are made smaller to fit, never larger.
        if (pixmap.width() > pictureRect.width() || pixmap.height() > pictureRect.height())
            pixmap = pixmap.scaled(pictureRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_imageView->setPixmap(pixmap);
    } else {
        m_imageView->clear();
    }
    // At most 140, with 20 free around it: W 300 and ch 100 give a side of 60 at 120, 20.
    const int side = std::max(0, std::min({W - 40, 140, ch - 40}));
    m_swatch->setGeometry(int(std::lround((W - side) / 2.0)), int(std::lround((ch - side) / 2.0)), side,
                          side);
    // Places the buttons from the right edge leftwards with gaps of 6. isHidden() is asked rather
    // than isVisible(), which would be false for all of them while the view itself is not on
    // screen.
    int cursor = W - 10;
    for (QPushButton* button : {m_saveButton, m_discardButton, m_editButton}) {
        if (button->isHidden())
            continue;
        const int width = button->sizeHint().width();
        button->setGeometry(cursor - width, H - 30, width, 22);
        cursor = cursor - width - 6;
    }
    // With W 300 and one button 50 wide, the cursor ends at 234 and the note gets 216, ending 12
    // before the button.
    const int noteWidth = std::max(0, cursor - 18);
    m_note->setGeometry(12, H - 27, noteWidth, 16);
    QStringList parts = m_noteParts;
    const QFontMetrics metrics(m_note->font());
    // Parts go from the end until the line fits, but the first one stays. They are taken from a
    // copy, so a wider view gets them back.
    while (parts.size() > 1 && metrics.horizontalAdvance(parts.join(QStringLiteral(" · "))) > noteWidth)
        parts.removeLast();
    m_note->setText(parts.join(QStringLiteral(" · ")));
}

} // namespace brindlet
