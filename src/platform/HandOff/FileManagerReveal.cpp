/*
 * Asks the file manager over the session bus to show local files, and opens a folder instead when
 * no proper reply comes.
 */
#include "platform/HandOff/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUuid>

namespace brindlet {

void FileManagerReveal::show(const QList<QUrl>& files) {
    QStringList uris;
    for (const QUrl& url : files) {
        if (url.isLocalFile())
            uris.append(url.toString(QUrl::FullyEncoded));
    }
    if (uris.isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the URIs and a startup id, for which a fresh UUID is passed.
    call << uris << QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Blocks the caller for up to 2000 ms. An error or a timeout comes back as another message
    // type and leads to the fallback below.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    const QString folder = QFileInfo(QUrl(uris.first()).toLocalFile()).absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace brindlet
