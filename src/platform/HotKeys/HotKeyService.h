#pragma once

#include "platform/HotKeys/HotKeyError.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <functional>
#include <memory>

namespace brindlet {

// System-wide keyboard shortcuts. Keys are X11 keysyms and modifier masks (ShiftMask,
// ControlMask, Mod1Mask for Alt, Mod4Mask for Super), whatever the implementation.
// Main thread only: registration, removal and the handlers all run there.
class HotKeyService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    using QObject::QObject;
    ~HotKeyService() override = default;

    virtual bool isAvailable() const = 0;
    // Every call takes a new id, whether or not it succeeds; ids are never reused.
    virtual std::expected<quint32, HotKeyError> registerKey(quint32 keySym, quint32 modifiers,
                                                            Handler handler) = 0;
    virtual void unregisterKey(quint32 id) = 0;
    // The X server time of the press whose handler runs now, so that a window it opens can ask
    // for the keyboard as the user's own action; 0 when unknown.
    virtual quint32 pressTime() const { return 0; }

    // Grabs on the X server; without an X11 display every registration answers "unavailable".
    static std::unique_ptr<HotKeyService> make();

    // The shortcuts (by id) whose keys another client kept through every try of a WaitingHotKey.
    const QSet<QString>& takenForGood() const { return m_takenForGood; }
    void setTakenForGood(const QString& shortcutID, bool taken);

signals:
    void takenForGoodChanged();

private:
    QSet<QString> m_takenForGood;
};

} // namespace brindlet
