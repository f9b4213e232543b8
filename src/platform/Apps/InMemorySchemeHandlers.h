#pragma once

#include "platform/Apps/SchemeHandlers.h"

#include <QHash>

namespace brindlet {

// Scheme handlers of tests and the test mode: whatever the test put in.
class InMemorySchemeHandlers final : public SchemeHandlers {
public:
    std::optional<QString> defaultApplication(const QString& scheme) const override {
        const auto found = handlers.constFind(scheme.toLower());
        return found == handlers.constEnd() ? std::nullopt : std::optional(*found);
    }

    QHash<QString, QString> handlers;
};

} // namespace brindlet
