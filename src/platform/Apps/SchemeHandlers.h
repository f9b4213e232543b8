#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// The desktop's default application for links of a URL scheme: the "x-scheme-handler/<scheme>"
// entry of the user's and the system's mimeapps.list files, as a desktop-file id.
class SchemeHandlers {
public:
    virtual ~SchemeHandlers() = default;
    virtual std::optional<QString> defaultApplication(const QString& scheme) const = 0;
};

} // namespace brindlet
