/*
 * Draws month pictures on a strip whose offset is either set directly or animated. m_offset is
 * where the strip was sent, m_drawn what paintEvent uses; they differ only during a slide.
 */
#include "app/Calendar/MonthSlideView.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace brindlet {

MonthSlideView::MonthSlideView(const QRect& frame, const QMap<int, QPixmap>& pictures, QWidget* parent)
    : QWidget(parent), m_pictures(pictures) {
    setObjectName(QStringLiteral("calendar.monthSlide"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName({});
    setGeometry(frame);
}

MonthSlideView::~MonthSlideView() = default;

void MonthSlideView::setOffset(double offset) {
    m_offset = offset;
    m_drawn = offset;
    update();
}

void MonthSlideView::slide(double target, double seconds, std::function<void()> done) {
    // Stopping before the end does not emit finished, so the `done` of a slide that is replaced is
    // never called.
    if (m_animation)
        m_animation->stop();
    m_done = std::move(done);
    auto* animation = new QVariantAnimation(this);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    animation->setEasingCurve(curve);
    // Starts from the drawn place, so a slide that takes over from another does not jump.
    animation->setStartValue(m_drawn);
    animation->setEndValue(target);
    animation->setDuration(int(std::lround(seconds * 1000)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_drawn = value.toDouble();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        setOffset(target);
        m_animation = nullptr;
        if (m_done) {
            // Moved out and cleared before the call, so `done` may start another slide without its
            // own callback being wiped.
            auto finish = std::move(m_done);
            m_done = nullptr;
            finish();
        }
    });
    m_offset = target;
    // Set before start(), because a slide of no duration can finish inside it and clear the
    // pointer again.
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MonthSlideView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Whole pixels keep the pictures sharp. With a width of 200 and an offset of 50, picture -1 is
    // drawn at -150 and picture 0 at 50.
    const double x = std::round(m_drawn);
    for (auto picture = m_pictures.cbegin(); picture != m_pictures.cend(); ++picture)
        painter.drawPixmap(QRectF(x + picture.key() * width(), 0, width(), height()), picture.value(),
                           QRectF(picture.value().rect()));
}

} // namespace brindlet
