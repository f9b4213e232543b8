#include "app/Files/ThumbnailCache.h"
#include "app/Files/PdfPages.h"
#include "app/Look/Theme.h"
#include "core/Await.h"
#include "core/Storage/RegularFile.h"
#include "platform/Files/NativePath.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>
#include <cmath>

namespace brindlet {

namespace {

// Seconds since 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDate = 978307200;
// Images larger than this are not decoded at all, whatever their file claims.
constexpr int allocationLimitMegabytes = 256;

QSize fitted(QSize size, int pixels) {
    if (size.isEmpty())
        return {};
    return size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QString freedesktopSize(int pixels) {
    if (pixels <= 128)
        return QStringLiteral("normal");
    if (pixels <= 256)
        return QStringLiteral("large");
    if (pixels <= 512)
        return QStringLiteral("x-large");
    return QStringLiteral("xx-large");
}

// A picture another program already made, used only while it is as new as the file.
QImage freedesktopThumbnail(const QString& folder, const QString& path,
                            const std::optional<QDateTime>& modified, int pixels) {
    if (!modified)
        return {};
    // Escaped byte by byte, as other programs name a file that is not UTF-8.
    const QByteArray uri = NativePath::url(path).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                         QStringLiteral(".png");
    // The image's own text, not the reader's: the reader splits keys at their colons.
    const auto file = RegularFile::open(QDir(folder).filePath(freedesktopSize(pixels) + u'/' + name));
    if (!file)
        return {};
    const QImage image(file->openedPath(), "PNG");
    if (image.isNull() ||
        image.text(QStringLiteral("Thumb::MTime")) != QString::number(modified->toSecsSinceEpoch()))
        return {};
    return image.scaled(fitted(image.size(), pixels), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage pdfFirstPage(const QString& path, int pixels) {
    const PdfPages* pages = PdfPages::loaded();
    const QImage page =
        pages ? pages->firstPage(path, [pixels](QSize size) { return fitted(size, pixels); }) : QImage();
    if (page.isNull())
        return {};
    // Pages leave their paper out: on white, as printed, the text stays readable in the dark look.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, page);
    return paper;
}

QImage picture(const QString& path, const std::optional<QString>& type, int pixels) {
    // Only a regular file, opened without waiting: a FIFO or device under a picture's name would
    // hold this pooled thread, and with it the quit, until some other program wrote to it.
    const auto file = RegularFile::openNative(NativePath::encode(path).value_or(QByteArray()));
    if (!file)
        return {};
    if (type == u"application/pdf")
        return pdfFirstPage(file->openedPath(), pixels);
    QImageReader reader(file->openedPath(), QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize size = fitted(reader.size(), pixels);
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

struct Request {
    QString path;
    std::optional<QString> type;
    std::optional<QDateTime> modified;
    int pixels = 0;
    double scale = 1;
};

QImage make(const QString& freedesktopFolder, const Request& request) {
    QImage image = freedesktopThumbnail(freedesktopFolder, request.path, request.modified, request.pixels);
    if (image.isNull())
        image = picture(request.path, request.type, request.pixels);
    if (!image.isNull())
        image.setDevicePixelRatio(request.scale);
    return image;
}

} // namespace

ThumbnailCache::ThumbnailCache(const QString& freedesktopFolder, QObject* parent)
    : QObject(parent), m_freedesktopFolder(freedesktopFolder) {
    QImageReader::setAllocationLimit(allocationLimitMegabytes);
}

ThumbnailCache::~ThumbnailCache() = default;

QString ThumbnailCache::standardFreedesktopFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

QImage ThumbnailCache::image(const FileItem& item, double pointSize, double scale, Update update) {
    const QString key = ThumbnailCache::key(item, pointSize);
    const int pixels = std::max(1, int(std::ceil(pointSize * scale)));
    QImage icon = genericIcon(item, pixels);
    icon.setDevicePixelRatio(scale);
    if (const auto cached = m_images.find(key); cached != m_images.end()) {
        m_order.splice(m_order.end(), m_order, *cached);
        return (*cached)->second.isNull() ? icon : (*cached)->second;
    }
    // Folders and items whose content is elsewhere show their icon only.
    if (item.isFolder() || item.cloudStatus != FileItem::CloudStatus::local)
        return icon;
    if (const auto waiting = m_waiting.find(key); waiting != m_waiting.end()) {
        waiting->append(std::move(update));
        return icon;
    }
    m_waiting.insert(key, {std::move(update)});
    const Request request{item.path, item.typeIdentifier, item.modified, pixels, scale};
    // Answered from the event loop, never inside this call, and not at all once the cache is gone.
    await<QImage>(
        QtConcurrent::run([folder = m_freedesktopFolder, request] { return make(folder, request); }), this,
        [this, key](std::optional<QImage> image) { answered(key, image.value_or(QImage())); });
    return icon;
}

void ThumbnailCache::answered(const QString& key, const QImage& image) {
    const QList<Update> waiting = m_waiting.take(key);
    // An item with no picture is remembered too, so that drawing it again asks for none.
    insert(key, image);
    if (image.isNull())
        return;
    for (const Update& update : waiting)
        update(image);
    emit pictureMade(key);
}

void ThumbnailCache::insert(const QString& key, const QImage& image) {
    if (const auto earlier = m_images.find(key); earlier != m_images.end()) {
        m_bytes -= (*earlier)->second.sizeInBytes();
        m_order.erase(*earlier);
        m_images.erase(earlier);
    }
    m_order.emplace_back(key, image);
    m_images.insert(key, std::prev(m_order.end()));
    m_bytes += image.sizeInBytes();
    while (!m_order.empty() && (m_images.size() > maximumCount || m_bytes > maximumBytes)) {
        m_bytes -= m_order.front().second.sizeInBytes();
        m_images.remove(m_order.front().first);
        m_order.pop_front();
    }
}

void ThumbnailCache::empty() {
    m_images.clear();
    m_order.clear();
    m_bytes = 0;
}

QImage ThumbnailCache::genericIcon(const FileItem& item, int pixels) {
    static QHash<QString, QImage> icons;
    const QString type = item.isFolder()
                             ? QStringLiteral("inode/directory")
                             : item.typeIdentifier.value_or(QStringLiteral("application/octet-stream"));
    // Our symbols take the text colour of the look in force: each look has its own.
    const QString iconKey = type + u'|' + QString::number(pixels) + u'|' +
                            QString::number(QApplication::palette().color(QPalette::WindowText).rgba(), 16);
    if (const auto known = icons.constFind(iconKey); known != icons.cend())
        return *known;
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull())
        icon =
            QIcon::fromTheme(item.isFolder() ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
    if (icon.isNull())
        icon = Theme::symbol(item.isFolder() ? QStringLiteral("folder") : QStringLiteral("doc"), pixels);
    const QImage image = icon.pixmap(QSize(pixels, pixels)).toImage();
    icons.insert(iconKey, image);
    return image;
}

QString ThumbnailCache::key(const FileItem& item, double pointSize) {
    const double modified =
        item.modified ? double(item.modified->toMSecsSinceEpoch()) / 1000 - referenceDate : 0;
    return item.path + u'|' + QString::number(modified, 'g', QLocale::FloatingPointShortest) + u'|' +
           QString::number(item.size.value_or(-1)) + u'|' + QString::number(int(pointSize)) + u'|' +
           rawValue(item.cloudStatus);
}

} // namespace brindlet
