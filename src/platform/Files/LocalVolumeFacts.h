#pragma once

#include "platform/Files/VolumeFacts.h"

namespace brindlet {

// st_dev and statvfs.
class LocalVolumeFacts : public VolumeFacts {
public:
    std::optional<quint64> device(const QString& path) const override;
    std::optional<qint64> availableBytes(const QString& path) const override;
    // One lookup of each folder, then one call per entry inside it: a drag of many files from one
    // folder costs half the calls and none of the path walks of asking one by one.
    QList<Entry> entries(const QStringList& paths) const override;
};

} // namespace brindlet
