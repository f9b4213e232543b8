#pragma once

#include "core/Pages/PageColumn.h"
#include "core/Pages/PageEntry.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace brindlet {

class Clock;
class PageView;

// The site icons of pages: fetched over HTTP(S) without cookies or cache, kept as 64 × 64 PNG
// files per page, and letter icons meanwhile. Main thread only; files and decoding run off it.
class PageIcons : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 largestIcon = 1'999'999; // bytes
    static constexpr int largestThumbnail = 256;     // pixels, longer side
    static constexpr double requestTimeout = 15;     // seconds without data
    static constexpr double resourceTimeout = 30;    // seconds in all

    PageIcons(QString folder, bool offline, Clock& clock);
    ~PageIcons() override;

    // The page's icon: the fetched one, else its letter icon (and the file is looked for once).
    QIcon icon(const PageEntry& page);
    // One page's icon, or up to four of a group's in one picture.
    QIcon icon(const PageColumn& column);
    // Starts fetching the page's site icon unless it has one (or `force`); the page view, when
    // given, is asked which icon it names.
    void fetchIfNeeded(const PageEntry& page, PageView* view, bool force);
    // Drops the icon in memory before a forced fetch.
    void forget(const QString& pageID) { m_images.remove(pageID); }
    bool isFetching(const QString& pageID) const { return m_fetching.contains(pageID); }

    // The icon file's name: the id's ASCII letters, digits, "-" and "_", at most 64, then ".png".
    static QString fileName(const QString& pageID);
    QString file(const QString& pageID) const;
    static QIcon letterIcon(const QString& name);
    static QIcon fitted(const QImage& image);
    // Downloaded bytes as an image of at most 256 pixels on its longer side; never SVG.
    static std::optional<QImage> thumbnail(const QByteArray& bytes);
    // The image stretched to 64 × 64 as PNG bytes.
    static QByteArray png(const QImage& image);
    // djb2 over the UTF-8 bytes, wrapping in 64 bits.
    static qint64 stableHash(const QString& text);

signals:
    // The page's icon in memory was set.
    void changed(const QString& pageID);

private:
    void fetchNext(const QString& pageID, QList<QUrl> candidates);
    void download(const QUrl& url, std::function<void(std::optional<QByteArray>)> done);
    void store(const QString& pageID, const QImage& image);

    QString m_folder;
    bool m_offline;
    Clock& m_clock;
    QNetworkAccessManager* m_network = nullptr; // made on first use
    QHash<QString, QImage> m_images;
    QSet<QString> m_loadedFromDisk;
    QSet<QString> m_fetching;
    // Last, so it goes first: its tasks, and the continuations that post back to this object, end
    // while the object still stands (a finishing task reads its context from another thread).
    QThreadPool m_pool;
};

} // namespace brindlet
