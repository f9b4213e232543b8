/*
 * Runs each script code through a ScriptingService on a FakeScriptingTarget and checks what comes
 * back, which calls reach the target in which order, and the usage line left behind. A data row
 * can name a setup, which the test turns into changed target fields before it calls perform().
 * Successes and errors have separate tables, since a command that finds nothing to do still
 * succeeds. The last test covers a service without a target and the moment it gets one.
 */
#include "TestRegistry.h"

#include "FakeScriptingTarget.h"
#include "app/Scripting/ScriptingService.h"

#include <QSet>
#include <QTest>

using namespace brindlet;
using brindlet::test::FakeScriptingTarget;

// The commands run straight through perform(), without a bus.
class TestScriptCommands : public QObject {
    Q_OBJECT

private slots:
    void codes() {
        QSet<QString> seen;
        for (ScriptCode code : allScriptCodes()) {
            QCOMPARE(rawText(code).size(), 4);
            seen.insert(rawText(code));
        }
        // A set drops duplicates, so two codes with the same text would leave it short. Adding a
        // code changes this number.
        QCOMPARE(seen.size(), 13);
        QCOMPARE(rawText(ScriptCode::joinMeeting), QStringLiteral("JoiM"));
    }

    void commands_data() {
        QTest::addColumn<ScriptCode>("code");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("calls");
        const QString none;
        QTest::newRow("toggle") << ScriptCode::togglePanel << none << none << QStringList{"togglePanel"};
        QTest::newRow("open") << ScriptCode::openPanel << none << none << QStringList{"openPanel"};
        QTest::newRow("close") << ScriptCode::closePanel << none << none << QStringList{"closePanel"};
        QTest::newRow("new note") << ScriptCode::newNote << "Milk" << none << QStringList{"newNote:Milk"};
        // An empty text is no error: the note is still asked for, with nothing after the colon.
        QTest::newRow("new empty note") << ScriptCode::newNote << none << none << QStringList{"newNote:"};
        QTest::newRow("search opens the panel first")
            << ScriptCode::searchNotes << "plan" << none << QStringList{"openPanel", "searchNotes:plan"};
        // "WORK" equals neither "Work" nor "work" exactly. Both match without regard to case, and
        // pr-work stands first.
        QTest::newRow("profile in other case, first of two")
            << ScriptCode::switchProfile << "WORK" << none << QStringList{"switch:pr-work"};
        QTest::newRow("profile by its exact name")
            << ScriptCode::switchProfile << "Default" << none << QStringList{"switch:default"};
        QTest::newRow("next profile")
            << ScriptCode::nextProfile << none << none << QStringList{"switch:pr-work"};
        // With only default and pr-work2 shown, the step from default skips pr-work, although it
        // is still stored. The service must therefore walk the shown list.
        QTest::newRow("next among the shown only")
            << ScriptCode::nextProfile << none << "shownTwo" << QStringList{"switch:pr-work2"};
        // The active profile is the first one. Having nowhere to go counts as success with no
        // calls, not as an error.
        QTest::newRow("no previous profile") << ScriptCode::previousProfile << none << none << QStringList{};
        QTest::newRow("previous profile")
            << ScriptCode::previousProfile << none << "activeWork" << QStringList{"switch:default"};
        QTest::newRow("history") << ScriptCode::openHistory << none << none << QStringList{"showHistory"};
        QTest::newRow("history turned off")
            << ScriptCode::openHistory << none << "noHistory" << QStringList{};
        QTest::newRow("pause") << ScriptCode::pauseClipboard << none << none << QStringList{"paused:yes"};
        QTest::newRow("resume") << ScriptCode::resumeClipboard << none << none << QStringList{"paused:no"};
        QTest::newRow("join") << ScriptCode::joinMeeting << none << none
                              << QStringList{"join:https://meet.example/abc"};
        // A meeting that has no link is quietly passed over, while having no meeting at all is an
        // error; see errors_data().
        QTest::newRow("meeting without a link")
            << ScriptCode::joinMeeting << none << "noLink" << QStringList{};
        QTest::newRow("settings") << ScriptCode::openSettings << none << none << QStringList{"showSettings"};
    }

    void commands() {
        QFETCH(ScriptCode, code);
        QFETCH(QString, argument);
        QFETCH(QString, setup);
        QFETCH(QStringList, calls);
        FakeScriptingTarget target;
        if (setup == QLatin1String("shownTwo"))
            target.shown = {target.profiles[0], target.profiles[2]};
        else if (setup == QLatin1String("activeWork"))
            target.active = QStringLiteral("pr-work");
        else if (setup == QLatin1String("noHistory"))
            target.historyWindow = false;
        else if (setup == QLatin1String("noLink"))
            target.meeting = ScriptingTarget::JoinableMeeting{};
        // The service works on the target by pointer. The target is declared first and so outlives
        // it.
        ScriptingService service(&target);

        // perform() takes text and name separately: the note's text goes in the second parameter,
        // and the other commands get their argument in the third.
        const bool asText = code == ScriptCode::newNote;
        const auto result =
            service.perform(code, asText ? argument : QString(), asText ? QString() : argument);

        QVERIFY(result.has_value());
        QCOMPARE(target.calls, calls);
        // One line is left even by rows that expect no calls, and it holds the code alone, never
        // the argument.
        QCOMPARE(target.usages, QStringList{"scripting.command command=" + rawText(code)});
    }

    void errors_data() {
        QTest::addColumn<ScriptCode>("code");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("app.brindlet.Brindlet.Scripting.Error.");
        QTest::newRow("unknown profile")
            << ScriptCode::switchProfile << "Holiday" << QString() << prefix + "UnknownProfile"
            << QStringLiteral("There is no profile named “Holiday”.");
        // A name that looks like placeholders must appear in the message as typed, without being
        // filled in a second time.
        QTest::newRow("profile name with placeholders")
            << ScriptCode::switchProfile << "%1 %2" << QString() << prefix + "UnknownProfile"
            << QStringLiteral("There is no profile named “%1 %2”.");
        QTest::newRow("notes not in the profile") << ScriptCode::searchNotes << "plan"
                                                  << "notesHidden" << prefix + "NotesNotShown"
                                                  << QStringLiteral("Notes is not shown in this profile.");
        // The column is visible here but its content is not the notes controller, which must give
        // the same error as a missing column.
        QTest::newRow("notes content not the controller")
            << ScriptCode::searchNotes << "plan"
            << "notesPlaceholder" << prefix + "NotesNotShown"
            << QStringLiteral("Notes is not shown in this profile.");
        QTest::newRow("no meeting") << ScriptCode::joinMeeting << QString() << "noMeeting"
                                    << prefix + "NoMeeting"
                                    << QStringLiteral("There is no meeting to join right now.");
    }

    // A failed command does nothing else (the panel stays shut) but still counts as run.
    void errors() {
        QFETCH(ScriptCode, code);
        QFETCH(QString, argument);
        QFETCH(QString, setup);
        QFETCH(QString, errorName);
        QFETCH(QString, message);
        FakeScriptingTarget target;
        if (setup == QLatin1String("notesHidden"))
            target.visible = {ColumnID::files, ColumnID::calendar};
        else if (setup == QLatin1String("notesPlaceholder"))
            target.notesIsController = false;
        else if (setup == QLatin1String("noMeeting"))
            target.meeting.reset();
        ScriptingService service(&target);

        // No row uses newNote, so the argument can go in the third parameter every time.
        const auto result = service.perform(code, {}, argument);

        QVERIFY(!result.has_value());
        QCOMPARE(result.error().dbusErrorName(), errorName);
        QCOMPARE(result.error().description(), message);
        // For the search rows this fixes the order inside the service: it checks that Notes is
        // shown before it opens the panel.
        QCOMPARE(target.calls, QStringList{});
        QCOMPARE(target.usages, QStringList{"scripting.command command=" + rawText(code)});
    }

    void beforeTheControllerExists() {
        ScriptingService service;
        for (ScriptCode code : allScriptCodes()) {
            // The arguments are left out, so SwitchProfile has no name to look up. It must still
            // report that the program is starting, which means the target is checked before the
            // arguments.
            const auto result = service.perform(code);
            QVERIFY(!result.has_value());
            QCOMPARE(result.error().kind, ScriptError::Kind::starting);
        }
        QCOMPARE((ScriptError{ScriptError::Kind::starting, {}}).description(),
                 QStringLiteral("Brindlet is still starting. Try again in a moment."));

        FakeScriptingTarget target;
        service.setTarget(&target);
        QVERIFY(service.perform(ScriptCode::openPanel).has_value());
        QCOMPARE(target.calls, QStringList{"openPanel"});
        // A count of one shows that the commands refused earlier were neither kept for later nor
        // counted once the target arrived.
        QCOMPARE(target.usages.size(), 1);
    }
};

BRINDLET_TEST(TestScriptCommands)
#include "tst_ScriptCommands.moc"
