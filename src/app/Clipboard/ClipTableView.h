#pragma once

#include <QWidget>

namespace brindlet {

class ClipListView;

// The document of the clip list: takes the keyboard for the list's keys.
class ClipTableView : public QWidget {
    Q_OBJECT

public:
    explicit ClipTableView(ClipListView* list, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClipListView* m_list;
};

} // namespace brindlet
