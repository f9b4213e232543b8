#pragma once

#include <QFrame>
#include <QPointer>

namespace brindlet {

// The small note that explains why a tool cannot be turned on or off. It stays until a click
// away from its anchor or any key; Escape goes no further than the note.
class NoteView : public QFrame {
    Q_OBJECT

public:
    NoteView(const QString& text, QWidget* anchor);
    ~NoteView() override;

    // Beside the anchor (to its right) or below it.
    void showNear(bool right);

signals:
    // A click away from the anchor or a key: the owner closes the note.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};

} // namespace brindlet
