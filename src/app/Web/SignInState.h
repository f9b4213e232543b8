#pragma once

#include "core/Pages/SignInArea.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <optional>

namespace brindlet {

class SignInForm;

// The sign-in bookkeeping that every page view carries for ServerSignIns.
struct SignInState {
    // The view's website data store; none for a store without an identifier.
    std::optional<QUuid> store;
    // Navigations started in the view.
    int load = 0;
    // Whether this load's page has arrived. Until then the engine has no page to reload.
    bool arrived = false;
    // Areas whose form the user cancelled in this load.
    QSet<SignInArea> declined;
    // The area whose known sign-in answered the page's own address in this load.
    std::optional<SignInArea> own;
    // Areas answered with a sign-in in this load: the engine tells of a refusal only by asking
    // again.
    QSet<SignInArea> answered;
    QPointer<SignInForm> form;
};

} // namespace brindlet
