#pragma once

#include "platform/Apps/FrontApplication.h"
#include "platform/Desktop/X11Windows.h"

#include <QAbstractNativeEventFilter>

namespace brindlet {

// Follows the root window's _NET_ACTIVE_WINDOW. A window names its application by
// _GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE, else by WM_CLASS matched in the index.
class X11FrontApplication final : public FrontApplication, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    X11FrontApplication(X11Windows windows, std::shared_ptr<const ApplicationIndex> index);
    ~X11FrontApplication() override;

    App current() const override { return m_app; }

    // The application a window belongs to, by the rules above.
    App appOf(quint32 window) const;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void update();

    X11Windows m_windows;
    std::shared_ptr<const ApplicationIndex> m_index;
    quint32 m_activeAtom = 0;
    App m_app;
};

} // namespace brindlet
