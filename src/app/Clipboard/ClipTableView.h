#pragma once

#include <QByteArray>
#include <QWidget>

namespace brindlet {

class ClipListView;

// The document of the clip list: takes the keyboard for the list's keys, and Edit › Undo and
// Redo of deletions while it has the keyboard.
class ClipTableView : public QWidget {
    Q_OBJECT

public:
    explicit ClipTableView(ClipListView* list, QWidget* parent = nullptr);

    // Undo and Redo only while there is a deletion to undo or redo.
    Q_INVOKABLE bool validateCommand(const QByteArray& slot) const;

public slots:
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClipListView* m_list;
};

} // namespace brindlet
