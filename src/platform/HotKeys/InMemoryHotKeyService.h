#pragma once

#include "platform/HotKeys/HotKeyService.h"

#include <QList>
#include <QMap>
#include <QSet>

class QDebug;

namespace brindlet {

// Hot keys for tests and the test mode: a list of registrations and a way to press them.
class InMemoryHotKeyService : public HotKeyService {
    Q_OBJECT
public:
    struct Registration {
        quint32 id;
        quint32 keySym;
        quint32 modifiers;
        friend bool operator==(const Registration&, const Registration&) = default;
    };

    using HotKeyService::HotKeyService;

    bool isAvailable() const override { return m_available; }
    std::expected<quint32, HotKeyError> registerKey(quint32 keySym, quint32 modifiers,
                                                    Handler handler) override;
    void unregisterKey(quint32 id) override;

    void setAvailable(bool available) { m_available = available; }
    // Makes later registrations of this combination fail as held by another application.
    void refuse(quint32 keySym, quint32 modifiers);
    // The other application lets the combination go.
    void release(quint32 keySym, quint32 modifiers);
    QList<Registration> registrations() const;
    // Delivers a press; answers whether a handler ran.
    bool press(quint32 keySym, quint32 modifiers);

private:
    struct Entry {
        Registration registration;
        Handler handler;
    };
    bool m_available = true;
    quint32 m_nextId = 1;
    QMap<quint32, Entry> m_entries;
    QSet<QPair<quint32, quint32>> m_refused;
};

QDebug operator<<(QDebug debug, const InMemoryHotKeyService::Registration& registration);

} // namespace brindlet
