#pragma once

#include "core/Files/FolderReference.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace brindlet {

class Dialogs;

// Folders the settings panes take from the user: a folder panel, and the reference kept for the
// folder chosen.
namespace FolderChoice {

// Runs a panel that chooses one folder, as a sheet of `window` when given; `then` gets the folder's
// clean path once confirmed, and only while `owner` lives.
void choose(Dialogs& dialogs, QWidget* window, QObject* owner, const QString& prompt, const QString& message,
            std::function<void(const QString& path)> then);

// A new upper-case UUID, the name, and the path, also as the bookmark: folders are reached by path
// here, and a bookmark is never empty.
FolderReference reference(const QString& path, const QString& name);
// The name the desktop shows for a folder.
QString folderName(const QString& path);

} // namespace FolderChoice

} // namespace brindlet
