/*
 * Writes through QClipboard and counts the changes it signals, so the counter follows the signal
 * and not the call to write(), which returns the value found after setting the clipboard.
 */
#include "platform/Pasteboard/WriteOnlyPasteboard.h"

#include "platform/Pasteboard/PasteboardMime.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brindlet {

WriteOnlyPasteboard::WriteOnlyPasteboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            // QClipboard signals the primary selection here too, which must not count.
            if (mode == QClipboard::Clipboard)
                ++m_changes;
        });
    }
}

qint64 WriteOnlyPasteboard::write(const Contents& contents) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return -1;
    if (contents.isEmpty())
        clipboard->clear(QClipboard::Clipboard);
    else
        clipboard->setMimeData(mimeDataOf(contents), QClipboard::Clipboard);
    return m_changes;
}

} // namespace brindlet
