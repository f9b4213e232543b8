/*
 * Converts the view settings of all folder tabs to and from one JSON object with a member for each
 * tab. The object as a whole must be acceptable, but each member is then judged alone, so one bad
 * view doesn't cost the others.
 */
#include "core/Files/FolderTabViews.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>

namespace brindlet {

JSONValue FolderTabViews::json() const {
    JSONValue::Object object;
    for (auto it = views.cbegin(); it != views.cend(); ++it)
        object.insert(it.key(), it->json());
    return object;
}

std::optional<FolderTabViews> FolderTabViews::fromJson(const JSONValue& value) {
    const auto object = value.objectValue();
    // Counts members before bad ones are dropped: 65 give nothing, even if only 60 are readable.
    if (!object || object->size() > maximumTabs)
        return std::nullopt;
    FolderTabViews result;
    for (auto it = object->cbegin(); it != object->cend(); ++it) {
        // An identifier that is empty or too long drops its view, however valid that is.
        if (it.key().isEmpty() || !UserCharacters::fits(it.key(), maximumTabIDLength))
            continue;
        if (const auto view = FilesView::fromJson(*it))
            result.views.insert(it.key(), *view);
    }
    return result;
}

QDebug operator<<(QDebug debug, const FolderTabViews& views) {
    return debugJSON(debug, "FolderTabViews", views.json());
}

} // namespace brindlet
