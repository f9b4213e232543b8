#pragma once

#include "platform/Apps/SchemeHandlers.h"

#include <QStringList>

namespace brindlet {

// Reads the mimeapps.list files in the order the XDG specification gives them, the first that
// names a default winning. A desktop id that could name a path is ignored.
class XdgSchemeHandlers final : public SchemeHandlers {
public:
    // The lists to read, the one that wins first (ApplicationIndex::standardMimeApps() on a desktop).
    explicit XdgSchemeHandlers(QStringList lists);

    std::optional<QString> defaultApplication(const QString& scheme) const override;

private:
    QStringList m_lists;
};

} // namespace brindlet
