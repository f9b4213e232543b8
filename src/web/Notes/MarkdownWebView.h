#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWebEngineView>
#include <optional>

namespace brindlet {

class NoteEditor;

// The web view of the note editor page: obeys the editor's input lock, keeps the page told about
// the keyboard and the pointer, turns command keys into note commands before the page sees them
// and gives the context menu the note's own items.
class MarkdownWebView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit MarkdownWebView(NoteEditor& editor, QWidget* parent = nullptr);
    ~MarkdownWebView() override;

    // Sets the pointer shape the page named for the point under the pointer.
    void showPointer(const QString& name);

    // Undo and Redo as the page last told its history; Find and Select All always.
    Q_INVOKABLE bool validateCommand(const QByteArray& slot) const;

public slots:
    // The Edit menu's commands, taken into the page: it keeps its own undo history and find bar.
    void undo();
    void redo();
    void selectAll();
    void showFind();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool locked() const;
    void watch(QObject* object);
    void reportKeyboardSoon();
    bool keyPressed(QKeyEvent* event);
    // The caret, drawn here over the page: its blinking redraws it alone, where the engine, composing
    // in software, would draw its whole view anew at each blink.
    void placeCaret(std::optional<QRectF> caret);
    void showCaret();

    QPointer<NoteEditor> m_editor;
    bool m_pointerInside = false;
    std::optional<Qt::CursorShape> m_shape;
    QWidget* m_caret = nullptr;
    QTimer* m_blink = nullptr;
    std::optional<QRectF> m_caretAt;
};

} // namespace brindlet
