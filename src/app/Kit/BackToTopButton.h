#pragma once

#include <QAbstractButton>

class QGraphicsOpacityEffect;

namespace brindlet {

// The small round button of a scroll view that scrolls back to the top. It acts on the press
// itself, so the first click into an inactive window already scrolls.
class BackToTopButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit BackToTopButton(QWidget* parent = nullptr);

    // Whether the scroll view currently wants the button shown.
    bool wanted = false;

    double alpha() const;
    void setAlpha(double alpha);

    QSize sizeHint() const override { return {28, 28}; }

signals:
    // A press of the button or an accessibility press.
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeArrow();

    QGraphicsOpacityEffect* m_opacity;
};

} // namespace brindlet
