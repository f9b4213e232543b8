/*
 * Collects a text and an optional name in a pop-up and reports them through one signal. Add,
 * Cancel, Return, Escape and the hiding of the window all end in finish(), which lets only the
 * first result out. The form does not hide itself after Add or Cancel; whoever receives the signal
 * does that. Since the finished state is not reset, a form object serves for one answer.
 */
#include "app/Clipboard/NewFavoriteForm.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

namespace brindlet {
namespace {

constexpr int formWidth = 280;
constexpr int formHeight = 190;

// The size goes through fontPoints() first, so sizes here are given in the design's units and not
// as Qt point sizes.
QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}

// The form's frames are given from its bottom edge up.
QRect fromBottom(int x, int y, int width, int height) {
    // Qt counts y from the top, so the frame is flipped within formHeight. The heading at y 160
    // with height 18 gets its top at 190 - 160 - 18 = 12.
    return {x, formHeight - y - height, width, height};
}

} // namespace

NewFavoriteForm::NewFavoriteForm(QWidget* parent) : QWidget(parent, Qt::Popup) {
    setObjectName(QStringLiteral("clipboard.newFavoriteForm"));
    setFixedSize(formWidth, formHeight);
    m_heading = new QLabel(tr("New Favorite"), this);
    m_heading->setFont(systemFont(13, QFont::DemiBold));
    m_heading->setGeometry(fromBottom(14, 160, 252, 18));
    m_textView = new QPlainTextEdit(this);
    m_textView->setFont(systemFont(12));
    m_textView->setObjectName(QStringLiteral("clipboard.newFavorite.text"));
    m_textView->setGeometry(fromBottom(14, 76, 252, 76));
    // Tab then moves on to the name field; otherwise the text area would type a tab character.
    m_textView->setTabChangesFocus(true);
    m_nameField = new QLineEdit(this);
    //: The favourite's short name
    m_nameField->setPlaceholderText(tr("Name (optional)"));
    m_nameField->setObjectName(QStringLiteral("clipboard.newFavorite.name"));
    m_nameField->setGeometry(fromBottom(14, 44, 252, 22));
    //: Adds the new favourite
    m_add = new QPushButton(tr("Add"), this);
    m_add->setDefault(true);
    m_add->setGeometry(fromBottom(196, 10, 70, 26));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setGeometry(fromBottom(120, 10, 76, 26));
    connect(m_add, &QPushButton::clicked, this, &NewFavoriteForm::addClicked);
    connect(m_cancel, &QPushButton::clicked, this, &NewFavoriteForm::cancelClicked);
    // Return reaches the focused field first: the text area would type a line break with it.
    for (QWidget* field : std::initializer_list<QWidget*>{m_textView, m_nameField, m_add, m_cancel})
        field->installEventFilter(this);
}

void NewFavoriteForm::setTitle(const QString& title) {
    m_heading->setText(title.isEmpty() ? tr("New Favorite") : title);
}

// Must run after the caller has set up the form, since it shows it at once. Without an anchor the
// form goes to the point (0, 0).
void NewFavoriteForm::popUp(QWidget* anchor) {
    QPoint at;
    if (anchor) {
        const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        at = QPoint(bottom.x() - formWidth / 2, bottom.y() + 4);
        if (const QScreen* screen = anchor->screen()) {
            const QRect room = screen->availableGeometry();
            // Keeps the form on the screen sideways: under an anchor centred at x 100 it would
            // start at 100 - 140 = -40, and on a screen beginning at 0 it is moved to 0. The inner
            // max keeps the upper bound from falling below the lower one on a screen narrower than
            // the form, which std::clamp does not allow.
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - formWidth)));
        }
    }
    move(at);
    show();
    m_textView->setFocus(Qt::PopupFocusReason);
}

// Trims the name at both ends, so "  Greeting " becomes "Greeting", and a name of nothing but
// spaces and tabs counts as no name. The text is passed on as typed, even when it is empty.
void NewFavoriteForm::addClicked() {
    QString name = m_nameField->text();
    // Spaces and tabs only: other white space is part of what was typed.
    while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
        name.chop(1);
    finish(
        std::pair{m_textView->toPlainText(), name.isEmpty() ? std::nullopt : std::optional<QString>(name)});
}

void NewFavoriteForm::cancelClicked() {
    finish(std::nullopt);
}

void NewFavoriteForm::finish(const Result& result) {
    if (m_done)
        return;
    // Set before the signal goes out: a receiver that closes the form in its slot causes a
    // hideEvent, which comes back here as a cancel while the signal is still being delivered.
    m_done = true;
    emit finished(result);
}

bool NewFavoriteForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Enter on the number pad carries KeypadModifier; without it both keys are treated alike.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Shift+Return is how a line break is typed in the text area. This test has to stand before
    // the next one, which takes Shift+Return as Add in the other fields.
    if (watched == m_textView && modifiers == Qt::ShiftModifier) {
        m_textView->textCursor().insertText(QStringLiteral("\n"));
        m_textView->ensureCursorVisible();
        return true;
    }
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        addClicked();
        return true;
    }
    // Return with Ctrl, Alt or Meta is left to the focused widget.
    return QWidget::eventFilter(watched, event);
}

// Gets the keys that the focused child did not use, and those sent to the form itself. Escape is
// handled here and not passed to QWidget, which would close a pop-up by itself.
void NewFavoriteForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancelClicked();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        addClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Also runs when the caller hides the form after Add. The result is already out by then, so this
// cancel is dropped.
void NewFavoriteForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // An outside click closes the pop-up: that is a cancel.
    cancelClicked();
}

} // namespace brindlet
