/*
 * Puts files into the shelf folder as copies, moves or aliases once the controller has answered
 * with that folder.
 */
#include "app/Files/ShelfServices.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Files/FilesController.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace brindlet {

ShelfServices::ShelfServices(ServiceTrace& trace) {
    trace.note(QStringLiteral("services.make"));
}

void ShelfServices::send(FilesController& files, ShelfTransfer transfer, const QStringList& paths,
                         std::function<void()> sent) {
    // The answer may come after the controller is gone. The guarded pointer then ends the
    // callback, and `sent` is not called.
    QPointer<FilesController> controller(&files);
    files.shelfFolderForServices([controller, transfer, paths, sent](const std::optional<QString>& shelf) {
        if (!controller || !shelf)
            return;
        switch (transfer) {
        case ShelfTransfer::copy:
            controller->actions().transfer(paths, *shelf, TransferKind::copy);
            break;
        case ShelfTransfer::move:
            controller->actions().transfer(paths, *shelf, TransferKind::move);
            break;
        case ShelfTransfer::alias:
            // The work gets its own copies of the paths and the folder, since `shelf` is only a
            // reference held by this callback.
            controller->actions().run(
                QStringLiteral("Make Alias"), std::nullopt,
                [paths, folder = *shelf](FileWorker& worker) { return worker.makeAliases(paths, folder); });
            break;
        }
        // Follows the request to actions(), whose outcome is not looked at here.
        if (sent)
            sent();
    });
}

} // namespace brindlet
