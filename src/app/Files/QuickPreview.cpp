/*
 * Keeps one preview window for the process and picks, from the first path's type and content,
 * which page of a stacked layout it shows. toggle() stores the owner and the items, lets
 * showFirst() fill a page, then places and shows the window; reload() swaps the items of a window
 * already visible. Hiding ends in hideEvent(), which settles a running grow, tells the owner and
 * gives the focus back to the item view.
 */
#include "app/Files/QuickPreview.h"

#include "app/Files/PdfPages.h"
#include "core/Storage/RegularFile.h"
#include "platform/Files/NativePath.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace brindlet {

namespace {

// Pictures get 24 less each way, 696 by 516, so that a margin stays around them.
constexpr QSize previewSize(720, 540);
// In bytes, 524288: a longer text file shows only its start.
constexpr qint64 largestText = 512 * 1024;

} // namespace

QuickPreview* QuickPreview::s_shared = nullptr;

// Made on first use and then kept, hidden between uses. close() and reload() go through
// isShowing() first, so they never create it.
QuickPreview& QuickPreview::shared() {
    if (!s_shared)
        s_shared = new QuickPreview;
    return *s_shared;
}

QuickPreview::QuickPreview()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_stack(new QStackedLayout),
      m_picture(new QLabel), m_textView(new QPlainTextEdit), m_card(new QWidget), m_icon(new QLabel),
      m_facts(new QLabel) {
    setObjectName(QStringLiteral("files.preview"));
    // Hiding or closing the preview must not count as the last window going, which could quit the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(previewSize);
    m_picture->setAlignment(Qt::AlignCenter);
    auto* text = static_cast<QPlainTextEdit*>(m_textView);
    text->setReadOnly(true);
    // Without focus the text view cannot swallow Space or the arrows: they reach keyPressEvent()
    // of the window, whichever page shows.
    text->setFocusPolicy(Qt::NoFocus);
    auto* card = new QVBoxLayout(m_card);
    card->addStretch();
    card->addWidget(m_icon, 0, Qt::AlignHCenter);
    card->addWidget(m_facts, 0, Qt::AlignHCenter);
    card->addStretch();
    m_icon->setAlignment(Qt::AlignCenter);
    m_facts->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_picture);
    m_stack->addWidget(m_textView);
    m_stack->addWidget(m_card);
    setLayout(m_stack);
    setFocusPolicy(Qt::StrongFocus);
}

// While the preview shows, `paths` and `owner` are ignored and the call only hides it.
void QuickPreview::toggle(const QStringList& paths, Owner owner) {
    if (isShowing()) {
        close();
        return;
    }
    if (paths.isEmpty())
        return;
    QuickPreview& preview = shared();
    preview.m_owner = std::move(owner);
    preview.m_items = paths;
    preview.showFirst();
    preview.resize(previewSize); // a grow that was cut short may have left another size
    // Centred on the screen that holds the item view. With 1920 by 1040 available from (0, 0), the
    // centres are (959, 519) and (359, 269), so the window goes to (600, 250).
    if (QWidget* view = preview.m_owner.itemView) {
        if (QScreen* screen = view->screen())
            preview.move(screen->availableGeometry().center() - preview.rect().center());
    }
    // Taken before the window shrinks to the icon's frame below, since this is where the grow must
    // end.
    const QRect shown = preview.geometry();
    // It grows out of the item's icon, unless the desktop asks for less motion.
    if (preview.m_owner.from && !preview.m_owner.from->isEmpty() && !preview.m_owner.reduceMotion) {
        auto* grow = new QPropertyAnimation(&preview, "geometry", &preview);
        // hideEvent() finds the running animation by this name; no pointer is kept, as the
        // animation deletes itself when it stops.
        grow->setObjectName(QStringLiteral("files.preview.grow"));
        grow->setDuration(growMilliseconds);
        grow->setEasingCurve(QEasingCurve::OutCubic);
        grow->setStartValue(*preview.m_owner.from);
        grow->setEndValue(shown);
        preview.setGeometry(*preview.m_owner.from);
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }
    preview.show();
    preview.raise();
    preview.activateWindow();
    preview.setFocus(Qt::OtherFocusReason);
    // Called after show(), so a receiver that asks isShowing() gets true.
    if (preview.m_owner.shownChanged)
        preview.m_owner.shownChanged(true);
}

void QuickPreview::close() {
    if (!isShowing())
        return;
    s_shared->hide();
}

void QuickPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A grow still running ends where it was going.
    if (auto* grow = findChild<QPropertyAnimation*>(QStringLiteral("files.preview.grow"))) {
        // Read before stop(), which hands the animation over for deletion.
        const QRect end = grow->endValue().toRect();
        grow->stop();
        setGeometry(end);
    }
    // The callback is emptied before it runs, so one showing reports its end once, even if another
    // hide event follows.
    if (m_owner.shownChanged)
        std::exchange(m_owner.shownChanged, nullptr)(false);
    if (QWidget* view = m_owner.itemView) {
        view->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
    }
}

// An unchanged list returns early and spares reading the file again. An empty list leaves the last
// content and kind() on screen.
void QuickPreview::reload(const QStringList& paths) {
    if (!isShowing() || paths == s_shared->m_items)
        return;
    s_shared->m_items = paths;
    s_shared->showFirst();
}

void QuickPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Arrow keys and the rest move the column's selection; the preview follows.
    if (QWidget* view = m_owner.itemView) {
        // sendEvent() delivers at once and does not take ownership, so a copy on the stack is
        // enough.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       ushort(event->count()));
        QApplication::sendEvent(view, &copy);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tries picture, PDF and text in that order and returns at the first that works. Whatever fails to
// open or decode falls through, at the latest to the icon card, which needs no content.
void QuickPreview::showFirst() {
    if (m_items.isEmpty())
        return;
    const QString path = m_items.first();
    // Qt's file names lose the bytes of a name that is not UTF-8: the file is reached by its own.
    const QByteArray native = NativePath::encode(path).value_or(QByteArray());
    const QFileInfo info(path);
    const QString shownName = NativePath::readable(info.fileName());
    if (m_pdfView)
        m_pdfView->closeDocument();
    setWindowTitle(m_items.size() > 1 ? tr("%1 (1 of %2)").arg(shownName).arg(m_items.size()) : shownName);
    // Only a regular file is read, opened without waiting: a FIFO or device would block here.
    auto file = RegularFile::openNative(native);
    // Stays closed when the path is no regular file; each branch that reads content checks for
    // that.
    QFile content;
    if (file)
        content.setFileName(file->openedPath());
    // With content the name and the bytes decide the type; without it only the extension does, and
    // nothing is opened.
    const QMimeType type = content.open(QIODevice::ReadOnly)
                               ? QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), &content)
                               : QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QSize room = previewSize - QSize(24, 24);
    // Reading starts at byte 0, wherever finding the type left the position.
    if (content.isOpen() && type.name().startsWith(u"image/") && content.seek(0)) {
        QImageReader reader(&content, info.suffix().toLower().toLatin1());
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) {
            // Pictures are only ever shrunk: 3000 by 2000 becomes 696 by 464, while 100 by 100
            // stays as it is.
            const QImage fitted = image.width() > room.width() || image.height() > room.height()
                                      ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                      : image;
            m_picture->setPixmap(QPixmap::fromImage(fitted));
            m_stack->setCurrentWidget(m_picture);
            m_kind = QStringLiteral("picture");
            return;
        }
    }
    if (type.inherits(QStringLiteral("application/pdf"))) {
        // Asked only while there is no view yet. A null answer leaves m_pdfView null, so the next
        // PDF asks again.
        const PdfPages* pages = m_pdfView ? nullptr : PdfPages::loaded();
        if (pages) {
            m_pdfView = pages->makeView(nullptr);
            // The view is made without a parent; adding it to the layout makes it a child of this
            // window, which then owns it.
            m_stack->addWidget(m_pdfView);
        }
        if (m_pdfView && content.isOpen() && m_pdfView->openDocument(file->openedPath())) {
            m_stack->setCurrentWidget(m_pdfView);
            m_kind = QStringLiteral("pdf");
            return;
        }
    }
    if (content.isOpen() && type.inherits(QStringLiteral("text/plain"))) {
        if (content.seek(0)) {
            static_cast<QPlainTextEdit*>(m_textView)
                ->setPlainText(QString::fromUtf8(content.read(largestText)));
            m_stack->setCurrentWidget(m_textView);
            m_kind = QStringLiteral("text");
            return;
        }
    }
    struct stat status {};
    // stat() follows links, so a link to a folder counts as a folder. An empty native name makes
    // it fail, which means no folder.
    const bool folder = ::stat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode);
    const QFileIconProvider icons;
    m_icon->setPixmap((folder ? icons.icon(QFileIconProvider::Folder) : icons.icon(info)).pixmap(128, 128));
    // The label reads this as rich text, so name and type are escaped; a file called "<b>" would
    // otherwise turn into markup.
    QString facts =
        QStringLiteral("<b>%1</b><br>%2").arg(shownName.toHtmlEscaped(), type.comment().toHtmlEscaped());
    if (file)
        facts +=
            QStringLiteral("<br>") + QLocale().formattedDataSize(file->size(), 1, QLocale::DataSizeSIFormat);
    m_facts->setText(facts);
    m_stack->setCurrentWidget(m_card);
    m_kind = QStringLiteral("icon");
}

} // namespace brindlet
