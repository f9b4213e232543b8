#pragma once

#include "platform/EdgeInput/DropBand.h"

#include <memory>

class QSocketNotifier;

namespace brindlet {

// An input-only X window that speaks the target side of XDND on a display connection of its own:
// it shows nothing with or without a compositor, answers a drag's position with "copy" and
// finishes every drop as refused, so the drop belongs to whatever lies below once the panel opens.
// Unmanaged, so it may lie over the desktop's top bar. Qt's coordinates are taken as the X
// server's (no scaling).
class X11DropBand final : public DropBand {
    Q_OBJECT

public:
    explicit X11DropBand(QObject* parent = nullptr);
    ~X11DropBand() override;

    void show(const QRect& frame) override;
    void hide() override;
    bool isShown() const override { return m_window != 0; }
    QRect frame() const override { return m_frame; }
    // The X window while shown, else 0.
    quint32 window() const { return m_window; }

private:
    struct Connection;

    void readEvents();
    void handleMessage(const void* event);

    std::unique_ptr<Connection> m_x;
    QSocketNotifier* m_notifier = nullptr;
    quint32 m_window = 0;
    QRect m_frame;
};

} // namespace brindlet
