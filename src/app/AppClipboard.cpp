/*
 * Turns copy requests into writes queued on the clipboard monitor, so the pasteboard is touched
 * only inside the closures handed to that monitor. Questions about files on the clipboard go to
 * the same monitor, and without one they are answered with "none". The monitor is held by a
 * QPointer, so its destruction puts the class back into that state.
 */
#include "app/AppClipboard.h"

#include "app/Clipboard/ClipboardMonitor.h"
#include "platform/Files/NativePath.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace brindlet {

void AppClipboard::attach(ClipboardMonitor* monitor) {
    m_monitor = monitor;
}

void AppClipboard::copyText(const QString& text) {
    if (m_monitor) {
        m_monitor->enqueueWrite([text](Pasteboard& pasteboard) {
            pasteboard.write({{QStringLiteral("text/plain"), text.toUtf8()}});
        });
    } else if (QClipboard* system = QGuiApplication::clipboard()) {
        system->setText(text);
    }
}

void AppClipboard::copyFiles(const QStringList& paths) {
    if (!m_monitor)
        return;
    // The same encoded links go out in two shapes: links a and b give "a\r\nb\r\n" as the URI
    // list, but "copy\na\nb" for the other type.
    QByteArray list;
    QByteArray gnome = "copy";
    for (const QString& path : paths) {
        const QByteArray url = NativePath::url(path).toEncoded();
        list += url + "\r\n";
        gnome += '\n' + url;
    }
    Pasteboard::Contents contents{{QStringLiteral("text/uri-list"), list},
                                  {QStringLiteral("x-special/gnome-copied-files"), gnome}};
    m_monitor->enqueueWrite(
        [contents = std::move(contents)](Pasteboard& pasteboard) { pasteboard.write(contents); });
}

bool AppClipboard::hasFiles() const {
    return m_monitor && m_monitor->hasFiles();
}

QFuture<QStringList> AppClipboard::pastedFiles() {
    return m_monitor ? m_monitor->filePaths() : QtFuture::makeReadyFuture(QStringList());
}

} // namespace brindlet
