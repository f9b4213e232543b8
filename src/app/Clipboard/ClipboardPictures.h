#pragma once

#include "core/Clipboard/Clip.h"

#include <QCache>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <optional>

namespace brindlet {

class ClipboardStore;

// The pictures of clips: decoded off the main thread at the size of the detail view or of a row,
// kept in a cache for each size, and never given for a concealed clip. Main thread only.
class ClipboardPictures : public QObject {
    Q_OBJECT

public:
    enum class Size { full, row };

    static constexpr qint64 fullCacheCost = 96LL * 1024 * 1024;
    static constexpr qint64 rowCacheCost = 8LL * 1024 * 1024;

    explicit ClipboardPictures(ClipboardStore& store);
    ~ClipboardPictures() override;

    std::optional<QImage> cachedImage(const Clip& clip, Size size) const;
    QFuture<std::optional<QImage>> image(const Clip& clip, Size size);
    // Decoded no larger than maxPixels on its longest side, turned upright.
    static std::optional<QImage> preview(const QByteArray& bytes, int maxPixels);

    // The clip's pictures are out of date or may no longer show.
    void forget(const QString& id);
    void emptyCaches();

private:
    QCache<QString, QImage>& cache(Size size) { return size == Size::full ? m_images : m_rowImages; }
    bool isConcealed(const Clip& clip) const;

    ClipboardStore& m_store;
    QCache<QString, QImage> m_images;
    QCache<QString, QImage> m_rowImages;
};

} // namespace brindlet
