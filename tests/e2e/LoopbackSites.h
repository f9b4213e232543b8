#pragma once

// Sites on the loopback that pages sign in to, and the web engine's stores as another program reads
// them.

#include "LoopbackSite.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

namespace brindlet::e2e {

using brindlet::test::LoopbackSite;

// A site on the loopback with an HTML form sign-in that the user types: POST /login keeps a
// session cookie for a day. It notes every request's first line and cookie.
class SignInSite {
public:
    QString address(const QString& host = QStringLiteral("127.0.0.1")) const {
        return m_site.address({}, host);
    }
    bool saw(const QString& text) const {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const QString& line) { return line.contains(text); });
    }

    QStringList requests;

private:
    LoopbackSite m_site{[this](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        const QByteArray cookie = request.header("cookie");
        requests.append(QString::fromLatin1(request.line() + " [" + cookie + "]"));
        QByteArray extra;
        // Each page asks for /shown once the engine has loaded it, with the cookie it then holds,
        // and names each key it gets and its loss of the keyboard.
        const QByteArray shown = "<script>addEventListener('load', () => fetch('/shown'));"
                                 "addEventListener('keydown', e => fetch('/key?' + e.key));"
                                 "addEventListener('blur', () => fetch('/blurred'));"
                                 "</script>";
        QByteArray page = "<html><body style='margin:0'><h1>Signed in</h1>" + shown + "</body></html>";
        if (request.head.startsWith("POST /login")) {
            extra = "Set-Cookie: session=" +
                    request.body.mid(request.body.indexOf("user=") + 5).split('&').first() +
                    "; Path=/; Max-Age=86400\r\n";
        } else if (!cookie.contains("session=")) {
            page = "<html><body style='margin:0'><form method=post action=/login>"
                   "<input name=user autofocus style='position:fixed;left:0;top:0;width:100%;"
                   "height:100%;font-size:40px'></form>" +
                   shown + "</body></html>";
        }
        reply(LoopbackSite::page(page, "200 OK", extra));
    }};
};

// A script that keeps "keptpref" in the page's localStorage and IndexedDB.
inline const QByteArray keptInStorage =
    "try { localStorage.setItem('kept', 'keptpref'); } catch (e) {}"
    "try { const r = indexedDB.open('kept', 1);"
    "  r.onupgradeneeded = () => r.result.createObjectStore('t');"
    "  r.onsuccess = () => r.result.transaction('t', 'readwrite').objectStore('t').put('keptpref', 'kept');"
    "} catch (e) {}";

// A site that keeps a preference in a cookie from the first visit on, and in its storage;

// `requests` lists each request line with the cookie it came with.
class PreferenceSite {
public:
    QString address() const { return m_site.address({}, QStringLiteral("localhost")); }
    bool saw(const QString& text) const {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const QString& line) { return line.contains(text); });
    }

    QStringList requests;

private:
    LoopbackSite m_site{[this](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        const QByteArray cookie = request.header("cookie");
        requests.append(QString::fromLatin1(request.line() + " [" + cookie + "]"));
        reply(LoopbackSite::page(
            "<html><body><h1>Preferences</h1><script>" + keptInStorage + "</script></body></html>", "200 OK",
            cookie.contains("pref=") ? QByteArray() : "Set-Cookie: pref=dark; Path=/; Max-Age=86400\r\n"));
    }};
};

// A site whose every page sets two new cookies, one by its header and one by script, named with a
// serial number ("c7", "s7"), and keeps a token "tok7" in its localStorage and IndexedDB: what is
// from before a moment is told from what is later wherever it shows. Each page asks for
// /loaded?local=...&indexed=... once the engine has loaded it, with the tokens it found there.
class SerialCookieSite {
public:
    QString address() const { return m_site.address(); }
    // The first request for the page from `from` on, with its cookies; empty when none came yet.
    QString pageRequest(qsizetype from = 0) const {
        for (qsizetype n = from; n < requests.size(); ++n)
            if (requests[n].startsWith(QStringLiteral("GET / ")))
                return requests[n];
        return {};
    }
    bool loaded(qsizetype from = 0) const {
        for (qsizetype n = from; n < requests.size(); ++n)
            if (requests[n].startsWith(QStringLiteral("GET /loaded?")))
                return true;
        return false;
    }
    // The first report of a loaded page from `from` on, with the tokens it found.
    QString loadedRequest(qsizetype from = 0) const {
        for (qsizetype n = from; n < requests.size(); ++n)
            if (requests[n].startsWith(QStringLiteral("GET /loaded?")))
                return requests[n];
        return {};
    }
    // The tokens in the text with a serial number up to `last`.
    static QStringList tokensUpTo(const QString& text, int last) {
        QStringList old;
        static const QRegularExpression named(QStringLiteral("\\btok(\\d+)\\b"));
        for (auto match = named.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (found.captured(1).toInt() <= last)
                old.append(found.captured());
        }
        return old;
    }
    // The cookie names in the text with a serial number up to `last`.
    static QStringList upTo(const QString& text, int last) {
        QStringList old;
        static const QRegularExpression named(QStringLiteral("\\b([cs])(\\d+)\\b"));
        for (auto match = named.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (found.captured(2).toInt() <= last)
                old.append(found.captured());
        }
        return old;
    }

    QStringList requests;
    int issued = 0;

private:
    LoopbackSite m_site{[this](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        requests.append(QString::fromLatin1(request.line() + " [" + request.header("cookie") + "]"));
        if (!request.head.startsWith("GET / ")) {
            reply(LoopbackSite::page({}, "404 Not Found"));
            return;
        }
        const QByteArray serial = QByteArray::number(++issued);
        // Each step of the storage may fail (on a full disk); the report comes all the same.
        const QByteArray script =
            QByteArray(
                "document.cookie = 'sSERIAL=1; max-age=86400; path=/';"
                "const step = (request) => new Promise((done) => {"
                "  request.onsuccess = () => done(request.result); request.onerror = () => done(null); });"
                "addEventListener('load', async () => {"
                "  let local = [], indexed = [];"
                "  try { local = Object.keys(localStorage).filter((k) => k.startsWith('tok'));"
                "        localStorage.setItem('tokSERIAL', 'tokSERIAL'); } catch (e) {}"
                "  try {"
                "    const open = indexedDB.open('tokens', 1);"
                "    open.onupgradeneeded = () => open.result.createObjectStore('t');"
                "    const db = await step(open);"
                "    if (db) {"
                "      indexed = (await step(db.transaction('t').objectStore('t').getAll())) || [];"
                "      const writing = db.transaction('t', 'readwrite');"
                "      writing.objectStore('t').put('tokSERIAL', 'tokSERIAL');"
                "      await new Promise((done) => {"
                "        writing.oncomplete = writing.onerror = writing.onabort = done; });"
                "    }"
                "  } catch (e) {}"
                "  fetch('/loaded?local=' + local.join(',') + '&indexed=' + indexed.join(','));"
                "});")
                .replace("SERIAL", serial);
        reply(LoopbackSite::page("<html><body><h1>Cookies</h1><script>" + script + "</script></body></html>",
                                 "200 OK", "Set-Cookie: c" + serial + "=1; Path=/; Max-Age=86400\r\n"));
    }};
};

// An HTTP Basic sign-in site, realm "Staff", that lets in ann with palekettle42; `seen` lists who
// each request came as ("" for none). Its refusal carries a page, or nothing when `emptyRefusal`.
class BasicSignInSite {
public:
    explicit BasicSignInSite(bool emptyRefusal) : m_emptyRefusal(emptyRefusal) {}
    QString address() const { return m_site.address(); }

    QStringList seen;

private:
    bool m_emptyRefusal;
    LoopbackSite m_site{[this](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        if (!request.head.startsWith("GET / "))
            return;
        const QByteArray authorization = request.header("authorization");
        const QByteArray who =
            authorization.startsWith("Basic ") ? QByteArray::fromBase64(authorization.mid(6)) : QByteArray();
        seen.append(QString::fromUtf8(who));
        if (who == "ann:palekettle42")
            reply(LoopbackSite::page("<html><body style='margin:0'><h1>Welcome, ann</h1></body></html>"));
        else
            reply(
                LoopbackSite::page(m_emptyRefusal ? QByteArray() : "<html><body>Not signed in</body></html>",
                                   "401 Unauthorized", "WWW-Authenticate: Basic realm=\"Staff\"\r\n"));
    }};
};

// The cookies of the engine's database in the default store, "host name" each, read by another
// program from a copy; "(unreadable)" when it could not be read.
inline QStringList storedCookies(const QString& home) {
    QDirIterator found(home + QStringLiteral("/XDG_DATA_HOME"), {QStringLiteral("Cookies")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QString database;
    while (found.hasNext())
        if (const QString file = found.next(); QFileInfo(file).dir().dirName() == u"Default")
            database = file;
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("Cookies"));
    if (database.isEmpty() || !QFile::copy(database, copied))
        return {QStringLiteral("(unreadable)")};
    // With a journal the engine left, which the reader rolls back as the engine would.
    QFile::copy(database + QStringLiteral("-journal"), copied + QStringLiteral("-journal"));
    QByteArray output;
    if (!brindlet::test::runPython(
            QStringLiteral(
                "import sqlite3, sys\n"
                "db = sqlite3.connect(sys.argv[1])\n"
                "for host, name in db.execute('select host_key, name from cookies'): print(host, name)\n"),
            copied, &output))
        return {QStringLiteral("(unreadable)")};
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

// What the sites keep in the default store's localStorage and IndexedDB, read by another program
// from copies: "Local Storage<TAB>key<TAB>value" and "<IndexedDB folder><TAB>key<TAB>value" lines,
// or "(unreadable)" for a store that could not be read.
inline QStringList storedSiteData(const QString& home) {
    QStringList stores;
    QDirIterator found(home + QStringLiteral("/XDG_DATA_HOME"), QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString folder = found.next();
        const QFileInfo info(folder);
        if (info.dir().dirName() == u"Local Storage" && info.fileName() == u"leveldb" &&
            info.dir().absolutePath().endsWith(QStringLiteral("/Default/Local Storage")))
            stores.append(folder);
        else if (info.dir().dirName() == u"IndexedDB" &&
                 info.fileName().endsWith(QStringLiteral(".leveldb")) &&
                 info.dir().absolutePath().endsWith(QStringLiteral("/Default/IndexedDB")))
            stores.append(folder);
    }
    QStringList entries;
    for (const QString& store : std::as_const(stores)) {
        const QString name = QFileInfo(store).fileName() == u"leveldb" ? QStringLiteral("Local Storage")
                                                                       : QFileInfo(store).fileName();
        QProcess reader;
        reader.start(QStringLiteral(BRINDLET_LEVELDB_ENTRIES), {store});
        if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit ||
            reader.exitCode() != 0) {
            entries.append(name + QStringLiteral("\t(unreadable) ") +
                           QString::fromLocal8Bit(reader.readAllStandardError()));
            continue;
        }
        for (const QString& line :
             QString::fromLatin1(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            entries.append(name + u'\t' + line);
    }
    return entries;
}

// The stored entries of a site's origins: of its IndexedDB folders and of its localStorage keys.
inline QStringList siteEntries(const QStringList& stored, const QString& host) {
    QStringList entries;
    for (const QString& line : stored) {
        const QString store = line.section(u'\t', 0, 0);
        if (store == u"Local Storage" ? line.section(u'\t', 1, 1).contains(QStringLiteral("//") + host + u':')
                                      : store.startsWith(QStringLiteral("http_") + host + u'_'))
            entries.append(line);
    }
    return entries;
}

} // namespace brindlet::e2e
