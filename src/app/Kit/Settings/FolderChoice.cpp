/*
 * Asks for a folder through the dialogs service and builds the reference and display name for a
 * chosen path.
 */
#include "app/Kit/Settings/FolderChoice.h"

#include "platform/Dialogs/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

namespace brindlet::FolderChoice {

void choose(Dialogs& dialogs, QWidget* window, QObject* owner, const QString& prompt, const QString& message,
            std::function<void(const QString& path)> then) {
    OpenPanel panel;
    panel.prompt = prompt;
    panel.message = message;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    // The panel may outlive the pane.
    QPointer<QObject> alive(owner);
    // The callback holds a guarded pointer rather than the bare owner, so a late answer is dropped
    // once the owner is destroyed. An empty path is dropped too.
    dialogs.choose(panel, window, [alive, then = std::move(then)](const QString& path) {
        if (alive && !path.isEmpty())
            then(QDir::cleanPath(path));
    });
}

FolderReference reference(const QString& path, const QString& name) {
    // The id is new on each call, so two references to the same path stay distinct.
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return FolderReference{std::move(id), name, path.toUtf8(), path};
}

QString folderName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A root such as "/" has no last component, so the path itself is shown.
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

} // namespace brindlet::FolderChoice
