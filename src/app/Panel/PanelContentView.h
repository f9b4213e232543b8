#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace brindlet {

// The panel window's content: holds the panel's body and moves it. Hidden, the body sits just
// above the panel's top edge; shown, it fills the panel. The window follows every step through
// motionChanged (the window itself grows and shrinks with the body, so nothing needs a translucent
// window). Under reduced motion the body stands still and fades instead.
// Main thread only.
class PanelContentView : public QWidget {
    Q_OBJECT

public:
    // The slide curves: a fast start that settles gently, and a slow start that leaves quickly.
    static constexpr double showCurve[4] = {0.2, 0.85, 0.25, 1.0};
    static constexpr double hideCurve[4] = {0.4, 0.0, 0.9, 0.6};

    explicit PanelContentView(QWidget* parent = nullptr);
    ~PanelContentView() override;

    // The body; the view takes it over and keeps it at the panel's full height.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

    // The panel's full height; the hidden position is one full height up.
    void setFullHeight(int height);
    int fullHeight() const { return m_fullHeight; }

    // How far the body is lifted (0 shown, fullHeight hidden) and its opacity.
    double lift() const { return m_lift; }
    double opacity() const { return m_opacity; }

    // Hidden at once, at opacity 1, with the subtree laid out at the current height.
    void prepareHidden();
    // Moves (or fades, under reduced motion) to shown or hidden from where the body is now; the
    // completion runs once when the motion ends, never after removeSlideAnimation() or a newer
    // slide. A duration of zero, and headless runs, finish at once.
    void slide(bool shown, double duration, bool reduceMotion, std::function<void()> completion);
    // Stops the motion, leaving the body where the motion was headed.
    void removeSlideAnimation();
    bool isSliding() const;

signals:
    // Every change of lift or opacity.
    void motionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setMotion(double lift, double opacity);
    void placeBody();
    void stop();
    void finish(quint64 generation, std::function<void()> completion);

    QPointer<QWidget> m_body;
    int m_fullHeight = 400;
    double m_lift = 0;
    double m_opacity = 1;
    double m_targetLift = 0;
    double m_targetOpacity = 1;
    QVariantAnimation* m_slide = nullptr;
    QVariantAnimation* m_fade = nullptr;
    quint64 m_generation = 0;
};

} // namespace brindlet
