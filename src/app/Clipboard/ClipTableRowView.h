#pragma once

#include <QWidget>

namespace brindlet {

class ClipRowView;
struct AdaptiveColor;

// The ground under a clip row in the column's list: the current clip's highlight, the separator
// and the look of a row lifted for dragging.
class ClipTableRowView : public QWidget {
    Q_OBJECT

public:
    static AdaptiveColor currentFill();

    explicit ClipTableRowView(QWidget* parent = nullptr);

    ClipRowView* row() const { return m_row; }
    bool isCurrent() const { return m_current; }
    bool isLast() const { return m_last; }
    bool isLifted() const { return m_lifted; }
    void setFlags(bool current, bool last, bool lifted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ClipRowView* m_row;
    bool m_current = false;
    bool m_last = false;
    bool m_lifted = false;
};

} // namespace brindlet
