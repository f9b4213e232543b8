/*
 * Stands between Qt's input events and the web engine's widgets. An event filter on the view and
 * its child widgets sees each event first and either consumes it, reports it to the NoteEditor or
 * lets it through; while the editor holds an input lock, typing, clicks and drops are consumed.
 * The engine's input widget is a child that serves as the focus proxy, so focus, caret and pointer
 * code ask for that proxy rather than the view. The caret is a small widget over the page, placed
 * when the editor reports a move and blinked by a timer. The view may outlive the editor, so
 * m_editor is tested before use.
 */
#include "web/Notes/MarkdownWebView.h"

#include "app/Notes/Editor/EditingMenu.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "platform/Keys/KeyEvents.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWebEnginePage>

namespace brindlet {

namespace {

// A caret of the text's colour in the look the view shows now.
class CaretLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), parentWidget()->palette().color(QPalette::Text));
    }
};

} // namespace

MarkdownWebView::MarkdownWebView(NoteEditor& editor, QWidget* parent)
    : QWebEngineView(parent), m_editor(&editor) {
    setObjectName(QStringLiteral("notes.editor"));
    //: Screen reader: the note being edited
    setAccessibleName(tr("Note"));
    setMouseTracking(true);
    connect(&editor, &NoteEditor::pointerShapeNamed, this, &MarkdownWebView::showPointer);
    m_caret = new CaretLine(this);
    m_caret->setObjectName(QStringLiteral("notes.caret"));
    // A click on the caret line has to reach the page below it.
    m_caret->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caret->hide();
    m_blink = new QTimer(this);
    connect(m_blink, &QTimer::timeout, this, [this] { m_caret->setVisible(!m_caret->isVisible()); });
    connect(&editor, &NoteEditor::caretMoved, this, &MarkdownWebView::placeCaret);
    connect(qApp, &QApplication::focusChanged, this, &MarkdownWebView::showCaret);
    // Comes after the caret has been made and covers the children that exist by now; later ones
    // are picked up through ChildAdded.
    watch(this);
}

// The keyboard leaves the view while QWidget's destructor runs, after this part of it has gone.
MarkdownWebView::~MarkdownWebView() {
    disconnect(qApp, &QApplication::focusChanged, this, &MarkdownWebView::showCaret);
}

void MarkdownWebView::placeCaret(std::optional<QRectF> caret) {
    m_caretAt = caret;
    showCaret();
}

// Lit after every move, blinking as the desktop's text fields do, while the page has the keyboard.
void MarkdownWebView::showCaret() {
    QWidget* input = focusProxy();
    const bool keyboard = m_caretAt && isActiveWindow() && input && input->hasFocus() && !locked();
    // Stopping the timer first restarts the blink with each move, so the caret does not vanish in
    // the middle of typing.
    m_blink->stop();
    if (!keyboard) {
        m_caret->hide();
        return;
    }
    const double zoom = page() ? page()->zoomFactor() : 1.0;
    // The rectangle is in page units and is scaled by the zoom, with the line centred on x. At
    // zoom 2 and x 100 it starts at 198.8 and is 2.4 wide before rounding. At zoom 0.5 the width
    // of 0.6 is raised to 1, so rounding cannot make the line disappear.
    m_caret->setGeometry(QRectF(m_caretAt->x() * zoom - 0.6 * zoom, m_caretAt->y() * zoom,
                                std::max(1.0, 1.2 * zoom), m_caretAt->height() * zoom)
                             .toRect());
    m_caret->show();
    m_caret->raise();
    // The flash time covers a full cycle of on and off, so each half gets half of it: 1000 ms
    // toggles every 500 ms. With 0 the caret stays lit.
    if (const int flash = QApplication::cursorFlashTime(); flash > 0)
        m_blink->start(flash / 2);
}

// Locks are counted, so input stays blocked until the last one is released. Without an editor
// nothing is locked.
bool MarkdownWebView::locked() const {
    return m_editor && m_editor->inputLocks() > 0;
}

// Walks down the whole widget tree, since an event filter sees only the events of the object it is
// installed on. Installing it again on a watched widget does not make it run twice; Qt only moves
// it to the front.
void MarkdownWebView::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

// The filter sees a focus event before its widget has handled it, so the report waits for the
// event loop, when the focus has settled.
void MarkdownWebView::reportKeyboardSoon() {
    QTimer::singleShot(0, this, [this] {
        if (m_editor)
            m_editor->reportKeyboard();
    });
}

bool MarkdownWebView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        if (m_editor)
            m_editor->reportKeyboard();
    }
    return QWebEngineView::event(event);
}

bool MarkdownWebView::keyPressed(QKeyEvent* event) {
    if (!m_editor)
        return false;
    // A command that perform() declines is not consumed; the key goes on to the Escape test and
    // then to the page.
    if (const auto command = NoteCommands::matching(KeyEvents::press(*event))) {
        if (m_editor->perform(*command))
            return true;
    }
    // Escape during composition belongs to the input method, which cancels its text with it, and
    // Escape with a modifier is left to the page.
    const bool bare = KeyPress::shortcutModifiers(event->modifiers()) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape && bare && !m_editor->isComposing()) {
        m_editor->escape();
        return true;
    }
    return false;
}

bool MarkdownWebView::eventFilter(QObject* watched, QEvent* event) {
    // A menu made with the view as its parent is a window of its own: its keys (Escape that closes
    // it) are its own, never the note's.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != window())
        return QWebEngineView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The child may still be under construction when this event arrives, so its type is asked
        // with isWidgetType() and not with a cast to a derived class.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(child);
        break;
    case QEvent::ShortcutOverride:
        // Accepting the override keeps application shortcuts from firing; the key then comes as a
        // KeyPress, which the lock swallows below.
        if (locked()) {
            event->accept();
            return true;
        }
        // The note's command keys win over the application's shortcuts while the page has the keys.
        if (m_editor && NoteCommands::matching(KeyEvents::press(*static_cast<QKeyEvent*>(event)))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (locked())
            return true;
        if (keyPressed(static_cast<QKeyEvent*>(event)))
            return true;
        // A key that the inner widget leaves unused travels up to the view, which is filtered too.
        // Reporting only at the focus proxy keeps one key press from being told twice. The page
        // still gets the key.
        if (m_editor && watched == focusProxy()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            m_editor->keyForwarded(key->text(), key->key(), key->modifiers());
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // The wheel passes even while locked, so the note can still be scrolled.
        if (locked() && event->type() != QEvent::Wheel)
            return true;
        break;
    case QEvent::MouseButtonPress:
        if (locked())
            return true;
        if (!hasFocus() && static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::MouseButtonRelease:
        if (locked())
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (locked()) {
            // Ignoring the event tells the drag source that nothing can be dropped here; returning
            // true keeps the engine from seeing it.
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (locked()) {
            // The focus change is still under way here, so it is undone from the event loop, and
            // only if the lock is still held by then.
            QTimer::singleShot(0, this, [this] {
                if (locked() && focusProxy())
                    focusProxy()->clearFocus();
            });
        }
        reportKeyboardSoon();
        break;
    case QEvent::FocusOut:
        reportKeyboardSoon();
        break;
    case QEvent::MouseMove:
        // Positions are relative to the watched widget, and a move that a child passes up would
        // arrive a second time at the view, so only the children's moves are reported.
        if (m_editor && watched != this) {
            m_pointerInside = true;
            m_editor->pointerMoved(static_cast<QMouseEvent*>(event)->position());
        }
        break;
    case QEvent::Leave:
        if (m_editor && watched != this) {
            m_pointerInside = false;
            m_editor->pointerMoved(std::nullopt);
        }
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

// A name that comes after the pointer has left is dropped. Names not listed here give the arrow.
void MarkdownWebView::showPointer(const QString& name) {
    if (name.isEmpty() || !m_pointerInside)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (name == QLatin1String("text"))
        shape = Qt::IBeamCursor;
    else if (name == QLatin1String("hand"))
        shape = Qt::PointingHandCursor;
    else if (name == QLatin1String("grab"))
        shape = Qt::OpenHandCursor;
    else if (name == QLatin1String("grabbing"))
        shape = Qt::ClosedHandCursor;
    if (m_shape == shape)
        return;
    m_shape = shape;
    // The cursor goes on the focus proxy because that widget lies under the pointer, and its own
    // cursor would win over the view's.
    if (QWidget* target = focusProxy() ? focusProxy() : this)
        target->setCursor(shape);
}

bool MarkdownWebView::validateCommand(const QByteArray& slot) const {
    if (slot == "undo")
        return m_editor && m_editor->canUndo();
    if (slot == "redo")
        return m_editor && m_editor->canRedo();
    return true;
}

void MarkdownWebView::undo() {
    if (m_editor)
        m_editor->call(QStringLiteral("brin.undo()"));
}

void MarkdownWebView::redo() {
    if (m_editor)
        m_editor->call(QStringLiteral("brin.redo()"));
}

void MarkdownWebView::selectAll() {
    if (m_editor)
        m_editor->call(QStringLiteral("brin.selectAll()"));
}

void MarkdownWebView::showFind() {
    if (m_editor)
        m_editor->find(QStringLiteral("show"));
}

void MarkdownWebView::contextMenuEvent(QContextMenuEvent* event) {
    if (locked())
        return;
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing in the note editor navigates, downloads or opens a link by itself.
    static const QList<QWebEnginePage::WebAction> removed{
        QWebEnginePage::Back,
        QWebEnginePage::Forward,
        QWebEnginePage::Reload,
        QWebEnginePage::ReloadAndBypassCache,
        QWebEnginePage::OpenLinkInThisWindow,
        QWebEnginePage::OpenLinkInNewWindow,
        QWebEnginePage::OpenLinkInNewTab,
        QWebEnginePage::OpenLinkInNewBackgroundTab,
        QWebEnginePage::DownloadLinkToDisk,
        QWebEnginePage::CopyLinkToClipboard,
        QWebEnginePage::DownloadImageToDisk,
        QWebEnginePage::CopyImageUrlToClipboard,
        QWebEnginePage::DownloadMediaToDisk,
        QWebEnginePage::CopyMediaUrlToClipboard,
        QWebEnginePage::ViewSource,
        QWebEnginePage::SavePage,
        QWebEnginePage::InspectElement,
    };
    for (const QWebEnginePage::WebAction action : removed)
        menu->removeAction(pageAction(action));
    EditingMenu::route(*menu, m_editor, pageAction(QWebEnginePage::Undo), pageAction(QWebEnginePage::Redo),
                       pageAction(QWebEnginePage::SelectAll));
    if (m_editor)
        m_editor->adjustContextMenu(*menu);
    // A menu that is not shown is not closed either, so WA_DeleteOnClose would not free it.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

} // namespace brindlet
