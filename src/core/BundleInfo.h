#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace brindlet {

// The running build's identity as fixed when it was configured: the bundle identifier of its
// flavour and the information keys (version, build, "BrindletCommit", "BrindletBuiltAt").
struct BundleInfo {
    std::optional<QString> bundleIdentifier;
    // Absent for a bundle without an information dictionary.
    std::optional<QMap<QString, QVariant>> infoDictionary;

    static BundleInfo main();
};

} // namespace brindlet
