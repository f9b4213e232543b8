#pragma once

#include "platform/HotKeys/HotKeyService.h"

#include <QAbstractNativeEventFilter>
#include <QMap>

struct xcb_connection_t;

namespace brindlet {

// Hot keys grabbed on the X11 root window through Qt's own xcb connection. Each combination is
// grabbed four times, with and without Caps Lock and Num Lock, so those locks never hide a press.
// Without an X11 display (a Wayland session without XWayland) every registration answers
// "unavailable".
class X11HotKeyService : public HotKeyService, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11HotKeyService(QObject* parent = nullptr);
    ~X11HotKeyService() override;

    bool isAvailable() const override { return m_connection != nullptr; }
    std::expected<quint32, HotKeyError> registerKey(quint32 keySym, quint32 modifiers,
                                                    Handler handler) override;
    void unregisterKey(quint32 id) override;
    quint32 pressTime() const override { return m_pressTime; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        quint8 keyCode;
        quint16 modifiers;
        quint16 numLock; // the Num Lock mask the grab was made with
        Handler handler;
    };
    quint8 keyCodeFor(quint32 keySym) const;
    quint16 numLockMask() const;
    void ungrab(quint8 keyCode, quint16 modifiers, quint16 numLock);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_nextId = 1;
    quint32 m_pressTime = 0;
    QMap<quint32, Grab> m_grabs;
};

} // namespace brindlet
