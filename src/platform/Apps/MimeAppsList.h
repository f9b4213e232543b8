#pragma once

#include <QString>
#include <QStringList>

namespace brindlet {

// The desktop-file ids (without ".desktop") that one mimeapps.list file gives for the type under
// [Default Applications], in its order; nothing when the file cannot be read.
QStringList mimeAppsDefaults(const QString& path, const QString& mimeType);
// The same for any group: "Added Associations", "Removed Associations".
QStringList mimeAppsGroup(const QString& path, const QString& group, const QString& mimeType);

} // namespace brindlet
