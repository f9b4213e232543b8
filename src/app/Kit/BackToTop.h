#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractScrollArea;
class QWidget;
class QPropertyAnimation;
class QVariantAnimation;

namespace brindlet {

class BackToTopButton;

// The round button over a scrolling list that scrolls it back to the top once it is scrolled
// down more than 80 points. Lives with its scroll area; the button lies over the area's viewport,
// centred 8 points below its top.
class BackToTop final : public QObject {
    Q_OBJECT

public:
    explicit BackToTop(QAbstractScrollArea* area);

    // Whether the button may fade and the scroll may glide; unset means they may. Never while
    // headless or hidden.
    std::function<bool()> mayAnimate;

    bool isOn() const { return m_on; }
    // Adds the button the first time; shows or hides it at once after the scroll position.
    void setOn(bool on);
    // How far the visible part lies below the document's top.
    double scrolledDown() const;
    void scrollToTop();
    // Frames the button over the viewport and keeps it in front.
    void place();
    BackToTopButton* button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update(bool animated);
    bool animates() const;

    QAbstractScrollArea* m_area;
    QWidget* m_viewport;
    bool m_on = false;
    BackToTopButton* m_button = nullptr;
    QPointer<QVariantAnimation> m_fade;
    QPointer<QPropertyAnimation> m_scroll;
};

} // namespace brindlet
