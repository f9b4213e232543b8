#include "platform/Memory/PhysicalMemory.h"

#include <QFile>

namespace brindlet {

quint64 PhysicalMemory::total(const QString& meminfo) {
    QFile file(meminfo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // A /proc file has the size 0, so atEnd() holds before the first line: read until none comes.
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (!line.startsWith("MemTotal:"))
            continue;
        // "MemTotal:       16316412 kB"
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        bool ok = false;
        const quint64 kibibytes = parts.value(0).toULongLong(&ok);
        return ok ? kibibytes * 1024 : 0;
    }
    return 0;
}

} // namespace brindlet
