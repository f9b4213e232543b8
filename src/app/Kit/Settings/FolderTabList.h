#pragma once

#include "core/Files/FolderReference.h"

#include <QStackedWidget>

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

signals:
    void moveRequested(int from, int to);
    void removeRequested(const QString& id);

private:
    QWidget* tabRow(const FolderReference& tab);

    const QString m_home;
    ReorderableRows* m_rows;
};

} // namespace brindlet
