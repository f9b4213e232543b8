#pragma once

#include <QFuture>
#include <QString>
#include <QUuid>
#include <optional>

namespace brindlet {

// The sign-ins web servers asked for in page web views, on their way to the keychain.
class ServerSignIns {
public:
    // Returns once the sign-ins still waiting are written, or after one second at the latest.
    QFuture<void> flush();
    // Forgets the sign-ins remembered for a store (none: the default store), of one registrable
    // domain when one is given.
    void forget(const std::optional<QUuid>& store, const std::optional<QString>& domain = std::nullopt);
    void forgetAll();
};

} // namespace brindlet
