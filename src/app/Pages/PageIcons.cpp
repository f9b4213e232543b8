/*
 * Gives each page an icon from memory, from its PNG file or, until one of these is there, as a
 * drawn letter. A fetch collects candidate addresses, and fetchNext() tries them in turn through
 * download(), thumbnail() and png() until one can be written and stored. File access and decoding
 * run on m_pool, and continueOn() brings the results back to this object, which alone touches the
 * maps and sets. An id stays in m_fetching until its fetch ends, and meanwhile further fetches for
 * it are turned away. A picture that reaches memory is announced by changed().
 */
#include "app/Pages/PageIcons.h"

#include "app/Pages/PageIconEngine.h"
#include "app/Web/PageView.h"
#include "core/Continuation.h"
#include "core/Pages/PageRules.h"
#include "core/Storage/WholeFile.h"
#include "core/Timers/Clock.h"

#include <QBuffer>
#include <QColor>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

namespace brindlet {

namespace {

constexpr double side = 20;  // points
constexpr int fileSide = 64; // pixels
constexpr int smallestWidth = 8;

// The empty object at the end makes href undefined, not an error, on a page that names no icon.
// "~=" matches one word of the list, so rel="shortcut icon" is found too.
const QString iconScript = QStringLiteral("(document.querySelector(\"link[rel~='apple-touch-icon']\") || "
                                          "document.querySelector(\"link[rel~='icon']\") || {}).href");

// Compared with the format found in the bytes. What is not listed, SVG included, is refused even
// when a Qt plugin could read it.
const QList<QByteArray> iconFormats{"png", "jpeg", "jpg",  "gif", "ico", "cur",
                                    "bmp", "webp", "tiff", "tif", "icns"};

bool isHTTP(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An icon is fetched again when its file is missing, so a failed write only costs a fetch.
    (void)WholeFile::write(path, bytes);
}

// Scales a drawing made for a 20-point square into the rectangle.
void inSquare(QPainter& painter, const QRectF& rect, const std::function<void()>& draw) {
    // In a rectangle of 40 × 30 at the origin the scale is 1.5, so the drawing covers 30 × 30 and
    // starts at (5, 0).
    painter.save();
    const double scale = std::min(rect.width(), rect.height()) / side;
    painter.translate(rect.center() - QPointF(side, side) * scale * 0.5);
    painter.scale(scale, scale);
    draw();
    painter.restore();
}

} // namespace

PageIcons::PageIcons(QString folder, bool offline, Clock& clock)
    : m_folder(std::move(folder)), m_offline(offline), m_clock(clock) {}

PageIcons::~PageIcons() = default;

QString PageIcons::fileName(const QString& pageID) {
    QString stem;
    // Dropping dots and slashes keeps the file inside the folder: "../a b" becomes "ab.png".
    for (QChar c : pageID) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_';
        if (safe)
            stem.append(c);
    }
    return stem.left(64) + QStringLiteral(".png");
}

QString PageIcons::file(const QString& pageID) const {
    return QDir(m_folder).filePath(fileName(pageID));
}

qint64 PageIcons::stableHash(const QString& text) {
    quint64 hash = 5381;
    // Unsigned arithmetic may wrap, and quint8 keeps bytes above 127 from being added as negative
    // numbers. For "a" the result is 5381 * 33 + 97 = 177670. The final cast can make a large hash
    // negative.
    for (char byte : text.toUtf8())
        hash = hash * 33 + quint8(byte);
    return qint64(hash);
}

QIcon PageIcons::letterIcon(const QString& name) {
    QString trimmed = name;
    while (!trimmed.isEmpty() && (trimmed.front() == u' ' || trimmed.front() == u'\t'))
        trimmed.remove(0, 1);
    QString letter;
    // A character outside the basic plane takes two UTF-16 units, and half of it could not be
    // drawn. An empty or blank name leaves the square without a letter.
    if (!trimmed.isEmpty())
        letter = trimmed.left(trimmed.front().isHighSurrogate() ? 2 : 1).toUpper();
    const qint64 hash = stableHash(name);
    // The sign is changed after the remainder, since the smallest qint64 has no positive
    // counterpart. "a" gives 177670 % 360 = 190, a hue of about 0.53. The hash is of the untrimmed
    // name, so a leading space changes the colour.
    const double hue = double((hash < 0 ? -(hash % 360) : hash % 360)) / 360.0;
    const QColor colour = QColor::fromHsvF(float(hue), 0.55f, 0.82f);
    return PageIconEngine::icon([letter, colour](QPainter& painter, const QRectF& rect) {
        inSquare(painter, rect, [&] {
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, side, side), 5, 5);
            painter.fillPath(path, colour);
            QFont font;
            font.setBold(true);
            font.setPixelSize(12);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, letter);
        });
    });
}

QIcon PageIcons::fitted(const QImage& image) {
    return PageIconEngine::icon([image](QPainter& painter, const QRectF& rect) {
        // The smaller ratio fits the whole picture: 64 × 32 in 20 × 20 gives min(0.625, 0.3125),
        // drawn as 20 × 10 in the middle. The max with 1 prevents a division by zero for an empty
        // image.
        const double scale =
            std::min(rect.height() / std::max(image.height(), 1), rect.width() / std::max(image.width(), 1));
        const QSizeF drawn = QSizeF(image.size()) * scale;
        const QRectF target(rect.center() - QPointF(drawn.width(), drawn.height()) * 0.5, drawn);
        QPainterPath clip;
        const double radius = 4 * std::min(rect.width(), rect.height()) / side;
        clip.addRoundedRect(target, radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(target, image);
    });
}

QIcon PageIcons::icon(const PageEntry& page) {
    if (const auto found = m_images.constFind(page.id); found != m_images.constEnd())
        return fitted(*found);
    if (!m_loadedFromDisk.contains(page.id)) {
        // Marked before the read starts, so repeated calls while it runs queue no second one. The
        // mark is not taken back, so after forget() the letter shows until a fetch stores a
        // picture.
        m_loadedFromDisk.insert(page.id);
        const QString id = page.id;
        continueOn(QtConcurrent::run(&m_pool, readFile, file(id)), this,
                   [this, id](std::optional<QByteArray> bytes) {
                       QImage image;
                       if (bytes && image.loadFromData(*bytes) && !image.isNull())
                           store(id, image);
                   });
    }
    return letterIcon(page.displayName());
}

QIcon PageIcons::icon(const PageColumn& column) {
    if (column.pages.isEmpty())
        return letterIcon(QStringLiteral("?"));
    if (!column.isGroup())
        return icon(column.pages.first());
    QList<QIcon> icons;
    // Each of these calls may start that page's own disk read. The icons are copied into the
    // drawing, so the column's icon has to be asked for again after changed().
    for (const PageEntry& page : column.pages.first(std::min<qsizetype>(4, column.pages.size())))
        icons.append(icon(page));
    return PageIconEngine::icon([icons](QPainter& painter, const QRectF& rect) {
        inSquare(painter, rect, [&] {
            QList<QRectF> tiles;
            // Two tiles overlap between 8 and 12, with the second on top. Three pages leave the
            // lower right tile empty.
            if (icons.size() == 2)
                tiles = {QRectF(0, 0, 12, 12), QRectF(8, 8, 12, 12)};
            else
                tiles = {QRectF(0, 0, 9.5, 9.5), QRectF(10.5, 0, 9.5, 9.5), QRectF(0, 10.5, 9.5, 9.5),
                         QRectF(10.5, 10.5, 9.5, 9.5)};
            for (qsizetype i = 0; i < icons.size() && i < tiles.size(); ++i) {
                const QRectF tile = tiles[i];
                // Drawn at the device size of the tile so the picture stays sharp.
                const QTransform device = painter.deviceTransform();
                const QRect pixels = device.mapRect(tile).toAlignedRect();
                // At a device scale of 2 a tile of 9.5 asks for about 19 pixels. The lower limit
                // of 1 × 1 avoids an empty pixmap, and the source rectangle below is the pixmap's
                // real size, which may be larger than asked for.
                const QPixmap pixmap = icons[i].pixmap(pixels.size().expandedTo(QSize(1, 1)));
                painter.drawPixmap(tile, pixmap, QRectF(pixmap.rect()));
            }
        });
    });
}

std::optional<QImage> PageIcons::thumbnail(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes come without a file name, so the content decides the format.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !iconFormats.contains(format))
        return std::nullopt;
    const QSize size = reader.size();
    // Scales as part of reading where the size is known beforehand: 1024 × 512 is read as 256 ×
    // 128. Formats that tell no size in advance are scaled after reading, further down.
    if (size.isValid() && std::max(size.width(), size.height()) > largestThumbnail)
        reader.setScaledSize(size.scaled(largestThumbnail, largestThumbnail, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > largestThumbnail)
        image =
            image.scaled(largestThumbnail, largestThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray PageIcons::png(const QImage& image) {
    // Smooth scaling mixes neighbouring pixels; with premultiplied alpha the hidden colour of
    // transparent ones does not bleed into the edges. The last conversion returns to the plain
    // alpha that PNG stores.
    QImage square = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                        .scaled(fileSide, fileSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGBA8888);
    square.setColorSpace(QColorSpace::SRgb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Empty bytes stand for a failed encoding, and fetchNext() then goes on to the next candidate.
    if (!square.save(&buffer, "PNG"))
        return {};
    return bytes;
}

void PageIcons::store(const QString& pageID, const QImage& image) {
    m_images.insert(pageID, image);
    emit changed(pageID);
}

void PageIcons::fetchIfNeeded(const PageEntry& page, PageView* view, bool force) {
    if (m_offline || m_fetching.contains(page.id))
        return;
    const std::optional<QUrl> url = PageRules::normalizedURL(page.address);
    if (!url || !isHTTP(*url))
        return;
    // `force` passes over this check and the file check below, but not over the offline setting or
    // a fetch under way.
    if (!force && m_images.contains(page.id))
        return;
    const QString id = page.id;
    // Set before any work is queued, so a second call in the meantime returns early.
    m_fetching.insert(id);
    QPointer<PageView> asked(view);
    QList<QUrl> fallback;
    if (!url->host().isEmpty()) {
        // The fallback uses https and drops the port, even for an http address; the host is
        // encoded so that international names work in the URL.
        const QUrl favicon(QStringLiteral("https://") + url->host(QUrl::FullyEncoded) +
                           QStringLiteral("/favicon.ico"));
        if (favicon.isValid())
            fallback.append(favicon);
    }
    const QString path = file(id);
    continueOn(QtConcurrent::run(&m_pool, [path] { return QFileInfo::exists(path); }), this,
               [this, id, force, asked, fallback](bool exists) {
                   // An existing file ends the fetch without being loaded here; icon() reads it
                   // when the picture is first wanted.
                   if (exists && !force) {
                       m_fetching.remove(id);
                       return;
                   }
                   // The view may have been deleted while the pool looked for the file, and then
                   // the fallback is all there is.
                   if (!asked) {
                       fetchNext(id, fallback);
                       return;
                   }
                   // The script's answer may come after this object is gone, so it is reached
                   // through a guarded pointer.
                   QPointer<PageIcons> self(this);
                   asked->runScript(iconScript, [self, id, fallback](const QVariant& answer) {
                       if (!self)
                           return;
                       QList<QUrl> candidates;
                       if (answer.typeId() == QMetaType::QString)
                           if (const QUrl named(answer.toString()); named.isValid() && !named.isEmpty())
                               candidates.append(named);
                       // The icon named by the page is tried before the fallback.
                       self->fetchNext(id, candidates + fallback);
                   });
               });
}

void PageIcons::fetchNext(const QString& pageID, QList<QUrl> candidates) {
    // Skips names that cannot be downloaded, such as data: URLs. An empty list ends the fetch and
    // allows a later one.
    while (!candidates.isEmpty() && !isHTTP(candidates.first()))
        candidates.removeFirst();
    if (candidates.isEmpty()) {
        m_fetching.remove(pageID);
        return;
    }
    const QUrl next = candidates.takeFirst();
    const QString path = file(pageID);
    // The rest of the list is captured by value, so each failure goes on with one candidate fewer
    // and the chain must end.
    download(next, [this, pageID, candidates, path](std::optional<QByteArray> bytes) {
        if (!bytes) {
            fetchNext(pageID, candidates);
            return;
        }
        continueOn(QtConcurrent::run(&m_pool,
                                     [bytes = *bytes]() -> QByteArray {
                                         const std::optional<QImage> small = thumbnail(bytes);
                                         if (!small || small->width() < smallestWidth)
                                             return {};
                                         return png(*small);
                                     }),
                   this, [this, pageID, candidates, path](const QByteArray& encoded) {
                       QImage image;
                       // Reading the encoded bytes back makes the picture in memory the same as
                       // the one a later start reads from the file.
                       if (encoded.isEmpty() || !image.loadFromData(encoded, "PNG")) {
                           fetchNext(pageID, candidates);
                           return;
                       }
                       continueOn(QtConcurrent::run(&m_pool, writeFile, path, encoded), this,
                                  [this, pageID, image] {
                                      // The id leaves m_fetching after store(), so a slot
                                      // connected directly to changed() still sees isFetching() as
                                      // true.
                                      store(pageID, image);
                                      m_fetching.remove(pageID);
                                  });
                   });
    });
}

// `done` is called from the finished handler alone: a refusal aborts the reply, which also ends in
// finished, with the result left empty.
void PageIcons::download(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) {
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setCookieJar(nullptr);
        m_network->setCache(nullptr);
    }
    QNetworkRequest request(url);
    // Manual keeps cookies from being sent or saved for this request. The redirect policy further
    // down refuses to go from https to http.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);

    struct Transfer {
        QByteArray buffer;
        bool refused = false;
        TimerHandle idle;
        TimerHandle whole;
    };
    auto transfer = std::make_shared<Transfer>();
    auto refuse = [reply, transfer] {
        if (transfer->refused)
            return;
        // Set before abort(), which can emit finished at once; that handler must already see the
        // refusal.
        transfer->refused = true;
        reply->abort();
    };
    auto rearmIdle = [this, transfer, refuse] {
        // Data restarts this timer but not the other: pieces arriving every 10 seconds stay within
        // the 15 allowed, yet the transfer is refused at 30.
        transfer->idle = m_clock.schedule(requestTimeout, false, 0, refuse);
    };
    transfer->whole = m_clock.schedule(resourceTimeout, false, 0, refuse);
    rearmIdle();
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuse] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() > 399)
            refuse();
        // A declared length over the limit stops the transfer before the body is read. The header
        // may be absent or wrong, so the received bytes are counted as well.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > largestIcon)
            refuse();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, transfer, refuse, rearmIdle] {
        if (transfer->refused)
            return;
        transfer->buffer.append(reply->readAll());
        if (transfer->buffer.size() > largestIcon)
            refuse();
        else
            rearmIdle();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, transfer, done] {
        reply->deleteLater();
        // Both timers stop here so that neither calls abort() on a reply that is about to be
        // deleted.
        transfer->idle.stop();
        transfer->whole.stop();
        if (!transfer->refused && reply->error() == QNetworkReply::NoError) {
            // Bytes may remain that no readyRead has taken, so the size is checked once more after
            // adding them.
            transfer->buffer.append(reply->readAll());
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (transfer->buffer.size() <= largestIcon && !(status.isValid() && status.toInt() > 399)) {
                done(transfer->buffer);
                return;
            }
        }
        done(std::nullopt);
    });
}

} // namespace brindlet
