#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QMenu;

namespace brindlet {

// The base of a day list's rows: the hover and selection fill, clicks, keys and the context menu.
// Rows are always Tab stops; a click never takes the keyboard focus.
class DayRowView : public QWidget {
    Q_OBJECT

public:
    explicit DayRowView(QWidget* parent = nullptr);

    std::function<std::unique_ptr<QMenu>()> menuProvider;

    virtual int preferredHeight() const = 0;
    virtual QString selectionID() const = 0;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }

signals:
    // A left click: the row asks to be selected.
    void pressed();
    // A double click, Return or Space: the row asks to be opened.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace brindlet
