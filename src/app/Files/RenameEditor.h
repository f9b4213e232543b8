#pragma once

#include <QLineEdit>

namespace brindlet {

// The text field laid over an item's name to rename it. Return commits, Escape cancels, leaving
// the field commits without Return; it ends once. It grows with its text up to its host's width.
class RenameEditor : public QLineEdit {
    Q_OBJECT

public:
    // The editor starts at `frame` within `host`; `covered` hides while it edits.
    RenameEditor(const QString& name, const QRect& frame, QWidget* host, QWidget* covered = nullptr);
    ~RenameEditor() override;

    // Ends the editing as leaving the field does: the name is committed.
    void commit() { finish(true, false); }
    // Selects the name without its extension.
    void selectBaseName();
    // min(max(W0, hostWidth − 8), max(W0, textWidth + 16)).
    static int grownWidth(int startWidth, int hostWidth, int textWidth);

signals:
    // The text and whether Return ended the editing.
    void committed(const QString& text, bool byReturn);
    // Sent once, after any commit.
    void ended();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finish(bool commit, bool byReturn);
    void grow();

    QWidget* m_host;
    QWidget* m_covered;
    int m_startWidth;
    int m_centre;
    bool m_ended = false;
};

} // namespace brindlet
