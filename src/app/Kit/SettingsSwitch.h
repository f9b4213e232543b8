#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace brindlet {

// The settings' on/off switch: a 38 × 22 track with a knob, taking clicks up to 5 px beyond it
// (the widget is the padded rectangle).
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int margin = 5;
    static constexpr QSize face{38, 22};

    explicit SettingsSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the knob is, from 0 (off) to 1 (on); moves while the switch animates.
    double knobPosition() const { return m_knob; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    double m_knob = 0;
    QVariantAnimation* m_animation;
};

} // namespace brindlet
