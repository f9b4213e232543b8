#include "Reach.h"
#include "TestRegistry.h"
#include "remote/LineChannel.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <utility>

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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
        for (const auto& [name, value] : variables)
            env.insert(name, value);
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

private:
    QString m_home;
    QProcess m_process;
    QString m_errors;
    QString m_output;
};

// Copies the text with xclip on the CLIPBOARD selection; it serves it until killed.
class XclipCopy {
public:
    explicit XclipCopy(const QByteArray& text) {
        m_process.start(
            QStandardPaths::findExecutable(QStringLiteral("xclip")),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet")});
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

// One request over the remote-control channel and its answer; an error answer when none came.
brindlet::RemoteResponse ask(brindlet::LineChannel& channel, std::int64_t id, const char* command) {
    using namespace brindlet;
    if (!channel.writeLine(RemoteRequest{id, command, nullptr}.line()))
        return RemoteResponse::failure(id, "not sent");
    const auto line = channel.readLine();
    if (!line || !*line)
        return RemoteResponse::failure(id, line ? "closed" : line.error().description());
    return RemoteResponse::fromLine(**line).value_or(RemoteResponse::failure(id, "unreadable"));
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

// A key pressed with the modifiers held, as the user's keyboard would.
void pressKeys(Display* display, const QList<KeySym>& held, KeySym key) {
    for (KeySym modifier : held)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    for (KeySym modifier : held)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), False, CurrentTime);
    XSync(display, False);
}

QImage rootImage(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                             AllPlanes, ZPixmap);
    if (!shot)
        return {};
    const QImage image = QImage(reinterpret_cast<const uchar*>(shot->data), shot->width, shot->height,
                                shot->bytes_per_line, QImage::Format_RGB32)
                             .copy();
    XDestroyImage(shot);
    return image;
}

// A window manager has taken the screen.
bool managed(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                           &format, &items, &remaining, &data) == Success &&
        items > 0;
    if (data)
        XFree(data);
    return found;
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
        const std::string path =
            home.filePath(QStringLiteral("XDG_RUNTIME_DIR/app.brindlet.Brindlet.test/rc.sock")).toStdString();
        std::unique_ptr<brindlet::LineChannel> channel;
        QTRY_VERIFY_WITH_TIMEOUT((channel = brindlet::LineChannel::connect(path).value_or(nullptr)), 20000);
        QVERIFY(channel->setReadTimeout(10));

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
        const QString history = QFileInfo(path).dir().filePath(QStringLiteral("../Clipboard/history.json"));
        const auto historyHolds = [&](const QByteArray& text) {
            QFile file(history);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
        };

        AppProcess app(home.path());
        app.start({}, {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.brindlet.*=true")}}, false);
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
        QProcess windowManager;
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(windowManager.waitForStarted());
        // Ended as a session ends it, so that it gives the keyboard focus back to the screen.
        const auto stopManager = qScopeGuard([&] {
            windowManager.terminate();
            if (!windowManager.waitForFinished(5000))
                windowManager.kill();
        });
        QTRY_VERIFY_WITH_TIMEOUT(managed(display.get()), 10000);

        AppProcess app(home.path());
        app.start({}, {}, false);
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
        QTRY_VERIFY_WITH_TIMEOUT((pressKeys(display.get(), {XK_Super_L}, XK_2), active() == u"work"), 20000);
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
};

BRINDLET_TEST(TestAppEndToEnd)
#include "tst_AppEndToEnd.moc"
