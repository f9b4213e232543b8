#pragma once

#include "core/Clipboard/ClipKind.h"
#include "core/Clipboard/PixelSize.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace brindlet {

// One read of the clipboard: everything a clip is made of.
struct ClipCapture {
    struct Attachment {
        QByteArray data;
        QString ext; // the file extension it is stored under: "png" or "html"

        friend bool operator==(const Attachment&, const Attachment&) = default;
    };

    ClipKind kind = ClipKind::text;
    // The plain text, the trimmed link, the picture's caption, the colour as hex text or the file
    // paths one per line.
    QString text;
    QMap<QString, Attachment> attachments; // by role: "image", "html"
    std::optional<PixelSize> imageSize;
    std::optional<QList<double>> color; // red, green, blue, alpha, each 0...1
    QString hash;                       // 64 lower-case hex digits
    qint64 byteCount = 0;
    std::optional<QString> sourceBundleID; // the desktop-entry id of the application
    std::optional<QString> sourceName;
    bool isConcealed = false;
    QDateTime date;
    qint64 changeCount = 0;

    friend bool operator==(const ClipCapture&, const ClipCapture&) = default;
};

} // namespace brindlet
