#pragma once

#include "platform/Pasteboard/PasteboardError.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <expected>
#include <memory>
#include <utility>

namespace brindlet {

// The clipboard the application watches and writes (the desktop's CLIPBOARD selection, never the
// primary one). Formats are MIME names ("text/plain", "image/png", "text/uri-list") or, for
// markers, the names other applications give them ("org.nspasteboard.ConcealedType").
//
// Reads may wait for the application that owns the contents, up to the deadline given: they
// belong on a worker thread, one at a time, never on the main thread. Writes and changeCount()
// are for any thread; write() on the main thread.
class Pasteboard : public QObject {
    Q_OBJECT

public:
    // Formats with their data, in order of preference.
    using Contents = QList<std::pair<QString, QByteArray>>;

    using QObject::QObject;

    // Whether changes made by other applications are seen and can be read here.
    virtual bool canWatch() const = 0;
    // Grows with every change of the contents, ours included.
    virtual qint64 changeCount() const = 0;
    // The formats of the current contents, in the owner's order; empty when the clipboard is empty.
    virtual std::expected<QStringList, PasteboardError> formats(QDeadlineTimer deadline) = 0;
    // `maxBytes` (when not negative) stops the transfer of anything larger: tooLarge.
    virtual std::expected<QByteArray, PasteboardError> data(const QString& format, QDeadlineTimer deadline,
                                                            qint64 maxBytes = -1) = 0;
    // Replaces the contents (empty contents clear the clipboard). Answers the change count of this
    // write, or -1 when the clipboard could not be taken.
    virtual qint64 write(const Contents& contents) = 0;

    // The desktop's clipboard: read through a connection of its own on X11 and XWayland; on a
    // desktop without X11 it can only be written.
    static std::unique_ptr<Pasteboard> make();

signals:
    // The contents changed. It may come from a thread of the pasteboard's own: connect with a
    // context object.
    void changed();
};

} // namespace brindlet
