/*
 * Answers questions about devices and free space from a table filled by setVolume instead of from
 * the disk. Both queries go through one search under the mutex, which returns a copy, so a result
 * stays valid while another thread changes the table.
 */
#pragma once

#include "platform/Files/VolumeFacts.h"

#include <QMap>
#include <mutex>

namespace brindlet {

// Volumes declared by folder: a path belongs to the longest declared folder that holds it.
class InMemoryVolumeFacts : public VolumeFacts {
public:
    void setVolume(const QString& folder, quint64 device, qint64 availableBytes) {
        std::lock_guard guard(m_mutex);
        m_volumes.insert(folder, {device, availableBytes});
    }

    std::optional<quint64> device(const QString& path) const override {
        const auto volume = find(path);
        return volume ? std::optional(volume->device) : std::nullopt;
    }
    std::optional<qint64> availableBytes(const QString& path) const override {
        const auto volume = find(path);
        return volume ? std::optional(volume->available) : std::nullopt;
    }

private:
    struct Volume {
        quint64 device;
        qint64 available;
    };
    std::optional<Volume> find(const QString& path) const {
        std::lock_guard guard(m_mutex);
        std::optional<Volume> found;
        qsizetype length = -1;
        for (auto it = m_volumes.cbegin(); it != m_volumes.cend(); ++it) {
            const QString& folder = it.key();
            // The slash is added before the prefix test so that "/media/a" holds "/media/a/x" but
            // not "/media/ab"; a folder that already ends in one, such as "/", is used as it is.
            const bool holds =
                path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
            if (holds && folder.size() > length) {
                found = it.value();
                length = folder.size();
            }
        }
        return found;
    }

    mutable std::mutex m_mutex;
    QMap<QString, Volume> m_volumes;
};

} // namespace brindlet
