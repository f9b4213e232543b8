#pragma once

#include <QWidget>

namespace brindlet {

// The thin line between the notes list and the open note; dragging it sets the list's width.
// Object name "notes.divider".
class SplitDividerView final : public QWidget {
    Q_OBJECT

public:
    explicit SplitDividerView(QWidget* parent = nullptr);

signals:
    // Every move of a drag: the pointer's x in the parent's coordinates.
    void dragged(double x);
    // Once, when the button is released.
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double parentX(const QMouseEvent* event) const;

    bool m_dragging = false;
};

} // namespace brindlet
