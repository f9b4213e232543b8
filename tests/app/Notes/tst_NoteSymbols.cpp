/*
 * Checks in the light and the dark appearance that the buttons of the note header and the
 * formatting bar draw a visible icon. A note is opened in a NotesColumn, a ColumnHeaderView is fed
 * from the same controller, and ink counts the covered pixels of each button. Both parts are then
 * painted into one picture and saved, one file for each appearance.
 */
#include "NotesColumnFixture.h"
#include "TestRegistry.h"

#include "app/Columns/Header/ColumnHeaderView.h"
#include "app/Columns/Header/HeaderButtonView.h"
#include "app/Look/AppLook.h"
#include "app/Look/LookProvider.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/FormattingBar.h"

#include <QApplication>
#include <QPainter>
#include <QToolButton>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// Pixels a button's icon covers at its own size; none for a blank button.
int ink(const QToolButton& button) {
    // Only opacity counts, not colour, so one threshold serves both appearances. Pixels with an
    // alpha of 50 or less are left out, and an icon without a pixmap gives an empty image and so
    // zero.
    const QImage image = button.icon().pixmap(button.iconSize()).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 50;
    return count;
}

} // namespace

class TestNoteSymbols : public QObject {
    Q_OBJECT

private slots:
    // The palette belongs to the whole application, so one set during a row would last into the
    // next row and into other tests.
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void theBarAndTheNoteHeaderShowEverySymbol_data() {
        QTest::addColumn<QString>("appearance");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void theBarAndTheNoteHeaderShowEverySymbol() {
        QFETCH(QString, appearance);
        LaunchOptions options;
        options.appearance = appearance;
        NotesColumn column;
        AppLook look(column.settings, options, std::make_unique<LookProvider>());
        look.applyTheme();
        QVERIFY(column.write(QStringLiteral("a.md"), "# Trip\n\nPack **light**.\n"));
        // Away from the pointer's corner, so that no button shows as hovered.
        column.start();
        column.view().setGeometry(100, 100, 420, 300);
        column.view().show();
        QTRY_VERIFY(column.controller->library().isLoaded());
        column.controller->open(QStringLiteral("a.md"), false);
        QTRY_COMPARE(column.openName(), QStringLiteral("a.md"));
        QCOMPARE(column.view().mode(), NotesColumnView::Mode::editor);

        // The header as a column card shows it, reading the controller's own buttons.
        ColumnHeaderView header(QStringLiteral("Notes"), false);
        header.setAutoFillBackground(true);
        // The empty deleter lets the header share the controller without owning it: `column` still
        // deletes it. The header is declared after the column and so is destroyed first.
        header.updateFrom(std::shared_ptr<ColumnContent>(column.controller.get(), [](ColumnContent*) {}));
        header.setGeometry(100, 40, 420, 36);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QStringList shown;
        for (const HeaderButtonView* button : header.buttonViews()) {
            shown.append(button->objectName());
            QVERIFY2(ink(*button) > 10, qPrintable(button->objectName()));
        }
        // A known button has to be among those shown, because the loop above would also pass with
        // no buttons at all. The count of 12 does the same for the bar below.
        QVERIFY(shown.contains(QStringLiteral("header.button.notes.more")));

        FormattingBar& bar = column.controller->editorView().formattingBar();
        QVERIFY(bar.isVisible());
        const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
        QVERIFY(buttons.size() >= 12);
        for (const QToolButton* button : buttons)
            QVERIFY2(ink(*button) > 10, qPrintable(button->objectName()));

        const QImage top = header.grab().toImage();
        // The bar's lower edge is converted to the view's coordinates, and 40 more pixels take in
        // the beginning of the note below it.
        const int barEnd = bar.mapTo(&column.view(), QPoint(0, bar.height())).y();
        const QImage under = column.view().grab(QRect(0, 0, 420, barEnd + 40)).toImage();
        QImage shot(420, top.height() + under.height(), QImage::Format_ARGB32);
        shot.fill(QApplication::palette().color(QPalette::Window));
        QPainter painter(&shot);
        painter.drawImage(0, 0, top);
        painter.drawImage(0, top.height(), under);
        painter.end();
        QVERIFY(shot.save(artifactsPath(QStringLiteral("notes-bar-%1.png").arg(appearance))));
    }
};

BRINDLET_TEST(TestNoteSymbols)
#include "tst_NoteSymbols.moc"
