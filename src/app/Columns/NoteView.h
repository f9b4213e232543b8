#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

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
    std::function<void()> onDismiss;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};

} // namespace brindlet
