#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QString>

namespace brindlet {

// The names, domains and paths of the cookies a website data store holds, never their values,
// kept in a file of the store's own folder: {"cookies": [{"domain": ".example.com", "name": "sid",
// "path": "/"}], "format": "app.brindlet.cookie-identifiers", "version": 1}. The engine reports
// only the cookies a run sets, and deletes a cookie from disk by these three, so the file lets a
// site's cookies of earlier runs go too. A damaged file is set aside and the list starts empty.
class CookieIdentifiers {
public:
    static constexpr const char* fileName = "cookie-identifiers.json";
    static constexpr const char* format = "app.brindlet.cookie-identifiers";
    static constexpr int version = 1;

    // Reads the file in `folder`, the store's own folder.
    explicit CookieIdentifiers(QString folder);

    QString path() const;
    // Cookies with name, domain and path only.
    const QList<QNetworkCookie>& cookies() const { return m_cookies; }
    // Whether the list changed since it was read or last saved.
    bool isDirty() const { return m_dirty; }

    void added(const QNetworkCookie& cookie);
    void removed(const QNetworkCookie& cookie);
    void clear();
    // Writes the list when it changed; false when the file could not be written.
    bool save();

private:
    void read();
    void setAside(const QString& reason);

    QString m_folder;
    QList<QNetworkCookie> m_cookies;
    bool m_dirty = false;
    // False while a file that could not be read or set aside sits at the path: never written over.
    bool m_kept = true;
};

} // namespace brindlet
