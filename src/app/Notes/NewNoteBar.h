#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace brindlet {

// The bar on top of the notes list: how many notes there are and a New Note button, which goes
// when the bar is too narrow for it. Object name "notes.newNoteBar".
class NewNoteBar final : public QWidget {
    Q_OBJECT

public:
    explicit NewNoteBar(QWidget* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    QLabel* countLabel() const { return m_label; }
    QPushButton* button() const { return m_button; }

    // round(34 × s): the bar's height.
    static int preferredHeight();

signals:
    void newNoteRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCount();
    void layOut();

    QLabel* m_label;
    QPushButton* m_button;
    int m_count = 0;
};

} // namespace brindlet
