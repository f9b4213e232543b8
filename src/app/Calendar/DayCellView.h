#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;

namespace brindlet {

// One day of the month grid: its number in a circle (red for today, a faint wash when selected)
// and up to four dots in the colours of the calendars with events on it.
class DayCellView : public QWidget {
    Q_OBJECT

public:
    explicit DayCellView(QWidget* parent = nullptr);

    std::function<std::unique_ptr<QMenu>(const QDateTime&)> menuProvider;

    void configure(const QDateTime& day, bool inMonth, bool isToday, bool isSelected,
                   const QList<QColor>& dots);
    const QDateTime& day() const { return m_day; }
    bool inMonth() const { return m_inMonth; }
    bool isToday() const { return m_today; }
    bool isSelected() const { return m_selected; }
    const QList<QColor>& dots() const { return m_dots; }
    // The day circle's square, 22 across, centred at the top.
    QRect circle() const;
    // Highlighted as the day a dragged event would land on.
    bool isDropTarget() const { return m_dropTarget; }
    void setDropTarget(bool target);

signals:
    // A left click (1) or double click (2) on the day.
    void clicked(const QDateTime& day, int clicks);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QDateTime m_day;
    bool m_inMonth = true;
    bool m_today = false;
    bool m_selected = false;
    bool m_configured = false;
    bool m_dropTarget = false;
    QList<QColor> m_dots;
};

} // namespace brindlet
