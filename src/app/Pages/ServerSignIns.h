#pragma once

#include <QFuture>

namespace brindlet {

// The sign-ins web servers asked for in page web views, on their way to the keychain.
class ServerSignIns {
public:
    // Returns once the sign-ins still waiting are written, or after one second at the latest.
    QFuture<void> flush();
};

} // namespace brindlet
