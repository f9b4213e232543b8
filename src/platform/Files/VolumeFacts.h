#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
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

    // What a drag needs of each entry: whether it is a symbolic link itself, and the device of what
    // it names (links followed; none when it cannot be read).
    struct Entry {
        bool isLink = false;
        std::optional<quint64> device;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    virtual QList<Entry> entries(const QStringList& paths) const {
        QList<Entry> result;
        for (const QString& path : paths)
            result.append({QFileInfo(path).isSymLink(), device(path)});
        return result;
    }
};

} // namespace brindlet
