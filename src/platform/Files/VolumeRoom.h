#pragma once

#include <QString>
#include <optional>

namespace brindlet {

// What downloads ask of the volumes that hold paths.
namespace VolumeRoom {

// Bytes an ordinary user may still write on the volume that holds the path; nothing when unknown.
std::optional<qint64> freeBytes(const QString& path);
// Whether both paths lie on one volume; false when either cannot be told.
bool sameVolume(const QString& a, const QString& b);

} // namespace VolumeRoom

} // namespace brindlet
