#pragma once

#include "core/Clipboard/ClipKind.h"
#include "core/Clipboard/ClipText.h"
#include "core/Clipboard/PixelSize.h"
#include "core/JSONValue.h"
#include "core/Values/RareOptional.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

class QDebug;

namespace brindlet {

// One entry of the clipboard history: something copied (or typed in as a favourite).
struct Clip {
    // Limits of a stored clip, in user-perceived characters unless said otherwise.
    static constexpr qsizetype idLimit = 64;
    static constexpr qsizetype hashLimit = 128;
    static constexpr qsizetype nameLimit = 80;
    static constexpr qsizetype attachmentNameLimit = 128;
    static constexpr qsizetype previewLimit = 600;
    static constexpr qsizetype textLimit = 52'428'800; // UTF-16 code units

    // A long history holds thousands of clips: the fields that few clips have are held apart, and
    // the small ones sit together.
    QString id;
    ClipKind kind = ClipKind::text;
    bool isHandmade = false;
    bool isConcealed = false;
    QDateTime created;
    QDateTime used;
    ClipText text;
    std::optional<QString> sourceBundleID;
    std::optional<QString> sourceName;
    std::optional<QDateTime> favorited;
    RareOptional<QString> list;
    RareOptional<QString> name;
    QString contentHash;
    QMap<QString, QString> attachments; // role -> file name
    qint64 byteCount = 0;
    RareOptional<PixelSize> imageSize;
    RareOptional<QList<double>> color; // red, green, blue, alpha

    bool isKept() const { return favorited.has_value(); }
    // The list a kept clip is in: its own list, else the built-in favourites.
    std::optional<QString> keptIn() const;
    bool isFavorite() const;
    QList<QUrl> fileURLs() const;
    QString preview() const;
    // The colour the clip shows as a swatch: its colour, or its short text read as one.
    std::optional<QList<double>> swatchColor() const;

    JSONValue json() const;
    static std::optional<Clip> fromJson(const JSONValue& json);
    // A new clip's identifier: an upper-case UUID without braces.
    static QString newID();

    friend bool operator==(const Clip&, const Clip&) = default;
};

QDebug operator<<(QDebug debug, const Clip& clip);

} // namespace brindlet
