#pragma once

#include "app/Notes/NotesController.h"

#include <QStringList>
#include <QUrl>

namespace brindlet::test {

// What the notes column asks the hand-off to open or show, as the test copy's in-memory one would.
inline void recordHandOffs(NotesController::Services& services, QStringList& lastOpened) {
    services.openOutside = [&lastOpened](const QUrl& url) {
        lastOpened.append(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
        return true;
    };
    services.reveal = [&lastOpened](const QList<QUrl>& files) {
        for (const QUrl& file : files)
            lastOpened.append(QStringLiteral("finder: ") + file.fileName());
    };
}

} // namespace brindlet::test
