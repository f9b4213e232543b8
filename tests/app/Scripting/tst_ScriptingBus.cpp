/*
 * Publishes a ScriptingService on the session bus and checks the replies, the error names and what
 * reaches the fake target. Each test and each data row gets its own target and service from
 * init(), and cleanup() takes them down so that the name can be claimed again. Calls go out on a
 * second connection and are awaited in the event loop, because the service answers on the same
 * thread and a blocking wait would keep it from doing so. One test uses just that effect to hold a
 * call back until its sender is gone.
 */
#include "TestRegistry.h"

#include "FakeScriptingTarget.h"
#include "app/Scripting/ScriptingService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include <unistd.h>

using namespace brindlet;
using brindlet::test::FakeScriptingTarget;

// The commands as another program reaches them: through the session bus, from a connection of
// its own. Runs on the private bus that dbus-run-session starts for the test.
class TestScriptingBus : public QObject {
    Q_OBJECT

    static inline const QString serviceName = QStringLiteral("app.brindlet.Brindlet.test");

    // The service holds a plain pointer to the target, so the target is made first and destroyed
    // last.
    std::unique_ptr<FakeScriptingTarget> m_target;
    std::unique_ptr<ScriptingService> m_service;

    // A call from the client connection; the event loop runs meanwhile so the service can answer.
    static QDBusMessage callOverBus(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(ScriptingService::objectPath),
                                           QString::fromLatin1(ScriptingService::interfaceName), method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(client().asyncCall(message));
        // A call that could not be sent may be finished already, and there is then nothing to wait
        // for. The wait itself ends after five seconds by default; the reply is then an invalid
        // message, so the caller's type check fails instead of the test hanging.
        if (!watcher.isFinished()) {
            QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
            finished.wait();
        }
        return watcher.reply();
    }

    // connectToBus() returns the existing connection when the name is known, so all calls share
    // one. It is separate from sessionBus(), where the service is published, so the service sees a
    // foreign sender.
    static QDBusConnection client() {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("scripting-client"));
    }

private slots:
    void initTestCase() {
        // When initTestCase() fails, QtTest runs none of the tests, so a missing bus gives this
        // one message instead of a failure for each of them.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run this test through ctest or under dbus-run-session");
        QVERIFY(client().isConnected());
    }

    void init() {
        m_target = std::make_unique<FakeScriptingTarget>();
        m_service = std::make_unique<ScriptingService>(m_target.get());
        QVERIFY(m_service->publish(QDBusConnection::sessionBus(), serviceName));
    }

    // Destroying the service has to free the bus name, or publish() in the next init() would fail.
    void cleanup() {
        m_service.reset();
        m_target.reset();
    }

    void everyCommand() {
        // The order must be that of allScriptCodes(), because the codes collected below are
        // compared with it one by one.
        const QList<std::pair<QString, QVariantList>> calls{
            {"TogglePanel", {}},    {"OpenPanel", {}},         {"ClosePanel", {}},
            {"NewNote", {"Milk"}},  {"SearchNotes", {"plan"}}, {"SwitchProfile", {"work"}},
            {"NextProfile", {}},    {"PreviousProfile", {}},   {"OpenHistory", {}},
            {"PauseClipboard", {}}, {"ResumeClipboard", {}},   {"JoinMeeting", {}},
            {"OpenSettings", {}},
        };
        QStringList codes;
        for (const auto& [method, arguments] : calls) {
            const QDBusMessage reply = callOverBus(method, arguments);
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage,
                     qPrintable(method + ": " + reply.errorMessage()));
            // Taking the line out leaves the list empty for the next command. "scripting.command
            // command=JoiM" is cut at the equals sign and gives "JoiM".
            codes << m_target->usages.takeFirst().section(QLatin1Char('='), 1);
        }
        QStringList expected;
        for (ScriptCode code : allScriptCodes())
            expected << rawText(code);
        QCOMPARE(codes, expected);
        // Not one line for each command: SearchNotes leaves two and PreviousProfile none, as the
        // first profile is active. pr-work comes twice because the fake records a switch without
        // changing its active profile, so NextProfile starts from default again.
        QCOMPARE(m_target->calls,
                 QStringList({"togglePanel", "openPanel", "closePanel", "newNote:Milk", "openPanel",
                              "searchNotes:plan", "switch:pr-work", "switch:pr-work", "showHistory",
                              "paused:yes", "paused:no", "join:https://meet.example/abc", "showSettings"}));
    }

    void shelfServices_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("call"); // empty: refused with the error
        QTest::newRow("copy") << "CopyToShelf" << QStringList{"/home/u/a.txt", "/home/u/b.txt"}
                              << "shelf:copy:/home/u/a.txt,/home/u/b.txt";
        // The path arrives tidied: "/home/u/./a.txt" becomes "/home/u/a.txt".
        QTest::newRow("move") << "MoveToShelf" << QStringList{"/home/u/./a.txt"}
                              << "shelf:move:/home/u/a.txt";
        // Relative paths are dropped and the rest still goes through. If none remains, as in the
        // last row, the answer is the same error as for an empty list.
        QTest::newRow("alias") << "MakeAliasInShelf" << QStringList{"/home/u/a.txt", "relative.txt"}
                               << "shelf:alias:/home/u/a.txt";
        QTest::newRow("nothing") << "CopyToShelf" << QStringList{} << "";
        QTest::newRow("nothing usable") << "MoveToShelf" << QStringList{"a.txt"} << "";
    }
    void shelfServices() {
        QFETCH(QString, method);
        QFETCH(QStringList, paths);
        QFETCH(QString, call);
        const QDBusMessage reply = callOverBus(method, {paths});
        if (call.isEmpty()) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("app.brindlet.Brindlet.Scripting.Error.NoFiles"));
            QCOMPARE(reply.errorMessage(), QStringLiteral("Brindlet received no files."));
            QVERIFY(m_target->calls.isEmpty());
        } else {
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
            QCOMPARE(m_target->calls, QStringList{call});
        }
    }

    void errors_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown profile") << "SwitchProfile"
                                         << "Holiday"
                                         << "app.brindlet.Brindlet.Scripting.Error.UnknownProfile"
                                         << QStringLiteral("There is no profile named “Holiday”.");
        QTest::newRow("notes not shown") << "SearchNotes"
                                         << "plan"
                                         << "app.brindlet.Brindlet.Scripting.Error.NotesNotShown"
                                         << "Notes is not shown in this profile.";
        QTest::newRow("no meeting") << "JoinMeeting" << QString()
                                    << "app.brindlet.Brindlet.Scripting.Error.NoMeeting"
                                    << "There is no meeting to join right now.";
        QTest::newRow("still starting")
            << "TogglePanel" << QString() << "app.brindlet.Brindlet.Scripting.Error.Starting"
            << "Brindlet is still starting. Try again in a moment.";
    }

    void errors() {
        QFETCH(QString, method);
        QFETCH(QString, argument);
        QFETCH(QString, errorName);
        QFETCH(QString, message);
        // These two changes set up the Notes and meeting errors. They do not get in the way of the
        // other rows, so they are made for all of them.
        m_target->visible = {ColumnID::clipboard};
        m_target->meeting.reset();
        // Only this row may lose the target; without one the other rows would get the Starting
        // error instead of their own.
        if (method == QLatin1String("TogglePanel"))
            m_service->setTarget(nullptr);

        // A null argument means the method takes none, and the message then goes out empty rather
        // than with an empty string in it.
        const QDBusMessage reply =
            callOverBus(method, argument.isNull() ? QVariantList{} : QVariantList{argument});

        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), errorName);
        QCOMPARE(reply.errorMessage(), message);
        QCOMPARE(m_target->calls, QStringList{});
    }

    // The bus names the caller's user; a caller who is not the user served is turned away
    // before anything runs or is recorded.
    void otherUserRefused() {
        // The test cannot call as another user, so the service is told it belongs to one: with any
        // ID but the caller's, the caller becomes the stranger.
        m_service->setOwnUserID(uint(::getuid()) + 1);
        // This also demands the warning: QtTest fails a test whose announced message never
        // appears.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("refused: the caller runs as another user")));

        const QDBusMessage reply = callOverBus(QStringLiteral("OpenPanel"));

        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        QCOMPARE(m_target->calls, QStringList{});
        // A failed command still leaves a usage line, but a refused caller must leave none.
        QCOMPARE(m_target->usages, QStringList{});

        // The same service serves the same caller once the IDs match, so a refusal is not
        // remembered.
        m_service->setOwnUserID(uint(::getuid()));
        QCOMPARE(callOverBus(QStringLiteral("OpenPanel")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_target->calls, QStringList{"openPanel"});
    }

    // A call sent without waiting for a reply, whose sender has left the bus before the service
    // can ask who it was (as desktop key bindings send them): served on a bus of this user's own,
    // refused on another user's, and the log says why.
    void aCallerThatHasLeft_data() {
        QTest::addColumn<bool>("ownBus");
        QTest::newRow("this user's bus") << true;
        QTest::newRow("another user's bus") << false;
    }

    void aCallerThatHasLeft() {
        QFETCH(bool, ownBus);
        // With the sender gone, the user of the bus is all the service has left to judge by, so it
        // must know that user beforehand.
        QCOMPARE(m_service->busUserID(), std::optional<uint>(uint(::getuid())));
        if (!ownBus) {
            m_service->setOwnUserID(uint(::getuid()) + 1);
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("refused: the caller left before its user")));
            // This second warning belongs to the ClosePanel call further down. Its sender is still
            // there, so it is refused for its user ID.
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("refused: the caller runs as another user")));
        }
        const QString name = QStringLiteral("fire-and-forget");
        QString sender;
        {
            QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            QVERIFY(caller.isConnected());
            // The unique name is kept outside the block, because the bus is asked about it after
            // the connection has closed.
            sender = caller.baseService();
            QDBusMessage message = QDBusMessage::createMethodCall(
                serviceName, QString::fromLatin1(ScriptingService::objectPath),
                QString::fromLatin1(ScriptingService::interfaceName), QStringLiteral("TogglePanel"));
            QVERIFY(caller.send(message));
            // The bus handles one connection's messages in order: once it answers this, the call
            // is on its way to the service.
            QVERIFY(caller.interface()->isServiceRegistered(sender).value());
        }
        // A connection closes only when no QDBusConnection object refers to it any more, which is
        // why caller lives in a block of its own.
        QDBusConnection::disconnectFromBus(name);
        // Blocking calls: the service, on this thread, sees the call only after the caller is gone.
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        // The bus notices the closed connection a little later, so it is asked again and again.
        // The limit of ten seconds ends the loop, and the check after it then fails.
        const QDeadlineTimer deadline(10000);
        while (bus->isServiceRegistered(sender).value() && !deadline.hasExpired()) {
        }
        QVERIFY(!bus->isServiceRegistered(sender).value());

        // A call that waits for its answer comes after it: once answered, the first was handled.
        const QDBusMessage next = callOverBus(QStringLiteral("ClosePanel"));
        if (ownBus) {
            QCOMPARE(next.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(m_target->calls, (QStringList{"togglePanel", "closePanel"}));
        } else {
            QCOMPARE(next.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(m_target->calls, QStringList{});
        }
    }

    // A second copy neither takes the name nor answers for the first; once the first withdraws,
    // the name is free again.
    void nameStaysWithItsOwner() {
        // The bus gives a name to a connection, so a rival needs one of its own; on sessionBus()
        // it would be asking for a name that connection already holds.
        const QDBusConnection secondBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second-copy"));
        FakeScriptingTarget secondTarget;
        ScriptingService second(&secondTarget);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot own the bus name")));
        QVERIFY(!second.publish(secondBus, serviceName));
        QCOMPARE(QDBusConnection::sessionBus().interface()->serviceOwner(serviceName).value(),
                 QDBusConnection::sessionBus().baseService());
        QCOMPARE(callOverBus(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_target->calls, QStringList{"closePanel"});
        // The failed publish() must also leave the second service out of reach, so its target sees
        // nothing.
        QCOMPARE(secondTarget.calls, QStringList{});

        m_service->withdraw();
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value());
        // The service that was turned down can publish again as it is. The same call now reaches
        // its target and no longer the first one.
        QVERIFY(second.publish(secondBus, serviceName));
        QCOMPARE(callOverBus(QStringLiteral("ClosePanel")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(secondTarget.calls, QStringList{"closePanel"});
    }
};

BRINDLET_TEST(TestScriptingBus)
#include "tst_ScriptingBus.moc"
