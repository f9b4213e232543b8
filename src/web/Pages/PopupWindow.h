#pragma once

#include <QWidget>
#include <memory>

namespace brindlet {

class WebPageView;

// A window that a page opened: titled, closable and resizable, above other windows, showing a
// page view of its own. It goes when closed.
class PopupWindow final : public QWidget {
    Q_OBJECT

public:
    explicit PopupWindow(std::unique_ptr<WebPageView> view);
    ~PopupWindow() override;

    WebPageView& view() const { return *m_view; }

signals:
    // The window manager gave the window its frame (the title bar's size is known from now on).
    void framed();
    // The window has a new native window, or Qt showed it again: hints the window manager read from
    // the old one are gone, and Qt clears some when it shows a window.
    void nativeWindowChanged();

protected:
    bool event(QEvent* event) override;

private:
    void nativeShown(bool visible);

    std::unique_ptr<WebPageView> m_view;
    bool m_framed = false;
};

} // namespace brindlet
