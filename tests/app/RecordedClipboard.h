#pragma once

#include "app/Environment/ClipboardWriter.h"

#include <QFuture>
#include <QStringList>

namespace brindlet::test {

// A clipboard that keeps what was copied and offers the files a test puts on it.
class RecordedClipboard : public ClipboardWriter {
public:
    void copyText(const QString& text) override { copiedText = text; }
    void copyFiles(const QStringList& paths) override { copiedFiles = paths; }
    bool hasFiles() const override { return !offeredFiles.isEmpty(); }
    QFuture<QStringList> pastedFiles() override { return QtFuture::makeReadyFuture(offeredFiles); }

    QString copiedText;
    QStringList copiedFiles;
    QStringList offeredFiles;
};

} // namespace brindlet::test
