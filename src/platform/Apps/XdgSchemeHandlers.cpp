/*
 * Finds the desktop file that opens a URL scheme: the first valid id named in the mimeapps lists
 * wins, and nullopt means that no list names one.
 */
#include "platform/Apps/XdgSchemeHandlers.h"

#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/MimeAppsList.h"

namespace brindlet {

XdgSchemeHandlers::XdgSchemeHandlers(QStringList lists) : m_lists(std::move(lists)) {}

std::optional<QString> XdgSchemeHandlers::defaultApplication(const QString& scheme) const {
    // Lowercased, so that "MAILTO" asks for x-scheme-handler/mailto.
    const QString type = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    for (const QString& list : m_lists)
        for (const QString& id : mimeAppsDefaults(list, type))
            if (ApplicationIndex::isValidID(id))
                return id + QStringLiteral(".desktop");
    return std::nullopt;
}

} // namespace brindlet
