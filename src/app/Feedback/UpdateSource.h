#pragma once

#include <QString>

namespace brindlet {

// Where this build looks for releases and whose signatures it trusts, fixed when it was
// configured (BRINDLET_UPDATE_FEED, BRINDLET_UPDATE_KEY). Empty when the build has none.
struct UpdateSource {
    QString feedURL;
    // Base64 of the raw Ed25519 public key.
    QString publicKey;

    static UpdateSource configured();
};

} // namespace brindlet
