/*
 * Runs one rename in a field laid over the item's name. Each change of the text calls grow(),
 * which widens the field around its first centre. Return, Escape, loss of focus and commit() all
 * meet in finish(), where the first call decides the outcome, hides the editor and signals the
 * result.
 */
#include "app/Files/RenameEditor.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Files/FileNames.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QTimer>

namespace brindlet {

RenameEditor::RenameEditor(const QString& name, const QRect& frame, QWidget* host, QWidget* covered)
    : QLineEdit(name, host), m_host(host), m_covered(covered), m_startWidth(frame.width()),
      m_centre(frame.center().x()) {
    setObjectName(QStringLiteral("files.rename"));
    QFont font = this->font();
    font.setPointSizeF(fontPoints(11));
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setGeometry(frame);
    if (m_covered)
        m_covered->hide();
    connect(this, &QLineEdit::textChanged, this, &RenameEditor::grow);
    selectBaseName();
    show();
    setFocus(Qt::OtherFocusReason);
    grow();
}

// Brings the covered widget back also when the editor is destroyed without finish(), for example
// together with its host.
RenameEditor::~RenameEditor() {
    if (m_covered)
        m_covered->show();
}

void RenameEditor::selectBaseName() {
    const auto parts = FileNames::split(text());
    setSelection(0, int(parts.base.size()));
}

int RenameEditor::grownWidth(int startWidth, int hostWidth, int textWidth) {
    // From 80 in a host of 200, a text of 150 gives 166 and a text of 300 stops at 192. The result
    // is never below the start width, even in a narrower host.
    return std::min(std::max(startWidth, hostWidth - 8), std::max(startWidth, textWidth + 16));
}

void RenameEditor::grow() {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int width = grownWidth(m_startWidth, m_host ? m_host->width() : m_startWidth, textWidth);
    int x = m_centre - width / 2;
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs when the field is
    // wider than the host.
    if (m_host)
        x = std::clamp(x, 0, std::max(m_host->width() - width, 0));
    setGeometry(x, y(), width, height());
}

void RenameEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finish(true, true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        finish(false, false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void RenameEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A pop-up (the input method's, a menu) takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        finish(true, false);
}

void RenameEditor::finish(bool commit, bool byReturn) {
    if (m_ended)
        return;
    // Set before the focus moves and the field hides: both can bring focusOutEvent() back in here,
    // and after Escape that would commit the name.
    m_ended = true;
    const QString typed = text();
    // Return and Escape hand the keyboard back to the items; a click elsewhere keeps its target.
    if (hasFocus() && m_host && m_host->window()->isVisible()) {
        QWidget* back = m_host;
        // When the host is a scroll area's viewport, the area itself takes the keyboard.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(m_host->parentWidget());
            area && area->viewport() == m_host)
            back = area;
        back->setFocus(Qt::OtherFocusReason);
    }
    hide();
    if (m_covered)
        m_covered->show();
    // A receiver may open a new editor; this one goes once the event is over.
    deleteLater();
    if (commit)
        emit committed(typed, byReturn);
    emit ended();
}

} // namespace brindlet
