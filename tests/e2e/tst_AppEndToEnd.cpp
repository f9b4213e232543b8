#include "LoopbackSite.h"
#include "Reach.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "UnlockedKeyring.h"
#include "core/Displays/ScreenCoordinates.h"
#include "core/Look/Contrast.h"
#include "core/Pages/PopupPlacement.h"
#include "platform/CalendarStore/Eds/SecondClient.h"
#include "platform/CalendarStore/EdsCalendarSource.h"
#include "remote/LineChannel.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "app/x11/XTestPointer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

// The application as a user starts it: the test flavour's executable in a process of its own,
// with its own XDG folders, reached over the session bus and the X server like any other client.
namespace {

const QString serviceName = QStringLiteral("app.brindlet.Brindlet.test");
const QString objectPath = QStringLiteral("/app/brindlet/Brindlet");
const QString interfaceName = QStringLiteral("app.brindlet.Brindlet.Scripting");

class AppProcess {
public:
    explicit AppProcess(const QString& home) : m_home(home) {}
    ~AppProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    static QProcessEnvironment environment(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home + QLatin1Char('/') + QString::fromLatin1(name);
            QDir().mkpath(path);
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), path);
        }
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    void start(const QStringList& extra = {}, const QList<std::pair<QString, QString>>& variables = {},
               bool testMode = true) {
        QProcessEnvironment env = environment(m_home);
        // A null value takes the variable away.
        for (const auto& [name, value] : variables) {
            if (value.isNull())
                env.remove(name);
            else
                env.insert(name, value);
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(BRINDLET_TEST_APP),
                        (testMode ? QStringList{QStringLiteral("--test-mode")} : QStringList()) + extra);
    }

    QProcess& process() { return m_process; }
    QString output() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output;
    }
    QString errors() {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    void terminate() { ::kill(pid_t(m_process.processId()), SIGTERM); }
    const QString& home() const { return m_home; }

private:
    QString m_home;
    QProcess m_process;
    QString m_errors;
    QString m_output;
};

// Prints the application's log when the test has failed by the time the guard goes.
auto logOnFailure(AppProcess& app) {
    return qScopeGuard([&app] {
        if (!QTest::currentTestFailed())
            return;
        qWarning().noquote() << app.errors();
        // A stall of the main thread explains many a missed answer under load.
        QDirIterator reports(app.home(), {QStringLiteral("hang-*.json")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (reports.hasNext()) {
            QFile report(reports.next());
            if (report.open(QIODevice::ReadOnly))
                qWarning().noquote() << report.fileName() << report.readAll();
        }
    });
}

// Copies the text with xclip on the CLIPBOARD selection, as the type given; it serves it until killed.
class XclipCopy {
public:
    explicit XclipCopy(const QByteArray& text, const QString& type = {}) {
        QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"),
                              QStringLiteral("-quiet")};
        if (!type.isEmpty())
            arguments << QStringLiteral("-t") << type;
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("xclip")), arguments);
        m_process.waitForStarted();
        m_process.write(text);
        m_process.closeWriteChannel();
    }
    ~XclipCopy() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// What the clipboard holds now, as another client reads it.
QByteArray pasted() {
    QProcess paste;
    paste.start(QStandardPaths::findExecutable(QStringLiteral("xclip")),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    paste.waitForFinished(10000);
    return paste.readAllStandardOutput();
}

// Whether any file under the folder holds the bytes.
QString fileHolding(const QString& folder, const QByteArray& bytes) {
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return file.fileName();
    }
    return {};
}

bool published() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(serviceName).value();
}

QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// Where the settings file of the data folder goes (the folder holds the store's marker).
QString settingsPath(const QString& home) {
    QDirIterator found(home + QStringLiteral("/XDG_DATA_HOME"), {QStringLiteral(".brindlet-store")},
                       QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? QFileInfo(found.next()).dir().filePath(QStringLiteral("Settings/settings.json"))
                           : QString();
}

// The clipboard history of the data folder whose settings file is at `settings`.
QString historyPath(const QString& settings) {
    return QFileInfo(settings).dir().filePath(QStringLiteral("../Clipboard/history.json"));
}

QJsonObject settings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject();
}

bool writeSettings(const QString& path, const QJsonObject& values) {
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("app.brindlet.settings")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("values"), values}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(document).toJson()) > 0;
}

// The next start shows only these columns.
bool showOnly(const QString& path, const QJsonArray& columns) {
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("columns.visible"), columns);
    return writeSettings(path, values);
}

// The panel shows one page column holding one page.
void showOnePage(QJsonObject& values, const QString& name, const QString& address) {
    const QString key = name.toLower();
    const QJsonObject page{{QStringLiteral("id"), QStringLiteral("p-") + key},
                           {QStringLiteral("address"), address},
                           {QStringLiteral("name"), name}};
    values.insert(QStringLiteral("pages.columns"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c-") + key},
                                         {QStringLiteral("pages"), QJsonArray{page}},
                                         {QStringLiteral("selected"), QStringLiteral("p-") + key}}});
    values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("page:c-") + key});
}

// The panel shows one page column for each page, side by side.
void showPages(QJsonObject& values, const QList<std::pair<QString, QString>>& pages) {
    QJsonArray columns;
    QJsonArray visible;
    for (const auto& [name, address] : pages) {
        const QString key = name.toLower();
        const QJsonObject page{{QStringLiteral("id"), QStringLiteral("p-") + key},
                               {QStringLiteral("address"), address},
                               {QStringLiteral("name"), name}};
        columns.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("c-") + key},
                                   {QStringLiteral("pages"), QJsonArray{page}},
                                   {QStringLiteral("selected"), QStringLiteral("p-") + key}});
        visible.append(QStringLiteral("page:c-") + key);
    }
    values.insert(QStringLiteral("pages.columns"), columns);
    values.insert(QStringLiteral("columns.visible"), visible);
}

// One request over the remote-control channel and its answer; an error answer when none came.
brindlet::RemoteResponse ask(brindlet::LineChannel& channel, std::int64_t id, const char* command,
                             const brindlet::JSONValue& args = nullptr) {
    using namespace brindlet;
    if (!channel.writeLine(RemoteRequest{id, command, args}.line()))
        return RemoteResponse::failure(id, "not sent");
    // An answer that came after its ask gave up waiting is passed over: each ask reads its own.
    for (;;) {
        const auto line = channel.readLine();
        if (!line || !*line)
            return RemoteResponse::failure(id, line ? "closed" : line.error().description());
        const auto response = RemoteResponse::fromLine(**line);
        if (!response)
            return RemoteResponse::failure(id, "unreadable");
        if (response->id == id)
            return *response;
    }
}

// The application's remote-control channel, once its socket answers; none when it never does.
std::unique_ptr<brindlet::LineChannel> remoteChannel(const QString& home) {
    const std::string socket =
        (home + QStringLiteral("/XDG_RUNTIME_DIR/app.brindlet.Brindlet.test/rc.sock")).toStdString();
    std::unique_ptr<brindlet::LineChannel> channel;
    const bool connected = QTest::qWaitFor(
        [&] { return bool(channel = brindlet::LineChannel::connect(socket).value_or(nullptr)); }, 20000);
    return connected && channel->setReadTimeout(10) ? std::move(channel) : nullptr;
}

// Starts the application with its remote control and opens its panel; the channel once the panel
// opened, none when it never did. Requests are numbered from `id` on.
std::unique_ptr<brindlet::LineChannel> openedPanel(AppProcess& app, const QString& home,
                                                   const QList<std::pair<QString, QString>>& variables,
                                                   std::int64_t& id, const QStringList& extra = {}) {
    app.start(QStringList{QStringLiteral("--remote-control")} + extra, variables, false);
    std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home);
    if (!channel || !QTest::qWaitFor([&] { return ask(*channel, id++, "panel.open").ok; }, 20000))
        return nullptr;
    return channel;
}

// The place of a visible widget of the application, in the X server's coordinates.
std::optional<QRect> widgetRect(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const brindlet::RemoteResponse answer =
        ask(channel, id, "ui.rect", brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}});
    if (!answer.ok)
        return std::nullopt;
    const auto number = [&](const char* key) {
        const auto value = answer.result[QString::fromLatin1(key)];
        return value ? value->doubleValue().value_or(0) : 0.0;
    };
    return QRectF(number("x"), number("y"), number("w"), number("h")).toRect();
}

// The centre of a visible widget of the application, in the X server's coordinates.
std::optional<QPoint> widgetCentre(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const std::optional<QRect> rect = widgetRect(channel, id, name);
    return rect ? std::optional(rect->center()) : std::nullopt;
}

void click(Display* display, const QPoint& at) {
    XTestFakeMotionEvent(display, 0, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// Whether a process has the web engine's library and a GL driver (Mesa's *_dri.so) mapped.
struct Mapped {
    bool webEngine = false;
    bool glDriver = false;
    bool calendarStore = false;
};

Mapped mapped(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = maps.readAll();
    return {all.contains("libQt6WebEngineCore"), all.contains("_dri.so"),
            all.contains("libbrindlet-calendar")};
}

// The web engine's helper processes among the descendants of a process.
QList<qint64> webEngineProcesses(qint64 ancestor) {
    QHash<qint64, qint64> parents;
    QList<qint64> engines;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the parenthesised name: state, then the parent.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields[1].toLongLong());
        // The program, not its command line: the helpers rewrite their process titles.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                .symLinkTarget()
                .endsWith(QLatin1String("QtWebEngineProcess")))
            engines.append(pid);
    }
    QList<qint64> found;
    for (const qint64 engine : engines) {
        for (qint64 pid = parents.value(engine); pid > 1; pid = parents.value(pid)) {
            if (pid == ancestor) {
                found.append(engine);
                break;
            }
        }
    }
    return found;
}

// The notes of the notes folders under a folder (checkpoints and rescued copies live elsewhere).
QStringList notesUnder(const QString& folder) {
    QStringList found;
    for (QDirIterator files(folder, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        if (QFileInfo(path).dir().dirName() == QLatin1String("Notes"))
            found.append(path);
    }
    return found;
}

// Every file under a folder that holds the bytes (notes, checkpoints, rescued copies).
QStringList filesHolding(const QString& folder, const QByteArray& bytes) {
    QStringList found;
    for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            found.append(file.fileName());
    }
    return found;
}

// The note under a folder whose file holds the bytes.
QString noteHolding(const QString& folder, const QByteArray& bytes) {
    for (const QString& path : notesUnder(folder)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return path;
    }
    return {};
}

QJsonObject twoProfiles() {
    const auto profile = [](const char* id, const char* name) {
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("name"), QString::fromLatin1(name)}};
    };
    QJsonObject values;
    values.insert(QStringLiteral("profiles.list"),
                  QJsonArray{profile("home", "Home"), profile("work", "Work")});
    values.insert(QStringLiteral("profiles.active"), QStringLiteral("home"));
    return values;
}

// The first mapped top-level window of this size, with its place on the screen.
std::optional<QRect> mappedWindow(Display* display, const QSize& size) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<QRect> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            QSize(attributes.width, attributes.height) != size)
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
        found = QRect(x, y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    return found;
}

Window inputFocus(Display* display) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

template <typename T> std::optional<T> awaited(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        return std::nullopt;
    return future.result();
}

// How many top-level windows of this width are mapped.
int mappedWindows(Display* display, int width) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == width)
            ++found;
    }
    if (children)
        XFree(children);
    return found;
}

// The titles of the mapped top-level windows, as a window manager reads them.
QStringList windowTitles(Display* display) {
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QStringList titles;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return titles;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type, &format, &items,
                               &remaining, &data) == Success &&
            data) {
            titles.append(QString::fromUtf8(reinterpret_cast<const char*>(data), int(items)));
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return titles;
}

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
const QByteArray keptInStorage =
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

// The cookies of the engine's database in the default store, "host name" each, read by another
// program from a copy; "(unreadable)" when it could not be read.
QStringList storedCookies(const QString& home) {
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
QStringList storedSiteData(const QString& home) {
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
QStringList siteEntries(const QStringList& stored, const QString& host) {
    QStringList entries;
    for (const QString& line : stored) {
        const QString store = line.section(u'\t', 0, 0);
        if (store == u"Local Storage" ? line.section(u'\t', 1, 1).contains(QStringLiteral("//") + host + u':')
                                      : store.startsWith(QStringLiteral("http_") + host + u'_'))
            entries.append(line);
    }
    return entries;
}

// Keeps a volume full from a thread of its own: room that the program frees is taken again.
class KeptFull {
public:
    explicit KeptFull(const brindlet::test::TemporaryVolume& volume)
        : m_filler([&volume](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  volume.fill();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}

private:
    std::jthread m_filler;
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

// The frame of the largest mapped top-level window (the panel), in root coordinates.
QRect largestWindow(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    QRect found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width * attributes.height > found.width() * found.height())
            found = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    return found;
}

// Keys typed through XTest, as by the user.
void type(Display* display, const char* text) {
    for (const char* c = text; *c; ++c) {
        const char name[2] = {*c, 0};
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(*c == '\n' ? "Return" : name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
}

QImage screenshot(Display* display, const QRect& area) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage copy(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                image->bytes_per_line, QImage::Format_RGB32);
    QImage kept = copy.copy();
    XDestroyImage(image);
    return kept;
}

// The area once it looks the same for half a second (the views have painted); null if it never
// settled.
QImage settledShot(Display* display, const QRect& area) {
    QImage shot;
    QElapsedTimer unchanged;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QImage now = screenshot(display, area);
            if (now != shot || !unchanged.isValid()) {
                shot = now;
                unchanged.start();
            }
            return unchanged.elapsed() >= 500;
        },
        10000 * BRINDLET_SLOWDOWN);
    return settled ? shot : QImage();
}

// Writes a file with the bytes, making its folder.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Another application's window that drags a file out when pressed, as a file manager does.
class FileDragSource : public QWidget {
public:
    explicit FileDragSource(const QString& path) : m_path(path) {
        setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("background: #336699"));
    }
    std::optional<Qt::DropAction> result;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_path)});
        // On the heap: the X server's drop asks for the data after exec() returns, and Qt ends the
        // drag object itself once the target has finished.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }

private:
    QString m_path;
};

// The window a root window property names (_NET_ACTIVE_WINDOW, _NET_SUPPORTING_WM_CHECK); 0 for none.
Window rootWindowProperty(Display* display, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Window window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (items == 1 && format == 32)
            window = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return window;
}

// A window's one CARDINAL property (_NET_WM_DESKTOP, _NET_CURRENT_DESKTOP); nothing when unset.
std::optional<unsigned long> cardinal(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (window &&
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (items == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// A client window's ICCCM state: 1 normal, 3 iconic (minimised); nothing when unset.
std::optional<unsigned long> wmState(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    if (window &&
        XGetWindowProperty(display, window, state, 0, 2, False, state, &type, &format, &items, &remaining,
                           &data) == Success &&
        data) {
        if (items >= 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// Minimises the window as its title bar's button does (the ICCCM request to the window manager).
void minimise(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_CHANGE_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = IconicState;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

// Asks the window manager to show another desktop, as a pager does.
void switchDesktop(Display* display, unsigned long desktop) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(desktop);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

// Back on the first desktop. Openbox keeps the desktop an earlier test left on the X server, and
// hears requests only once it has started, so the request stands until it answers.
bool toFirstDesktop(Display* display) {
    return QTest::qWaitFor(
        [display] {
            switchDesktop(display, 0);
            return cardinal(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP") == 0ul;
        },
        20000);
}

// A client window's _NET_WM_NAME.
QString windowName(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QString name;
    if (window &&
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &remaining,
                           &data) == Success &&
        data) {
        name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
        XFree(data);
    }
    return name;
}

// How many viewable windows of this width the tree under `window` holds (frames of a window
// manager included).
int viewableOfWidth(Display* display, Window window, int width) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (attributes.width == width)
            ++found;
        found += viewableOfWidth(display, children[i], width);
    }
    if (children)
        XFree(children);
    return found;
}

// The mapped top-level windows (a menu that pops up adds one).
int viewableWindows(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            ++found;
    }
    if (children)
        XFree(children);
    return found;
}

// Whether the window that has the keyboard focus lies exactly at `rect` (root coordinates).
bool focusedAt(Display* display, const QRect& rect) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XWindowAttributes attributes{};
    if (focus == None || focus == PointerRoot || !XGetWindowAttributes(display, focus, &attributes))
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, focus, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height) == rect;
}

// Signs out through the sidebar button's menu, its fourth item "Sign Out of …", and the question's
// default button, as the user does; `asked` runs while the question shows. False when a step did
// not show.
// Chooses the item `downs` steps down the menu of the sidebar's button, by keys.
bool chooseFromSidebarMenu(Display* display, brindlet::LineChannel& channel, std::int64_t& id,
                           const char* button, int downs) {
    std::optional<QPoint> at;
    if (!QTest::qWaitFor([&] { return bool(at = widgetCentre(channel, id++, button)); }, 10000))
        return false;
    const int windows = viewableWindows(display);
    XTestFakeMotionEvent(display, 0, at->x(), at->y(), CurrentTime);
    XTestFakeButtonEvent(display, 3, True, CurrentTime);
    XTestFakeButtonEvent(display, 3, False, CurrentTime);
    XSync(display, False);
    if (!QTest::qWaitFor([&] { return viewableWindows(display) > windows; }, 10000))
        return false;
    const KeyCode down = XKeysymToKeycode(display, XK_Down);
    for (int item = 0; item < downs; ++item) {
        XTestFakeKeyEvent(display, down, True, CurrentTime);
        XTestFakeKeyEvent(display, down, False, CurrentTime);
    }
    XSync(display, False);
    type(display, "\n");
    return true;
}

bool signOutFromSidebar(Display* display, brindlet::LineChannel& channel, std::int64_t& id,
                        const char* button, const std::function<void()>& asked = {}) {
    if (!chooseFromSidebarMenu(display, channel, id, button, 4))
        return false;
    std::optional<QRect> question;
    if (!QTest::qWaitFor(
            [&] {
                return (question = widgetRect(channel, id++, "dialog.alert")) &&
                       focusedAt(display, *question);
            },
            10000))
        return false;
    if (asked)
        asked();
    type(display, "\n");
    return true;
}

// The client windows from the bottom of the stack to its top, as the window manager keeps them.
QList<Window> stackedClients(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QList<Window> clients;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < items; ++i)
                clients.append(reinterpret_cast<Window*>(data)[i]);
        XFree(data);
    }
    return clients;
}

// A client window's own rectangle on the root.
QRect clientRect(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

// A client window's frame on the root: its rectangle grown by the _NET_FRAME_EXTENTS the window
// manager gives it; nothing until it gives them.
std::optional<QRect> frameOnRoot(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> extents;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success &&
        data) {
        const auto* e = reinterpret_cast<const unsigned long*>(data);
        if (format == 32 && items == 4)
            extents = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        XFree(data);
    }
    if (!extents)
        return std::nullopt;
    return clientRect(display, window).marginsAdded(*extents);
}

// The whole screen.
QImage rootImage(Display* display) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return screenshot(display, QRect(0, 0, attributes.width, attributes.height));
}

// Keeps what the screen showed when the test failed, in the artifacts as failed-<function>.png, and
// prints what the application says it shows and which questions it asked. Made after the
// application it shows, so that it goes first; the first one to go keeps its shot.
auto stateOnFailure(Display* display, std::unique_ptr<brindlet::LineChannel>& channel) {
    return qScopeGuard([display, &channel] {
        static QString kept;
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        if (!QTest::currentTestFailed() || kept == function)
            return;
        kept = function;
        rootImage(display).save(brindlet::test::artifactsPath(QStringLiteral("failed-%1.png").arg(function)));
        if (!channel)
            return;
        for (const char* command : {"dialogs.record", "ui.texts"})
            qWarning().noquote() << command << QString::fromStdString(ask(*channel, -1, command).line());
    });
}

// openbox on the test's display for one test. Ended as a session ends it; then the screen is left
// as one without a window manager for the tests after it: an ended manager leaves its properties on
// the root window, and applications that read them ask it for the keyboard focus instead of taking
// it, so nobody would give it; and one that had to be killed gives the focus back to nobody.
class WindowManagerSession {
public:
    bool start(const QString& program) {
        m_process.start(program, {QStringLiteral("--sm-disable")});
        return m_process.waitForStarted();
    }
    ~WindowManagerSession() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        const Window root = DefaultRootWindow(display);
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"})
            XDeleteProperty(display, root, XInternAtom(display, name, False));
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(display);
    }

private:
    QProcess m_process;
};

// A window manager has taken the screen. Its check window must still be there: one that ended
// leaves the property behind on the root window.
bool managed(Display* display) {
    const Window check = rootWindowProperty(display, "_NET_SUPPORTING_WM_CHECK");
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (check == 0 || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    const bool alive = std::find(children, children + count, check) != children + count;
    if (children)
        XFree(children);
    return alive;
}

// Whether the picture holds the colour as a calendar shows it: a bar at least 20 pixels tall (an
// event row) and a small spot no taller than 6 pixels (a day's dot).
struct ColourMarks {
    bool bar = false;
    bool dot = false;
    QPoint dotAt; // the first dot's middle
};

ColourMarks colourMarks(const QImage& image, const QColor& colour) {
    const auto near = [&colour](QRgb pixel) {
        return std::abs(qRed(pixel) - colour.red()) <= 6 && std::abs(qGreen(pixel) - colour.green()) <= 6 &&
               std::abs(qBlue(pixel) - colour.blue()) <= 6;
    };
    ColourMarks marks;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y <= image.height(); ++y) {
            if (y < image.height() && near(image.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= 20)
                marks.bar = true;
            // A spot: a short run with no matching pixel three columns to either side.
            if (run > 0 && run <= 6) {
                bool alone = true;
                for (int dx : {-3, 3})
                    for (int dy = y - run; dy < y && alone; ++dy)
                        if (x + dx >= 0 && x + dx < image.width() && near(image.pixel(x + dx, dy)))
                            alone = false;
                if (alone && !marks.dot)
                    marks.dotAt = QPoint(x, y - (run + 1) / 2);
                marks.dot = marks.dot || alone;
            }
            run = 0;
        }
    }
    return marks;
}

// How many pixels of the area show each colour, and the colour most of them show (its ground).
struct AreaColours {
    QHash<QRgb, int> counts;
    QRgb ground = 0;
};

std::optional<AreaColours> coloursOf(const QImage& shot, const QRect& area) {
    AreaColours colours;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++colours.counts[shot.pixel(x, y) & 0xffffff];
    if (colours.counts.isEmpty())
        return std::nullopt;
    colours.ground = colours.counts.cbegin().key();
    for (auto it = colours.counts.cbegin(); it != colours.counts.cend(); ++it)
        if (it.value() > colours.counts.value(colours.ground))
            colours.ground = it.key();
    return colours;
}

// How far the colour that stands out most in the area is from its ground (the colour most of the
// area shows), as a contrast ratio.
double standOut(const QImage& shot, const QRect& area) {
    const std::optional<AreaColours> colours = coloursOf(shot, area);
    if (!colours)
        return 1;
    const QRgb ground = colours->ground;
    const auto rgb = [](QRgb pixel) {
        return brindlet::Contrast::RGB::fromBytes(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    double best = 1;
    for (auto it = colours->counts.cbegin(); it != colours->counts.cend(); ++it)
        best = std::max(best, brindlet::Contrast::ratio(rgb(ground), rgb(it.key())));
    return best;
}

// Page columns "Site" and "Other" past the welcome, in a panel tall enough for the sidebar to show
// a button for each page.
bool showSiteAndOther(const QString& path, const QString& site, const QString& other) {
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("general.welcomeShown"), true);
    showPages(values, {{QStringLiteral("Site"), site}, {QStringLiteral("Other"), other}});
    values.insert(QStringLiteral("panel.height"), 900);
    return writeSettings(path, values);
}

// The texts the application shows, with their widgets' names: what a failure's message says was on screen.
QString shownTexts(brindlet::LineChannel& channel, std::int64_t id) {
    const brindlet::RemoteResponse answer = ask(channel, id, "ui.texts");
    if (!answer.ok)
        return QStringLiteral("ui.texts: ") + QString::fromStdString(answer.error.value_or(""));
    QStringList shown;
    for (const brindlet::JSONValue& entry : answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
        shown.append(QStringLiteral("%1: \"%2\"")
                         .arg(entry[QStringLiteral("name")]
                                  .and_then(&brindlet::JSONValue::stringValue)
                                  .value_or(QString()),
                              entry[QStringLiteral("text")]
                                  .and_then(&brindlet::JSONValue::stringValue)
                                  .value_or(QString())
                                  .left(60)));
    return QStringLiteral("shown: ") + shown.join(QStringLiteral("; "));
}

// What is wrong with the texts the application shows inside `view` (X server coordinates) in the
// shot of that view: a text under 3:1 against its ground, a widget lower than its lines, or one
// narrower than its line that cuts it without an ellipsis.
QStringList textFaults(brindlet::LineChannel& channel, std::int64_t id, const QImage& shot,
                       const QRect& view) {
    QStringList faults;
    const brindlet::RemoteResponse answer = ask(channel, id, "ui.texts");
    if (!answer.ok)
        return {QStringLiteral("ui.texts: ") + QString::fromStdString(answer.error.value_or(""))};
    for (const brindlet::JSONValue& entry :
         answer.result.arrayValue().value_or(brindlet::JSONValue::Array{})) {
        const auto number = [&](const brindlet::JSONValue& value, const char* key) {
            const auto found = value[QString::fromLatin1(key)];
            return found ? found->doubleValue().value_or(0) : 0.0;
        };
        const brindlet::JSONValue rectValue = entry[QStringLiteral("rect")].value_or(nullptr);
        const QRect rect = QRectF(number(rectValue, "x"), number(rectValue, "y"), number(rectValue, "w"),
                                  number(rectValue, "h"))
                               .toRect();
        if (!view.contains(rect.center()))
            continue;
        const QString text =
            entry[QStringLiteral("text")].and_then(&brindlet::JSONValue::stringValue).value_or(QString());
        const QString name =
            entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue).value_or(QString());
        const QString what = QStringLiteral("\"%1\" (%2)")
                                 .arg(text.left(40).replace(QLatin1Char('\n'), QLatin1Char('|')), name);
        if (number(entry, "needed") > number(entry, "height"))
            faults.append(QStringLiteral("%1 needs %2 px, has %3")
                              .arg(what)
                              .arg(number(entry, "needed"))
                              .arg(number(entry, "height")));
        if (number(entry, "wide") > number(entry, "width") + 1)
            faults.append(QStringLiteral("%1 needs %2 px wide, has %3, cut without an ellipsis")
                              .arg(what)
                              .arg(number(entry, "wide"))
                              .arg(number(entry, "width")));
        // Partly scrolled away, the text may lie in the part not shown.
        const bool whole =
            entry[QStringLiteral("whole")].and_then(&brindlet::JSONValue::boolValue).value_or(false);
        const double contrast = whole ? standOut(shot, rect.translated(-view.topLeft())) : 3;
        if (contrast < 3)
            faults.append(QStringLiteral("%1 stands out %2:1").arg(what).arg(contrast, 0, 'f', 2));
    }
    return faults;
}

// The height of the first band of rows in `area` of the shot that holds ink: three pixels or more
// 3:1 off the area's most common colour. 0 when the area holds none.
int firstInkBand(const QImage& shot, const QRect& area) {
    const std::optional<AreaColours> colours = coloursOf(shot, area);
    if (!colours)
        return 0;
    const QRgb ground = colours->ground;
    const QRect inside = area.intersected(shot.rect());
    const auto rgb = [](QRgb pixel) {
        return brindlet::Contrast::RGB::fromBytes(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    int top = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // A caret's column of a pixel or two is no ink.
        int inked = 0;
        for (int x = inside.left(); x <= inside.right() && inked < 3; ++x)
            inked += brindlet::Contrast::ratio(rgb(ground), rgb(shot.pixel(x, y))) >= 3 ? 1 : 0;
        const bool ink = inked >= 3;
        if (ink && top < 0)
            top = y;
        else if (!ink && top >= 0)
            return y - top;
    }
    return top < 0 ? 0 : inside.bottom() + 1 - top;
}

// Today's red circle in the month, in root coordinates; empty while it does not show.
QRect todaysCircle(const QImage& image, const QRect& month) {
    QRect found;
    const QRect area = month & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - 255) <= 3 && std::abs(qGreen(pixel) - 59) <= 3 &&
                std::abs(qBlue(pixel) - 48) <= 3)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// A double click as the user makes it: its first press comes later than the double-click time
// after any click before, or the two would pair. (A move away and back does not part them: the
// application may read both moves at once and merge them.) The server holds the press back, so
// the pause is measured on the events' own times, however busy the machine is.
void doubleClick(Display* display, const QPoint& at) {
    XTestFakeMotionEvent(display, 0, at.x(), at.y(), CurrentTime);
    const unsigned long pause = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    for (int press = 0; press < 2; ++press) {
        XTestFakeButtonEvent(display, 1, True, press == 0 ? pause : CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
}

// The process id of a name's owner on the session bus; 0 when nobody owns it.
uint pidOnBus(const QString& name) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"))
        << name);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0u;
}

const QString calendarFactory = QStringLiteral("org.gnome.evolution.dataserver.Calendar8");

// Kills the calendar factory of this test's bus and the backends it started, which end with it,
// as a crash or an update does. Answers the factory's process id, 0 when a kill failed.
// The names on the session bus.
QStringList busNames() {
    const QDBusMessage names = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
    return names.arguments().value(0).toStringList();
}

uint killCalendarFactory() {
    const uint factory = pidOnBus(calendarFactory);
    if (factory == 0)
        return 0;
    QList<uint> pids{factory};
    for (const QString& name : busNames())
        if (name.startsWith(QStringLiteral("org.gnome.evolution.dataserver.Subprocess.Backend.Calendar")))
            pids.append(pidOnBus(name));
    for (const uint pid : pids)
        if (pid == 0 || ::kill(pid_t(pid), SIGKILL) != 0)
            return 0;
    return factory;
}

} // namespace

class TestAppEndToEnd : public QObject {
    Q_OBJECT

    // A first start and quit make the data folder; then the settings get two profiles. Answers
    // the settings file's path, empty when the first start wrote none.
    static QString seed(const QString& home) {
        AppProcess first(home);
        first.start();
        if (!QTest::qWaitFor(published, 20000))
            return {};
        first.terminate();
        if (!first.process().waitForFinished(20000) || first.process().exitCode() != 0)
            return {};
        const QString path = settingsPath(home);
        if (path.isEmpty() || !writeSettings(path, twoProfiles()))
            return {};
        return path;
    }

    // As seed, with the first start's question answered.
    static QString seedPastWelcome(const QString& home) {
        const QString path = seed(home);
        if (path.isEmpty())
            return {};
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        return writeSettings(path, values) ? path : QString();
    }

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
    }

    // Starts, stays single, and writes a changed setting in the quit save of SIGTERM.
    void startsOnceAndSavesOnTerm() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());

        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        AppProcess second(home.path());
        second.start();
        QVERIFY(second.process().waitForFinished(20000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().state(), QProcess::Running);

        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
        QCOMPARE(settings(path).value(QStringLiteral("profiles.active")).toString(), QStringLiteral("work"));
    }

    // Started again while it runs, as from a launcher that passes an option of its own: the second
    // copy names the option it does not know, has the first show its settings, and quits.
    void aSecondStartShowsTheSettingsOfTheFirst() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QVERIFY(!windowTitles(display.get()).contains(QStringLiteral("Brindlet Settings")));

        AppProcess second(home.path());
        second.start({QStringLiteral("--from-launcher")});
        QVERIFY(second.process().waitForFinished(20000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(second.errors().contains(QStringLiteral("unknown option --from-launcher ignored")),
                 qPrintable(second.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(windowTitles(display.get()).contains(QStringLiteral("Brindlet Settings")),
                                 10000);
        QCOMPARE(app.process().state(), QProcess::Running);
    }

    // With a store that cannot write, SIGTERM still ends the process, without a question, and
    // says so: the failure is not reported as a clean exit.
    void aSignalWithAFailingStoreEndsWithAnError() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        // The settings folder goes away and a plain file takes its name: no write can succeed.
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".away")));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 1);
        QVERIFY2(app.errors().contains(QStringLiteral("although a save failed")), qPrintable(app.errors()));
        QVERIFY(!app.errors().contains(QStringLiteral("dialog: ")));
    }

    // Over the bus the panel opens: its window maps at the virtual display's width.
    void thePanelOpensOverTheBus() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const int before = mappedWindows(display.get(), 1512);
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(mappedWindows(display.get(), 1512), before + 1, 10000);
        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(mappedWindows(display.get(), 1512), before, 10000);
    }

    // A harness drives the test copy over its socket: the panel opens for the reason "remote".
    void theRemoteControlOpensThePanel() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")});
        const std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");

        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));
        const brindlet::RemoteResponse opened = ask(*channel, 2, "panel.open");
        QVERIFY2(opened.ok, opened.error.value_or("").c_str());
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 3, "panel.state").result, brindlet::JSONValue("open"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("usage: panel.open reason=remote")),
                                 10000);
        const brindlet::RemoteResponse unknown = ask(*channel, 4, "panel.fly");
        QVERIFY(!unknown.ok);
        QCOMPARE(unknown.error, std::optional<std::string>("unknown command"));
    }

    // Without the test mode the application keeps the desktop's clipboard: another client's copy
    // reaches the history file, nothing is kept while paused, and a password manager's copy is
    // written nowhere, not even in the log.
    void keepsTheDesktopsClipboard() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        // The first start's question was answered.
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        QVERIFY(writeSettings(path, values));
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };

        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        {
            const XclipCopy copy("copied with xclip");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("copied with xclip"), 20000);
        }
        QCOMPARE(call(QStringLiteral("PauseClipboard")).type(), QDBusMessage::ReplyMessage);
        {
            const XclipCopy copy("copied while paused");
            QTRY_COMPARE_WITH_TIMEOUT(pasted(), QByteArray("copied while paused"), 10000);
        }
        QCOMPARE(call(QStringLiteral("ResumeClipboard")).type(), QDBusMessage::ReplyMessage);
        {
            QProcess offer;
            offer.start(QStringLiteral(BRINDLET_CLIPBOARD_OFFER), {QStringLiteral("pw-9f3c1e")});
            QVERIFY(offer.waitForReadyRead(10000));
            QTRY_COMPARE_WITH_TIMEOUT(pasted(), QByteArray("pw-9f3c1e"), 10000);
            offer.kill();
            offer.waitForFinished();
        }
        {
            // Looks run in order: once this copy is kept, the secret has been looked at.
            const XclipCopy copy("copied after resuming");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("copied after resuming"), 20000);
        }
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        QVERIFY(historyHolds("copied with xclip"));
        QVERIFY(!historyHolds("copied while paused"));
        QCOMPARE(fileHolding(home.path(), "pw-9f3c1e"), QString());
        QVERIFY(!app.errors().contains(QStringLiteral("pw-9f3c1e")));
        QVERIFY(!app.output().contains(QStringLiteral("pw-9f3c1e")));
    }

    // Over the desktop's calendar store: a meeting in the user's calendar brings the join
    // reminder without taking the keyboard, and its Join, a click or the bus's JoinMeeting,
    // hands the call link to the desktop.
    void joinsTheNextMeetingOfTheCalendarStore() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        // The store runs on this test's private bus, with its own folders (PrivateSession.sh).
        const QString link = QStringLiteral("https://example.zoom.us/j/815?pwd=hush");
        {
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(50);
            brindlet::EventDraft meeting{
                QStringLiteral("Design review"),   start, start.addSecs(1800), false, std::nullopt,
                QStringLiteral("system-calendar"), {},    std::nullopt};
            meeting.text.url = QUrl(link);
            const auto saved = awaited(store.saveEvent(meeting, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture meeting");
        }

        // The desktop's opener is a stand-in that notes what it was handed.
        QTemporaryDir tools;
        const QString opened = tools.filePath(QStringLiteral("opened.txt"));
        QFile opener(tools.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        opener.close();
        QVERIFY(
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // A browser is installed: the app hands a link over only when something takes its scheme.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("XDG_DATA_HOME/applications"))));
        QFile browser(home.filePath(QStringLiteral("XDG_DATA_HOME/applications/stand-in-browser.desktop")));
        QVERIFY(browser.open(QIODevice::WriteOnly));
        browser.write("[Desktop Entry]\nType=Application\nName=Stand-in Browser\nExec=true %u\n"
                      "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
        browser.close();
        const auto openedLinks = [&] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
        };

        // Another application has the keyboard.
        QLineEdit editor(QStringLiteral("Typing in another window"));
        editor.setGeometry(200, 200, 420, 60);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QTRY_COMPARE(inputFocus(display.get()), Window(editor.winId()));

        AppProcess app(home.path());
        app.start({},
                  {{QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        std::optional<QRect> reminder;
        QTRY_VERIFY_WITH_TIMEOUT((reminder = mappedWindow(display.get(), QSize(340, 98))), 20000);
        QCOMPARE(inputFocus(display.get()), Window(editor.winId()));

        // Join is the rightmost button, its right edge 16 px inside the reminder's.
        brindlet::test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        pointer.moveTo(reminder->topLeft() + QPoint(340 - 16 - 20, 84 - 10));
        pointer.button(true);
        pointer.button(false);
        QTRY_COMPARE_WITH_TIMEOUT(openedLinks(), QStringList{link}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!mappedWindow(display.get(), QSize(340, 98)), 10000);
        QCOMPARE(inputFocus(display.get()), Window(editor.winId()));

        QCOMPARE(call(QStringLiteral("JoinMeeting")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(openedLinks(), (QStringList{link, link}), 10000);

        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        // The call link's password reaches no log.
        QVERIFY(!app.errors().contains(QStringLiteral("hush")));
    }

    // Over the desktop's calendar store: the Calendar column shows a calendar's event as a dot in
    // the month and a row in the day's list, in the calendar's colour.
    void theCalendarColumnShowsTheStoresEvents() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("calendar")});
        QVERIFY(writeSettings(path, values));

        QColor colour(142, 142, 147);
        {
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            const auto calendars = awaited(store.calendars());
            QVERIFY(calendars);
            for (const brindlet::CalendarInfo& info : *calendars)
                if (info.id == u"system-calendar" && info.color.size() == 3)
                    colour =
                        QColor::fromRgbF(float(info.color[0]), float(info.color[1]), float(info.color[2]));
            // All day today: never drawn as past, whatever the hour of the run.
            const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
            brindlet::EventDraft offsite{
                QStringLiteral("Team offsite"),    today, today.addDays(1), true, std::nullopt,
                QStringLiteral("system-calendar"), {},    std::nullopt};
            const auto saved = awaited(store.saveEvent(offsite, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture event");
        }

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        const auto panels = [&] {
            return viewableOfWidth(display.get(), DefaultRootWindow(display.get()), width);
        };
        const int closed = panels();
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);
        ColourMarks marks;
        QTRY_VERIFY_WITH_TIMEOUT(
            (marks = colourMarks(rootImage(display.get()), colour), marks.bar && marks.dot), 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-month-eds.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));

        // Narrow and low, in a window of its own: the day's events show in the popover under the
        // day clicked, not in a list under the month.
        values = settings(path);
        values.insert(QStringLiteral("floating.columns"),
                      QJsonArray{QJsonObject{{QStringLiteral("column"), QStringLiteral("calendar")},
                                             {QStringLiteral("frame"), QJsonArray{300, 200, 340, 260}}}});
        QVERIFY(writeSettings(path, values));
        AppProcess narrow(home.path());
        narrow.start({QStringLiteral("--remote-control")},
                     {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printNarrowLog = qScopeGuard([&narrow] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << narrow.errors();
        });
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t asked = 0;
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT((marks = colourMarks(rootImage(display.get()), colour), marks.dot), 20000);
        QVERIFY(!marks.bar);
        XTestFakeMotionEvent(display.get(), 0, marks.dotAt.x(), marks.dotAt.y(), CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(colourMarks(rootImage(display.get()), colour).bar, 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-day-eds.png"))));

        // A double click on the day opens the event form; a title and Return make the event in the
        // store.
        QVERIFY(widgetRect(*channel, ++asked, "calendar.dayPopover"));
        QVERIFY(!widgetRect(*channel, ++asked, "calendar.formWindow"));
        doubleClick(display.get(), marks.dotAt);
        // The title is typed once the form's window has the keyboard.
        std::optional<QRect> form;
        QTRY_VERIFY_WITH_TIMEOUT((form = widgetRect(*channel, ++asked, "calendar.formWindow")) &&
                                     focusedAt(display.get(), *form),
                                 20000);
        type(display.get(), "lunch");
        QTest::qWait(300);
        QVERIFY(
            rootImage(display.get()).save(brindlet::test::artifactsPath(QStringLiteral("event-form.png"))));
        type(display.get(), "\n");
        brindlet::EdsCalendarSource reader;
        QCOMPARE(awaited(reader.requestAccess()), brindlet::CalendarAccess::fullAccess);
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        const auto stored = [&] {
            const auto events = awaited(reader.events(today, today.addDays(2)));
            return events &&
                   std::any_of(events->cbegin(), events->cend(),
                               [](const brindlet::CalendarEvent& event) { return event.title == u"lunch"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored(), 30000);

        // "New Event" under the day's events starts an event there.
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, ++asked, "calendar.formWindow"), 20000);
        click(display.get(), marks.dotAt);
        std::optional<QPoint> newEvent;
        QTRY_VERIFY_WITH_TIMEOUT((newEvent = widgetCentre(*channel, ++asked, "calendar.newEvent")), 20000);
        click(display.get(), *newEvent);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, ++asked, "calendar.formWindow"), 20000);
        narrow.terminate();
        QVERIFY(narrow.process().waitForFinished(30000));
    }

    // The calendar libraries without their services (the distribution ships them apart): the
    // column shows its access view with "Try Again" rather than an empty month.
    void withoutTheCalendarServicesTheColumnSaysSo() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("calendar")}));
        // A session bus of its own that activates nothing.
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=" BRINDLET_SOURCE_DIR
                                  "/tests/platform/CalendarStore/NoEds/session-without-services.conf"),
                   QStringLiteral("--print-address=1"), QStringLiteral("--nofork")});
        const auto endBus = qScopeGuard([&bus] {
            bus.kill();
            bus.waitForFinished(5000);
        });
        QVERIFY(bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
        const QString address = QString::fromLocal8Bit(bus.readLine()).trimmed();
        QVERIFY(!address.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 0;
        for (const char* appearance : {"light", "dark"}) {
            AppProcess app(home.path());
            const auto printLog = logOnFailure(app);
            const std::unique_ptr<brindlet::LineChannel> channel =
                openedPanel(app, home.path(),
                            {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address},
                             {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                            id, {QStringLiteral("--appearance"), QString::fromLatin1(appearance)});
            QVERIFY2(channel, "the panel did not open");
            QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                      20000);
            std::optional<QRect> access;
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.access.button") &&
                                         (access = widgetRect(*channel, id++, "calendar.access")),
                                     20000);
            QVERIFY(!widgetRect(*channel, id++, "calendar.month"));
            const QString name =
                QStringLiteral("calendar-no-access%1.png")
                    .arg(qstrcmp(appearance, "dark") == 0 ? QStringLiteral("-dark") : QString());
            QVERIFY(settledShot(display.get(),
                                access->adjusted(-60, -60, 60, 60) & rootImage(display.get()).rect())
                        .save(brindlet::test::artifactsPath(name)));
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
        }
    }

    // Events another program wrote, edited through the column: a new title keeps the event's own
    // zone and times; a change from an occurrence on keeps a counted series' count; the form sits
    // beside its day, never over it, also with the column at the screen's left edge.
    void columnEditsKeepWhatAnotherProgramWrote() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("calendar")}));

        // Today in the application's zone holds only the events written here.
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
            other.remove(i.uid);
        const auto vcalendar = [](const QString& body) {
            return QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n") +
                   body + QStringLiteral("END:VCALENDAR\n");
        };
        const auto vevent = [](const char* uid, const QString& times) {
            return QStringLiteral("BEGIN:VEVENT\nUID:%1\nSUMMARY:%1\nDTSTAMP:20260101T000000Z\n")
                       .arg(QString::fromLatin1(uid)) +
                   times + QStringLiteral("END:VEVENT\n");
        };
        const auto lines = [&other](const char* uid, const QString& name) {
            QStringList out;
            for (QString component : other.raw(QString::fromLatin1(uid))) {
                component.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n"), "\n");
                for (const QString& line : component.split(u'\n'))
                    if (line.startsWith(name + u':') || line.startsWith(name + u';'))
                        out.append(line);
            }
            return out;
        };
        // As Outlook writes it: the zone named after Windows and defined beside the event.
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        const QString easternZone = QStringLiteral(
            "BEGIN:VTIMEZONE\nTZID:Eastern Standard Time\nBEGIN:STANDARD\nDTSTART:16011104T020000\n"
            "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\n"
            "BEGIN:DAYLIGHT\nDTSTART:16010311T020000\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\n"
            "TZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nEND:DAYLIGHT\nEND:VTIMEZONE\n");
        QVERIFY2(other.import(vcalendar(
                     easternZone +
                     vevent("windows", QStringLiteral("DTSTART;TZID=Eastern Standard Time:%1T100000\n"
                                                      "DTEND;TZID=Eastern Standard Time:%1T110000\n")
                                           .arg(day)))),
                 qPrintable(other.error()));
        const QStringList starts = lines("windows", QStringLiteral("DTSTART"));
        const QStringList ends = lines("windows", QStringLiteral("DTEND"));
        QCOMPARE(starts.size(), 1);

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::int64_t id = 0;
        // Opens the first event of today's list in the form and gives it a new title.
        const auto retitle = [&](brindlet::LineChannel& channel, const char* title) {
            std::optional<QRect> row;
            std::optional<QRect> form;
            return QTest::qWaitFor([&] { return bool(row = widgetRect(channel, id++, "calendar.event")); },
                                   20000) &&
                   (doubleClick(display.get(), row->center()),
                    QTest::qWaitFor(
                        [&] {
                            return (form = widgetRect(channel, id++, "calendar.formWindow")) &&
                                   focusedAt(display.get(), *form);
                        },
                        20000)) &&
                   (keys.chord({XK_Control_L, XK_a}), type(display.get(), title), true);
        };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QRect> month;
        QTRY_VERIFY_WITH_TIMEOUT((month = widgetRect(*channel, id++, "calendar.month")), 20000);
        // The month fills once the store has answered.
        QRect circle;
        QTRY_VERIFY_WITH_TIMEOUT(!(circle = todaysCircle(rootImage(display.get()), *month)).isEmpty(), 20000);
        QVERIFY(retitle(*channel, "renamed"));
        // The form points at today's cell from beside it: at the left edge, from its right.
        const std::optional<QRect> form = widgetRect(*channel, id++, "calendar.formWindow");
        QVERIFY(form);
        QVERIFY2(!form->intersects(circle),
                 qPrintable(QStringLiteral("the form at %1,%2 covers today at %3,%4")
                                .arg(form->x())
                                .arg(form->y())
                                .arg(circle.x())
                                .arg(circle.y())));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-form-left-edge.png"))));
        type(display.get(), "\n");
        QTRY_COMPARE_WITH_TIMEOUT(lines("windows", QStringLiteral("SUMMARY")),
                                  QStringList{QStringLiteral("SUMMARY:renamed")}, 30000);
        QCOMPARE(lines("windows", QStringLiteral("DTSTART")), starts);
        QCOMPARE(lines("windows", QStringLiteral("DTEND")), ends);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));

        // Weekly, eight times, today the fourth: renamed from today on through the question.
        QVERIFY2(other.remove(QStringLiteral("windows")), qPrintable(other.error()));
        const QString first = today.addDays(-21).toString(QStringLiteral("yyyyMMdd"));
        QVERIFY2(
            other.import(vcalendar(vevent("series", QStringLiteral("DTSTART;TZID=Europe/Berlin:%1T180000\n"
                                                                   "DTEND;TZID=Europe/Berlin:%1T190000\n"
                                                                   "RRULE:FREQ=WEEKLY;COUNT=8\n")
                                                        .arg(first)))),
            qPrintable(other.error()));
        const auto counted = [&] {
            QHash<QString, int> titles;
            for (const auto& i :
                 other.instances({}, dayStart.addDays(-22), dayStart.addDays(60), "Europe/Berlin"))
                ++titles[i.summary];
            return QStringLiteral("%1 series, %2 later")
                .arg(titles.value("series"))
                .arg(titles.value("later"));
        };
        QCOMPARE(counted(), QStringLiteral("8 series, 0 later"));
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), variables, id);
        const auto keepAgainState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        // Open, not sliding down: a row's place is where it stays.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        QVERIFY(retitle(*channel, "later\n"));
        std::optional<QPoint> future;
        QTRY_VERIFY_WITH_TIMEOUT((future = widgetCentre(*channel, id++, "dialog.button2")), 20000);
        click(display.get(), *future);
        QTRY_COMPARE_WITH_TIMEOUT(counted(), QStringLiteral("3 series, 5 later"), 30000);

        // "New Event" under today's events starts an event there.
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "calendar.formWindow"), 20000);
        std::optional<QPoint> newEvent;
        QTRY_VERIFY_WITH_TIMEOUT((newEvent = widgetCentre(*channel, id++, "calendar.newEvent")), 20000);
        click(display.get(), *newEvent);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.formWindow"), 20000);
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        for (const auto& i :
             other.instances({}, dayStart.addDays(-22), dayStart.addDays(60), "Europe/Berlin"))
            other.remove(i.uid);
    }

    // Another program wrote 2 MB of notes on one line: the event's form opens at once while the
    // application keeps answering, shows their start, and a new title keeps them byte for byte.
    void longNotesOpenAtOnceAndStayAsWritten() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("calendar")}));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
            other.remove(i.uid);
        // Words, and a no-break space the notes field would turn into a plain one.
        QString notes = QStringLiteral("Start\u00a0of the notes ");
        while (notes.size() < 2'000'000)
            notes += QStringLiteral("abcdefghi ");
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        QVERIFY2(other.import(
                     QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n"
                                    "BEGIN:VEVENT\nUID:notes\nSUMMARY:notes\nDTSTAMP:20260101T000000Z\n"
                                    "DTSTART;TZID=Europe/Berlin:%1T100000\n"
                                    "DTEND;TZID=Europe/Berlin:%1T110000\nDESCRIPTION:%2\n"
                                    "END:VEVENT\nEND:VCALENDAR\n")
                         .arg(day, notes)),
                 qPrintable(other.error()));
        const auto description = [&other] {
            QString component = other.raw(QStringLiteral("notes")).value(0);
            component.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n"), "\n");
            return component.section(QStringLiteral("\nDESCRIPTION:"), 1).section(u'\n', 0, 0);
        };
        const QString stored = description();
        QVERIFY(stored.size() >= 2'000'000);

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        std::optional<QRect> row;
        QTRY_VERIFY_WITH_TIMEOUT((row = widgetRect(*channel, id++, "calendar.event")), 20000);
        doubleClick(display.get(), row->center());
        // Asked over and over for three seconds, the application answers each time; then the form
        // is there.
        QElapsedTimer asking;
        asking.start();
        std::optional<QRect> form;
        while (asking.elapsed() < 3000 * BRINDLET_SLOWDOWN) {
            const brindlet::RemoteResponse answer = ask(*channel, id++, "panel.state");
            QVERIFY2(answer.ok, "the application stopped answering");
        }
        QVERIFY2((form = widgetRect(*channel, id++, "calendar.formWindow")), "no form three seconds on");
        QVERIFY(widgetRect(*channel, id++, "calendar.form.notesCut"));
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("calendar-form-long-notes.png"))));
        keys.chord({XK_Control_L, XK_a});
        type(display.get(), "renamed\n");
        QTRY_COMPARE_WITH_TIMEOUT(
            other.raw(QStringLiteral("notes")).value(0).contains(QStringLiteral("SUMMARY:renamed")), true,
            30000);
        QVERIFY2(description() == stored, "the notes changed");
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        other.remove(QStringLiteral("notes"));
    }

    // The calendar factory killed, as a crash or an update does, and started again by another
    // client: the column follows the calendars again, without a restart of the application.
    void theColumnFollowsTheCalendarsAfterTheirServiceRestarts() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("calendar")}));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        const auto event = [&day](const char* uid) {
            return QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\nVERSION:2.0\n"
                                  "BEGIN:VEVENT\nUID:%1\nSUMMARY:%1\nDTSTAMP:20260101T000000Z\n"
                                  "DTSTART;TZID=Europe/Berlin:%2T100000\nDTEND;TZID=Europe/Berlin:%2T110000\n"
                                  "END:VEVENT\nEND:VCALENDAR\n")
                .arg(QString::fromLatin1(uid), day);
        };
        {
            brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
            QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
            for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
                other.remove(i.uid);
            QVERIFY2(other.import(event("before")), qPrintable(other.error()));
        }
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "calendar.event"), 20000);

        const uint old = killCalendarFactory();
        QVERIFY(old != 0);
        QTRY_VERIFY_WITH_TIMEOUT(pidOnBus(calendarFactory) != old, 10000);
        // Another client starts the factory again and changes the day: the column shows it.
        brindlet::test::SecondClient other(QStringLiteral("system-calendar"));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        QVERIFY2(other.remove(QStringLiteral("before")), qPrintable(other.error()));
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "calendar.event"), 20000);
        QVERIFY2(other.import(event("after")), qPrintable(other.error()));
        if (!QTest::qWaitFor([&] { return bool(widgetRect(*channel, id++, "calendar.event")); }, 20000)) {
            // Which calendar services run, and what another client reads from them.
            QStringList services;
            for (const QString& name : busNames())
                if (name.startsWith(QStringLiteral("org.gnome.evolution.dataserver.")))
                    services.append(name + u' ' + QString::number(pidOnBus(name)));
            QStringList read;
            for (const auto& i : other.instances({}, dayStart, dayStart.addDays(1), "Europe/Berlin"))
                read.append(i.uid);
            QFAIL(qPrintable(QStringLiteral("not shown; running: %1; another client reads: %2")
                                 .arg(services.join(u", "), read.join(u", "))));
        }
        QVERIFY(
            rootImage(display.get())
                .save(brindlet::test::artifactsPath(QStringLiteral("calendar-after-service-restart.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        other.remove(QStringLiteral("after"));
    }

    // An event's form open with a new title typed, the calendar factory killed, as a crash or an
    // update does: the form stays with what was typed, and Save, pressed at once or once the
    // service is back, writes it.
    void anOpenFormOutlastsAServiceRestart_data() {
        QTest::addColumn<bool>("newEvent");
        QTest::addColumn<bool>("back");
        QTest::newRow("an event, saved at once") << false << false;
        QTest::newRow("an event, saved once the service is back") << false << true;
        QTest::newRow("a new event, saved once the service is back") << true << true;
    }

    void anOpenFormOutlastsAServiceRestart() {
        QFETCH(bool, newEvent);
        QFETCH(bool, back);
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(showOnly(path, QJsonArray{QStringLiteral("calendar")}));
        const QTimeZone berlin("Europe/Berlin");
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(berlin).date();
        const QDateTime dayStart(today, QTime(0, 0), berlin);
        // A new event made in the day's last hour ends at midnight, and the service leaves an
        // instance ending at its range's very end out of that range: the range runs a little past.
        const QDateTime dayEnd = dayStart.addDays(1).addSecs(60);
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        auto other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
        QVERIFY2(
            other->import(QStringLiteral("BEGIN:VCALENDAR\nPRODID:-//Elsewhere//Calendar 1.0//EN\n"
                                         "VERSION:2.0\nBEGIN:VEVENT\nUID:typed\nSUMMARY:typed\n"
                                         "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Europe/Berlin:%1T100000\n"
                                         "DTEND;TZID=Europe/Berlin:%1T110000\nEND:VEVENT\nEND:VCALENDAR\n")
                              .arg(day)),
            qPrintable(other->error()));
        const auto titles = [&] {
            QStringList out;
            for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
                out.append(i.summary);
            out.sort();
            return out;
        };

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}};
        std::int64_t id = 0;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), variables, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        // Open, not sliding down: a row's place is where it stays.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QRect> row;
        QTRY_VERIFY_WITH_TIMEOUT((row = widgetRect(*channel, id++, "calendar.event")), 20000);
        if (newEvent) {
            std::optional<QPoint> button;
            QTRY_VERIFY_WITH_TIMEOUT((button = widgetCentre(*channel, id++, "calendar.newEvent")), 20000);
            click(display.get(), *button);
        } else {
            doubleClick(display.get(), row->center());
        }
        std::optional<QRect> form;
        QTRY_VERIFY_WITH_TIMEOUT((form = widgetRect(*channel, id++, "calendar.formWindow")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(focusedAt(display.get(), *form), 20000);
        keys.chord({XK_Control_L, XK_a});
        // The keys reach the form in order, before the Return that saves.
        type(display.get(), "kept");

        const uint old = killCalendarFactory();
        QVERIFY(old != 0);
        if (back) {
            // Told away, then back, as the log says; meanwhile the column showed its access view.
            QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("the calendars are open again")),
                                     20000);
            QVERIFY2(widgetRect(*channel, id++, "calendar.formWindow"), "the form closed");
        }
        type(display.get(), "\n");
        // Read back by a client of the new factory: the old one's objects went with it. Killed, the
        // old one may keep its name on the bus a moment longer.
        const auto restarted = [&] {
            const uint now = pidOnBus(calendarFactory);
            return now != 0 && now != old;
        };
        QTRY_VERIFY_WITH_TIMEOUT(restarted(), 20000);
        other = std::make_unique<brindlet::test::SecondClient>(QStringLiteral("system-calendar"));
        QVERIFY2(other->error().isEmpty(), qPrintable(other->error()));
        const QStringList saved = newEvent ? QStringList{QStringLiteral("kept"), QStringLiteral("typed")}
                                           : QStringList{QStringLiteral("kept")};
        QTRY_VERIFY2_WITH_TIMEOUT(titles() == saved, qPrintable(titles().join(u',')), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "calendar.formWindow"), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        for (const auto& i : other->instances({}, dayStart, dayEnd, "Europe/Berlin"))
            other->remove(i.uid);
    }

    // A page column keeps its sign-in: typed into the page's form, it survives a quit and a new
    // start, because the page's cookies reach the disk before the application ends. Signing out
    // from the sidebar's menu then removes the cookies of that earlier run too, for good, while
    // another site of the same store keeps its own.
    void aPageKeepsItsSignInAcrossARestart() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SignInSite site;
        const auto printRequests = qScopeGuard([&site] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests;
        });
        PreferenceSite other;
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        const auto openPanel = [&](AppProcess& app) { return openedPanel(app, home.path(), engine, id); };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openPanel(app);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        // The form fills the page: once the engine has loaded it, a click anywhere in it reaches
        // its field.
        std::optional<QPoint> inPage;
        QTRY_VERIFY_WITH_TIMEOUT((inPage = widgetCentre(*channel, id++, "page.web.p-site")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET /shown HTTP/1.1 []")), 30000);
        // A click gives it the keyboard, yet keys that come before the view is ready for them
        // are lost: the click and a Shift, which types nothing, are given again until the page
        // names the Shift. Only then is the name typed, once.
        const KeyCode shift = XKeysymToKeycode(display.get(), XK_Shift_L);
        QElapsedTimer sinceTried;
        const auto takesKeys = [&] {
            if (site.saw(QStringLiteral("GET /key?Shift")))
                return true;
            if (!sinceTried.isValid() || sinceTried.elapsed() > 1000) {
                sinceTried.start();
                click(display.get(), *inPage);
                XTestFakeKeyEvent(display.get(), shift, True, CurrentTime);
                XTestFakeKeyEvent(display.get(), shift, False, CurrentTime);
                XSync(display.get(), False);
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(takesKeys(), 30000);
        type(display.get(), "ada\n");
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET /shown HTTP/1.1 [session=ada]")), 30000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);

        site.requests.clear();
        other.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openPanel(again);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 [session=ada]")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1 [pref=dark]")), 30000);
        QRect panel;
        QTRY_VERIFY_WITH_TIMEOUT(!(panel = largestWindow(display.get())).isEmpty(), 10000);
        // Taken once the panel looks the same for half a second: the page has painted.
        const QImage shot = settledShot(display.get(), panel);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("page-column.png"))));

        // Through the page's sidebar menu and its question.
        QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site", [&] {
            QVERIFY(rootImage(display.get())
                        .save(brindlet::test::artifactsPath(QStringLiteral("page-sign-out-question.png"))));
            site.requests.clear();
        }));
        // The page starts again without its sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1 []")), 30000);
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        QCOMPARE(again.process().exitCode(), 0);

        // And stays signed out after the next start; the other site still has its cookie.
        site.requests.clear();
        other.requests.clear();
        AppProcess third(home.path());
        channel = openPanel(third);
        QVERIFY2(channel, qPrintable(third.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.saw(QStringLiteral("GET / HTTP/1.1")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(other.saw(QStringLiteral("GET / HTTP/1.1")), 30000);
        // The page's first load, whatever the sidebar's icon asked before it.
        const auto firstPageLoad = [](const QStringList& requests) {
            const auto found = std::find_if(requests.cbegin(), requests.cend(), [](const QString& line) {
                return line.startsWith(QStringLiteral("GET / "));
            });
            return found == requests.cend() ? QString() : *found;
        };
        QCOMPARE(firstPageLoad(site.requests), QStringLiteral("GET / HTTP/1.1 []"));
        QCOMPARE(firstPageLoad(other.requests), QStringLiteral("GET / HTTP/1.1 [pref=dark]"));
        third.terminate();
        QVERIFY(third.process().waitForFinished(30000));
        // Three runs of the web engine, each ended: the test flavour kept to its own data
        // folder, the engine's own profile included, and left no folder of the release's.
        QCOMPARE(QDir(home.filePath(QStringLiteral("XDG_DATA_HOME")))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral("Brindlet")),
                 QStringList{QStringLiteral("Brindlet Test")});
    }

    // Rounds of a Sign Out, each run ended at once after the page started again, by SIGKILL or by
    // SIGTERM: no request after a Sign Out or after a restart carries a cookie of the site from
    // before it, nor does the page find a token of its storage from before it; the engine's
    // database and storage read after a run hold none, and the other site keeps its cookie and
    // storage throughout.
    void aSignOutHoldsThroughKillsAndRestarts() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        PreferenceSite other;
        const auto printRequests = qScopeGuard([&site, &home] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe storage holds:" << storedSiteData(home.path());
        });
        const QString host = QStringLiteral("127.0.0.1");
        const QString otherHost = QStringLiteral("localhost");
        // Both of localStorage and IndexedDB hold the text.
        const auto inBoth = [](const QStringList& entries, const QString& text) {
            const QStringList holding = entries.filter(text);
            return std::any_of(holding.cbegin(), holding.cend(),
                               [](const QString& line) { return line.startsWith(u"Local Storage\t"); }) &&
                   std::any_of(holding.cbegin(), holding.cend(),
                               [](const QString& line) { return !line.startsWith(u"Local Storage\t"); });
        };
        // What a process left: none of the site's tokens up to `last`, the other site's kept.
        const auto storageProblem = [&](int last) {
            const QStringList stored = storedSiteData(home.path());
            const QStringList old = SerialCookieSite::tokensUpTo(siteEntries(stored, host).join(u'\n'), last);
            if (!old.isEmpty())
                return QStringLiteral("left after the Sign Out: ") + old.join(u' ');
            if (!inBoth(siteEntries(stored, otherHost), QStringLiteral("keptpref")))
                return QStringLiteral("the other site lost its storage:\n") + stored.join(u'\n');
            return QString();
        };
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        // Cookies up to this serial number were there before a Sign Out.
        int signedOut = 0;
        const QList<int> ends{SIGKILL, SIGTERM, SIGKILL, SIGTERM, 0};
        for (const int end : ends) {
            // Sign Outs of earlier runs, finished by this start at the latest.
            const int earlier = signedOut;
            site.requests.clear();
            other.requests.clear();
            AppProcess app(home.path());
            const auto printLog = logOnFailure(app);
            std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
            QVERIFY2(channel, qPrintable(app.errors()));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!other.requests.isEmpty(), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), signedOut), QStringList());
            QCOMPARE(SerialCookieSite::tokensUpTo(site.loadedRequest(), signedOut), QStringList());
            if (signedOut > 0)
                QVERIFY2(other.requests.first().contains(QStringLiteral("pref=dark")),
                         qPrintable(other.requests.first()));
            if (end == 0) {
                app.terminate();
                QVERIFY(app.process().waitForFinished(30000));
                const QString problem = storageProblem(signedOut);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                break;
            }

            // Once the engine has written this run's cookies to its database, as it does some time after.
            const int before = site.issued;
            const QString latest = QStringLiteral("127.0.0.1 c%1").arg(before);
            QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(latest), 90000);
            // And both sites' storage, which it writes some time after as well.
            QTRY_VERIFY_WITH_TIMEOUT(
                inBoth(siteEntries(storedSiteData(home.path()), host), QStringLiteral("tok%1").arg(before)) &&
                    inBoth(siteEntries(storedSiteData(home.path()), otherHost), QStringLiteral("keptpref")),
                90000);
            // The remote control lets an idle connection go.
            QVERIFY((channel = remoteChannel(home.path())));
            const qsizetype from = site.requests.size();
            QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
            QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
            QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
            QCOMPARE(SerialCookieSite::tokensUpTo(site.loadedRequest(from), before), QStringList());
            signedOut = before;
            if (end == SIGKILL) {
                app.process().kill();
                QVERIFY(app.process().waitForFinished(30000));
                const QString problem = storageProblem(earlier);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                // Told, not asserted: the engine may not have written this run's removal yet; the
                // next start must not find it.
                const QStringList left = SerialCookieSite::tokensUpTo(
                    siteEntries(storedSiteData(home.path()), host).join(u'\n'), signedOut);
                qInfo().noquote() << "After the kill the storage holds from before the Sign Out:"
                                  << (left.isEmpty() ? QStringLiteral("nothing") : left.join(u' '));
                continue;
            }
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
            QCOMPARE(app.process().exitCode(), 0);
            const QString problem = storageProblem(signedOut);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            const QStringList stored = storedCookies(home.path());
            QCOMPARE(
                SerialCookieSite::upTo(stored.filter(QStringLiteral("127.0.0.1 ")).join(u' '), signedOut),
                QStringList());
            QVERIFY2(stored.contains(QStringLiteral("localhost pref")), qPrintable(stored.join(u'\n')));
        }
    }

    // A Sign Out while the disk of the data folder is full holds: after the app quit while the disk
    // was full and room came back, the next start sends the site none of its cookies from before.
    void aSignOutOnAFullDiskHoldsAfterARestart() {
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 40 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        const auto printRequests = qScopeGuard([&site] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests;
        });
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Site"), site.address());
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        // Once the engine has written the cookie to its database, as it does some time after.
        QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")), 90000);
        // The remote control lets an idle connection go.
        QVERIFY((channel = remoteChannel(home.path())));
        QVERIFY(volume.fill());
        const int before = site.issued;
        const qsizetype from = site.requests.size();
        QVERIFY(signOutFromSidebar(display.get(), *channel, id, "sidebar.page:c-site"));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(from), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(from), before), QStringList());
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QVERIFY(volume.makeRoom());

        site.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
    }

    // A Remove Page while the disk of the data folder is full, and kept full, holds: the app quit
    // while it was full, room came back, and after the next run the engine's database holds none of
    // the page's cookies from before, while the other page keeps its own.
    void removePageOnAFullDiskHoldsAfterARestart() {
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 40 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        SerialCookieSite site;
        PreferenceSite other;
        const auto printRequests = qScopeGuard([&site, &home] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "The site saw:" << site.requests
                                     << "\nThe cookies:" << storedCookies(home.path());
        });
        QVERIFY(showSiteAndOther(path, site.address(), other.address()));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(site.loaded(), 30000);
        // Once the engine has written the cookies to its database, as it does some time after.
        QTRY_VERIFY_WITH_TIMEOUT(storedCookies(home.path()).contains(QStringLiteral("127.0.0.1 c1")) &&
                                     storedCookies(home.path()).contains(QStringLiteral("localhost pref")),
                                 90000);
        // The remote control lets an idle connection go.
        QVERIFY((channel = remoteChannel(home.path())));
        const int before = site.issued;
        {
            QVERIFY(volume.fill());
            const KeptFull full(volume);
            // Open in Browser, Reload Icon, Edit…, Sign Out…, Group With, Remove Page.
            QVERIFY(chooseFromSidebarMenu(display.get(), *channel, id, "sidebar.page:c-site", 6));
            QTRY_VERIFY_WITH_TIMEOUT(!widgetCentre(*channel, id++, "sidebar.page:c-site"), 10000);
            app.terminate();
            QVERIFY(app.process().waitForFinished(30000));
        }
        QVERIFY(volume.makeRoom());

        site.requests.clear();
        other.requests.clear();
        AppProcess again(home.path());
        const auto printAgainLog = logOnFailure(again);
        channel = openedPanel(again, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(again.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(!other.requests.isEmpty(), 30000);
        QCOMPARE(SerialCookieSite::upTo(site.pageRequest(), before), QStringList());
        again.terminate();
        QVERIFY(again.process().waitForFinished(30000));
        const QStringList stored = storedCookies(home.path());
        QCOMPARE(SerialCookieSite::upTo(stored.filter(QStringLiteral("127.0.0.1 ")).join(u' '), before),
                 QStringList());
        QVERIFY2(stored.contains(QStringLiteral("localhost pref")), qPrintable(stored.join(u'\n')));
    }

    // A page in the open panel opens a window on a click. Under a window manager its frame lies
    // beside the page where the popup placement puts it, and it stays above the panel, also after a
    // click back into the panel and after the panel was closed and opened again.
    void aPanelPagesWindowShowsAboveThePanel() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        Display* const d = display.get();
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(d), 10000);

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        // One window for the first click; later clicks open nothing more.
        const LoopbackSite site([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
            if (request.path() == "/login")
                reply(LoopbackSite::page("<html><head><title>sign in</title></head>"
                                         "<body style='margin:0;background:#1a73e8;color:white'>"
                                         "<h1>Sign in</h1></body></html>"));
            else
                reply(LoopbackSite::page("<html><body style='margin:0;height:100vh;background:#2a6'><script>"
                                         "var w = null; document.body.onclick = function () {"
                                         "  if (!w) w = window.open('/login'); };</script></body></html>"));
        });
        QJsonObject values = settings(path);
        const QString host = QStringLiteral("127.0.0.1");
        showOnePage(values, QStringLiteral("Site"), site.address({}, host));
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), engine, id);
        QVERIFY2(channel, qPrintable(app.errors()));
        // Open, not sliding down: the window is placed against where the page stays.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        const std::optional<QRect> page = widgetRect(*channel, id++, "page.web.p-site");
        QVERIFY(page);

        // Until the page has run its script a click opens nothing: it is clicked now and then.
        // Once its window is gone the window is found again by its title, as when Qt makes its native
        // window anew.
        Window popup = 0;
        const auto found = [&] {
            const QList<Window> clients = stackedClients(d);
            if (popup && clients.contains(popup))
                return true;
            for (Window client : clients)
                if (windowName(d, client).startsWith(host))
                    popup = client;
            return popup != 0 && clients.contains(popup);
        };
        QElapsedTimer sinceClick;
        const auto opened = [&] {
            if (found())
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() >= 1000) {
                sinceClick.start();
                click(d, page->center());
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 30000);
        Window panel = 0;
        for (Window client : stackedClients(d))
            if (client != popup && clientRect(d, client).contains(page->center()))
                panel = client;
        QVERIFY(panel);
        const auto abovePanel = [&] {
            found();
            const QList<Window> stack = stackedClients(d);
            return stack.indexOf(popup) > stack.indexOf(panel);
        };

        // The placement works in the application's coordinates (y up from the screen's bottom).
        const QRect screen = clientRect(d, DefaultRootWindow(d));
        const brindlet::ScreenCoordinates coordinates{QRectF(screen)};
        const auto placed = [&]() -> std::optional<QRect> {
            found();
            const std::optional<QRect> frame = frameOnRoot(d, popup);
            if (!frame)
                return std::nullopt;
            return coordinates
                .toQt(brindlet::PopupPlacement::frame(QSizeF(frame->size()),
                                                      coordinates.fromQt(QRectF(*page)),
                                                      coordinates.fromQt(QRectF(screen))))
                .toRect();
        };
        // What was on screen when the window is not where it belongs.
        const auto seen = [&] {
            const QRect pageNow = widgetRect(*channel, id++, "page.web.p-site").value_or(QRect());
            const QRect programs = widgetRect(*channel, id++, "page.popup").value_or(QRect());
            QString text;
            QDebug(&text) << "window" << popup << "frame" << frameOnRoot(d, popup).value_or(QRect())
                          << "placed" << placed().value_or(QRect()) << "client" << clientRect(d, popup)
                          << "page" << *page << "now" << pageNow << "as the program has it" << programs
                          << "stacking" << stackedClients(d) << "panel" << panel;
            return text;
        };
        const auto placedRight = [&] {
            const std::optional<QRect> belongs = placed();
            return belongs && frameOnRoot(d, popup) == belongs;
        };
        if (!QTest::qWaitFor(placedRight, 10000))
            QFAIL(qPrintable(QStringLiteral("not where it belongs: ") + seen()));
        // Raised over the panel by the window manager, which may come to it after the placement.
        if (!QTest::qWaitFor(abovePanel, 10000))
            QFAIL(qPrintable(QStringLiteral("not above the panel: ") + seen()));
        // The window has the keyboard within 10 s, or the failure says which window has it.
        const auto becomesActive = [&](Window window) {
            if (QTest::qWaitFor([&] { return rootWindowProperty(d, "_NET_ACTIVE_WINDOW") == window; }, 10000))
                return QString();
            return QStringLiteral("the active window %1: ").arg(rootWindowProperty(d, "_NET_ACTIVE_WINDOW")) +
                   seen();
        };
        // It takes the keyboard as it opens.
        if (const QString failure = becomesActive(popup); !failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("not active, ") + failure));

        // Back into the panel, away from the window: the panel takes the keyboard, the window stays on top.
        const QPoint inPanel = page->topLeft() + QPoint(20, 20);
        QVERIFY(!frameOnRoot(d, popup)->contains(inPanel));
        click(d, inPanel);
        if (const QString failure = becomesActive(panel); !failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("the panel not active after the click, ") + failure));
        QVERIFY(abovePanel());
        QCOMPARE(frameOnRoot(d, popup), placed());
        // Shown once its page has painted its blue.
        const QRect content = clientRect(d, popup);
        QTRY_VERIFY_WITH_TIMEOUT(rootImage(d).pixelColor(content.center()) == QColor(0x1a, 0x73, 0xe8),
                                 20000);
        QVERIFY(
            rootImage(d).save(brindlet::test::artifactsPath(QStringLiteral("page-popup-above-panel.png"))));

        // Closed and opened again, the panel comes back with the window still above it.
        QVERIFY(ask(*channel, id++, "panel.close").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("closed"),
                                  20000);
        QVERIFY(ask(*channel, id++, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(stackedClients(d).contains(panel) && abovePanel(), 10000);
        QCOMPARE(frameOnRoot(d, popup), placed());
        QVERIFY(rootImage(d).save(
            brindlet::test::artifactsPath(QStringLiteral("page-popup-above-reopened-panel.png"))));

        // The window's frame is the window's: a click on its title bar, then on its close button,
        // keeps the panel. The app reads the clicks before the window manager's word to close the
        // window, so once the window is gone both have been seen.
        const QRect frame = *frameOnRoot(d, popup);
        const int title = clientRect(d, popup).top() - frame.top();
        QVERIFY(title > 0);
        click(d, QPoint(frame.left() + frame.width() / 3, frame.top() + title / 2));
        QTRY_COMPARE_WITH_TIMEOUT(rootWindowProperty(d, "_NET_ACTIVE_WINDOW"), popup, 10000);
        click(d, QPoint(frame.right() - title / 2 - 2, frame.top() + title / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!stackedClients(d).contains(popup), 10000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
    }

    void aLinkNothingOpensSaysSoAndThePanelStays_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("in the page") << QByteArray();
        QTest::newRow("in a new window") << QByteArray(" target='_blank'");
    }
    // On a desktop with no application for web links (the test's own, empty XDG folders), a page's
    // link to another site opens nothing: an alert says so, the panel stays open and still draws.
    void aLinkNothingOpensSaysSoAndThePanelStays() {
        QFETCH(QByteArray, target);
        // Under a window manager, as on a desktop.
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> managedDisplay(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(managedDisplay);
        WindowManagerSession windowManager;
        QVERIFY(windowManager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(managedDisplay.get()), 10000);
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const QString noApplications = home.filePath(QStringLiteral("XDG_DATA_DIRS"));
        QVERIFY(QDir().mkpath(noApplications));
        // The desktop's settings schemas and file types stay; only its applications are gone.
        for (const char* kept : {"glib-2.0", "mime"})
            QFile::link(QStringLiteral("/usr/share/") + QLatin1String(kept),
                        noApplications + QLatin1Char('/') + QLatin1String(kept));
        QString elsewhere;
        const LoopbackSite site(
            [&elsewhere, target](const LoopbackSite::Request&, const LoopbackSite::Reply& reply) {
                reply(LoopbackSite::page("<html><body style='margin:0'><a href='" + elsewhere.toUtf8() + "'" +
                                         target +
                                         " style='display:block;height:100vh;background:#2a6'>away</a>"
                                         "</body></html>"));
            });
        elsewhere = site.address(QStringLiteral("away"), QStringLiteral("localhost"));
        QJsonObject values = settings(path);
        showOnePage(values, QStringLiteral("Site"), site.address({}, QStringLiteral("127.0.0.1")));
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel =
            openedPanel(app, home.path(),
                        {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                         {QStringLiteral("XDG_DATA_DIRS"), noApplications}},
                        id);
        QVERIFY2(channel, qPrintable(app.errors()));
        std::optional<QRect> page;
        // Once the panel has slid down into sight.
        QTRY_VERIFY_WITH_TIMEOUT((page = widgetRect(*channel, id++, "page.web.p-site")) && page->top() >= 0,
                                 20000);
        // Until the page shows its link a click goes nowhere: it is clicked now and then.
        QElapsedTimer sinceClick;
        const auto alerted = [&] {
            if (widgetRect(*channel, id++, "dialog.alert"))
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() >= 1000) {
                sinceClick.start();
                click(display.get(), page->center());
            }
            return false;
        };
        // The page once it shows its green link.
        QImage before;
        QTRY_VERIFY_WITH_TIMEOUT(
            (before = settledShot(display.get(), *page)).pixelColor(page->width() / 2, page->height() / 2) ==
                QColor(0x22, 0xaa, 0x66),
            30000);
        QTRY_VERIFY_WITH_TIMEOUT(alerted(), 30000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
        const QString name =
            QStringLiteral("hand-off-nothing-opened%1.png").arg(target.isEmpty() ? "" : "-window");
        QVERIFY(rootImage(display.get()).save(brindlet::test::artifactsPath(name)));
        type(display.get(), "\n");
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "dialog.alert"), 10000);
        QCOMPARE(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"));
        // The page draws as it did before the click.
        QCOMPARE(settledShot(display.get(), *page), before);
    }

    // Beside a page the panel's other columns draw only what changes: the search field's caret and
    // the key typed into it redraw the field and the list, not the whole panel window.
    void besideAPageTheColumnsRedrawOnlyWhatChanged() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        showOnePage(values, QStringLiteral("Site"),
                    QStringLiteral("data:text/html,") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                            QStringLiteral("<body bgcolor=1a73e8></body>"))));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("clipboard"), QStringLiteral("page:c-site")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        Display* const d = display.get();
        int damageEvent = 0;
        int damageError = 0;
        QVERIFY(XDamageQueryExtension(d, &damageEvent, &damageError));
        std::int64_t id = 1;
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        const auto keepState = stateOnFailure(d, channel);
        QVERIFY2(channel, qPrintable(app.errors()));
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        const std::optional<QRect> page = widgetRect(*channel, id++, "page.web.p-site");
        const std::optional<QRect> search = widgetRect(*channel, id++, "clipboard.search");
        QVERIFY(page && search);
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(d, QRect(page->center(), QSize(1, 1))).pixelColor(0, 0) ==
                                     QColor(0x1a, 0x73, 0xe8),
                                 30000);
        // The pointer rests on the field before the watch, so that nothing is left to draw of its way.
        XTestFakeMotionEvent(d, 0, search->center().x(), search->center().y(), CurrentTime);
        XSync(d, False);
        const Damage damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
        QList<QRect> drawn;
        const auto takeDrawn = [&] {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type != damageEvent + XDamageNotify)
                    continue;
                const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                drawn.append(QRect(area.x, area.y, area.width, area.height));
            }
        };
        // A new watch first reports the whole screen.
        XSync(d, False);
        takeDrawn();
        drawn.clear();
        click(d, search->center());
        type(d, "a");
        // What the X server reports drawn from the click on: the field's focus and key, then the caret's
        // blinks, two a second.
        const auto overField = [&] {
            return std::ranges::count_if(drawn, [&](const QRect& rect) { return rect.intersects(*search); });
        };
        const bool seen = QTest::qWaitFor(
            [&] {
                takeDrawn();
                return overField() >= 6;
            },
            20000);
        XDamageDestroy(d, damage);
        QVERIFY2(seen, qPrintable(QStringLiteral("%1 drawings over the field within 20 s").arg(overField())));
        // The page may draw itself anew, but what the field draws leaves the page alone.
        for (const QRect& rect : std::as_const(drawn)) {
            QString text;
            QDebug(&text) << "drawn" << rect << "over the field and the page" << *page;
            QVERIFY2(!rect.intersects(*search) || !rect.intersects(*page), qPrintable(text));
        }
    }

    void aRememberedSignInAnswersAfterARestart_data() {
        QTest::addColumn<bool>("emptyRefusal");
        QTest::newRow("refusal with a page") << false;
        QTest::newRow("refusal without a body") << true;
    }
    // A server's sign-in typed into the form over its page with Remember is kept in the desktop's
    // keyring (a gnome-keyring of the test's own); after a restart the keyring answers the server
    // and no form shows.
    void aRememberedSignInAnswersAfterARestart() {
        QFETCH(bool, emptyRefusal);
        QTemporaryDir keyringHome;
        const std::optional<QString> problem = brindlet::test::startUnlockedKeyring(keyringHome);
        BRINDLET_REQUIRE(!problem, qPrintable(problem.value_or(QString())));

        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        BasicSignInSite site(emptyRefusal);
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Staff"), site.address());
        QVERIFY(writeSettings(path, values));
        const QList<std::pair<QString, QString>> engine{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        std::int64_t id = 1;
        const auto openPanel = [&](AppProcess& app) { return openedPanel(app, home.path(), engine, id); };

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = openPanel(app);
        QVERIFY2(channel, qPrintable(app.errors()));
        std::optional<QPoint> name;
        QTRY_VERIFY_WITH_TIMEOUT((name = widgetCentre(*channel, id++, "page.signIn.name")), 20000);
        click(display.get(), *name);
        type(display.get(), "ann");
        const auto clickOn = [&](const char* widget) {
            const std::optional<QPoint> at = widgetCentre(*channel, id++, widget);
            if (at)
                click(display.get(), *at);
            return bool(at);
        };
        const auto clickOrSay = [&](const char* widget) {
            if (clickOn(widget))
                return true;
            qWarning().noquote() << "No" << widget << "; the site saw" << site.seen << ";"
                                 << shownTexts(*channel, id++);
            return false;
        };
        QVERIFY(clickOrSay("page.signIn.password"));
        type(display.get(), "palekettle42");
        QVERIFY(clickOrSay("page.signIn.remember"));
        QVERIFY(clickOrSay("page.signIn.button"));
        if (!QTest::qWaitFor([&] { return site.seen.contains(QStringLiteral("ann:palekettle42")); }, 20000))
            QFAIL(qPrintable(QStringLiteral("the site saw %1; %2")
                                 .arg(site.seen.join(QStringLiteral(", ")), shownTexts(*channel, id++))));
        // Kept once the signed-in page arrives, as another client of the keyring sees (a new one each
        // time, as each row has a keyring of its own); quitting waits for a pending write only a second.
        const auto kept = [] {
            QProcess search;
            search.start(QStandardPaths::findExecutable(QStringLiteral("secret-tool")),
                         {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"),
                          QStringLiteral("app.brindlet.Brindlet.test.page-sign-ins")});
            return search.waitForFinished(10000) && search.exitCode() == 0 &&
                   (search.readAllStandardOutput() + search.readAllStandardError()).contains("= index");
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept(), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("palekettle42"));
        }

        site.seen.clear();
        AppProcess again(home.path());
        channel = openPanel(again);
        QVERIFY(channel);
        QTRY_VERIFY_WITH_TIMEOUT(site.seen.contains(QStringLiteral("ann:palekettle42")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "page.signIn"), 10000);
    }

    // The note editor's web engine, and with it a GL driver, is loaded only once the notes are on
    // screen. Typed text reaches the note's file; after another program changes that file, more typing keeps
    // both, in the same file.
    void typedNotesReachTheFile() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        // Alone, the column is wide enough to open the first note beside the list.
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        // On the X screen (the test mode's virtual display lies where no pointer reaches).
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));
        QVERIFY(published());
        const qint64 pid = app.process().processId();
        QCOMPARE(webEngineProcesses(pid), QList<qint64>());
        QVERIFY(!mapped(pid).webEngine);
        QVERIFY(!mapped(pid).glDriver);
        // The calendar store's module comes once the start is done.
        QTRY_VERIFY_WITH_TIMEOUT(mapped(pid).calendarStore, 10000);
        QVERIFY(!app.errors().contains(QStringLiteral("cannot be loaded")));

        QVERIFY(ask(*channel, 2, "panel.open").ok);
        const brindlet::JSONValue editorName =
            brindlet::JSONValue::Object{{QStringLiteral("name"), QStringLiteral("notes.editor")}};
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 3, "panel.state").result, brindlet::JSONValue("open"), 20000);
        brindlet::RemoteResponse rect;
        QTRY_VERIFY_WITH_TIMEOUT((rect = ask(*channel, 4, "ui.rect", editorName)).ok, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!webEngineProcesses(pid).isEmpty(), 20000);
        QVERIFY(mapped(pid).webEngine);
        QVERIFY(mapped(pid).glDriver);
        const auto number = [&](const char* key) {
            return int(rect.result[QString::fromLatin1(key)].value_or(nullptr).doubleValue().value_or(0));
        };
        const QRect editor(number("x"), number("y"), number("w"), number("h"));
        QVERIFY(!editor.isEmpty());

        // Until the page shows the note, clicks and keys go nowhere: they are given again now and
        // then until the file holds them.
        const QString notes = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        const auto typeUntilSaved = [&](const char* text) {
            QElapsedTimer sinceTyped;
            return QTest::qWaitFor(
                [&] {
                    if (!noteHolding(notes, text).isEmpty())
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 2000)
                        return false;
                    sinceTyped.start();
                    XTestFakeMotionEvent(display.get(), 0, editor.center().x(), editor.top() + 20,
                                         CurrentTime);
                    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
                    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
                    XSync(display.get(), False);
                    type(display.get(), text);
                    return false;
                },
                30000);
        };
        QVERIFY(typeUntilSaved("zqtyped"));
        const QString note = noteHolding(notes, "zqtyped");
        const QStringList before = notesUnder(notes);

        // Another program appends a line, as an editor that writes in place.
        {
            QFile file(note);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("\nzqoutside\n") > 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("took the note's text from disk")),
                                 20000);
        QVERIFY(typeUntilSaved("zqlater"));
        QFile file(note);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("zqtyped") && saved.contains("zqoutside") && saved.contains("zqlater"),
                 saved.constData());
        QCOMPARE(notesUnder(notes), before);

        // The list lies beside the open note; a note written from outside comes first in it.
        const auto rectOf = [&](int id, const char* name) {
            const brindlet::RemoteResponse answer =
                ask(*channel, id, "ui.rect",
                    brindlet::JSONValue::Object{{QStringLiteral("name"), QString::fromLatin1(name)}});
            const auto at = [&](const char* key) {
                return int(
                    answer.result[QString::fromLatin1(key)].value_or(nullptr).doubleValue().value_or(0));
            };
            return answer.ok ? QRect(at("x"), at("y"), at("w"), at("h")) : QRect();
        };
        const QRect table = rectOf(5, "notes.table");
        QVERIFY(!table.isEmpty());
        QVERIFY2(table.right() <= editor.left() && table.top() < editor.bottom(),
                 "the list is not beside the note");
        // The title line of the first row (rows are 63 points high at the standard text size).
        const QRect firstTitle(table.left() + 16, table.top() + 8, table.width() / 2 - 16, 17);
        const QImage oldFirst = screenshot(display.get(), firstTitle);
        const QString second = QFileInfo(note).dir().filePath(QStringLiteral("Second.md"));
        {
            QFile file(second);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("# zqsecond\n\nMore text.\n") > 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), firstTitle) != oldFirst, 20000);

        // A click opens it; typing goes into it and changes its row's title.
        XTestFakeMotionEvent(display.get(), 0, table.left() + 40, table.top() + 30, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        const QRect panel = table.united(editor);
        const QImage shot = settledShot(display.get(), panel);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("notes-column.png"))));
        const QImage titleBefore = screenshot(display.get(), firstTitle);
        QVERIFY(typeUntilSaved("zqclicked"));
        QCOMPARE(noteHolding(notes, "zqclicked"), second);
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), firstTitle) != titleBefore, 20000);

        // Quitting right after typing keeps the text, in the note or in its checkpoint.
        XTestFakeMotionEvent(display.get(), 0, editor.center().x(), editor.top() + 20, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
        XSync(display.get(), False);
        type(display.get(), "zqterm");
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(!filesHolding(notes, "zqterm").isEmpty(), qPrintable(app.errors()));
    }

    // Steady typing at a typist's speed, never pausing long enough for a save, is killed at a fixed
    // moment: the next start keeps all but at most the last 2 s of it in "Unsaved Notes" and says so
    // in a notice that lies above the panel opened after it.
    void aKilledAppTellsOfTheTypedTextAboveThePanel() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const QString data = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};

        QByteArray typed;
        qsizetype mustKeep = 0;
        qint64 killedAt = 0;
        {
            AppProcess app(home.path());
            app.start({QStringLiteral("--remote-control")}, variables, false);
            const std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
            QVERIFY2(channel, "the remote-control socket did not answer");
            QVERIFY(ask(*channel, 1, "panel.open").ok);
            std::optional<QRect> editor;
            QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 2, "notes.editor")), 20000);
            // Until the page shows the note, keys go nowhere: a first word is given until it is saved.
            QElapsedTimer sinceTyped;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (!noteHolding(data, "zqfirst").isEmpty())
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 2000)
                        return false;
                    sinceTyped.start();
                    click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                    type(display.get(), "zqfirst");
                    return false;
                },
                30000));
            // Eleven keys a second for 4.5 s, then the kill, whatever the application has kept by then.
            constexpr qint64 interval = 90;
            constexpr qint64 typingTime = 4500;
            const QByteArray keys("zqsteadytypingthatgoesonandonwithoutanypauseuntilthekillcomes");
            QList<qint64> sentAt;
            QElapsedTimer typing;
            typing.start();
            for (qsizetype key = 0; key < keys.size() && key * interval < typingTime; ++key) {
                QTest::qWait(int(std::max<qint64>(0, key * interval - typing.elapsed())));
                const char letter[2] = {keys[key], 0};
                type(display.get(), letter);
                typed += letter;
                sentAt.append(typing.elapsed());
            }
            QTest::qWait(int(std::max<qint64>(0, typingTime - typing.elapsed())));
            killedAt = typing.elapsed();
            mustKeep = std::ranges::count_if(sentAt, [&](qint64 at) { return at <= killedAt - 2000; });
            app.process().kill();
            QVERIFY(app.process().waitForFinished(20000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        // What the start keeps, in "Unsaved Notes" or still among the checkpoints it moves there.
        qsizetype kept = typed.size();
        while (kept > 0 && fileHolding(data, "zqfirst" + typed.left(kept)).isEmpty())
            --kept;
        qInfo("kept %lld of %lld keys, %lld needed; the kill came %lld ms after the first", qlonglong(kept),
              qlonglong(typed.size()), qlonglong(mustKeep), qlonglong(killedAt));
        QVERIFY2(kept >= mustKeep, typed.constData());
        std::optional<QRect> notice;
        std::optional<QRect> panel;
        QRect both;
        std::int64_t id = 2;
        // Once both have come to rest: the panel drops down and the notice is placed after it shows.
        QTRY_VERIFY2_WITH_TIMEOUT((notice = widgetRect(*channel, id++, "dialog.alert")) &&
                                      (panel = widgetRect(*channel, id++, "panel.body")) &&
                                      !(both = notice->intersected(*panel)).isEmpty(),
                                  "the notice and the panel do not overlap", 30000);
        // The window on top where both lie is the notice's.
        const auto topmost = [&](const QPoint& at) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            QRect found;
            if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                            &count))
                return found;
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (!XGetWindowAttributes(display.get(), children[i], &attributes) ||
                    attributes.map_state != IsViewable)
                    continue;
                int x = 0;
                int y = 0;
                Window child = 0;
                XTranslateCoordinates(display.get(), children[i], root, 0, 0, &x, &y, &child);
                const QRect rect(x, y, attributes.width, attributes.height);
                if (rect.contains(at))
                    found = rect; // later children lie higher
            }
            if (children)
                XFree(children);
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(topmost(both.center()).contains(*notice), 10000);
        const QImage shot = settledShot(display.get(), notice->united(*panel));
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(brindlet::test::artifactsPath(QStringLiteral("notes-rescued-notice.png"))));
        XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Escape), False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "dialog.alert"), 10000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // A 20 MiB note, whose every save takes seconds: keys typed while one runs still reach a
    // checkpoint in time and the quit's save. After a logout's SIGTERM or a SIGKILL at a fixed moment
    // after the typing, the note or what the next start rescues holds every key.
    void typingInAVeryLargeNoteOutlivesTheEnd_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("SIGTERM 3 s after") << int(SIGTERM) << 3000 << false;
        QTest::newRow("SIGTERM 8 s after") << int(SIGTERM) << 8000 << false;
        QTest::newRow("SIGKILL 3 s after") << int(SIGKILL) << 3000 << false;
        QTest::newRow("SIGKILL 8 s after") << int(SIGKILL) << 8000 << false;
        QTest::newRow("SIGTERM 8 s after, one line") << int(SIGTERM) << 8000 << true;
    }
    void typingInAVeryLargeNoteOutlivesTheEnd() {
        QFETCH(int, signal);
        QFETCH(int, after);
        QFETCH(bool, oneLine);
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Big.md"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QByteArray big;
        big.reserve(20 << 20);
        const QByteArray line("a quiet line of lower case words that goes on for exactly one hundred "
                              "characters in all, no end");
        while (big.size() < (20 << 20))
            big += oneLine ? line.left(line.size() - 1) + ' ' : line.left(99) + '\n';
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Big.md")), big));
        big.clear();
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        const QString data = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        const QString checkpoints = QFileInfo(path).dir().filePath(QStringLiteral("../Note Checkpoints"));

        AppProcess app(home.path());
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 30000);
        // Until the page shows the note, keys go nowhere: a first word is given until a checkpoint
        // holds it (one follows within 2 s).
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!filesHolding(checkpoints, "zqfirst").isEmpty())
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 4000)
                    return false;
                sinceTyped.start();
                click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                type(display.get(), "zqfirst");
                return false;
            },
            90000));
        // The first word's save may be running: the keys come while it does, at 20 a second.
        for (const char* key : {"T", "Y", "P", "E", "D"}) {
            const KeyCode code = XKeysymToKeycode(display.get(), XStringToKeysym(key));
            XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Shift_L), True, CurrentTime);
            XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
            XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
            XTestFakeKeyEvent(display.get(), XKeysymToKeycode(display.get(), XK_Shift_L), False, CurrentTime);
            XSync(display.get(), False);
            QTest::qWait(50);
        }
        // A build that runs slower (the sanitizers') has as many times longer.
        QTest::qWait(after * BRINDLET_SLOWDOWN);
        QCOMPARE(::kill(pid_t(app.process().processId()), signal), 0);
        QVERIFY(app.process().waitForFinished(60000 * BRINDLET_SLOWDOWN));
        // In the note, or among the checkpoints the next start rescues.
        QVERIFY2(!filesHolding(data, "zqfirstTYPED").isEmpty(), qPrintable(app.errors()));
    }

    // A user's hidden files named as a save's temporary stay when the notes are first shown; what a
    // kill left among the checkpoints (a first write under its staged name, a rewrite's temporary)
    // is rescued once, and nothing staged is left there.
    void theStartTidiesOnlyItsOwnLeftovers() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QDir data(QFileInfo(path).dir().filePath(QStringLiteral("..")));
        const QDir notes(data.filePath(QStringLiteral("Notes")));
        const QDir checkpoints(data.filePath(QStringLiteral("Note Checkpoints")));
        QVERIFY(QDir().mkpath(notes.path()) && QDir().mkpath(checkpoints.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QList<std::pair<QString, QByteArray>> mine{{QStringLiteral("Plans.md"), "# Plans\nA trip"},
                                                         {QStringLiteral(".Plans.mdbackup"), "my backup"},
                                                         {QStringLiteral(".Plans.mdcopy01"), "my copy"}};
        for (const auto& [name, bytes] : mine)
            QVERIFY(brindlet::test::writeFile(notes.filePath(name), bytes));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-600);
        for (const auto& [name, bytes] :
             {std::pair{QStringLiteral(".0F3C2D1E-5A4B-4C3D-9E8F-7A6B5C4D3E2F.brindlet-new"),
                        QByteArray("killnote 10 285 end")},
              std::pair{QStringLiteral("Typing.md"), QByteArray("# Typing\nsome")},
              std::pair{QStringLiteral(".Typing.mdH3b9Kx"), QByteArray("# Typing\nsome")}}) {
            QFile file(checkpoints.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
        AppProcess app(home.path());
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        // The notice of rescued notes comes once the folder was tidied and the leftovers moved.
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "dialog.alert"), 30000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        for (const auto& [name, bytes] : mine)
            QCOMPARE(brindlet::test::readFile(notes.filePath(name)), bytes);
        QCOMPARE(checkpoints.entryList(QDir::Files | QDir::Hidden), QStringList());
        const QString rescued = data.filePath(QStringLiteral("Unsaved Notes"));
        QCOMPARE(filesHolding(rescued, "killnote 10 285 end").size(), 1);
        QCOMPARE(filesHolding(rescued, "# Typing\nsome").size(), 1);
    }

    // Under a window manager, after the delete confirmation and after the rename dialog, the keys go
    // back to the list they came from: Ctrl+Z there brings the note back each time.
    void theKeyboardComesBackAfterTheNotesDialogs() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Plans.md")), "# Plans\nA trip"));
        QVERIFY(brindlet::test::writeFile(notes.filePath(QStringLiteral("Older.md")), "# Older\nold text"));
        {
            QFile older(notes.filePath(QStringLiteral("Older.md")));
            QVERIFY(older.open(QIODevice::ReadWrite) &&
                    older.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                      QFileDevice::FileModificationTime));
        }
        AppProcess app(home.path());
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        std::optional<QRect> table;
        QTRY_VERIFY_WITH_TIMEOUT((table = widgetRect(*channel, id++, "notes.table")), 20000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        const auto openNote = [&] {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QStringLiteral("notes.openNote")}})
                .result;
        };
        const auto dialogShown = [&] { return widgetRect(*channel, id++, "dialog.alert").has_value(); };
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        // The dialog has the keyboard once the window manager made it the active window.
        const auto dialogActive = [&](Window panel) {
            return dialogShown() && active() != panel && active() != 0;
        };
        // Rows are 63 points high at the standard text size: Plans first, Older second.
        const auto row = [&](int index) {
            return QPoint(table->left() + 60, table->top() + 31 + 63 * index);
        };
        // Once the panel has dropped down: a click outside it would close it.
        std::optional<QRect> before;
        QTRY_VERIFY_WITH_TIMEOUT((before = std::exchange(table, widgetRect(*channel, id++, "notes.table"))) &&
                                     table && table->top() >= 0 && *before == *table,
                                 20000);
        click(display.get(), row(1));
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Older.md")), 20000);
        // The deletion of the open note asks its page for the text: once the page shows it.
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 20000);
        const auto showsText = [&] {
            const QImage shot =
                screenshot(display.get(), QRect(editor->topLeft(), QSize(editor->width(), 80)));
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 80;
            return dark > 100;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsText(), 30000);
        const Window panel = active();
        keys.chord({XK_Delete});
        QTRY_VERIFY_WITH_TIMEOUT(dialogActive(panel), 20000);
        keys.chord({XK_Return});
        // The file goes before the deletion has ended; undo waits for that end (the next note opens
        // then) and for the window manager to give the panel the keyboard back.
        QTRY_VERIFY_WITH_TIMEOUT(!notes.exists(QStringLiteral("Older.md")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Plans.md")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Older.md")), 20000);

        const QPoint plansRow = row(0);
        const QRect menuPlace(plansRow, QSize(200, 150));
        const QImage withoutMenu = screenshot(display.get(), menuPlace);
        XTestFakeMotionEvent(display.get(), 0, plansRow.x(), plansRow.y(), CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 3, False, CurrentTime);
        XSync(display.get(), False);
        // Once the menu shows: Open, Add to Favorites, Rename…
        QTRY_VERIFY_WITH_TIMEOUT(screenshot(display.get(), menuPlace) != withoutMenu, 20000);
        for (int i = 0; i < 3; ++i)
            keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_VERIFY_WITH_TIMEOUT(dialogActive(panel), 20000);
        // The name without its extension is selected: typed over.
        for (KeySym key : {XK_L, XK_a, XK_t, XK_e, XK_r})
            key == XK_L ? keys.chord({XK_Shift_L, key}) : keys.chord({key});
        keys.chord({XK_Return});
        // Likewise the rename of the open note: it has ended once the open note has its new name.
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Later.md")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(openNote(), brindlet::JSONValue(QStringLiteral("Later.md")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(notes.exists(QStringLiteral("Plans.md")), 20000);
        QVERIFY(!notes.exists(QStringLiteral("Later.md")));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // Under a window manager, a menu over the open note closed without a choice, or a dialog of its
    // menu cancelled, gives the keyboard back to the note: keys typed right after land in it.
    void theKeyboardComesBackToTheNoteAfterItsMenus_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("downs");
        QTest::newRow("the page's menu") << QStringLiteral("page") << 0;
        QTest::newRow("the header's menu") << QStringLiteral("header") << 0;
        QTest::newRow("Rename… cancelled") << QStringLiteral("header") << 2;
        QTest::newRow("Delete… cancelled") << QStringLiteral("header") << 4;
    }
    void theKeyboardComesBackToTheNoteAfterItsMenus() {
        QFETCH(QString, opened);
        QFETCH(int, downs);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("notes.sampleCreated"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("notes")});
        values.insert(QStringLiteral("notes.openNote"), QStringLiteral("Plans.md"));
        QVERIFY(writeSettings(path, values));
        const QDir notes(QFileInfo(path).dir().filePath(QStringLiteral("../Notes")));
        QVERIFY(QDir().mkpath(notes.path()));
        for (const QString& name : notes.entryList(QDir::Files))
            QVERIFY(QFile::remove(notes.filePath(name)));
        const QString plans = notes.filePath(QStringLiteral("Plans.md"));
        QVERIFY(brindlet::test::writeFile(plans, "# Plans\nA trip"));
        AppProcess app(home.path());
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(
            app, home.path(), {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, id++, "notes.editor")), 20000);
        // Once the panel has dropped down: a click outside it would close it.
        std::optional<QRect> before;
        QStringList places; // each place the editor was seen at, for a failure
        const auto settled = [&] {
            before = std::exchange(editor, widgetRect(*channel, id++, "notes.editor"));
            QString place;
            QDebug(&place) << editor.value_or(QRect()) << ask(*channel, id++, "panel.state").line().c_str();
            if (places.isEmpty() || places.last() != place)
                places.append(place);
            return before && editor && editor->top() >= 0 && *before == *editor;
        };
        if (!QTest::qWaitFor(settled, 20000))
            QFAIL(qPrintable(QStringLiteral("the editor never stayed: ") + places.join(u"; ")));
        const QPoint inText(editor->left() + 200, editor->top() + 20);
        // Until the page shows the note, keys go nowhere: a first word is given until it is saved.
        QElapsedTimer sinceTyped;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (brindlet::test::readFile(plans).contains("zqa"))
                    return true;
                if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                    return false;
                sinceTyped.start();
                click(display.get(), inText);
                keys.chord({XK_End});
                type(display.get(), "zqa");
                return false;
            },
            30000));
        const auto shown = [&](const char* name) { return widgetRect(*channel, id++, name).has_value(); };
        // A dialog has the keyboard once the window manager made it the active window, and gives it
        // back once the panel is active again.
        const auto active = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };
        const Window panel = active();
        QVERIFY(panel != 0);
        if (opened == QLatin1String("page")) {
            XTestFakeMotionEvent(display.get(), 0, inText.x(), inText.y(), CurrentTime);
            XTestFakeButtonEvent(display.get(), 3, True, CurrentTime);
            XTestFakeButtonEvent(display.get(), 3, False, CurrentTime);
            XSync(display.get(), False);
        } else {
            std::optional<QPoint> more;
            QTRY_VERIFY_WITH_TIMEOUT((more = widgetCentre(*channel, id++, "header.button.notes.more")),
                                     20000);
            click(display.get(), *more);
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown("popup"), 20000);
        if (downs == 0) {
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(!shown("popup"), 20000);
        } else {
            for (int i = 0; i < downs; ++i)
                keys.chord({XK_Down});
            keys.chord({XK_Return});
            QTRY_VERIFY_WITH_TIMEOUT(shown("dialog.alert") && active() != panel && active() != 0, 20000);
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(!shown("dialog.alert"), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(active(), panel, 20000);
        }
        type(display.get(), "zqback");
        QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(plans).contains("zqazqback"), 20000);
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // As root, without the switch that turns the web engine's sandbox off, no web view is made: a new
    // note and a page column say why in their place and in the log, and the rest keeps answering.
    void asRootWebViewsSayWhyTheyAreOff() {
        BRINDLET_REQUIRE(::geteuid() == 0, "needs root: only root's web views need the sandbox switch");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        showOnePage(values, QStringLiteral("Offline"), QStringLiteral("https://example.invalid/"));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("notes"), QStringLiteral("page:c-offline")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QString()},
                   {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString()},
                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}},
                  false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QCOMPARE(ask(*channel, 1, "ping").result, brindlet::JSONValue("pong"));

        QCOMPARE(call(QStringLiteral("NewNote"), {QStringLiteral("zqroot")}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 20000);
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 3, "notes.editorUnavailable")), 20000);
        std::optional<QRect> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = widgetRect(*channel, 4, "page.unavailable")), 20000);
        QCOMPARE(ask(*channel, 5, "ping").result, brindlet::JSONValue("pong"));
        QCOMPARE(app.process().state(), QProcess::Running);
        QTRY_VERIFY_WITH_TIMEOUT(app.errors().contains(QStringLiteral("No web views: running as root")),
                                 10000);
        QCOMPARE(webEngineProcesses(app.process().processId()), QList<qint64>());
        QVERIFY(!mapped(app.process().processId()).webEngine);
        // The note itself is kept.
        QTRY_VERIFY_WITH_TIMEOUT(
            !noteHolding(home.filePath(QStringLiteral("XDG_DATA_HOME")), "zqroot").isEmpty(), 20000);

        // The reasons are drawn: their places are not one flat colour.
        const QRect screen(0, 0, DisplayWidth(display.get(), DefaultScreen(display.get())),
                           DisplayHeight(display.get(), DefaultScreen(display.get())));
        editor = *editor & screen;
        page = *page & screen;
        for (const QRect& rect : {*editor, *page}) {
            const QImage shot = screenshot(display.get(), rect);
            QVERIFY2(!shot.isNull(), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(rect.x())
                                                    .arg(rect.y())
                                                    .arg(rect.width())
                                                    .arg(rect.height())));
            const QRgb first = shot.pixel(0, 0);
            bool drawn = false;
            for (int y = 0; y < shot.height() && !drawn; ++y)
                for (int x = 0; x < shot.width() && !drawn; ++x)
                    drawn = shot.pixel(x, y) != first;
            QVERIFY(drawn);
        }
        QVERIFY(screenshot(display.get(), editor->united(*page))
                    .save(brindlet::test::artifactsPath(QStringLiteral("web-views-off-as-root.png"))));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
        QCOMPARE(app.process().exitCode(), 0);
    }

    // Without the test mode, the history window's shortcut opens it over the focused field of
    // another application; Down and Return paste the older of two copies into that field.
    void historyWindowPastesIntoTheFocusedField() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const auto printLog = logOnFailure(app);
        {
            const XclipCopy copy("the older copy");
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds("the older copy"), 20000);
        }
        const XclipCopy copy("the newer copy");
        QTRY_VERIFY_WITH_TIMEOUT(historyHolds("the newer copy"), 20000);

        QLineEdit field;
        field.setWindowTitle(QStringLiteral("Paste target"));
        field.resize(400, 40);
        field.show();
        field.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(field.hasFocus() && field.isActiveWindow(), 10000);
        const Window fieldWindow = rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW");

        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Alt_L, XK_v});
        // The history window has the keyboard.
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Clipboard History"), 10000);
        keys.chord({XK_Down});
        keys.chord({XK_Return});
        QTRY_COMPARE_WITH_TIMEOUT(field.text(), QStringLiteral("the older copy"), 10000);
        // The keyboard went back to the field it was taken from.
        QTRY_COMPARE_WITH_TIMEOUT(rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"), fieldWindow,
                                  10000);
    }

    // The first opening after start, by the shortcut through X, over more clips than fit: the list
    // starts at its top with the newest clip selected and wholly in view, and Return pastes it.
    void historyWindowOpensAtTheTopTheFirstTime() {
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const auto historyHolds = [history = historyPath(path)](const QByteArray& text) {
            return brindlet::test::readFile(history).contains(text);
        };
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const auto printLog = logOnFailure(app);
        // Short and long texts, one line and several, more than the list shows at once.
        const QList<QByteArray> texts{
            "a short one",
            "three lines\nof a shopping list\nand the end",
            "a long line that runs on and on past the width of the window, so that it wraps onto the "
            "next line and maybe the one after that as well, with more words still to come",
            "ok",
            "one\ntwo\nthree\nfour\nfive\nsix\nseven",
            "https://example.org/a/rather/long/address?with=a&query=string",
            "two lines\nthis is the second",
            "x",
            "a paragraph of some length that the row cuts at its last allowed line with an ellipsis "
            "rather than letting it run on below into the detail line, which nobody wants to see",
            "the newest copy"};
        for (const QByteArray& text : texts) {
            const XclipCopy copy(text);
            QTRY_VERIFY_WITH_TIMEOUT(historyHolds(QJsonDocument(QJsonArray{QString::fromUtf8(text)})
                                                      .toJson(QJsonDocument::Compact)
                                                      .mid(2)
                                                      .chopped(2)),
                                     20000);
        }

        QLineEdit field;
        field.setWindowTitle(QStringLiteral("Paste target"));
        field.resize(400, 40);
        field.show();
        field.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(field.hasFocus() && field.isActiveWindow(), 10000);

        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t asked = 0;

        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Alt_L, XK_v});
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Clipboard History"), 10000);
        std::optional<QRect> window;
        QTRY_VERIFY_WITH_TIMEOUT((window = widgetRect(*channel, ++asked, "historyWindow")), 20000);
        const std::optional<QRect> list = widgetRect(*channel, ++asked, "historyWindow.list");
        QVERIFY(list);
        // Settled where the rows lie; the search field's caret blinks on.
        QVERIFY(!settledShot(display.get(), *list).isNull());
        QVERIFY(screenshot(display.get(), *window)
                    .save(brindlet::test::artifactsPath(QStringLiteral("history-window-first-open.png"))));
        // The rows are made in order, so the first one named is the row at the top.
        const std::optional<QRect> top = widgetRect(*channel, ++asked, "clipRow");
        QVERIFY(top);
        QCOMPARE(top->top(), list->top());
        QVERIFY2(top->bottom() <= list->bottom(),
                 qPrintable(QStringLiteral("%1 %2").arg(top->bottom()).arg(list->bottom())));
        keys.chord({XK_Return});
        QTRY_COMPARE_WITH_TIMEOUT(field.text(), QStringLiteral("the newest copy"), 10000);
    }

    // Without the test mode, under a window manager: Super+2 in the open panel switches to the
    // second profile and the panel shows its columns; with the panel closed, a wheel step at the
    // top edge with Alt held alone opens it with the profile that has Alt as its scroll key.
    void profilesSwitchByKeysAndByScrollKey() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const auto profile = [](const char* id, const char* name, const QStringList& columns) {
            return QJsonObject{
                {QStringLiteral("id"), QString::fromLatin1(id)},
                {QStringLiteral("name"), QString::fromLatin1(name)},
                {QStringLiteral("values"),
                 QJsonObject{{QStringLiteral("columns.visible"), QJsonArray::fromStringList(columns)}}}};
        };
        QJsonObject standard =
            profile("default", "Default", {QStringLiteral("files"), QStringLiteral("notes")});
        standard.insert(QStringLiteral("scrollKey"), QStringLiteral("option"));
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("profiles.list"),
                      QJsonArray{standard, profile("work", "Work", {QStringLiteral("calendar")})});
        values.insert(QStringLiteral("profiles.active"), QStringLiteral("default"));
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("files"), QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        const auto panels = [&] {
            return viewableOfWidth(display.get(), DefaultRootWindow(display.get()), width);
        };
        const int closed = panels();
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);

        // Pressed until the panel has the keyboard; a second press picks the same profile.
        const auto active = [&] {
            return settings(path).value(QStringLiteral("profiles.active")).toString();
        };
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT((keys.chord({XK_Super_L, XK_2}), active() == u"work"), 20000);
        QCOMPARE(settings(path).value(QStringLiteral("columns.visible")).toArray(),
                 QJsonArray{QStringLiteral("calendar")});
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("profile-switched.png"))));

        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(panels(), closed, 10000);
        XTestFakeMotionEvent(display.get(), 0, width / 2, 0, CurrentTime);
        const KeyCode alt = XKeysymToKeycode(display.get(), XK_Alt_L);
        XTestFakeKeyEvent(display.get(), alt, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 5, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), 5, False, CurrentTime);
        XSync(display.get(), False);
        // Held until the panel is open, as a user's finger stays on the key while the wheel turns.
        QTRY_VERIFY_WITH_TIMEOUT(panels() > closed, 10000);
        XTestFakeKeyEvent(display.get(), alt, False, CurrentTime);
        XSync(display.get(), False);
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("default"), 10000);
        QCOMPARE(settings(path).value(QStringLiteral("columns.visible")).toArray(),
                 (QJsonArray{QStringLiteral("files"), QStringLiteral("notes")}));
    }

    // Outside the test mode, the sidebar's gear opens the settings window, and its switch for
    // opening by a drop at the top edge writes the settings file.
    void theSettingsGearOpensTheWindowAndItsSwitchesSave() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        const brindlet::RemoteResponse opened = ask(*channel, 1, "panel.open");
        QVERIFY2(opened.ok, opened.error.value_or("").c_str());
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 10000);

        std::int64_t id = 3;
        std::optional<QPoint> gear;
        QTRY_VERIFY_WITH_TIMEOUT((gear = widgetCentre(*channel, id++, "sidebar.settings")), 10000);
        click(display.get(), *gear);
        // The window manager maps it and gives it the keyboard.
        QTRY_COMPARE_WITH_TIMEOUT(
            windowName(display.get(), rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW")),
            QStringLiteral("Brindlet Settings"), 10000);

        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("settings-general-e2e.png"))));
        click(display.get(), *dragSwitch);
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("opening.dragToMenuBar")),
                                  QJsonValue(false), 10000);
    }

    // Another program rewrites the settings file while the app runs (a whole new file moved into
    // place, as editors and tools write): the app takes its values in, and a change in the window
    // afterwards keeps them.
    void anotherProgramsEditOfTheSettingsStays() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        // The remote control answers before the start has put the program on the session bus.
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(widgetCentre(*channel, id++, "setting.opening.dragToMenuBar"), 10000);

        const char* rewrite = R"(
import json, os, sys, tempfile
path = sys.argv[1]
with open(path) as f:
    document = json.load(f)
document["values"]["look.theme"] = "light"
document["values"]["look.textSize"] = "large"
folder = os.path.dirname(path)
fd, temporary = tempfile.mkstemp(dir=folder)
with os.fdopen(fd, "w") as f:
    json.dump(document, f, indent=2, sort_keys=True)
os.replace(temporary, path)
)";
        QVERIFY(brindlet::test::runPython(QString::fromLatin1(rewrite), path));
        const auto stored = [&](const char* name) {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}})
                .result;
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored("look.textSize"), brindlet::JSONValue("large"), 10000);
        QCOMPARE(stored("look.theme"), brindlet::JSONValue("light"));

        // The window is rebuilt at the new size: the switch is found where it is now.
        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        click(display.get(), *dragSwitch);
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("opening.dragToMenuBar")),
                                  QJsonValue(false), 10000);
        const QJsonObject values = settings(path);
        QCOMPARE(values.value(QStringLiteral("look.theme")), QJsonValue(QStringLiteral("light")));
        QCOMPARE(values.value(QStringLiteral("look.textSize")), QJsonValue(QStringLiteral("large")));
    }

    // Another program writes the settings file while a switch is clicked again and again: now in
    // place and slowly (truncated, half written, a pause, the rest), now by read-add-write
    // every 100 ms. Every key it adds stays, and no file is set aside as damaged.
    void anotherProgramsWritesDuringClicksStay() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_NEEDS_PYTHON3();
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        // The remote control answers before the start has put the program on the session bus.
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(call(QStringLiteral("OpenSettings")).type() == QDBusMessage::ReplyMessage);
        std::optional<QPoint> dragSwitch;
        QTRY_VERIFY_WITH_TIMEOUT((dragSwitch = widgetCentre(*channel, id++, "setting.opening.dragToMenuBar")),
                                 10000);
        const auto stored = [&] {
            return ask(*channel, id++, "settings.get",
                       brindlet::JSONValue::Object{{"name", QStringLiteral("opening.dragToMenuBar")}})
                .result;
        };

        const char* peer = R"(
import json, os, sys, tempfile, time
path = sys.argv[1]
def read():
    with open(path) as f:
        return json.load(f)
for round in range(8):
    document = read()
    document["values"]["peer.inPlace.%d" % round] = round
    text = json.dumps(document, indent=2, sort_keys=True)
    with open(path, "w") as f:
        f.write(text[:len(text) // 2])
        f.flush()
        time.sleep(0.3)
        f.write(text[len(text) // 2:])
    for step in range(4):
        time.sleep(0.1)
        document = read()
        document["values"]["peer.added.%d.%d" % (round, step)] = step
        fd, temporary = tempfile.mkstemp(dir=os.path.dirname(path))
        with os.fdopen(fd, "w") as f:
            json.dump(document, f)
        os.replace(temporary, path)
)";
        QProcess writer;
        writer.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(peer), path});
        QVERIFY(writer.waitForStarted());
        int clicks = 0;
        const auto onDisk = [&] {
            return brindlet::JSONValue(
                settings(path).value(QStringLiteral("opening.dragToMenuBar")).toBool(true));
        };
        while (writer.state() != QProcess::NotRunning) {
            const brindlet::JSONValue before = stored();
            click(display.get(), *dragSwitch);
            QTRY_VERIFY_WITH_TIMEOUT(stored() != before, 10000);
            // Saved, or taken back by the other program's write of what it had read before.
            QTRY_VERIFY2_WITH_TIMEOUT(
                onDisk() == stored(),
                qPrintable(QDir(QFileInfo(path).path()).entryList(QDir::Files).join(u' ')), 10000);
            ++clicks;
        }
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        QVERIFY(clicks > 0);

        QStringList wanted;
        for (int round = 0; round < 8; ++round) {
            wanted.append(QStringLiteral("peer.inPlace.%1").arg(round));
            for (int step = 0; step < 4; ++step)
                wanted.append(QStringLiteral("peer.added.%1.%2").arg(round).arg(step));
        }
        // One more change in the window, saved after the last of the other program's writes.
        const brindlet::JSONValue last = stored();
        click(display.get(), *dragSwitch);
        QTRY_VERIFY_WITH_TIMEOUT(stored() != last, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(onDisk() == stored(), 10000);
        const QJsonObject values = settings(path);
        QStringList lost;
        for (const QString& name : std::as_const(wanted)) {
            if (!values.contains(name))
                lost.append(name);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(u' ')));
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files);
        QVERIFY2(aside.isEmpty(), qPrintable(aside.join(u' ')));
    }

    // A live switch between dark and light, both ways, with every column shown and a page column
    // on its error page: the columns' float and close buttons, the symbols beside the clips and
    // the page's error text stand out of their ground in the new look as in the old.
    void aLiveSwitchOfTheLookRedrawsEveryPart_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("dark to light") << QStringLiteral("dark") << QStringLiteral("light");
        QTest::newRow("light to dark") << QStringLiteral("light") << QStringLiteral("dark");
    }
    void aLiveSwitchOfTheLookRedrawsEveryPart() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        // Nothing listens there: the page shows its error.
        showPages(values, {{QStringLiteral("Closed"), QStringLiteral("http://127.0.0.1:9/")}});
        QJsonArray visible{QStringLiteral("clipboard"), QStringLiteral("notes"), QStringLiteral("files"),
                           QStringLiteral("calendar")};
        visible.append(values.value(QStringLiteral("columns.visible")).toArray().first());
        values.insert(QStringLiteral("columns.visible"), visible);
        values.insert(QStringLiteral("look.theme"), from);
        values.insert(QStringLiteral("clipboard.hideClips"), false);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);
        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto failure = stateOnFailure(display.get(), channel);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "page.error"), 20000);
        // The symbol beside the sample clip.
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "clip.thumbnail"), 20000);

        QVERIFY(ask(*channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{"name", QStringLiteral("look.theme")}, {"value", to}})
                    .ok);
        const char* parts[] = {"header.close", "header.window", "page.error", "clip.thumbnail"};
        const bool dark = to == u"dark";
        for (const char* part : parts) {
            // Judged once the screen shows the part on the new look's ground.
            double seen = 1;
            bool switched = false;
            QTRY_VERIFY2_WITH_TIMEOUT(
                [&] {
                    const std::optional<QRect> place = widgetRect(*channel, id++, part);
                    const QImage shot = rootImage(display.get());
                    const std::optional<AreaColours> colours =
                        place ? coloursOf(shot, *place) : std::optional<AreaColours>();
                    switched = colours && (QColor(colours->ground).lightness() < 128) == dark;
                    seen = switched ? standOut(shot, *place) : 1;
                    return seen >= 3;
                }(),
                qPrintable(QStringLiteral("%1 stands out %2:1 after the switch to %3%4")
                               .arg(QString::fromLatin1(part))
                               .arg(seen)
                               .arg(to, switched ? QString() : QStringLiteral(" (on the old ground still)"))),
                10000);
        }
        QVERIFY(
            rootImage(display.get())
                .save(brindlet::test::artifactsPath(QStringLiteral("look-live-%1-to-%2.png").arg(from, to))));
    }

    // The main thread alone stops for a while with the panel open (the process's other threads
    // run on): a hang report is written that gives the stall's length.
    void aStallOfTheMainThreadIsReportedWithItsLength() {
        QTemporaryDir home;
        QVERIFY(!seedPastWelcome(home.path()).isEmpty());
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 10000);

        // Just over the two seconds the README gives, as found.
        const auto stall = std::chrono::milliseconds(2600);
        const pid_t pid = pid_t(app.process().processId());
        QElapsedTimer outer;
        outer.start();
        QVERIFY2(::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) == 0, std::strerror(errno));
        QVERIFY(::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, __WALL), pid);
        QElapsedTimer inner;
        inner.start();
        std::this_thread::sleep_for(stall);
        const double shortest = double(inner.elapsed()) / 1000;
        QVERIFY(::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) == 0);
        const double longest = double(outer.elapsed()) / 1000;

        QString report;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QDirIterator found(home.path(), {QStringLiteral("hang-*.json")}, QDir::Files | QDir::Hidden,
                                   QDirIterator::Subdirectories);
                report = found.hasNext() ? found.next() : QString();
                return !report.isEmpty();
            }(),
            10000);
        const QJsonObject meta = QJsonDocument::fromJson(brindlet::test::readFile(report))
                                     .object()
                                     .value(QStringLiteral("hangDiagnostics"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QStringLiteral("diagnosticMetaData"))
                                     .toObject();
        const QString duration = meta.value(QStringLiteral("hangDuration")).toString();
        QVERIFY2(duration.endsWith(QStringLiteral(" sec")), qPrintable(duration));
        const double reported = duration.chopped(4).toDouble();
        // To a tenth of a second: never shorter than the stall, never much longer.
        QVERIFY2(
            reported >= shortest - 0.05 && reported <= longest + 0.25,
            qPrintable(
                QStringLiteral("%1 for a stall of %2 to %3 s").arg(duration).arg(shortest).arg(longest)));
    }

    // Left open on the first desktop, the settings window comes to the desktop the user is on when
    // the gear asks for it again, and has the keyboard there.
    void theSettingsWindowComesToTheCurrentDesktop() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);
        const Window root = DefaultRootWindow(display.get());
        QTRY_VERIFY_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_NUMBER_OF_DESKTOPS").value_or(0) >= 4,
                                 10000);
        QVERIFY(toFirstDesktop(display.get()));
        const auto firstDesktop = qScopeGuard([&display] { switchDesktop(display.get(), 0); });

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        const auto openSettingsByTheGear = [&] {
            const brindlet::RemoteResponse opened = ask(*channel, id++, "panel.open");
            QVERIFY2(opened.ok, opened.error.value_or("").c_str());
            QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                      10000);
            std::optional<QPoint> gear;
            QTRY_VERIFY_WITH_TIMEOUT((gear = widgetCentre(*channel, id++, "sidebar.settings")), 10000);
            click(display.get(), *gear);
        };
        const auto activeWindow = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };

        openSettingsByTheGear();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(windowName(display.get(), activeWindow()),
                                  QStringLiteral("Brindlet Settings"), 10000);
        const Window settingsWindow = activeWindow();
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(0), 10000);

        switchDesktop(display.get(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                  std::optional<unsigned long>(3), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != settingsWindow, 10000);
        openSettingsByTheGear();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(3), 10000);
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(3));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("settings-on-current-desktop.png"))));

        // Minimised there, asked for from desktop 1, over the bus and by a second start: it
        // comes back un-minimised on desktop 1, with the keyboard, and the user stays there.
        for (const bool secondStart : {false, true}) {
            minimise(display.get(), settingsWindow);
            QTRY_COMPARE_WITH_TIMEOUT(wmState(display.get(), settingsWindow),
                                      std::optional<unsigned long>(IconicState), 10000);
            const unsigned long desktop = secondStart ? 2 : 1;
            switchDesktop(display.get(), desktop);
            QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                      std::optional<unsigned long>(desktop), 10000);
            if (secondStart) {
                AppProcess second(home.path());
                second.start({}, {}, false);
                QVERIFY(second.process().waitForFinished(20000));
            } else {
                QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
            }
            QTRY_COMPARE_WITH_TIMEOUT(wmState(display.get(), settingsWindow),
                                      std::optional<unsigned long>(NormalState), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), settingsWindow, 10000);
            QCOMPARE(cardinal(display.get(), settingsWindow, "_NET_WM_DESKTOP"),
                     std::optional<unsigned long>(desktop));
            QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                     std::optional<unsigned long>(desktop));
        }
    }

    // The first start's question waits on desktop 0; the user goes to desktop 2 and asks for the
    // settings: the question comes along, above the settings window, with the keyboard, and its
    // answer goes through.
    void theFirstStartQuestionFollowsToTheUsersDesktop() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);
        const Window root = DefaultRootWindow(display.get());
        QVERIFY(toFirstDesktop(display.get()));
        const auto firstDesktop = qScopeGuard([&display] { switchDesktop(display.get(), 0); });
        const auto activeWindow = [&] { return rootWindowProperty(display.get(), "_NET_ACTIVE_WINDOW"); };

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        std::int64_t id = 1;
        QTRY_VERIFY_WITH_TIMEOUT(widgetCentre(*channel, id++, "dialog.button2"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() != 0, 10000);
        const Window question = activeWindow();
        QCOMPARE(cardinal(display.get(), question, "_NET_WM_DESKTOP"), std::optional<unsigned long>(0));

        switchDesktop(display.get(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"),
                                  std::optional<unsigned long>(2), 10000);
        // The app answers from the question's own loop.
        const QDBusMessage opened = call(QStringLiteral("OpenSettings"));
        QVERIFY2(opened.type() == QDBusMessage::ReplyMessage, qPrintable(opened.errorMessage()));
        QTRY_COMPARE_WITH_TIMEOUT(cardinal(display.get(), question, "_NET_WM_DESKTOP"),
                                  std::optional<unsigned long>(2), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), question, 10000);
        QCOMPARE(cardinal(display.get(), root, "_NET_CURRENT_DESKTOP"), std::optional<unsigned long>(2));
        Window owner = 0;
        QVERIFY(XGetTransientForHint(display.get(), question, &owner));
        QCOMPARE(windowName(display.get(), owner), QStringLiteral("Brindlet Settings"));
        QCOMPARE(cardinal(display.get(), owner, "_NET_WM_DESKTOP"), std::optional<unsigned long>(2));
        QVERIFY(rootImage(display.get())
                    .save(brindlet::test::artifactsPath(QStringLiteral("first-start-question-follows.png"))));

        // It has the keyboard: Escape answers "Not Now" (the window manager's desktop notice may
        // still lie over its buttons).
        const KeyCode escape = XKeysymToKeycode(display.get(), XK_Escape);
        XTestFakeKeyEvent(display.get(), escape, True, CurrentTime);
        XTestFakeKeyEvent(display.get(), escape, False, CurrentTime);
        XSync(display.get(), False);
        QTRY_VERIFY_WITH_TIMEOUT(!widgetCentre(*channel, id++, "dialog.button2"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(windowName(display.get(), activeWindow()),
                                  QStringLiteral("Brindlet Settings"), 10000);
    }

    // On the X screen, a file dragged out of another application's window onto the Files column
    // lands in the shelf; Move to Trash puts it into the Trash and Ctrl+Z brings it back, its
    // record in the Trash gone.
    void aDraggedFileLandsInTheShelfAndComesBackFromTheTrash() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString shelf = QFileInfo(path).dir().filePath(QStringLiteral("../Files"));
        QVERIFY(QDir().mkpath(shelf));
        const QString outside = home.filePath(QStringLiteral("Dragged In.txt"));
        QVERIFY(writeFile(outside, "dragged from another program\n"));
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")},
                  {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 20000);
        std::int64_t id = 3;
        std::optional<QRect> icons;
        QTRY_VERIFY_WITH_TIMEOUT((icons = widgetRect(*channel, id++, "files.icons")), 20000);

        // The other application's window, below the panel.
        const int screenHeight = DisplayHeight(display.get(), DefaultScreen(display.get()));
        FileDragSource source(outside);
        source.setGeometry(40, screenHeight - 160, 200, 120);
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        QVERIFY(!largestWindow(display.get()).intersects(source.geometry()));

        // Pressed on the window, moved in steps onto the column and let go there: the pointer moves
        // while the drag runs its own event loop. The press outside closes the panel; it opens again
        // while the drag goes on, as at the top edge.
        brindlet::test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        const QPoint from = source.geometry().center();
        const QPoint to = icons->center();
        int step = 0;
        constexpr int steps = 20;
        bool reopened = false;
        int ticks = 0;
        QTimer mover;
        QObject::connect(&mover, &QTimer::timeout, [&] {
            if (!reopened) {
                // Open again, or never closed after half a second.
                if (ask(*channel, id++, "panel.state").result == brindlet::JSONValue("open"))
                    reopened = step > 0 || ++ticks > 10;
                else if (step == 0 && ask(*channel, id++, "panel.open").ok)
                    step = 1;
                return;
            }
            ++step;
            if (step <= steps) {
                pointer.moveTo(from + (to - from) * step / steps);
            } else if (step == steps + 5) {
                pointer.button(false);
                mover.stop();
            } else {
                pointer.moveTo(to + QPoint(step % 2, 0));
            }
        });
        pointer.moveTo(from);
        pointer.button(true);
        mover.start(50);
        const QString landed = shelf + QStringLiteral("/Dragged In.txt");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(landed), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(source.result.has_value(), 10000);

        // The item alone in the shelf is selected by a click, then trashed with Ctrl+Backspace.
        const QString trash = home.filePath(QStringLiteral("XDG_DATA_HOME/Trash"));
        const QString inTrash = trash + QStringLiteral("/files/Dragged In.txt");
        const QString record = trash + QStringLiteral("/info/Dragged In.txt.trashinfo");
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        QElapsedTimer sinceTyped;
        const auto trashed = [&] {
            if (QFileInfo::exists(inTrash))
                return true;
            if (sinceTyped.isValid() && sinceTyped.elapsed() < 1500)
                return false;
            sinceTyped.start();
            click(display.get(), icons->topLeft() + QPoint(50, 40));
            keys.chord({XK_Control_L, XK_BackSpace});
            return false;
        };
        const auto focus = [&] {
            Window focused = 0;
            int revert = 0;
            XGetInputFocus(display.get(), &focused, &revert);
            return QStringLiteral("X focus %1 (%2), panel %3, items %4")
                .arg(focused)
                .arg(windowName(display.get(), focused))
                .arg(ask(*channel, id++, "panel.state").result.stringValue().value_or(QStringLiteral("?")))
                .arg(QDir(shelf).entryList(QDir::Files).join(u','));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(trashed(), qPrintable(focus()), 20000);
        QVERIFY(QFileInfo::exists(record));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(landed), 10000);

        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(landed), 10000);
        QVERIFY(!QFileInfo::exists(inTrash));
        QVERIFY(!QFileInfo::exists(record));
    }

    // A name typed into the New Folder editor is the folder's name after a quit while the editor
    // is still open, as it is after leaving the field.
    void aNameTypedForANewFolderStaysAtAQuit() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const QDir shelf(QFileInfo(path).dir().filePath(QStringLiteral("../Files")));
        QVERIFY(QDir().mkpath(shelf.path()));
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        std::int64_t id = 1;
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
        const auto printLog = logOnFailure(app);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QRect> panel;
        std::optional<QRect> icons;
        QTRY_VERIFY_WITH_TIMEOUT((panel = widgetRect(*channel, id++, "panel")) &&
                                     (icons = widgetRect(*channel, id++, "files.icons")) &&
                                     focusedAt(display.get(), *panel),
                                 20000);
        // A click on the free space gives the column the keyboard.
        click(display.get(), icons->bottomRight() - QPoint(40, 40));
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Shift_L, XK_n});
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.rename"), 20000);
        QVERIFY(shelf.exists(QStringLiteral("untitled folder")));
        // The whole name is selected: typed over.
        keys.chord({XK_Shift_L, XK_T});
        for (const KeySym key : {XK_r, XK_i, XK_p, XK_s})
            keys.chord({key});
        const auto typed = [&] {
            for (const brindlet::JSONValue& entry :
                 ask(*channel, id++, "ui.texts").result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                if (entry[QStringLiteral("name")] == brindlet::JSONValue(QStringLiteral("files.rename")))
                    return entry[QStringLiteral("text")]
                        .and_then(&brindlet::JSONValue::stringValue)
                        .value_or(QString());
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(typed(), QStringLiteral("Trips"), 20000);

        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        QCOMPARE(app.process().exitCode(), 0);
        QCOMPARE(shelf.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Trips")});
    }

    // On the X screen, the Files column shows the shelf's files as icons, then as a list after
    // View › as List, and a folder tab whose folder was deleted as missing.
    void theFilesColumnShowsTheShelfAndAMissingTab() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString shelf = QFileInfo(path).dir().filePath(QStringLiteral("../Files"));
        for (const char* name : {"Report.pdf", "Budget.csv", "Notes.txt", "Projects/plan.txt"})
            QVERIFY(writeFile(shelf + u'/' + QString::fromLatin1(name), QByteArray(name).repeated(40)));
        const QString gone = home.filePath(QStringLiteral("Gone"));
        const QString tabId = QStringLiteral("5C2A4E1B-9D3F-4A7E-8B21-6F0D3C9A7E15");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        // No join reminder of another test's meeting over the column.
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        values.insert(QStringLiteral("files.tabs"),
                      QJsonArray{QJsonObject{
                          {QStringLiteral("id"), tabId},
                          {QStringLiteral("name"), QStringLiteral("Gone")},
                          {QStringLiteral("bookmark"), QString::fromLatin1(gone.toUtf8().toBase64())},
                          {QStringLiteral("path"), gone}}});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        // On the X screen (the test mode's virtual display lies where no pointer reaches).
        AppProcess app(home.path());
        app.start({QStringLiteral("--remote-control")}, {}, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, 2, "panel.state").result, brindlet::JSONValue("open"), 20000);
        std::int64_t id = 3;
        std::optional<QRect> column;
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.icons") &&
                                     (column = widgetRect(*channel, id++, "column.files")),
                                 20000);
        const QImage icons = settledShot(display.get(), *column);
        QVERIFY(!icons.isNull());
        QVERIFY(icons.save(brindlet::test::artifactsPath(QStringLiteral("files-icons.png"))));

        // View › as List by its key, Ctrl+2, with the keyboard in the column (a click on its free
        // space).
        std::optional<QRect> iconsRect;
        QTRY_VERIFY_WITH_TIMEOUT((iconsRect = widgetRect(*channel, id++, "files.icons")), 10000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        QElapsedTimer sinceAsked;
        const auto showsList = [&] {
            if (widgetRect(*channel, id++, "files.list"))
                return true;
            if (sinceAsked.isValid() && sinceAsked.elapsed() < 1500)
                return false;
            sinceAsked.start();
            click(display.get(), iconsRect->bottomRight() - QPoint(40, 40));
            keys.chord({XK_Control_L, XK_2});
            return false;
        };
        // Bounded by the clock, not by a count of tries: a try can take seconds.
        QVERIFY(QTest::qWaitFor(showsList, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("files.viewMode")).toString(),
                                  QStringLiteral("list"), 10000);
        const QImage list = settledShot(display.get(), *column);
        QVERIFY(!list.isNull());
        QVERIFY(list != icons);
        QVERIFY(list.save(brindlet::test::artifactsPath(QStringLiteral("files-list.png"))));

        std::optional<QPoint> tab;
        const QByteArray tabName = QStringLiteral("tab.%1").arg(tabId).toLatin1();
        QTRY_VERIFY_WITH_TIMEOUT((tab = widgetCentre(*channel, id++, tabName.constData())), 10000);
        click(display.get(), *tab);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.state"), 10000);
        const QImage missing = settledShot(display.get(), *column);
        QVERIFY(!missing.isNull());
        QVERIFY(missing.save(brindlet::test::artifactsPath(QStringLiteral("files-missing.png"))));
    }

    // A click on a folder's tab gives the keyboard to its items: Ctrl+Shift+N, typed next, makes
    // a folder there.
    void aChosenTabTakesTheKeys() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString work = home.filePath(QStringLiteral("Work"));
        QVERIFY(writeFile(work + QStringLiteral("/plan.txt"), "plan"));
        const QString tabId = QStringLiteral("7E3B9A14-2C6D-4F81-A5E0-9B2D4C6F8A13");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        values.insert(QStringLiteral("files.tabs"),
                      QJsonArray{QJsonObject{
                          {QStringLiteral("id"), tabId},
                          {QStringLiteral("name"), QStringLiteral("Work")},
                          {QStringLiteral("bookmark"), QString::fromLatin1(work.toUtf8().toBase64())},
                          {QStringLiteral("path"), work}}});
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QPoint> tab;
        const QByteArray tabName = QStringLiteral("tab.%1").arg(tabId).toLatin1();
        QTRY_VERIFY_WITH_TIMEOUT((tab = widgetCentre(*channel, id++, tabName.constData())), 20000);
        click(display.get(), *tab);
        QTRY_COMPARE_WITH_TIMEOUT(settings(path).value(QStringLiteral("files.selectedTab")).toString(), tabId,
                                  10000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        keys.chord({XK_Control_L, XK_Shift_L, XK_n});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(work + QStringLiteral("/untitled folder")).isDir(), 10000);
    }

    // FIFOs under a picture's, a PDF's and a text's name and a socket in a shown folder, on the
    // test's cores: nothing waits for a writer that never comes. The program answers throughout,
    // previews the FIFO as the item it is, and SIGTERM ends it.
    void specialFilesInAShownFolderHangNothing() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString traps = home.filePath(QStringLiteral("Traps"));
        QVERIFY(QDir().mkpath(traps));
        for (const char* name : {"trap.pdf", "trap.png", "trap.txt"})
            QCOMPARE(::mkfifo(QFile::encodeName(traps + u'/' + QLatin1String(name)).constData(), 0600), 0);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(socket >= 0);
        const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(traps + QStringLiteral("/trap.sock"));
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::copy(socketPath.cbegin(), socketPath.cend(), address.sun_path);
        QCOMPARE(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(0x33, 0x99, 0x66));
        QVERIFY(photo.save(traps + QStringLiteral("/zebra.png")));
        const QString tabId = QStringLiteral("0D6B2C1E-4F3A-4B8D-9E27-3A1C5F7B9D02");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        values.insert(QStringLiteral("files.tabs"),
                      QJsonArray{QJsonObject{
                          {QStringLiteral("id"), tabId},
                          {QStringLiteral("name"), QStringLiteral("Traps")},
                          {QStringLiteral("bookmark"), QString::fromLatin1(traps.toUtf8().toBase64())},
                          {QStringLiteral("path"), traps}}});
        values.insert(QStringLiteral("files.selectedTab"), tabId);
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                  20000);
        std::optional<QRect> icons;
        QTRY_VERIFY_WITH_TIMEOUT((icons = widgetRect(*channel, id++, "files.icons")), 20000);
        // Every request answers (a stuck program would leave the channel's read to time out).
        const auto answers = [&] {
            for (int ping = 0; ping < 20; ++ping) {
                if (!ask(*channel, id++, "ping").ok)
                    return false;
            }
            return true;
        };
        QVERIFY(answers());

        // The first item, trap.pdf, previewed by Space with the keyboard in the view. Space shows
        // and hides the preview: pressed again only long after a press that came to nothing.
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        QElapsedTimer sincePressed;
        const auto previewed = [&] {
            if (widgetRect(*channel, id++, "files.preview"))
                return true;
            if (sincePressed.isValid() && sincePressed.elapsed() < 10000)
                return false;
            sincePressed.start();
            click(display.get(), icons->bottomRight() - QPoint(40, 40));
            keys.chord({XK_Home});
            keys.chord({XK_space});
            return false;
        };
        QVERIFY(QTest::qWaitFor(previewed, 30000));
        QVERIFY(answers());
        const auto texts = ask(*channel, id++, "ui.texts");
        QVERIFY(texts.ok);
        QVERIFY2(QString::fromStdString(texts.line()).contains(QStringLiteral("trap.pdf")),
                 "the preview does not name the FIFO");
        keys.chord({XK_Escape});
        QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(*channel, id++, "files.preview"), 10000);
        const QImage shown = settledShot(display.get(), *icons);
        QVERIFY(!shown.isNull());
        QVERIFY(shown.save(brindlet::test::artifactsPath(QStringLiteral("files-special-files.png"))));
        QVERIFY(answers());

        app.terminate();
        QVERIFY2(app.process().waitForFinished(20000), "SIGTERM did not end the program");
        QCOMPARE(app.process().exitCode(), 0);
    }

    // A paste into a folder tab, killed (SIGKILL) while it copies, leaves its hidden copy there; the
    // next start removes it before it takes any other work, and the pasted folder is as it was.
    void aPasteKilledMidCopyLeavesNothingAfterTheNextStart() {
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const QString work = home.filePath(QStringLiteral("Work"));
        QVERIFY(writeFile(work + QStringLiteral("/plan.txt"), "plan"));
        const QString photos = home.filePath(QStringLiteral("Photos"));
        QHash<QString, QByteArray> originals;
        for (int i = 0; i < 40; ++i)
            originals.insert(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                             QByteArray(256 << 10, char('a' + i % 26)));
        originals.insert(QStringLiteral("held.jpg"), "held back");
        QVERIFY(QDir().mkpath(photos));
        for (auto file = originals.cbegin(); file != originals.cend(); ++file)
            QVERIFY(writeFile(photos + u'/' + file.key(), file.value()));
        const QString tabId = QStringLiteral("3E9D41C2-7A5B-4F08-9C6E-2B1D8F4A6C37");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
        values.insert(QStringLiteral("files.tabs"),
                      QJsonArray{QJsonObject{
                          {QStringLiteral("id"), tabId},
                          {QStringLiteral("name"), QStringLiteral("Work")},
                          {QStringLiteral("bookmark"), QString::fromLatin1(work.toUtf8().toBase64())},
                          {QStringLiteral("path"), work}}});
        values.insert(QStringLiteral("files.selectedTab"), tabId);
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        // The copy stops at the held file while the test holds its lease, as at a slow disk: whoever
        // opens it waits until the lease is given up.
        std::signal(SIGIO, SIG_IGN);
        const int lease =
            ::open(QFile::encodeName(photos + QStringLiteral("/held.jpg")).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(lease >= 0);
        const auto closeLease = qScopeGuard([lease] {
            ::fcntl(lease, F_SETLEASE, F_UNLCK);
            ::close(lease);
        });
        QCOMPARE(::fcntl(lease, F_SETLEASE, F_WRLCK), 0);
        const auto leftovers = [&] {
            return QDir(work).entryList({QStringLiteral(".brindlet-copying-*")},
                                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };

        {
            AppProcess app(home.path());
            const auto printFirstLog = logOnFailure(app);
            std::int64_t id = 1;
            const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
            QVERIFY2(channel, "the panel did not open");
            QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "panel.state").result, brindlet::JSONValue("open"),
                                      20000);
            std::optional<QRect> icons;
            QTRY_VERIFY_WITH_TIMEOUT((icons = widgetRect(*channel, id++, "files.icons")), 20000);
            const XclipCopy copied(QUrl::fromLocalFile(photos).toEncoded() + "\r\n",
                                   QStringLiteral("text/uri-list"));
            brindlet::test::XTestKeyboard keys;
            QVERIFY(keys.isOpen());
            // Once the app opens the held file, it is copying the folder.
            QElapsedTimer sincePressed;
            const auto copying = [&] {
                if (::fcntl(lease, F_GETLEASE) != F_WRLCK)
                    return true;
                if (sincePressed.isValid() && sincePressed.elapsed() < 1500)
                    return false;
                sincePressed.start();
                // A click that missed the panel closed it: open again, and click where it is now.
                if (ask(*channel, id++, "panel.state").result != brindlet::JSONValue("open")) {
                    ask(*channel, id++, "panel.open");
                    return false;
                }
                if ((icons = widgetRect(*channel, id++, "files.icons"))) {
                    click(display.get(), icons->bottomRight() - QPoint(40, 40));
                    keys.chord({XK_Control_L, XK_v});
                }
                return false;
            };
            QVERIFY2(QTest::qWaitFor(copying, 30000), "the paste did not begin");
            app.process().kill();
            QVERIFY(app.process().waitForFinished(20000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
        QCOMPARE(::fcntl(lease, F_SETLEASE, F_UNLCK), 0);
        QCOMPARE(leftovers().size(), 1);
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/Photos")));

        AppProcess app(home.path());
        app.start({}, {}, false);
        const auto printLog = logOnFailure(app);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        // The file worker takes its work in order: the start's clean-up before this copy.
        const QString handed = home.filePath(QStringLiteral("Handed Over.txt"));
        QVERIFY(writeFile(handed, "from another program\n"));
        QCOMPARE(call(QStringLiteral("CopyToShelf"), {QStringList{handed}}).type(),
                 QDBusMessage::ReplyMessage);
        const QString shelf = QFileInfo(path).dir().filePath(QStringLiteral("../Files"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shelf + QStringLiteral("/Handed Over.txt")), 20000);
        QCOMPARE(leftovers(), QStringList());
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"plan.txt"});
        QCOMPARE(QDir(photos).entryList(QDir::Files).size(), originals.size());
        for (auto file = originals.cbegin(); file != originals.cend(); ++file)
            QVERIFY2(brindlet::test::readFile(photos + u'/' + file.key()) == file.value(),
                     qPrintable(file.key()));
        app.terminate();
        QVERIFY(app.process().waitForFinished(20000));
    }

    // Another program hands a file to the shelf over the bus: it is copied into the shelf folder;
    // a call without files is answered with an error.
    void copyToShelfOverTheBus() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString shelf = QFileInfo(path).dir().filePath(QStringLiteral("../Files"));
        const QString outside = home.filePath(QStringLiteral("Handed Over.txt"));
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("from another program\n");
        file.close();

        AppProcess app(home.path());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        const QDBusMessage none = call(QStringLiteral("CopyToShelf"), {QStringList{}});
        QCOMPARE(none.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(none.errorMessage(), QStringLiteral("Brindlet received no files."));
        QCOMPARE(call(QStringLiteral("CopyToShelf"), {QStringList{outside}}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shelf + QStringLiteral("/Handed Over.txt")), 10000);
        QVERIFY(QFileInfo::exists(outside));
    }

    // Started in German, the application speaks German: in the title of its settings window and
    // in the error a script gets.
    void speaksTheSystemLanguage() {
        QTemporaryDir home;
        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("LANGUAGE"), QStringLiteral("de")},
                       {QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")}});
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);

        const QDBusMessage unknown = call(QStringLiteral("SwitchProfile"), {QStringLiteral("Nobody")});
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(unknown.errorMessage(), QStringLiteral("Es gibt kein Profil namens „Nobody“."));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(
            windowTitles(display.get()).contains(QStringLiteral("Brindlet-Einstellungen")), 10000);
    }

    // The first time its panel shows, a copy writes the welcome note into its notes folder; a restart
    // does not write it again.
    // On a data folder that fills up, the clipboard history, the settings and an open note keep
    // their last good versions, and each view says what it could not save. A kill then loses only
    // what could not be written; once there is room, the rest reaches the disk with no further edit.
    void aFullDiskEmptiesNothing() {
        QTemporaryDir home;
        const QString dataHome = home.filePath(QStringLiteral("XDG_DATA_HOME"));
        QVERIFY(QDir().mkpath(dataHome));
        brindlet::test::TemporaryVolume volume(dataHome, 4 << 20);
        BRINDLET_NEEDS_VOLUME(volume);
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values.insert(QStringLiteral("columns.visible"),
                      QJsonArray{QStringLiteral("clipboard"), QStringLiteral("notes")});
        QVERIFY(writeSettings(path, values));
        const QString history = historyPath(path);
        const auto holds = [](const QString& file, const QByteArray& text) {
            return brindlet::test::readFile(file).contains(text);
        };
        const auto activeProfile = [&] {
            return settings(path).value(QStringLiteral("profiles.active")).toString();
        };
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const QStringList options{QStringLiteral("--remote-control")};
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}};
        app.start(options, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        QVERIFY(ask(*channel, 1, "panel.open").ok);
        std::optional<QRect> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = widgetRect(*channel, 2, "notes.editor")), 30000);

        // Typed into the open note until the words land: the page takes keys once it shows the note.
        const auto typeInto = [&](const char* text, const std::function<bool()>& landed) {
            QElapsedTimer sinceTyped;
            return QTest::qWaitFor(
                [&] {
                    if (landed())
                        return true;
                    if (sinceTyped.isValid() && sinceTyped.elapsed() < 3000)
                        return false;
                    sinceTyped.start();
                    click(display.get(), QPoint(editor->center().x(), editor->top() + 20));
                    // At the end of the line, so earlier words stay whole.
                    const KeyCode end = XKeysymToKeycode(display.get(), XK_End);
                    XTestFakeKeyEvent(display.get(), end, True, CurrentTime);
                    XTestFakeKeyEvent(display.get(), end, False, CurrentTime);
                    type(display.get(), text);
                    return false;
                },
                30000);
        };
        const QString notes = dataHome;
        QVERIFY(typeInto("zqbefore", [&] { return !noteHolding(notes, "zqbefore").isEmpty(); }));
        const QString note = noteHolding(notes, "zqbefore");
        {
            const XclipCopy copy("zqclip kept");
            QTRY_VERIFY_WITH_TIMEOUT(holds(history, "zqclip kept"), 20000);
        }
        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Work")}).type(),
                 QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(activeProfile(), QStringLiteral("work"), 20000);
        const QByteArray noteBefore = brindlet::test::readFile(note);
        const QByteArray historyBefore = brindlet::test::readFile(history);
        const QByteArray settingsBefore = brindlet::test::readFile(path);

        QVERIFY(volume.fill());
        {
            const XclipCopy copy("zqclip while full");
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 3, "clipboard.saveWarning"), 20000);
        }
        QCOMPARE(call(QStringLiteral("SwitchProfile"), {QStringLiteral("Home")}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(typeInto("zqfull", [&] { return widgetRect(*channel, 4, "notes.status").has_value(); }));
        QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 5, "general.tryAgain"), 20000);
        QCOMPARE(brindlet::test::readFile(note), noteBefore);
        QCOMPARE(brindlet::test::readFile(history), historyBefore);
        QCOMPARE(brindlet::test::readFile(path), settingsBefore);

        // Room again: Try Again in the window and a click on the column's warning save at once;
        // the note's next try needs no further edit.
        QVERIFY(volume.makeRoom());
        click(display.get(), *widgetCentre(*channel, 6, "general.tryAgain"));
        QTRY_COMPARE_WITH_TIMEOUT(activeProfile(), QStringLiteral("home"), 20000);
        QVERIFY(ask(*channel, 7, "panel.open").ok);
        std::optional<QPoint> warning;
        QTRY_VERIFY_WITH_TIMEOUT((warning = widgetCentre(*channel, 8, "clipboard.saveWarning")), 20000);
        click(display.get(), *warning);
        QTRY_VERIFY_WITH_TIMEOUT(holds(history, "zqclip while full"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(holds(note, "zqfull"), 70000);
        // The save's checkpoint is removed after the note is written; filled before that, the
        // volume would have room again once it goes.
        const auto checkpoints = [&] {
            QStringList found;
            QDirIterator files(dataHome, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext())
                if (const QString file = files.next(); file.contains(QStringLiteral("/Note Checkpoints/")))
                    found.append(file);
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(checkpoints(), QStringList(), 20000);

        // Full again, then killed: the next start finds every file whole.
        QVERIFY(volume.fill());
        {
            const XclipCopy copy("zqclip lost");
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, 9, "clipboard.saveWarning"), 20000);
        }
        app.process().kill();
        QVERIFY(app.process().waitForFinished(20000));
        QVERIFY(volume.makeRoom());
        AppProcess again(home.path());
        again.start(options, variables, false);
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QVERIFY(holds(history, "zqclip kept") && holds(history, "zqclip while full"));
        // The note may have taken a new name from its first line.
        QVERIFY2(!noteHolding(notes, "zqfull").isEmpty(), qPrintable(notesUnder(notes).join(u'\n')));
        QVERIFY(holds(noteHolding(notes, "zqfull"), "zqbefore"));
        QCOMPARE(activeProfile(), QStringLiteral("home"));
        again.terminate();
        QVERIFY(again.process().waitForFinished(20000));
        QVERIFY(holds(history, "zqclip while full"));
    }

    void writesTheWelcomeNoteOnce() {
        QTemporaryDir home;
        const auto welcomeNotes = [&home] {
            QStringList found;
            QDirIterator files(home.filePath(QStringLiteral("XDG_DATA_HOME")),
                               {QStringLiteral("Welcome to Notes.md")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext())
                found.append(files.next());
            return found;
        };
        {
            AppProcess app(home.path());
            app.start();
            QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
            QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
            QTRY_COMPARE_WITH_TIMEOUT(welcomeNotes().size(), 1, 20000);
            QVERIFY(welcomeNotes().first().endsWith(QStringLiteral("/Notes/Welcome to Notes.md")));
            app.terminate();
            QVERIFY(app.process().waitForFinished(20000));
            QCOMPARE(app.process().exitCode(), 0);
        }
        QVERIFY(QFile::remove(welcomeNotes().first()));
        AppProcess again(home.path());
        again.start();
        QTRY_VERIFY_WITH_TIMEOUT(published(), 20000);
        QCOMPARE(call(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        again.terminate();
        QVERIFY(again.process().waitForFinished(20000));
        QVERIFY(welcomeNotes().isEmpty());
    }
    // Every view in light and dark, at Standard and Larger, as a user sees it on the X server:
    // three looks by live switches of the General pane's settings, the fourth after a restart.
    // Each text reaches 3:1 against its ground and has the height its lines need.
    void everyViewIsReadableInEveryLook() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        BRINDLET_REQUIRE(!openbox.isEmpty(), "needs openbox (scripts/install-deps)");
        BRINDLET_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(), "needs xclip");
        QTemporaryDir home;
        const QString path = seedPastWelcome(home.path());
        QVERIFY(!path.isEmpty());
        const QDir data(QFileInfo(path).dir().filePath(QStringLiteral("..")));
        QVERIFY(writeFile(data.filePath(QStringLiteral("Files/README.md")), "# Read me\n"));
        QVERIFY(writeFile(data.filePath(QStringLiteral("Notes/Trip.md")),
                          "# Trip to the coast\n\nPack the **tent**, the stove and a map.\n"));

        const brindlet::test::LoopbackSite site([](const brindlet::test::LoopbackSite::Request&,
                                                   const brindlet::test::LoopbackSite::Reply& reply) {
            reply(brindlet::test::LoopbackSite::page(
                "<html><body><h1>Harbour times</h1><p>The ferry leaves at noon.</p></body></html>"));
        });
        QJsonObject values = settings(path);
        showPages(values, {{QStringLiteral("Harbour"), site.address()}});
        QJsonArray visible{QStringLiteral("clipboard"), QStringLiteral("notes"), QStringLiteral("files"),
                           QStringLiteral("calendar")};
        visible.append(values.value(QStringLiteral("columns.visible")).toArray().first());
        values.insert(QStringLiteral("columns.visible"), visible);
        values.insert(QStringLiteral("look.theme"), QStringLiteral("light"));
        values.insert(QStringLiteral("calendar.joinReminder"), false);
        values.insert(QStringLiteral("clipboard.hideClips"), false);
        QVERIFY(writeSettings(path, values));

        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);
        WindowManagerSession manager;
        QVERIFY(manager.start(openbox));
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);
        const int width = DisplayWidth(display.get(), DefaultScreen(display.get()));
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());

        QStringList faults;
        // The height of the note's first line in the editor, of the files View menu and of the
        // bottom bar's text, by look.
        QHash<QString, int> firstLines, menuHeights, barTexts;
        std::int64_t id = 1;
        const auto shoot = [&](brindlet::LineChannel& channel, const QString& view, const QString& look,
                               const char* name) {
            // Still for 300 ms, and drawn: on a busy machine a window can stay blank for longer than
            // that after it is mapped. A focused field's caret blinks every 500 ms, which a slow
            // screenshot could never fall between, so a change the size of a caret is no change.
            // The widget's place is asked each time: a window just mapped may learn where the
            // window manager put it only after the first answer.
            const auto sameButCaret = [](const QImage& a, const QImage& b) {
                if (a.size() != b.size())
                    return false;
                int differing = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        if (a.pixel(x, y) != b.pixel(x, y) && ++differing > 200)
                            return false;
                return true;
            };
            QImage shot;
            QRect area;
            QElapsedTimer unchanged;
            const bool settled = QTest::qWaitFor(
                [&] {
                    const std::optional<QRect> place = widgetRect(channel, id++, name);
                    if (!place) {
                        unchanged.invalidate();
                        return false;
                    }
                    const QImage now = screenshot(display.get(), *place);
                    if (*place != area || !sameButCaret(now, shot) || !unchanged.isValid()) {
                        area = *place;
                        shot = now;
                        unchanged.start();
                    }
                    return unchanged.elapsed() >= 300 && firstInkBand(shot, shot.rect()) > 0;
                },
                10000);
            if (!settled) {
                faults.append(QStringLiteral("%1 %2 never settled%3")
                                  .arg(view, look,
                                       widgetRect(channel, id++, name) ? QString()
                                                                       : QStringLiteral(" (it has closed)")));
                if (!shot.isNull())
                    shot.save(
                        brindlet::test::artifactsPath(QStringLiteral("unsettled-%1-%2.png").arg(view, look)));
                return;
            }
            shot.save(brindlet::test::artifactsPath(QStringLiteral("look-%1-%2.png").arg(view, look)));
            if (view == QStringLiteral("editor"))
                // Left of the scroll bar, whose arrow lies above the first line of a long note.
                firstLines.insert(look, firstInkBand(shot, shot.rect().adjusted(0, 0, -24, 0)));
            for (const QString& fault : textFaults(channel, id++, shot, area))
                faults.append(QStringLiteral("%1 %2: %3").arg(view, look, fault));
        };
        const auto openByWheel = [&](brindlet::LineChannel& channel) {
            return QTest::qWaitFor(
                [&] {
                    if (ask(channel, id++, "panel.state").result == brindlet::JSONValue("open"))
                        return true;
                    XTestFakeMotionEvent(display.get(), 0, width / 2, 0, CurrentTime);
                    XTestFakeButtonEvent(display.get(), 5, True, CurrentTime);
                    XTestFakeButtonEvent(display.get(), 5, False, CurrentTime);
                    XSync(display.get(), False);
                    return QTest::qWaitFor(
                        [&] {
                            return ask(channel, id++, "panel.state").result == brindlet::JSONValue("open");
                        },
                        3000);
                },
                20000);
        };
        const auto shootAll = [&](brindlet::LineChannel& channel, const QString& look) {
            QVERIFY(openByWheel(channel));
            if (!widgetRect(channel, id++, "clipboard.clip.text"))
                faults.append(look + QStringLiteral(": no clip shows"));
            for (const char* column : {"clipboard", "notes", "files", "calendar", "page:c-harbour"}) {
                const QByteArray name = QByteArray("column.") + column;
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, name.constData()), 20000);
                shoot(channel, QString::fromLatin1(column).section(u':', 0, 0), look, name.constData());
            }
            // The empty shelf after the live switch to dark: its message stands out like every text.
            if (look == QStringLiteral("dark-standard")) {
                const QString readMe = data.filePath(QStringLiteral("Files/README.md"));
                QVERIFY(QFile::remove(readMe));
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "files.state.title"), 20000);
                shoot(channel, QStringLiteral("files-empty"), look, "column.files");
                QVERIFY(writeFile(readMe, "# Read me\n"));
                QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(channel, id++, "files.state.title"), 20000);
            }
            // The bottom bar's text at the text size.
            for (const brindlet::JSONValue& entry :
                 ask(channel, id++, "ui.texts").result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                if (entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue) ==
                    QStringLiteral("panel.loginBar.message"))
                    barTexts.insert(look, int(entry[QStringLiteral("needed")]
                                                  .and_then(&brindlet::JSONValue::doubleValue)
                                                  .value_or(0)));
            // A menu open over the panel leaves every view drawn: the files listing and the page
            // show as they did before, outside the menu. The menu follows the text size.
            {
                const std::optional<QRect> files = widgetRect(channel, id++, "files");
                const std::optional<QRect> page = widgetRect(channel, id++, "page");
                const std::optional<QPoint> view = widgetCentre(channel, id++, "header.button.view");
                QVERIFY(files && page && view);
                const QImage filesBefore = screenshot(display.get(), *files);
                const QImage pageBefore = screenshot(display.get(), *page);
                std::optional<QRect> menu;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        if ((menu = widgetRect(channel, id++, "popup")))
                            return true;
                        click(display.get(), *view);
                        return QTest::qWaitFor([&] { return bool(widgetRect(channel, id++, "popup")); },
                                               3000);
                    },
                    20000));
                menu = widgetRect(channel, id++, "popup");
                QVERIFY(menu);
                menuHeights.insert(look, menu->height());
                // Drawn and still for 300 ms: a view that vanishes does so when the panel is drawn
                // anew without the keyboard.
                const auto differing = [&](const QImage& before, const QRect& area) {
                    const QImage now = screenshot(display.get(), area);
                    int count = 0;
                    for (int y = 0; y < now.height(); ++y)
                        for (int x = 0; x < now.width(); ++x)
                            if (!menu->contains(area.topLeft() + QPoint(x, y)) &&
                                now.pixel(x, y) != before.pixel(x, y))
                                ++count;
                    return count;
                };
                const QRect whole = files->united(*page).united(*menu);
                QImage under;
                QElapsedTimer still;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        const QImage now = screenshot(display.get(), whole);
                        if (now != under || !still.isValid()) {
                            under = now;
                            still.start();
                        }
                        return still.elapsed() >= 300;
                    },
                    10000));
                under.save(
                    brindlet::test::artifactsPath(QStringLiteral("look-menu-over-panel-%1.png").arg(look)));
                for (const auto& [name, before, area] :
                     {std::tuple{QStringLiteral("files"), filesBefore, *files},
                      std::tuple{QStringLiteral("page"), pageBefore, *page}})
                    if (const int changed = differing(before, area); changed > 200)
                        faults.append(QStringLiteral("%1 %2: %3 pixels change while a menu is open")
                                          .arg(name, look)
                                          .arg(changed));
                keys.chord({XK_Escape});
                QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(channel, id++, "popup"), 10000);
            }
            // The Add-a-Page popover, its texts whole at every text size. Where the sidebar has no
            // room for its button, a taller panel makes room.
            {
                const brindlet::JSONValue height =
                    ask(channel, id++, "settings.get",
                        brindlet::JSONValue::Object{{QStringLiteral("name"), QStringLiteral("panel.height")}})
                        .result;
                bool taller = false;
                const auto openForm = [&] {
                    if (widgetRect(channel, id++, "page.form"))
                        return true;
                    if (const std::optional<QPoint> add = widgetCentre(channel, id++, "sidebar.addPage"))
                        click(display.get(), *add);
                    else if (!std::exchange(taller, true))
                        ask(channel, id++, "settings.set",
                            brindlet::JSONValue::Object{
                                {QStringLiteral("name"), QStringLiteral("panel.height")},
                                {QStringLiteral("value"), 900.0}});
                    return QTest::qWaitFor([&] { return bool(widgetRect(channel, id++, "page.form")); },
                                           3000);
                };
                const bool opened = QTest::qWaitFor(openForm, 20000);
                if (!opened)
                    rootImage(display.get())
                        .save(brindlet::test::artifactsPath(
                            QStringLiteral("unsettled-page-form-%1.png").arg(look)));
                QVERIFY(opened);
                shoot(channel, QStringLiteral("page-form"), look, "page.form");
                keys.chord({XK_Escape});
                QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(channel, id++, "page.form"), 10000);
                if (taller)
                    QVERIFY(ask(channel, id++, "settings.set",
                                brindlet::JSONValue::Object{
                                    {QStringLiteral("name"), QStringLiteral("panel.height")},
                                    {QStringLiteral("value"), height}})
                                .ok);
            }
            // The note page as the X server shows it: the first note, opened from the list unless it
            // shows already, once its text has shown for a second; then back to the list.
            std::optional<QRect> editor;
            QElapsedTimer sinceClick, still;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    editor = widgetRect(channel, id++, "notes.editor");
                    if (!editor) {
                        still.invalidate();
                        const std::optional<QRect> table = widgetRect(channel, id++, "notes.table");
                        if (table && (!sinceClick.isValid() || sinceClick.elapsed() > 3000)) {
                            click(display.get(), QPoint(table->center().x(), table->top() + 20));
                            sinceClick.start();
                        }
                        return false;
                    }
                    const QImage now = screenshot(display.get(), *editor);
                    if (firstInkBand(now, now.rect()) == 0) {
                        still.invalidate();
                        return false;
                    }
                    if (!still.isValid())
                        still.start();
                    return still.elapsed() >= 1000;
                },
                30000));
            shoot(channel, QStringLiteral("editor"), look, "notes.editor");
            sinceClick.invalidate();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (widgetRect(channel, id++, "notes.table"))
                        return true;
                    if (sinceClick.isValid() && sinceClick.elapsed() < 3000)
                        return false;
                    if (const std::optional<QPoint> back =
                            widgetCentre(channel, id++, "header.button.notes.back")) {
                        click(display.get(), *back);
                        sinceClick.start();
                    }
                    return false;
                },
                20000));
            QVERIFY(ask(channel, id++, "panel.close").ok);
            QTRY_VERIFY_WITH_TIMEOUT(
                ask(channel, id++, "panel.state").result == brindlet::JSONValue("closed"), 10000);
            QCOMPARE(call(QStringLiteral("OpenSettings")).type(), QDBusMessage::ReplyMessage);
            // A pane is shown once its header tells of it: the General form, then a summary
            // other than the pane's before. A click that only raised the window is made again.
            const auto summary = [&] {
                const brindlet::RemoteResponse answer = ask(channel, id++, "ui.texts");
                for (const brindlet::JSONValue& entry :
                     answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
                    if (entry[QStringLiteral("name")].and_then(&brindlet::JSONValue::stringValue) ==
                        QStringLiteral("settings.header.summary"))
                        return entry[QStringLiteral("text")]
                            .and_then(&brindlet::JSONValue::stringValue)
                            .value_or(QString());
                return QString();
            };
            QString before;
            for (const char* pane : {"general", "profiles", "shortcuts"}) {
                const QByteArray name = QByteArray("settings.pane.") + pane;
                const bool general = qstrcmp(pane, "general") == 0;
                QElapsedTimer sinceClick;
                const auto shown = [&] {
                    if (general ? bool(widgetRect(channel, id++, "settings.form.general"))
                                : !summary().isEmpty() && summary() != before)
                        return true;
                    if (sinceClick.isValid() && sinceClick.elapsed() < 1500)
                        return false;
                    if (const std::optional<QPoint> row = widgetCentre(channel, id++, name.constData())) {
                        click(display.get(), *row);
                        sinceClick.start();
                    }
                    return false;
                };
                QVERIFY(QTest::qWaitFor(shown, 20000));
                before = summary();
                QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "settings"), 10000);
                shoot(channel, QStringLiteral("settings-") + QString::fromLatin1(pane), look, "settings");
            }
            keys.chord({XK_Alt_L, XK_F4});
            QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(channel, id++, "settings"), 10000);
            QCOMPARE(call(QStringLiteral("OpenHistory")).type(), QDBusMessage::ReplyMessage);
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(channel, id++, "historyWindow"), 20000);
            shoot(channel, QStringLiteral("history"), look, "historyWindow");
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(!widgetRect(channel, id++, "historyWindow"), 20000);
        };
        const auto set = [&](brindlet::LineChannel& channel, const char* name, const char* value) {
            const brindlet::RemoteResponse answer =
                ask(channel, id++, "settings.set",
                    brindlet::JSONValue::Object{{QStringLiteral("name"), QString::fromLatin1(name)},
                                                {QStringLiteral("value"), QString::fromLatin1(value)}});
            return answer.ok;
        };

        {
            brindlet::EdsCalendarSource store;
            QVERIFY2(awaited(store.requestAccess()) == brindlet::CalendarAccess::fullAccess,
                     "Evolution Data Server did not answer on the session bus");
            // Later today, so that it shows a time line and never as past.
            QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
            if (soon.date() != QDate::currentDate())
                soon = QDateTime::currentDateTime().addSecs(120);
            const brindlet::EventDraft party{QStringLiteral("Grandmother's ninetieth birthday party"),
                                             soon,
                                             soon.addSecs(3600),
                                             false,
                                             std::nullopt,
                                             QStringLiteral("system-calendar"),
                                             {},
                                             std::nullopt};
            const auto saved = awaited(store.saveEvent(party, std::nullopt, brindlet::EditSpan::thisEvent));
            QVERIFY2(saved && saved->has_value(), "the store did not keep the fixture event");
        }

        AppProcess app(home.path());
        const QList<std::pair<QString, QString>> variables{
            {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")},
            {QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")}};
        app.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLog = logOnFailure(app);
        std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        {
            const XclipCopy favourite("Flat 4, 12 Harbour Road");
            QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(historyPath(path)).contains("Harbour Road"),
                                     20000);
        }
        {
            const XclipCopy long_(
                QByteArray("The minutes of the harbour committee, read out in full: ").repeated(12));
            QTRY_VERIFY_WITH_TIMEOUT(brindlet::test::readFile(historyPath(path)).contains("committee"),
                                     20000);
        }
        // The first clip becomes a favourite the way the store keeps one.
        app.terminate();
        QVERIFY(app.process().waitForFinished(30000));
        {
            QFile file(historyPath(path));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonObject history = QJsonDocument::fromJson(file.readAll()).object();
            file.close();
            QJsonArray clips = history.value(QStringLiteral("clips")).toArray();
            for (qsizetype i = 0; i < clips.size(); ++i) {
                QJsonObject clip = clips[i].toObject();
                if (clip.value(QStringLiteral("text")).toString().contains(QStringLiteral("Harbour Road")))
                    clip.insert(QStringLiteral("favorited"),
                                double(QDateTime::currentMSecsSinceEpoch()) / 1000);
                clips[i] = clip;
            }
            history.insert(QStringLiteral("clips"), clips);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(history).toJson());
        }

        AppProcess live(home.path());
        live.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printLiveLog = logOnFailure(live);
        channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        shootAll(*channel, QStringLiteral("light-standard"));
        QVERIFY(set(*channel, "look.theme", "dark"));
        shootAll(*channel, QStringLiteral("dark-standard"));
        QVERIFY(set(*channel, "look.theme", "light"));
        QVERIFY(set(*channel, "look.textSize", "larger"));
        shootAll(*channel, QStringLiteral("light-larger"));
        QVERIFY(set(*channel, "look.theme", "dark"));
        live.terminate();
        QVERIFY(live.process().waitForFinished(30000));
        QCOMPARE(settings(path).value(QStringLiteral("look.theme")).toString(), QStringLiteral("dark"));

        AppProcess restarted(home.path());
        restarted.start({QStringLiteral("--remote-control")}, variables, false);
        const auto printRestartedLog = logOnFailure(restarted);
        channel = remoteChannel(home.path());
        QVERIFY2(channel, "the remote-control socket did not answer");
        shootAll(*channel, QStringLiteral("dark-larger"));
        // The note's text grows with the rest: its first line is taller at Larger; so do the
        // menus and the bottom bar's text, live and after a restart.
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const auto& [what, sizes] :
                 {std::pair{QStringLiteral("the View menu"), &menuHeights},
                  std::pair{QStringLiteral("the bottom bar's text"), &barTexts}}) {
                const int standard = sizes->value(theme + QStringLiteral("-standard"));
                const int larger = sizes->value(theme + QStringLiteral("-larger"));
                if (standard <= 0 || larger < standard * 1.2)
                    faults.append(QStringLiteral("%1 %2: %3 px high at Standard, %4 at Larger")
                                      .arg(what, theme)
                                      .arg(standard)
                                      .arg(larger));
            }
            const int standard = firstLines.value(theme + QStringLiteral("-standard"));
            const int larger = firstLines.value(theme + QStringLiteral("-larger"));
            if (standard <= 0 || larger < standard * 1.2)
                faults.append(
                    QStringLiteral("editor %1: the first line is %2 px high at Standard, %3 at Larger")
                        .arg(theme)
                        .arg(standard)
                        .arg(larger));
        }
        QFile list(brindlet::test::artifactsPath(QStringLiteral("look-faults.txt")));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(faults.join(QLatin1Char('\n')).toUtf8());
        list.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

BRINDLET_TEST(TestAppEndToEnd)
#include "tst_AppEndToEnd.moc"
