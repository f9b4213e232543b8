#include "TestFiles.h"
#include "TestRegistry.h"
#include "e2e/AppProcess.h"
#include "e2e/DataFolder.h"
#include "e2e/RemoteControl.h"
#include "remote/LineChannel.h"

#include <QByteArray>
#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

// Xlib's macros (Bool, None) last, after every header that uses those names.
#include "app/x11/XTestKeyboard.h"
#include "app/x11/XTestPointer.h"
#include "e2e/XSession.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace brindlet::e2e;

namespace {

// The files column alone, with one tab on `folder` (the chosen one when `chosen`), and no join
// reminder of another test's meeting over the column.
QJsonObject withOneFolderTab(QJsonObject values, const QString& tabId, const QString& name,
                             const QString& folder, bool chosen) {
    values.insert(QStringLiteral("calendar.joinReminder"), false);
    values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("files")});
    values.insert(
        QStringLiteral("files.tabs"),
        QJsonArray{QJsonObject{{QStringLiteral("id"), tabId},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("bookmark"), QString::fromLatin1(folder.toUtf8().toBase64())},
                               {QStringLiteral("path"), folder}}});
    if (chosen)
        values.insert(QStringLiteral("files.selectedTab"), tabId);
    return values;
}

// Clicks in the panel and waits until its window has the keyboard: the click asks for it, and keys
// typed before the X server has moved it go to the window that had it. False when it never came.
bool clickForKeys(Display* display, brindlet::LineChannel& channel, std::int64_t& id, const QPoint& at) {
    click(display, at);
    return QTest::qWaitFor(
        [&] {
            const std::optional<QRect> panel = widgetRect(channel, id++, "panel.body");
            return panel && focusedAt(display, *panel);
        },
        10000);
}

} // namespace

// The files shelf and its folder tabs, as a user meets them in the application.
class TestFilesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        QTRY_VERIFY_WITH_TIMEOUT(!published(), 10000);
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
        QTRY_COMPARE_WITH_TIMEOUT(itemTexts(*channel, id++, "files.icons"), QStringList{"Dragged In.txt"},
                                  10000);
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
        QVERIFY2(clickForKeys(display.get(), *channel, id, icons->topLeft() + QPoint(50, 40)),
                 qPrintable(focus()));
        keys.chord({XK_Control_L, XK_BackSpace});
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(inTrash), qPrintable(focus()), 20000);
        QVERIFY(QFileInfo::exists(record));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(landed), 10000);
        // The file is in the Trash before the move has ended, and undo takes no key until then.
        QTRY_COMPARE_WITH_TIMEOUT(ask(*channel, id++, "files.busy").result, brindlet::JSONValue(false),
                                  10000);
        keys.chord({XK_Control_L, XK_z});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(landed), 10000);
        QVERIFY(!QFileInfo::exists(inTrash));
        // The record goes once the file is back, so that a stop between leaves it in the Trash.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(record), 10000);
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
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        const auto keepState = stateOnFailure(display.get(), channel);
        QVERIFY2(channel, "the panel did not open");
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
        values = withOneFolderTab(values, tabId, QStringLiteral("Gone"), gone, false);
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
        QVERIFY(clickForKeys(display.get(), *channel, id, iconsRect->bottomRight() - QPoint(40, 40)));
        keys.chord({XK_Control_L, XK_2});
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.list"), 20000);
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
        values = withOneFolderTab(values, tabId, QStringLiteral("Work"), work, false);
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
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
        values = withOneFolderTab(values, tabId, QStringLiteral("Traps"), traps, true);
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto keepState = stateOnFailure(display.get(), channel);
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

        // The first item, trap.pdf, previewed by Space with the keyboard in the view (a click on its
        // free space), once the view has its items: Home before then has nothing to choose.
        QTRY_COMPARE_WITH_TIMEOUT(itemTexts(*channel, id++, "files.icons"),
                                  QStringList({"trap.pdf", "trap.png", "trap.sock", "trap.txt", "zebra.png"}),
                                  20000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        QVERIFY(clickForKeys(display.get(), *channel, id, icons->bottomRight() - QPoint(40, 40)));
        keys.chord({XK_Home});
        keys.chord({XK_space});
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.preview"), 20000);
        QVERIFY(answers());
        const auto texts = ask(*channel, id++, "ui.texts");
        QVERIFY(texts.ok);
        QVERIFY2(QString::fromStdString(texts.line()).contains(QStringLiteral("trap.pdf")),
                 "the preview does not name the FIFO");
        keys.chord({XK_Escape});
        QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "files.preview"), 10000);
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
        values = withOneFolderTab(values, tabId, QStringLiteral("Work"), work, true);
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
            std::optional<QRect> icons;
            QTRY_VERIFY_WITH_TIMEOUT((icons = widgetRect(*channel, id++, "files.icons")), 20000);
            const XclipCopy copied(QUrl::fromLocalFile(photos).toEncoded() + "\r\n",
                                   QStringLiteral("text/uri-list"));
            brindlet::test::XTestKeyboard keys;
            QVERIFY(keys.isOpen());
            QVERIFY(clickForKeys(display.get(), *channel, id, icons->bottomRight() - QPoint(40, 40)));
            keys.chord({XK_Control_L, XK_v});
            // Once the app opens the held file, it is copying the folder.
            QTRY_VERIFY2_WITH_TIMEOUT(::fcntl(lease, F_GETLEASE) != F_WRLCK, "the paste did not begin",
                                      30000);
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
    // A FIFO that a program waits to write into and a character device, under pictures' names in
    // the folder of the tab remembered at the start, drawn and previewed by Space: neither is
    // opened (another process's inotify sees no OPEN), and the writer still waits, unharmed.
    void aWaitingWriterAndADeviceInAShownFolderAreNotOpened() {
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString folder = home.filePath(QStringLiteral("Pipes"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray pipe = QFile::encodeName(folder + QStringLiteral("/pipe.png"));
        const QByteArray device = QFile::encodeName(folder + QStringLiteral("/zero.png"));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        BRINDLET_REQUIRE(::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0,
                         "this user may not make a device node");
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(0x33, 0x66, 0x99));
        QVERIFY(photo.save(folder + QStringLiteral("/photo.png")));
        QProcess writer;
        const auto endWriter = qScopeGuard([&writer] {
            writer.kill();
            writer.waitForFinished();
        });
        writer.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("echo hi > \"$0\""), QFile::decodeName(pipe)});
        QVERIFY(writer.waitForStarted());
        // Waiting in its open of the FIFO for a reader.
        QTRY_VERIFY(brindlet::test::readFile(QStringLiteral("/proc/%1/syscall").arg(writer.processId()))
                        .startsWith(QByteArray::number(SYS_openat) + ' '));
        const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(events >= 0);
        const auto closeEvents = qScopeGuard([events] { ::close(events); });
        for (const QByteArray& special : {pipe, device})
            QVERIFY(::inotify_add_watch(events, special.constData(), IN_OPEN) >= 0);
        const auto opened = [events] {
            char buffer[4096];
            return ::read(events, buffer, sizeof buffer) > 0;
        };

        const QString tabId = QStringLiteral("3E7A1C5B-8D2F-4B6A-9C1E-5F3D7A9B2C41");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values = withOneFolderTab(values, tabId, QStringLiteral("Pipes"), folder, true);
        QVERIFY(writeSettings(path, values));
        std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        QVERIFY(display);

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        const auto keepState = stateOnFailure(display.get(), channel);
        std::optional<QRect> icons;
        QTRY_VERIFY_WITH_TIMEOUT((icons = widgetRect(*channel, id++, "files.icons")), 20000);
        QVERIFY(!opened());

        // Each special file previewed by Space, the keyboard in the view, once it has its items.
        QTRY_COMPARE_WITH_TIMEOUT(itemTexts(*channel, id++, "files.icons"),
                                  QStringList({"photo.png", "pipe.png", "zero.png"}), 20000);
        brindlet::test::XTestKeyboard keys;
        QVERIFY(keys.isOpen());
        for (const auto& [steps, name] :
             {std::pair{1, QStringLiteral("pipe.png")}, std::pair{2, QStringLiteral("zero.png")}}) {
            QVERIFY(clickForKeys(display.get(), *channel, id, icons->bottomRight() - QPoint(40, 40)));
            keys.chord({XK_Home});
            for (int step = 0; step < steps; ++step)
                keys.chord({XK_Right});
            keys.chord({XK_space});
            QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.preview"), 20000);
            const auto texts = ask(*channel, id++, "ui.texts");
            QVERIFY(texts.ok);
            QVERIFY2(QString::fromStdString(texts.line()).contains(name), qPrintable(name));
            keys.chord({XK_Escape});
            QTRY_VERIFY_WITH_TIMEOUT(widgetHidden(*channel, id++, "files.preview"), 10000);
        }
        QVERIFY(!opened());
        QCOMPARE(writer.state(), QProcess::Running);

        app.terminate();
        QVERIFY2(app.process().waitForFinished(20000), "SIGTERM did not end the program");
        QCOMPARE(app.process().exitCode(), 0);
        QVERIFY(!opened());
        // Read at last, the writer is done without a signal.
        QFile reader(QFile::decodeName(pipe));
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QCOMPARE(reader.readAll(), QByteArray("hi\n"));
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
    }

    // A tab on a link made before its target, on a path through a chain of links, and two levels
    // below a volume that goes and comes back: the column shows the folder's items once they are
    // there, without a restart or a click.
    void aTabShowsItsFolderOnceItIsThere_data() {
        QTest::addColumn<QString>("setup"); // in the home, before the start
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("away"); // then, with the column showing "Folder not found"
        QTest::addColumn<QString>("back"); // once the program saw it go
        QTest::newRow("a link made before its target") << "ln -s rel6 wt"
                                                       << "wt"
                                                       << ""
                                                       << "mkdir rel6 && touch rel6/a.txt";
        QTest::newRow("a link reached through another link, re-pointed")
            << "mkdir -p relA/sub relB/sub && ln -s relA mid && ln -s mid mid2"
            << "mid2/sub"
            << ""
            << "touch relB/sub/b.txt && ln -sfn relB mid";
        QTest::newRow("two levels below a volume mounted again")
            << "mkdir vol2 && mount -t tmpfs tmpfs vol2 && mkdir -p vol2/d/e"
            << "vol2/d/e"
            << "umount vol2"
            << "mount -t tmpfs tmpfs vol2 && mkdir -p vol2/d/e && touch vol2/d/e/a.txt";
    }
    void aTabShowsItsFolderOnceItIsThere() {
        QFETCH(QString, setup);
        QFETCH(QString, tab);
        QFETCH(QString, away);
        QFETCH(QString, back);
        QTemporaryDir home;
        const QString path = seed(home.path());
        QVERIFY(!path.isEmpty());
        const QString place = home.filePath(QStringLiteral("Place"));
        QVERIFY(QDir().mkpath(place));
        const auto run = [&](const QString& line) {
            QProcess shell;
            shell.setWorkingDirectory(place);
            shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), line});
            return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit &&
                   shell.exitCode() == 0;
        };
        const bool mounting = setup.contains(u"mount");
        const auto unmount = qScopeGuard([&] {
            if (mounting)
                run(QStringLiteral("umount -l vol2"));
        });
        BRINDLET_REQUIRE(run(setup), "the setup did not run (mounting needs root)");
        const QString folder = place + u'/' + tab;
        const QString tabId = QStringLiteral("6A2D8F1C-3B5E-4C7A-9D1F-2E4B6C8A0D35");
        QJsonObject values = settings(path);
        values.insert(QStringLiteral("general.welcomeShown"), true);
        values = withOneFolderTab(values, tabId, QFileInfo(folder).fileName(), folder, true);
        QVERIFY(writeSettings(path, values));

        AppProcess app(home.path());
        const auto printLog = logOnFailure(app);
        std::int64_t id = 1;
        const std::unique_ptr<brindlet::LineChannel> channel = openedPanel(app, home.path(), {}, id);
        QVERIFY2(channel, "the panel did not open");
        // "Folder not found", or an empty folder's "Drop files here".
        QTRY_VERIFY_WITH_TIMEOUT(widgetRect(*channel, id++, "files.state"), 20000);
        const auto says = [&](const QString& text) {
            return shownTexts(*channel, id++).contains(u'"' + text + u'"');
        };
        if (!away.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(says(QStringLiteral("Drop files here")), 20000);
            QVERIFY(run(away));
            QTRY_VERIFY2_WITH_TIMEOUT(says(QStringLiteral("Folder not found")),
                                      qPrintable(shownTexts(*channel, id++)), 10000);
        }
        QVERIFY(run(back));
        QTRY_VERIFY2_WITH_TIMEOUT(widgetHidden(*channel, id++, "files.state"),
                                  qPrintable(shownTexts(*channel, id++)), 10000);
        app.terminate();
        QVERIFY2(app.process().waitForFinished(20000), "SIGTERM did not end the program");
    }
};

BRINDLET_TEST(TestFilesEndToEnd)
#include "tst_FilesEndToEnd.moc"
