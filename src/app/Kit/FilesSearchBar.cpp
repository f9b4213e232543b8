/*
 * Wraps a line edit and turns its navigation keys into commands before the field sees them. The
 * event filter maps a key with commandFor and passes it to doCommand, which asks the owner's
 * takeCommand first and then applies the bar's own defaults. A command that nobody handles goes on
 * to the line edit as an ordinary key. Leaving the field either emits movedOut or, with no
 * listener, searches the ancestors for a view to focus.
 */
#include "app/Kit/FilesSearchBar.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <cmath>

namespace brindlet {

namespace {

// Rounds after scaling: 22 points at a text scale of 1.25 give 27.5, so 28.
int scaled(double points) {
    return int(std::round(points * Theme::textScale()));
}

std::optional<FilesSearchBar::Command> commandFor(const QKeyEvent& key) {
    using Command = FilesSearchBar::Command;
    // Shift is not in this mask, so Shift+Tab still arrives as Key_Backtab; combinations with the
    // other modifiers stay with the field.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Up:
        return Command::moveUp;
    case Qt::Key_Down:
        return Command::moveDown;
    case Qt::Key_Left:
        return Command::moveLeft;
    case Qt::Key_Right:
        return Command::moveRight;
    case Qt::Key_Tab:
        return Command::insertTab;
    case Qt::Key_Backtab:
        return Command::insertBacktab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::insertNewline;
    case Qt::Key_Escape:
        return Command::cancel;
    default:
        return std::nullopt;
    }
}

} // namespace

FilesSearchBar::FilesSearchBar(QWidget* parent) : QWidget(parent), m_field(new QLineEdit(this)) {
    QFont font = m_field->font();
    font.setPointSizeF(fontPoints(12));
    m_field->setFont(font);
    m_field->setClearButtonEnabled(true);
    //: Placeholder of the search field over the files
    m_field->setPlaceholderText(tr("Search this folder"));
    m_field->setObjectName(QStringLiteral("files.search"));
    m_field->setAccessibleName(tr("Search files"));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FilesSearchBar::textChanged);
}

int FilesSearchBar::preferredHeight() {
    return scaled(32);
}

bool FilesSearchBar::doCommand(Command command) {
    // Escape skips the owner, so it can clear the text or end the search whatever takeCommand
    // does.
    if (command != Command::cancel && takeCommand && takeCommand(command))
        return true;
    switch (command) {
    case Command::cancel:
        if (!m_field->text().isEmpty())
            m_field->clear(); // reports the empty text through textChanged
        else
            emit ended();
        return true;
    case Command::insertNewline:
    case Command::moveDown:
        moveOut();
        return true;
    default:
        return false;
    }
}

void FilesSearchBar::moveOut() {
    // A listener takes over completely: the focus search below runs only while nothing is
    // connected.
    if (isSignalConnected(QMetaMethod::fromSignal(&FilesSearchBar::movedOut))) {
        emit movedOut();
        return;
    }
    if (!window())
        return;
    // An owner that shows items below the bar names the view in use; else the window takes focus.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        QWidget* target = nullptr;
        // Looking the method up first lets ancestors without it be passed over. One that has it
        // but returns null does not end the search; the next ancestor is tried.
        if (ancestor->metaObject()->indexOfMethod("itemViewInUse()") >= 0 &&
            QMetaObject::invokeMethod(ancestor, "itemViewInUse", Qt::DirectConnection,
                                      Q_RETURN_ARG(QWidget*, target)) &&
            target) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_field->clearFocus();
    window()->setFocus(Qt::OtherFocusReason);
}

void FilesSearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_field->setGeometry(8, 4, std::max(width() - 16, 0), scaled(22));
}

bool FilesSearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const auto command = commandFor(*key)) {
            // This event comes ahead of the key press. Accepting it makes Qt deliver the key to
            // the field as a press, so the command must not run yet or it would run twice.
            if (event->type() == QEvent::ShortcutOverride) {
                // Escape and Return belong to the field, not to window shortcuts.
                if (*command == Command::cancel || *command == Command::insertNewline)
                    event->accept();
                return false;
            }
            if (doCommand(*command))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brindlet
