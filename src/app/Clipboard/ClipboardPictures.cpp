/*
 * Serves clip pictures from two caches and fills them on demand. A request first checks that the
 * clip is not concealed, then looks in the cache, then has the store read the bytes and a pool
 * thread decode them; the result passes a second check before it is cached and handed out. The
 * store's discarded signal drops a clip's entries from both caches.
 */
#include "app/Clipboard/ClipboardPictures.h"

#include "app/Clipboard/ClipboardStore.h"
#include "core/Await.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent>

namespace brindlet {

namespace {

const QString imageRole = QStringLiteral("image");

} // namespace

ClipboardPictures::ClipboardPictures(ClipboardStore& store)
    : m_store(store), m_images(fullCacheCost), m_rowImages(rowCacheCost) {
    connect(&m_store, &ClipboardStore::discarded, this, &ClipboardPictures::forget);
}

ClipboardPictures::~ClipboardPictures() = default;

// Also when the clip was taken while concealed and has turned so since.
bool ClipboardPictures::isConcealed(const Clip& clip) const {
    if (clip.isConcealed)
        return true;
    const auto current = m_store.history().clip(clip.id);
    return current && current->isConcealed;
}

// Starts no load: an empty result can also mean that the picture is not decoded yet or has been
// pushed out of its cache.
std::optional<QImage> ClipboardPictures::cachedImage(const Clip& clip, Size size) const {
    if (isConcealed(clip))
        return std::nullopt;
    const QCache<QString, QImage>& images = size == Size::full ? m_images : m_rowImages;
    if (const QImage* image = images.object(clip.id))
        return *image;
    return std::nullopt;
}

QFuture<std::optional<QImage>> ClipboardPictures::image(const Clip& clip, Size size) {
    if (isConcealed(clip))
        return readyFuture<std::optional<QImage>>(std::nullopt);
    if (const QImage* cached = cache(size).object(clip.id))
        return readyFuture<std::optional<QImage>>(*cached);
    // Shared, because it must outlive this call; the callbacks keep it alive through answer.
    auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
    promise->start();
    const QString id = clip.id;
    // The bound for the longest side: a 4000 × 3000 picture becomes 1600 × 1200, or 96 × 72 for a
    // row.
    const int maxPixels = size == Size::full ? 1600 : 96;
    const auto answer = [promise](std::optional<QImage> image) {
        promise->addResult(std::move(image));
        promise->finish();
    };
    await<std::optional<QByteArray>>(
        m_store.data(clip, imageRole), this,
        [this, id, size, maxPixels, answer](std::optional<std::optional<QByteArray>> bytes) {
            if (!bytes || !*bytes) {
                answer(std::nullopt);
                return;
            }
            await<std::optional<QImage>>(
                QtConcurrent::run([bytes = **bytes, maxPixels] { return preview(bytes, maxPixels); }), this,
                [this, id, size, answer](std::optional<std::optional<QImage>> decoded) {
                    // The clip can turn concealed during the read and the decoding, so the history
                    // is asked again before anything is cached.
                    const auto current = m_store.history().clip(id);
                    if (!decoded || !*decoded || (current && current->isConcealed)) {
                        answer(std::nullopt);
                        return;
                    }
                    const QImage& image = **decoded;
                    // The cache owns the copy and counts its cost in bytes: 1600 × 1200 at four
                    // bytes a pixel is 7680000, so about 13 such pictures fit in the full cache.
                    cache(size).insert(id, new QImage(image),
                                       qsizetype(image.bytesPerLine()) * image.height());
                    answer(image);
                });
        });
    return promise->future();
}

std::optional<QImage> ClipboardPictures::preview(const QByteArray& bytes, int maxPixels) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The bound is square, so turning the picture upright does not change which side is longest.
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    // Pictures are only ever shrunk. A very thin one keeps at least one pixel: 10000 × 2 bounded
    // by 96 scales to 96 × 0 and is raised to 96 × 1.
    if (size.width() > maxPixels || size.height() > maxPixels)
        reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

void ClipboardPictures::forget(const QString& id) {
    m_images.remove(id);
    m_rowImages.remove(id);
}

void ClipboardPictures::emptyCaches() {
    m_images.clear();
    m_rowImages.clear();
}

} // namespace brindlet
