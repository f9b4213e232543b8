#pragma once

#include "platform/Files/VolumeFacts.h"

namespace brindlet {

// st_dev and statvfs.
class LocalVolumeFacts : public VolumeFacts {
public:
    std::optional<quint64> device(const QString& path) const override;
    std::optional<qint64> availableBytes(const QString& path) const override;
};

} // namespace brindlet
