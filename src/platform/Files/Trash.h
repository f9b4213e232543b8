#pragma once

#include <QString>
#include <expected>
#include <system_error>

namespace brindlet {

// The user's Trash.
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the item into the Trash and answers where it now is; an empty path when the Trash took
    // it without saying where.
    virtual std::expected<QString, std::error_code> moveToTrash(const QString& path) = 0;
    // Drops the Trash's record of an item that was moved back out of it.
    virtual void forget(const QString& inTrash) = 0;
    // Whether the path is a place in the Trash, where an item only belongs with the Trash's record.
    virtual bool holds(const QString& path) const = 0;
};

} // namespace brindlet
