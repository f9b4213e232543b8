#pragma once

#include "core/Files/FileItem.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <list>

namespace brindlet {

// Pictures of listed items: answers at once with a cached picture or the type's icon, and makes the
// real picture in the background (the freedesktop thumbnail cache first, else from the file itself)
// for every view that asked. Main thread only.
class ThumbnailCache : public QObject {
    Q_OBJECT

public:
    using Update = std::function<void(const QImage& image)>;

    static constexpr int maximumCount = 2000;
    static constexpr qint64 maximumBytes = 48 << 20;

    // `freedesktopFolder` is the shared cache, "$XDG_CACHE_HOME/thumbnails".
    explicit ThumbnailCache(const QString& freedesktopFolder = standardFreedesktopFolder(),
                            QObject* parent = nullptr);
    ~ThumbnailCache() override;

    static QString standardFreedesktopFolder();

    // The cached picture, else the type's icon; then `update` gets the picture once it is made.
    QImage image(const FileItem& item, double pointSize, double scale, Update update);
    // Forgets every picture (memory is short); pictures under way still arrive.
    void empty();

    // The type's theme icon, or our own symbol where the desktop has no theme.
    static QImage genericIcon(const FileItem& item, int pixels);
    // Path, modification date, size, whole points and cloud status: a changed file gets a new picture.
    static QString key(const FileItem& item, double pointSize);

signals:
    // A picture was made for the key and handed to the views waiting for it.
    void pictureMade(const QString& key);

private:
    void insert(const QString& key, const QImage& image);
    void answered(const QString& key, const QImage& image);

    QString m_freedesktopFolder;
    // Least recently used first; a null picture for an item that has none.
    std::list<std::pair<QString, QImage>> m_order;
    QHash<QString, std::list<std::pair<QString, QImage>>::iterator> m_images;
    qint64 m_bytes = 0;
    QHash<QString, QList<Update>> m_waiting;
};

} // namespace brindlet
