#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brindlet {

// Which volume a path lies on and how much room it has.
class VolumeFacts {
public:
    virtual ~VolumeFacts() = default;
    // The volume's device number; none when the path cannot be read.
    virtual std::optional<quint64> device(const QString& path) const = 0;
    // Bytes an unprivileged user may still write there; none when unknown.
    virtual std::optional<qint64> availableBytes(const QString& path) const = 0;
};

} // namespace brindlet
