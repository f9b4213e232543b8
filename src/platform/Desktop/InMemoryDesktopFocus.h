#pragma once

#include "platform/Desktop/DesktopFocus.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace brindlet {

// The desktop of tests and the test mode: the front window is whatever the test says;
// activations and deactivations are written down ("activate <window>", "deactivate"). No real
// window is raised or activated.
class InMemoryDesktopFocus : public DesktopFocus {
public:
    std::optional<FrontWindow> front; // another application's active window
    bool ownFront = false;            // this process has the active window
    bool active = false;              // this application has the keyboard
    QList<quint64> gone;              // windows that can no longer be activated
    QStringList calls;
    QPointer<QWidget> keyboardWith; // the window of ours the window system says has the keyboard
    QPointer<QWidget> ownActivated; // the window of ours last asked to get the keyboard
    quint32 ownActivationTime = 0;  // the user time it was asked with

    std::optional<FrontWindow> frontmostOther() const override { return ownFront ? std::nullopt : front; }
    bool ownProcessFrontmost() const override { return ownFront; }
    bool applicationActive() const override { return active; }
    bool holdsKeyboard(const QWidget& window) const override { return keyboardWith == &window; }
    bool activate(const FrontWindow& window) override {
        if (gone.contains(window.window))
            return false;
        calls << QStringLiteral("activate %1").arg(window.window);
        front = window;
        ownFront = false;
        active = false;
        return true;
    }
    void deactivate() override {
        calls << QStringLiteral("deactivate");
        active = false;
    }
    void activateOwn(QWidget& window, quint32 userTime = 0) override {
        ownActivated = &window;
        ownActivationTime = userTime;
    }
};

} // namespace brindlet
