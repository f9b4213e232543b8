#pragma once

#include "app/Panel/DesktopFocus.h"

#include <QStringList>

namespace brindlet {

// The desktop of tests and the test mode: the front window is whatever the test says;
// activations and deactivations are written down ("activate <window>", "deactivate").
class InMemoryDesktopFocus : public DesktopFocus {
public:
    std::optional<FrontWindow> front; // another application's active window
    bool ownFront = false;            // this process has the active window
    bool active = false;              // this application has the keyboard
    QList<quint64> gone;              // windows that can no longer be activated
    QStringList calls;

    std::optional<FrontWindow> frontmostOther() const override { return ownFront ? std::nullopt : front; }
    bool ownProcessFrontmost() const override { return ownFront; }
    bool applicationActive() const override { return active; }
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
};

} // namespace brindlet
