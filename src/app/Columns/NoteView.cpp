/*
 * Shows a short wrapped text in a tooltip window beside or below its anchor, and tells the owner
 * when to close it. While the note exists it filters the whole application's events, since the
 * keys and clicks that dismiss it go to other widgets. It never closes itself.
 */
#include "app/Columns/NoteView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace brindlet {

NoteView::NoteView(const QString& text, QWidget* anchor)
    : QFrame(anchor ? anchor->window() : nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_anchor(anchor) {
    setObjectName(QStringLiteral("note"));
    setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("note.text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(fontPoints(12));
    label->setFont(font);
    // Measured as wrapped text at most 240 wide, with height to spare; the min below caps a word
    // too long to wrap.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, 240, 10000), Qt::TextWordWrap, text);
    label->setFixedSize(std::min(needed.width(), 240), needed.height());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(label);
    qApp->installEventFilter(this);
}

NoteView::~NoteView() {
    qApp->removeEventFilter(this);
}

void NoteView::showNear(bool right) {
    adjustSize();
    const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    // QRect::right() is the last pixel inside: an anchor at x 100, 20 wide, ends at 119 and the
    // note starts at 123.
    const QPoint at = right ? QPoint(anchor.right() + 4, anchor.center().y() - height() / 2)
                            : QPoint(anchor.center().x() - width() / 2, anchor.bottom() + 4);
    move(at);
    show();
}

bool NoteView::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const bool escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        // Emitted from the event loop, so the owner can delete the note without doing so inside
        // its own filter.
        QTimer::singleShot(0, this, &NoteView::dismissed);
        return escape;
    }
    if (type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside =
            m_anchor && m_anchor->rect().contains(m_anchor->mapFromGlobal(mouse->globalPosition().toPoint()));
        if (!inside)
            QTimer::singleShot(0, this, &NoteView::dismissed);
    }
    return false;
}

} // namespace brindlet
