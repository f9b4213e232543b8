#pragma once

#include <QString>
#include <QtGlobal>

namespace brindlet {

// The machine's physical memory in bytes, from MemTotal of /proc/meminfo; 0 when unknown.
struct PhysicalMemory {
    static quint64 total(const QString& meminfo = QStringLiteral("/proc/meminfo"));
};

} // namespace brindlet
