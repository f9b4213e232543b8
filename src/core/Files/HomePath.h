#pragma once

#include <QString>

namespace brindlet {

// A path as the user reads it: the home folder written "~", matching whole folder names only.
QString abbreviatedHomePath(const QString& path, const QString& home);

} // namespace brindlet
