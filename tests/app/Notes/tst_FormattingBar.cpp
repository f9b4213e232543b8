/*
 * Checks how FormattingBar fits its twelve commands to its width, shows the formatting it is
 * given, reports clicks and colours its symbols. State goes in through update() and clicks come
 * out through commandChosen; the tests read the result from the buttons, the menus and the drawn
 * icons.
 */
#include "TestRegistry.h"

#include "app/Look/Theme.h"
#include "app/Notes/Editor/FormattingBar.h"
#include "core/Look/ThemePalette.h"

#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QToolButton>

using namespace brindlet;

class TestFormattingBar : public QObject {
    Q_OBJECT

private slots:
    void whatDoesNotFitMovesIntoTheMenu_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("shown");
        // The narrowest width listed that shows all twelve. One pixel less hides two commands, not
        // one, as the overflow button now appears in the bar as well.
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
        // At width 200, five commands are shown, so seven must be reported as hidden.
        QCOMPARE(bar.hiddenCommands().size(), 12 - shown);
        QCOMPARE(bar.overflowButton()->isHidden(), shown == 12);
        if (shown == 0) {
            // With no command left in the bar, the overflow button is at its left end and its menu
            // holds all twelve.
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
        // The title style is not shown on the title button, although the state names it; it is
        // ticked as the first entry of the paragraph menu instead.
        QVERIFY(!bar.button(NoteCommand::title)->isChecked());
        QMenu* styles = bar.paragraphMenu();
        QVERIFY(styles->actions()[0]->isChecked());
        QVERIFY(!styles->actions()[3]->isChecked());
    }

    void aClickHandsOnTheCommandAndKeepsTheShownState() {
        FormattingBar bar;
        bar.resize(400, 32);
        QList<NoteCommand> chosen;
        connect(&bar, &FormattingBar::commandChosen, &bar,
                [&](NoteCommand command) { chosen.append(command); });
        bar.button(NoteCommand::bold)->click();
        QCOMPARE(chosen, QList<NoteCommand>{NoteCommand::bold});
        // A checkable button would turn itself on when clicked. Here the shown state has to wait
        // for update(), so a click alone leaves bold off.
        QVERIFY(!bar.button(NoteCommand::bold)->isChecked());
    }

    // Off symbols take the secondary icon colour, on ones the text colour, in light and in dark.
    void symbolsTakeTheirTints_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x2B, 0x2B, 0x2E) << QColor(0xEA, 0xEA, 0xEC);
    }
    void symbolsTakeTheirTints() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        FormattingBar bar;
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        bar.setPalette(palette);
        NoteFormatting state;
        state.bold = true;
        bar.update(state);
        // The most opaque pixel of the symbol as its button shows it, drawn large enough that its
        // strokes cover whole pixels.
        const auto ink = [](const QToolButton* button) {
            // Asks for the icon in the state the button is in, as on and off have different
            // colours.
            const QImage image =
                button->icon()
                    .pixmap(QSize(64, 64), QIcon::Normal, button->isChecked() ? QIcon::On : QIcon::Off)
                    .toImage();
            // Starts at alpha 0, so an icon with nothing drawn gives a transparent colour and
            // fails the comparison. Among equally opaque pixels the first one found stays.
            QColor found(Qt::transparent);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > found.alpha())
                        found = image.pixelColor(x, y);
            return found;
        };
        // Allows a difference of 2 in each channel for rounding while drawing: for a red of 234,
        // 232 to 236 pass. Alpha counts too, so a colour that is too faint fails.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
        };
        // Looked up for the bar after its palette is set, so that it fits the light or dark window
        // of the row.
        const QColor secondary = Theme::color(ThemePalette::secondaryIcon(), &bar);
        // Only bold is on in the state, so these three must have the off colour.
        for (const QToolButton* off :
             {bar.button(NoteCommand::italic), bar.button(NoteCommand::title), bar.overflowButton()})
            QVERIFY2(near(ink(off), secondary), qPrintable(ink(off).name(QColor::HexArgb)));
        QVERIFY2(near(ink(bar.button(NoteCommand::bold)), text),
                 qPrintable(ink(bar.button(NoteCommand::bold)).name(QColor::HexArgb)));
    }

    void buttonsGrowWithTheText() {
        // The scale is static in Theme and not a property of the bar; it is set first, so the bar
        // is built at 1.3.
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
