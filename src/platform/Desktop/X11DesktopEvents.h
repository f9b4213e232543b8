#pragma once

#include "platform/Desktop/DesktopEvents.h"
#include "platform/Desktop/X11Windows.h"

#include <QAbstractNativeEventFilter>
#include <memory>

namespace brindlet {

// Presses in other applications through XInput2 raw button events on the root window (buttons
// only: no keys, no motion), and activations through changes of the root's _NET_ACTIVE_WINDOW.
// A press is another application's when the pointer is over none of our windows.
class X11DesktopEvents : public DesktopEvents, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Nothing outside an X11 session; without XInput2 2.0 presses are not reported (logged).
    static std::unique_ptr<X11DesktopEvents> make();
    ~X11DesktopEvents() override;

    QPointF pointerPosition() const override;
    bool mouseButtonsDown() const override;
    void setWatchingClicks(bool on) override;
    void setWatchingActivations(bool on) override;

private:
    X11DesktopEvents(X11Windows windows, void* display, int opcode);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void activeWindowChanged();
    // Whether the pointer is over a window of ours or the frame the window manager gave it.
    bool ownWindowUnderPointer() const;

    X11Windows m_windows;
    void* m_display;    // Xlib's Display of Qt's connection, for the XInput2 selection
    int m_xinputOpcode; // 0 without XInput2
    quint32 m_activeAtom = 0;
    bool m_clicks = false;
    bool m_activations = false;
    quint32 m_lastActive = 0;
    qint64 m_lastPid = 0;
};

} // namespace brindlet
