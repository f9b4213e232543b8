#pragma once

#include "core/Settings/SettingsObservation.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace brindlet {

class LoginBarView;
class LoginItemController;
class SettingsStore;

// Connects the login bar to the login-item controller: the bar's button and ✕ act through the
// controller, and the bar's wording and visibility follow the controller's changes and
// "general.loginBarDismissed". Main thread only.
class LoginBarBinding : public QObject {
    Q_OBJECT

public:
    // `showBar` gets whether the bar is due (the panel body shows it and lays its bars out
    // again); without one the bar itself is shown or hidden. Brings the bar up to date at once.
    LoginBarBinding(LoginItemController& loginItem, SettingsStore& settings, LoginBarView& bar,
                    std::function<void(bool shows)> showBar = {}, QObject* parent = nullptr);

    // Sets the bar's wording and visibility from the controller.
    void update();

private:
    QPointer<LoginItemController> m_loginItem;
    QPointer<LoginBarView> m_bar;
    std::function<void(bool)> m_showBar;
    SettingsObservation m_dismissed;
};

} // namespace brindlet
