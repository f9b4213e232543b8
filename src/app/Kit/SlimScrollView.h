#pragma once

#include <QScrollArea>
#include <functional>

class QScrollBar;
class QTimer;

namespace brindlet {

class BackToTop;

// The scroll view of the lists in the columns: no frame or background of its own, slim scrollers
// that lie over the document and hide themselves when the scrolling stops, and on request a round
// button that scrolls back to the top once the list is scrolled down far enough.
class SlimScrollView : public QScrollArea {
    Q_OBJECT

public:
    explicit SlimScrollView(QWidget* parent = nullptr);
    ~SlimScrollView() override;

    // Whether the button may fade and the scroll to the top may glide (false under reduce
    // motion); unset means they may. Never while headless or hidden.
    std::function<bool()> mayAnimate;

    // How far the visible part lies below the document's top; 0 without a document.
    double scrolledDown() const;
    void scrollToTop();

    bool showsBackToTop() const;
    void setShowsBackToTop(bool on);

    // The viewport's width at the last tiling; -1 before the first.
    double tiledWidth() const { return m_tiledWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* makeScroller(QScrollBar* source);
    void reveal(QScrollBar* scroller);
    void hideIdleScrollers();
    void tile();

    double m_tiledWidth = -1;
    BackToTop* m_backToTop;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QTimer* m_hideScrollers = nullptr;
};

} // namespace brindlet
