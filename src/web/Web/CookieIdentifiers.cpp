/*
 * Holds a list of cookie identifiers in memory and mirrors it in a JSON file. The constructor
 * reads the file; later additions and removals change only the list and mark it dirty, and the
 * file stays as it was until save() is called. A second flag, m_kept, bars saving over a file that
 * could be neither read nor moved away. Cookies with the same name, domain and path are listed
 * once, whether they come from the file or from a call.
 */
#include "web/Web/CookieIdentifiers.h"

#include "core/JSONValue.h"
#include "core/Log.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindlet {

namespace {

constexpr qsizetype readLimit = 8 * 1024 * 1024;

// Cookie names are bytes; Latin-1 gives each byte a character of its own and back.
QNetworkCookie identifier(const QString& name, const QString& domain, const QString& path) {
    QNetworkCookie cookie(name.toLatin1());
    cookie.setDomain(domain);
    cookie.setPath(path);
    return cookie;
}

} // namespace

CookieIdentifiers::CookieIdentifiers(QString folder) : m_folder(std::move(folder)) {
    read();
}

QString CookieIdentifiers::path() const {
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

void CookieIdentifiers::read() {
    // No file is the ordinary state of a new store: the list stays empty and saving stays allowed.
    if (!QFileInfo::exists(path()))
        return;
    const auto bytes = RegularFile::read(path(), readLimit);
    if (!bytes) {
        // An unreadable file may hold a good list, so it stays in place and m_kept blocks saving
        // for the life of this object. With any other problem the file is moved out of the way.
        if (bytes.error().problem == RegularFile::Problem::Unreadable) {
            qCWarning(Log::storage, "Cookie list unreadable: %s", qUtf8Printable(bytes.error().reason));
            m_kept = false;
        } else {
            setAside(QStringLiteral("not a regular file of its size"));
        }
        return;
    }
    // Exactly 8388608 bytes still pass this test.
    if (bytes->size() > readLimit) {
        setAside(QStringLiteral("too large"));
        return;
    }
    const auto document = JSONValue::decode(*bytes);
    // Each lookup yields nothing when the one before it did, so text that is not JSON, a wrong
    // format and a missing array all end in the single test below.
    const auto formatName = document ? (*document)[QStringLiteral("format")] : std::nullopt;
    const auto list = document ? (*document)[QStringLiteral("cookies")] : std::nullopt;
    const auto elements = list ? list->arrayValue() : std::nullopt;
    if (!formatName || formatName->stringValue() != QString::fromLatin1(format) || !elements) {
        setAside(QStringLiteral("not a cookie list"));
        return;
    }
    for (const JSONValue& element : *elements) {
        const auto name = element[QStringLiteral("name")];
        const auto domain = element[QStringLiteral("domain")];
        const auto cookiePath = element[QStringLiteral("path")];
        const auto nameText = name ? name->stringValue() : std::nullopt;
        const auto domainText = domain ? domain->stringValue() : std::nullopt;
        const auto pathText = cookiePath ? cookiePath->stringValue() : std::nullopt;
        // A bad entry costs only itself, not the whole list. An empty name is accepted, an empty
        // domain is not.
        if (!nameText || !domainText || !pathText || domainText->isEmpty()) {
            qCWarning(Log::storage, "A cookie list entry was skipped");
            continue;
        }
        const QNetworkCookie cookie = identifier(*nameText, *domainText, *pathText);
        // Reading does not set m_dirty, so a duplicate dropped here leaves the file only with a
        // save after some later change.
        if (std::none_of(m_cookies.cbegin(), m_cookies.cend(),
                         [&](const QNetworkCookie& kept) { return kept.hasSameIdentifier(cookie); }))
            m_cookies.append(cookie);
    }
}

void CookieIdentifiers::added(const QNetworkCookie& cookie) {
    // Without a domain the entry would be skipped by read() in the next run anyway.
    if (cookie.domain().isEmpty())
        return;
    // A cookie that is set again leaves the list clean, so a site that keeps renewing its cookies
    // causes no writes.
    for (const QNetworkCookie& kept : std::as_const(m_cookies))
        if (kept.hasSameIdentifier(cookie))
            return;
    // Builds a new cookie from the three parts instead of keeping the given one, which would bring
    // its value into the list.
    m_cookies.append(identifier(QString::fromLatin1(cookie.name()), cookie.domain(), cookie.path()));
    m_dirty = true;
}

void CookieIdentifiers::removed(const QNetworkCookie& cookie) {
    // Dirty only if something matched: removing an unknown cookie costs no write.
    if (m_cookies.removeIf([&](const QNetworkCookie& kept) { return kept.hasSameIdentifier(cookie); }) > 0)
        m_dirty = true;
}

void CookieIdentifiers::clear() {
    if (m_cookies.isEmpty())
        return;
    m_cookies.clear();
    m_dirty = true;
}

bool CookieIdentifiers::save() {
    // Nothing to write counts as success, even while m_kept is false.
    if (!m_dirty)
        return true;
    if (!m_kept)
        return false;
    // A store whose folder is gone keeps no list.
    if (!QFileInfo(m_folder).isDir())
        return false;
    JSONValue::Array list;
    for (const QNetworkCookie& cookie : std::as_const(m_cookies))
        list.append(JSONValue(JSONValue::Object{
            {QStringLiteral("name"), JSONValue(QString::fromLatin1(cookie.name()))},
            {QStringLiteral("domain"), JSONValue(cookie.domain())},
            {QStringLiteral("path"), JSONValue(cookie.path())},
        }));
    const JSONValue document(JSONValue::Object{
        {QStringLiteral("format"), JSONValue(format)},
        {QStringLiteral("version"), JSONValue(version)},
        {QStringLiteral("cookies"), JSONValue(std::move(list))},
    });
    const auto text = document.encoded(JSONValue::Layout::Pretty);
    if (!text)
        return false;
    if (const auto written = WholeFile::write(path(), *text, 0600); !written) {
        qCWarning(Log::storage, "Cookie list not saved: %s",
                  qUtf8Printable(WholeFile::description(written.error())));
        return false;
    }
    // Cleared only after the write succeeded, so the next save() tries a failed one again.
    m_dirty = false;
    return true;
}

// After a successful rename the path is free and save() may write a new list there. After a failed
// one the damaged file stays and m_kept keeps save() away from it.
void CookieIdentifiers::setAside(const QString& reason) {
    // UTC down to the millisecond, so that files set aside one after another get different names.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const QString target = path() + QStringLiteral(".damaged-") + stamp;
    // QFile::rename never replaces an existing file.
    if (QFile::rename(path(), target)) {
        qCWarning(Log::storage, "Cookie list set aside (%s): %s", qUtf8Printable(reason),
                  qUtf8Printable(target));
        return;
    }
    qCWarning(Log::storage, "Cookie list damaged (%s) and not set aside", qUtf8Printable(reason));
    m_kept = false;
}

} // namespace brindlet
