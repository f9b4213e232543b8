#pragma once

#include <QStringList>

namespace brindlet {

// The command line a relaunched copy gets from this process's own.
namespace RelaunchArguments {

// `arguments` starts with the program path, which is left out. "--reset-data" and "--new-user"
// are dropped, the first "--wait-for-pid" with its value too (and "-AppleLanguages" with its
// value when relaunching for a new language), then "--wait-for-pid" and `ownProcessId` follow.
QStringList forNewCopy(const QStringList& arguments, bool forLanguage, qint64 ownProcessId);

} // namespace RelaunchArguments

} // namespace brindlet
