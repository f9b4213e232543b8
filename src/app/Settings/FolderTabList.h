#pragma once

#include "core/Files/FolderReference.h"

#include <QStackedWidget>
#include <functional>

namespace brindlet {

class ReorderableRows;

// The folder tabs of a tool in its settings pane: the tabs in their order, reordered by their
// grips, each with its folder's name, its path ("~" for home) and a remove button; a note when
// there are none.
class FolderTabList : public QStackedWidget {
    Q_OBJECT

public:
    explicit FolderTabList(QString home, QWidget* parent = nullptr);

    void setTabs(const QList<FolderReference>& tabs);
    ReorderableRows* rows() const { return m_rows; }

    std::function<void(int from, int to)> onMove;
    std::function<void(const QString& id)> onRemove;

private:
    QWidget* tabRow(const FolderReference& tab);

    const QString m_home;
    ReorderableRows* m_rows;
};

} // namespace brindlet
