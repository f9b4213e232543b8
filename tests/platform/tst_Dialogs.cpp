/*
 * Tests the dialog layer in its two forms: scripted dialogs, which answer from queues and write
 * down what was asked, and Qt dialogs, which open real modal boxes. A modal call blocks until its
 * box closes, so the on-screen tests queue their clicks with whenModalShows first and check the
 * answer after run or askText returns. The installed dialogs are shared by the whole process, so
 * the test that swaps them also puts the default back. The remaining tests cover the preselected
 * part of a file name, stay-on-top windows during a modal call, and deferred calls.
 */
#include "TestRegistry.h"
#include "core/LaunchOptions.h"
#include "platform/Dialogs/QtDialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace brindlet;

namespace {

// Acts on the modal dialog once it shows.
void whenModalShows(std::function<void(QWidget*)> act) {
    // The zero timer fires in the nested event loop that the modal call starts. This must
    // therefore be called before run or askText, and the action has to close the dialog, or the
    // blocking call does not return.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

// Needs the exact title and returns null when no button has it, so callers pass the very text they
// gave the alert.
QPushButton* button(QWidget* dialog, const QString& title) {
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == title)
            return candidate;
    }
    return nullptr;
}

} // namespace

// QtTest runs each private slot as a test and feeds a slot named with _data as rows to its
// namesake.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void scriptedAlertsAnswerFirstButtonByDefault() {
        ScriptedDialogs dialogs;
        Alert first{.message = QStringLiteral("Delete the clip?")};
        Alert second{.message = QStringLiteral("Delete the note?")};
        QCOMPARE(dialogs.run(first), Dialogs::firstButton);
        QCOMPARE(dialogs.run(second), Dialogs::firstButton);
        // The log grows across runs: the second question is appended and does not replace the
        // first.
        QCOMPARE(dialogs.recorded(), (QStringList{"alert: Delete the clip?", "alert: Delete the note?"}));
    }

    void scriptedAnswersAreUsedOnceInOrder() {
        // Two queued answers serve two runs. The third run finds the queue empty and falls back to
        // 1000, the first button.
        ScriptedDialogs dialogs({1001, 1002});
        Alert alert{.message = QStringLiteral("Which?")};
        QCOMPARE(dialogs.run(alert), 1001);
        QCOMPARE(dialogs.run(alert), 1002);
        QCOMPARE(dialogs.run(alert), 1000);
    }

    void scriptedCheckbox() {
        ScriptedDialogs dialogs;
        Alert alert{.message = QStringLiteral("Quit?"), .checkboxTitle = QStringLiteral("Do not ask again")};
        // Starts checked, so that the false queued further down makes a visible difference.
        alert.checkboxChecked = true;
        dialogs.run(alert);
        QCOMPARE(dialogs.recorded(), (QStringList{"alert: Quit?", "checkbox: Do not ask again"}));
        QCOMPARE(alert.checkboxChecked, true); // no check queued: as the alert had it

        // A queued check is written back into the alert and removed from the queue, which is why
        // the list ends up empty.
        dialogs.scriptedChecks = {false};
        dialogs.run(alert);
        QCOMPARE(alert.checkboxChecked, false);
        QVERIFY(dialogs.scriptedChecks.isEmpty());
    }

    void scriptedTextsAndPanels() {
        ScriptedDialogs dialogs;
        const Alert rename{.message = QStringLiteral("New name")};
        // With no text queued the question counts as cancelled; the initial text a.md is not
        // handed back as an answer.
        QCOMPARE(dialogs.askText(rename, QStringLiteral("a.md")), std::nullopt);
        // A queued nullopt scripts a cancel, so one queue can mix answers and cancels in order.
        dialogs.scriptedTexts = {QStringLiteral("b.md"), std::nullopt};
        QCOMPARE(dialogs.askText(rename, QStringLiteral("a.md")), std::optional(QStringLiteral("b.md")));
        QCOMPARE(dialogs.askText(rename, QStringLiteral("a.md")), std::nullopt);

        QCOMPARE(dialogs.choose(OpenPanel{.message = QStringLiteral("Choose a notes folder")}), std::nullopt);
        // This panel has no message, so its prompt is what gets recorded.
        QCOMPARE(dialogs.choose(OpenPanel{.prompt = QStringLiteral("Use Folder")}), std::nullopt);
        // The save panel answers through a callback. Unanswered, it is still recorded, but the
        // callback stays uncalled.
        bool called = false;
        dialogs.choose(SavePanel{.message = QStringLiteral("Export settings")}, nullptr,
                       [&](const QString&) { called = true; });
        QVERIFY(!called);
        // The three askText calls wrote the first three lines, so mid(3) leaves just the panels.
        QCOMPARE(dialogs.recorded().mid(3),
                 (QStringList{"open panel: Choose a notes folder", "open panel: Use Folder",
                              "panel: Export settings"}));
    }

    void recordKeepsLastFifty() {
        ScriptedDialogs dialogs;
        // Sixty entries against a limit of fifty drop the ten oldest, so the log runs from 11 to
        // 60.
        for (int i = 1; i <= 60; ++i)
            dialogs.record(QStringLiteral("menu: %1").arg(i));
        QCOMPARE(dialogs.recorded().size(), 50);
        QCOMPARE(dialogs.recorded().first(), QStringLiteral("menu: 11"));
        QCOMPARE(dialogs.recorded().last(), QStringLiteral("menu: 60"));
    }

    void madeFromLaunchOptions() {
        LaunchOptions options;
        QVERIFY(!Dialogs::make(options)->isHeadless());
        options.testMode = true;
        // The queue travels from the launch options into the scripted dialogs, so the first run
        // below answers 1001.
        options.dialogAnswers = {1001};
        auto dialogs = Dialogs::make(options);
        QVERIFY(dialogs->isHeadless());
        Alert alert{.message = QStringLiteral("Sure?")};
        QCOMPARE(dialogs->run(alert), 1001);

        // Ownership moves to the installed slot, and from here the dialogs are reached through
        // current().
        Dialogs::install(std::move(dialogs));
        QVERIFY(Dialogs::current().isHeadless());
        // Installing null brings back dialogs that are not headless. Without it the scripted ones
        // would stay in place for later tests.
        Dialogs::install(nullptr);
        QVERIFY(!Dialogs::current().isHeadless());
    }

    // The selection ends before the last dot, provided that a name stands before the dot and an
    // extension after it; otherwise the whole text is selected.
    void selectionLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("extension") << "Report.md"
                                   << "Report";
        // The last dot is at index 11, so the first 11 characters are selected and only .gz is
        // left out.
        QTest::newRow("last extension only") << "Archive.tar.gz"
                                             << "Archive.tar";
        QTest::newRow("no extension") << "Notes"
                                      << "Notes";
        // The dot is at index 0; cutting there would select nothing, so the whole name is taken.
        QTest::newRow("hidden name") << ".bashrc"
                                     << ".bashrc";
        QTest::newRow("trailing dot") << "draft."
                                      << "draft.";
        // The last dot comes before the slash and belongs to the folder, so it does not start an
        // extension.
        QTest::newRow("dot in a folder") << "v1.2/readme"
                                         << "v1.2/readme";
        QTest::newRow("empty") << ""
                               << "";
    }
    void selectionLength() {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QCOMPARE(text.left(Dialogs::selectionLength(text)), selected);
    }

    void onScreenAlert() {
        QtDialogs dialogs;
        Alert alert{.message = QStringLiteral("Your changes could not be saved."),
                    .buttons = {QStringLiteral("Cancel"), QStringLiteral("Quit Anyway")},
                    .checkboxTitle = QStringLiteral("Do not ask again")};
        whenModalShows([](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("dialog.alert"));
            // The box's state has to come back through the alert itself, as run returns only the
            // button.
            modal->findChild<QCheckBox*>()->setChecked(true);
            button(modal, QStringLiteral("Quit Anyway"))->click();
        });
        QCOMPARE(dialogs.run(alert), Dialogs::secondButton);
        QVERIFY(alert.checkboxChecked);

        // The same alert is used again. Cancel is first in its list, hence firstButton below.
        whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(dialogs.run(alert), Dialogs::firstButton); // Escape answers Cancel
        // Dialogs shown on screen leave no entries in the log.
        QVERIFY(dialogs.recorded().isEmpty());
    }

    // A question shows the question icon, a notice the information icon; a version line of a
    // notice stays on one line.
    void onScreenIcons_data() {
        // Both enums travel as int; the test casts the style back before it builds the alert.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::newRow("question") << int(Alert::Style::question) << int(QMessageBox::Question);
        QTest::newRow("notice") << int(Alert::Style::informational) << int(QMessageBox::Information);
        QTest::newRow("warning") << int(Alert::Style::warning) << int(QMessageBox::Warning);
        QTest::newRow("failure") << int(Alert::Style::critical) << int(QMessageBox::Critical);
    }
    void onScreenIcons() {
        QFETCH(int, style);
        QFETCH(int, icon);
        QtDialogs dialogs;
        Alert alert{.message = QStringLiteral("About Brindlet"),
                    .informativeText = QStringLiteral("Version 1.2.3 (2026.1025.0)\u00A0· 0123456789ab"),
                    .style = Alert::Style(style)};
        // Neither start value can pass the checks below, so the test also fails if the action
        // never gets to read the dialog.
        int shown = -1;
        int lines = 0;
        whenModalShows([&](QWidget* modal) {
            shown = int(static_cast<QMessageBox*>(modal)->icon());
            // This is the name QMessageBox itself gives the label of the informative text, so the
            // lookup depends on Qt's internals.
            auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(label);
            // Integer division ignores a few spare pixels: with a line spacing of 16, a height of
            // 18 gives 1 and a height of 33 gives 2.
            lines = label->contentsRect().height() / label->fontMetrics().lineSpacing();
            button(modal, QStringLiteral("OK"))->click();
        });
        dialogs.run(alert);
        QCOMPARE(shown, icon);
        QCOMPARE(lines, 1);
    }

    void onScreenTextQuestion() {
        QtDialogs dialogs;
        const Alert alert{.message = QStringLiteral("Rename"),
                          .buttons = {QStringLiteral("Rename"), QStringLiteral("Cancel")}};
        QString selectedAtFirst;
        // The inner timer outlives this lambda's parameter, so modal is captured by value. The
        // test's locals can be captured by reference because askText blocks until the dialog
        // closes.
        whenModalShows([&](QWidget* modal) {
            // The selection is made on the next turn of the event loop, once the dialog shows.
            QTimer::singleShot(0, modal, [&, modal] {
                auto* field = modal->findChild<QLineEdit*>(QStringLiteral("dialog.text"));
                QVERIFY(field);
                // Read before setText, which would clear the selection.
                selectedAtFirst = field->selectedText();
                field->setText(QStringLiteral("Backup.tar.gz"));
                button(modal, QStringLiteral("Rename"))->click();
            });
        });
        QCOMPARE(dialogs.askText(alert, QStringLiteral("Archive.tar.gz")),
                 std::optional(QStringLiteral("Backup.tar.gz")));
        QCOMPARE(selectedAtFirst, QStringLiteral("Archive.tar"));

        // Cancel gives nullopt even though the field holds x.
        whenModalShows([](QWidget* modal) { button(modal, QStringLiteral("Cancel"))->click(); });
        QCOMPARE(dialogs.askText(alert, QStringLiteral("x")), std::nullopt);
    }

    void stayOnTopWindowsAreLoweredWhileADialogRuns() {
        QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The control window: it has no stay-on-top hint and must not gain one when the hints are
        // put back.
        QWidget ordinary;
        panel.show();
        ordinary.show();
        // The native window exists only once the widget is shown, and windowHandle needs it.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QWindow* window = panel.windowHandle();

        bool loweredMeanwhile = false;
        QtDialogs dialogs;
        Alert alert{.message = QStringLiteral("Sure?"),
                    .buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")}};
        whenModalShows([&](QWidget* modal) {
            // Sampled while the dialog is still open, as the hint is back by the time run returns.
            loweredMeanwhile = !window->flags().testFlag(Qt::WindowStaysOnTopHint);
            button(modal, QStringLiteral("Cancel"))->click();
        });
        QCOMPARE(dialogs.run(alert), Dialogs::secondButton);
        QVERIFY(loweredMeanwhile);
        QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!ordinary.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

        // Also when the modal call fails.
        loweredMeanwhile = false;
        try {
            // The body only throws, so its return type is spelled out; it would otherwise be
            // deduced as void. The exception has to pass through underneath, with the hint
            // restored on the way.
            Dialogs::underneath([&]() -> int {
                loweredMeanwhile = !window->flags().testFlag(Qt::WindowStaysOnTopHint);
                throw 1;
            });
        } catch (int) {
        }
        QVERIFY(loweredMeanwhile);
        QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void fromRunLoopRunsLater() {
        bool ran = false;
        Dialogs::fromRunLoop([&] { ran = true; });
        QVERIFY(!ran);
        // Runs the event loop until the queued call has happened; the check above proves that it
        // did not run at once.
        QTRY_VERIFY(ran);
    }
};

BRINDLET_TEST(TestDialogs)
#include "tst_Dialogs.moc"
