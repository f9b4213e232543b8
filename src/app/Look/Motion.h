#pragma once

#include <QEasingCurve>
#include <QRect>
#include <functional>

class QPropertyAnimation;
class QVariantAnimation;
class QWidget;

namespace brindlet {

// A change that eases into place: how long it takes and along which curve.
struct Motion {
    int milliseconds = 0;
    QEasingCurve curve;

    static Motion easeOut(int milliseconds);
    static Motion easeInOut(int milliseconds);

    // Whether a change in the widget eases now: never under reduced motion, asked of the look
    // provider at each change, and only in a shown window.
    static bool allowed(const QWidget* widget);
    // Whether the application animates at all: not in headless runs, where no one watches and
    // states must settle at once.
    static bool runs();

    // Moves the view to the frame: along this motion when allowed, else at once. A newer move of
    // the same view replaces the one under way. Answers the running animation, or none.
    QPropertyAnimation* slide(QWidget* view, const QRect& frame) const;
    // Takes the widget from `fromHeight` to the height `target` answers (asked at each step: new
    // rows count only once shown), then leaves its height to its content again: along this motion
    // when allowed, else at once. Meanwhile the content keeps the place it has at that height and
    // the widget's edge only clips it. Answers the running animation, or none.
    QVariantAnimation* resize(QWidget* widget, int fromHeight, std::function<int()> target) const;
    // The height the widget's content asks for at a width.
    static int heightFor(const QWidget* widget, int width);

    // The names the animations carry, for tests.
    static const char* slideName;
    static const char* resizeName;
};

} // namespace brindlet
