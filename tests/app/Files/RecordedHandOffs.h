#pragma once

#include "app/Files/FilesController.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace brindlet::test {

// What the files column handed to other applications, by name, as a file manager's hand-off would
// show it.
inline void recordHandOffs(FilesController::Services& services, QStringList& lastOpened) {
    services.open = [&lastOpened](const QList<QUrl>& urls, const QString&) {
        lastOpened.clear();
        for (const QUrl& url : urls)
            lastOpened.append(url.fileName());
    };
    services.reveal = [&lastOpened](const QList<QUrl>& urls) {
        lastOpened.clear();
        for (const QUrl& url : urls)
            lastOpened.append(url.fileName());
        lastOpened.append(QStringLiteral("file manager"));
    };
    services.preview = [&lastOpened](const QStringList& paths) {
        lastOpened = {QStringLiteral("preview")};
        for (const QString& path : paths)
            lastOpened.append(QFileInfo(path).fileName());
    };
}

} // namespace brindlet::test
