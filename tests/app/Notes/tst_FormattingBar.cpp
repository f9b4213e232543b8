#include "TestRegistry.h"

#include "app/Look/Theme.h"
#include "app/Notes/Editor/FormattingBar.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace brindlet;

class TestFormattingBar : public QObject {
    Q_OBJECT

private slots:
    void whatDoesNotFitMovesIntoTheMenu_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shown");
        QTest::newRow("368") << 368 << 12;
        QTest::newRow("367") << 367 << 10;
        QTest::newRow("200") << 200 << 5;
        QTest::newRow("60") << 60 << 0;
    }
    void whatDoesNotFitMovesIntoTheMenu() {
        QFETCH(int, width);
        QFETCH(int, shown);
        FormattingBar bar;
        bar.resize(width, 32);
        bar.show();
        QCOMPARE(bar.hiddenCommands().size(), 12 - shown);
        QCOMPARE(bar.overflowButton()->isHidden(), shown == 12);
        if (shown == 0) {
            QCOMPARE(bar.overflowButton()->x(), 10);
            QMenu* menu = bar.overflowMenu();
            QCOMPARE(menu->actions().size(), 12);
            QVERIFY(menu->actions()[5]->menu()); // the paragraph styles
        }
    }

    void buttonsShowTheFormattingAtTheCaret() {
        FormattingBar bar;
        NoteFormatting state;
        state.list = NoteFormatting::ListKind::bulleted;
        state.quote = true;
        state.paragraph = NoteFormatting::ParagraphKind::title;
        bar.update(state);
        QVERIFY(bar.button(NoteCommand::bulleted)->isChecked());
        QVERIFY(bar.button(NoteCommand::quote)->isChecked());
        QVERIFY(!bar.button(NoteCommand::numbered)->isChecked());
        QVERIFY(!bar.button(NoteCommand::title)->isChecked());
        QMenu* styles = bar.paragraphMenu();
        QVERIFY(styles->actions()[0]->isChecked());
        QVERIFY(!styles->actions()[3]->isChecked());
    }

    void aClickHandsOnTheCommandAndKeepsTheShownState() {
        FormattingBar bar;
        bar.resize(400, 32);
        QList<NoteCommand> chosen;
        bar.onCommand = [&](NoteCommand command) { chosen.append(command); };
        bar.button(NoteCommand::bold)->click();
        QCOMPARE(chosen, QList<NoteCommand>{NoteCommand::bold});
        QVERIFY(!bar.button(NoteCommand::bold)->isChecked());
    }

    void buttonsGrowWithTheText() {
        Theme::setTextScale(1.3);
        FormattingBar bar;
        bar.resize(600, 42);
        bar.show();
        QCOMPARE(bar.button(NoteCommand::bold)->size(), QSize(34, 31));
        Theme::setTextScale(1.0);
    }
};

BRINDLET_TEST(TestFormattingBar)
#include "tst_FormattingBar.moc"
