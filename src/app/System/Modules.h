#pragma once

#include <QString>

namespace brindlet {

// Where a module of ours (a shared library the program loads on first use) is looked for: beside
// the installed executable, or in the build tree for a program that runs from there.
QString modulePath(const QString& fileName);

// The named entry of a module, loaded now if it is not, from any thread; nullptr (logged) when the
// module cannot be loaded. A module stays loaded.
QFunctionPointer moduleEntry(const QString& fileName, const char* entry);

} // namespace brindlet
