#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace brindlet {

// The clipboard as the tools use it: what they copy and the files they paste. Every write goes
// through the clipboard column's monitor when there is one, so that it is never taken for another
// application's copy. Main thread only.
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;

    virtual void copyText(const QString& text) = 0;
    // Offers the files as a file manager does: a URI list, and a copy for GNOME's file managers.
    virtual void copyFiles(const QStringList& paths) = 0;
    // The clipboard holds at least one file.
    virtual bool hasFiles() const = 0;
    // The file paths the clipboard offers now; empty when it offers none.
    virtual QFuture<QStringList> pastedFiles() = 0;
};

} // namespace brindlet
