#pragma once

#include <QWidget>

namespace brindlet {

// A top-level window that nothing pulls back onto a real screen while headless, so it stays
// where it is put, even on the test mode's virtual display far outside every screen. On X11 the
// one that would move it is the window manager, so a headless staying window bypasses it.
class StayingWindow : public QWidget {
    Q_OBJECT
public:
    explicit StayingWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
};

} // namespace brindlet
