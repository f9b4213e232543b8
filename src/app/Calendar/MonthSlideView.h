#pragma once

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace brindlet {

// Pictures of whole months side by side on a strip over the month's days; moving the strip is
// the slide the user sees. Place 0 is the month shown when it was made, -1 the one before, +1
// the one after. Mouse events pass through to the month beneath.
class MonthSlideView : public QWidget {
    Q_OBJECT

public:
    MonthSlideView(const QRect& frame, const QMap<int, QPixmap>& pictures, QWidget* parent);
    ~MonthSlideView() override;

    double offset() const { return m_offset; }
    bool isSliding() const { return m_animation != nullptr; }
    // Moves the strip at once, following the fingers.
    void setOffset(double offset);
    // Moves the strip to `target` with a fast start and a long gentle stop, then calls `done`.
    void slide(double target, double seconds, std::function<void()> done);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMap<int, QPixmap> m_pictures;
    double m_offset = 0; // where the strip was last sent
    double m_drawn = 0;  // where it is drawn now
    QPointer<QVariantAnimation> m_animation;
    std::function<void()> m_done;
};

} // namespace brindlet
