#pragma once

#include <QString>

namespace brindlet {

// Where a module of ours (a shared library the program loads on first use) is looked for: beside
// the installed executable, or in the build tree for a program that runs from there.
QString modulePath(const QString& fileName);

} // namespace brindlet
