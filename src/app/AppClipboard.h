#pragma once

#include "app/Environment/ClipboardWriter.h"

#include <QPointer>

namespace brindlet {

class ClipboardMonitor;

// The clipboard the tools are handed. It writes through the clipboard column's monitor once that
// exists; before (or without) it, text goes to the desktop's clipboard directly and files are not
// offered.
class AppClipboard : public ClipboardWriter {
public:
    void attach(ClipboardMonitor* monitor);

    void copyText(const QString& text) override;
    void copyFiles(const QStringList& paths) override;
    bool hasFiles() const override;
    QFuture<QStringList> pastedFiles() override;

private:
    QPointer<ClipboardMonitor> m_monitor;
};

} // namespace brindlet
