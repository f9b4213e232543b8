#pragma once

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace brindlet {

class PageView;

// Makes page views in a website data store (none: the default store).
class PageViews {
public:
    virtual ~PageViews() = default;
    virtual std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) = 0;
};

} // namespace brindlet
