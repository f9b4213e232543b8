#pragma once

#include <QWidget>

namespace brindlet {

class ClipRowView;
struct AdaptiveColor;

// The ground under a clip row. In the clipboard column it draws the current clip's highlight, the
// separator and the look of a row lifted for dragging; in the history window, the chosen row.
class ClipTableRowView : public QWidget {
    Q_OBJECT

public:
    enum class Ground { column, window };

    static AdaptiveColor currentFill();

    explicit ClipTableRowView(Ground ground = Ground::column, QWidget* parent = nullptr);

    ClipRowView* row() const { return m_row; }
    Ground ground() const { return m_ground; }
    bool isCurrent() const { return m_current; }
    bool isLast() const { return m_last; }
    bool isLifted() const { return m_lifted; }
    void setFlags(bool current, bool last, bool lifted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ClipRowView* m_row;
    Ground m_ground;
    bool m_current = false;
    bool m_last = false;
    bool m_lifted = false;
    bool m_selected = false;
};

} // namespace brindlet
