#pragma once

#include <QString>

namespace brindlet {

// An atomic save writes ".<file>XXXXXX" and renames it over the file; a process ended between the
// two leaves it behind. Removes those leftovers from the folder, and those of earlier versions
// ("<file>.XXXXXX"): they never replace the file, since nothing says they were complete.
void removeUnfinishedSaves(const QString& folder, const QString& fileName);

// Whether `name` is what a save of `fileName` writes before it takes the file's place.
bool isUnfinishedSave(QStringView name, const QString& fileName);

} // namespace brindlet
