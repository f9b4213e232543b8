#pragma once

#include <QWidget>

namespace brindlet {

// A continuous slider that writes only whole steps from its lower bound: by dragging, clicking
// and the arrow keys. It writes nothing when the stepped value is the one it holds.
class SettingsSlider : public QWidget {
    Q_OBJECT

public:
    SettingsSlider(double lower, double upper, double step, QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Shows the value; tells nobody.
    void setValue(double value);
    // Writes the candidate by the step rule; emits valueEdited when it changed.
    void set(double candidate);

    QSize sizeHint() const override;

signals:
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_lower;
    double m_upper;
    double m_step;
    double m_value;
};

} // namespace brindlet
