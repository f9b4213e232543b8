/*
 * Checks the clip row and its parts: where labels and buttons land at given widths, how long text
 * is cut, what hiding and concealment leave visible, and how heights, dates and redaction bars
 * come out. The row tests share one path: a ClipFixture supplies the service, configure() fills a
 * ClipRowView from a clip, and the assertions read the child widgets. Visibility is asked relative
 * to the row, so most checks do not depend on a window being up; the test that counts pixels waits
 * for its window first.
 */
#include "TestRegistry.h"

#include "ClipFixture.h"
#include "app/Clipboard/ClipActionButton.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipRowView.h"
#include "app/Clipboard/RedactionBars.h"
#include "app/Kit/FillView.h"
#include "app/Look/Theme.h"
#include "core/Notes/NoteText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QScopeGuard>
#include <QTimeZone>
#include <QToolButton>
#include <cmath>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots one after another. A slot ending in _data fills a table, and the
// slot of the same name then runs once for each row. A failed QVERIFY or QCOMPARE returns at once
// from the function it stands in, so whatever has to be undone is left to destructors and scope
// guards.
class TestClipRowView : public QObject {
    Q_OBJECT

private slots:
    void textStartsBesideTheThumbnailOnlyWhenWide_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("textX");
        QTest::addColumn<bool>("thumbnail");
        // One pixel decides: at 149 the thumbnail has no width and the text starts at 14; at 150
        // the 32-pixel thumbnail appears and the text moves right by 42, to 56.
        QTest::newRow("149") << 149 << 14 << false;
        QTest::newRow("150") << 150 << 56 << true;
    }
    void textStartsBesideTheThumbnailOnlyWhenWide() {
        QFETCH(int, width);
        QFETCH(int, textX);
        QFETCH(bool, thumbnail);
        ClipFixture f;
        ClipRowView row;
        row.configure(makeClip(u"a"_s, u"some text"_s), false, *f.service, QDateTime::currentDateTimeUtc());
        row.resize(width, 52);
        row.show();
        QCOMPARE(row.textLabel()->x(), textX);
        QCOMPARE(row.thumbnail()->isVisibleTo(&row), thumbnail);
        QCOMPARE(row.thumbnail()->width(), thumbnail ? 32 : 0);
    }

    void actionButtonsSitLeftOfTheStar() {
        ClipFixture f;
        ClipRowView row;
        row.configure(makeClip(u"a"_s, u"#FF5733"_s), false, *f.service, QDateTime::currentDateTimeUtc());
        row.setHoverActions({{u"one"_s, u"A"_s, u"a"_s, {}},
                             {u"two"_s, u"B"_s, u"b"_s, {}},
                             {u"three"_s, u"C"_s, u"c"_s, {}}});
        // Unequal widths give unequal steps between the expected positions, 46 and 36 pixels, so
        // buttons laid out in another order would miss them.
        const QList<int> widths{40, 50, 60};
        for (qsizetype i = 0; i < 3; ++i)
            row.actionButtons().at(i)->setMinimumWidth(widths.at(i));
        row.setHovered(true);
        row.resize(300, 52);
        row.show();
        QCOMPARE(row.starButton()->x(), 270);
        QCOMPARE(row.actionButtons().at(2)->geometry().left(), 211);
        QCOMPARE(row.actionButtons().at(1)->geometry().left(), 165);
        QCOMPARE(row.actionButtons().at(0)->geometry().left(), 129);
        // The text gives way to the buttons: its label ends at 127, two pixels before the first
        // button at 129.
        QCOMPARE(row.textLabel()->x() + row.textLabel()->width(), 127);
        QVERIFY(row.actionButtons().at(0)->isVisibleTo(&row));
        row.setHovered(false);
        QVERIFY(!row.actionButtons().at(0)->isVisibleTo(&row));
    }

    // A long text shows as many whole lines as the row allows, the last cut with "…", and no ink
    // of a further line below them, in the column (2 lines) and the history window (5), at any
    // text scale.
    void longTextEndsOnItsLastLine_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("scale");
        QTest::newRow("column") << 2 << 1.0;
        QTest::newRow("column, larger text") << 2 << 1.5;
        QTest::newRow("window") << 5 << 1.0;
        QTest::newRow("window, larger text") << 5 << 1.5;
    }
    void longTextEndsOnItsLastLine() {
        QFETCH(int, lines);
        QFETCH(double, scale);
        const double scaleBefore = Theme::textScale();
        Theme::setTextScale(scale);
        // The text scale is shared by the whole program. The guard puts it back even when a check
        // below returns early; otherwise later tests would measure at 1.5.
        const auto restore = qScopeGuard([scaleBefore] { Theme::setTextScale(scaleBefore); });
        ClipFixture f;
        QString text;
        for (int i = 1; i <= 40; ++i)
            text += u"word%1 "_s.arg(i);
        const Clip clip = makeClip(u"a"_s, text);
        ClipRowView row;
        row.setMaximumLines(lines);
        row.configure(clip, false, *f.service, QDateTime::currentDateTimeUtc());
        const int width = 300;
        // Two lines are the column's case and take their height from the list; five are the
        // window's case and take it from the row for this width. The test thus uses the heights
        // the program hands out, not ones of its own.
        const int height =
            lines == 2 ? int(ClipListView::rowHeight(clip)) : int(ClipRowView::heightFor(clip, width, lines));
        row.resize(width, height);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));

        const QLabel* label = row.textLabel();
        QVERIFY(label->text().endsWith(u"…"_s));
        // The row breaks the text itself and joins the lines with newlines, so two lines hold one
        // newline and five hold four.
        QCOMPARE(int(label->text().count(u'\n')), lines - 1);
        // Rounded up to whole pixels: a spacing of 15.2 counts as 16, and two lines then end 32
        // pixels below the top of the label.
        const int lineSpacing = int(std::ceil(QFontMetricsF(label->font()).lineSpacing()));
        const int textBottom = label->y() + lines * lineSpacing;
        QVERIFY2(label->height() >= lines * lineSpacing, "the allowed lines show whole");
        QVERIFY(row.detailLabel()->y() >= textBottom);

        const QImage image = row.grab().toImage();
        // Saved before the pixels are counted, so a failed count leaves a picture to look at.
        QVERIFY(image.save(test::artifactsPath(u"clip-row-%1-lines-%2.png"_s.arg(lines).arg(scale))));
        // Widget positions are logical pixels, the image has device pixels. At a ratio of 2, x =
        // 56 in the row is column 112 in the image.
        const qreal ratio = image.devicePixelRatio();
        // Between the kind symbol and the text: the row's own ground.
        const QRgb background = image.pixel(int((label->x() - 2) * ratio), int(textBottom * ratio));
        // Counts the pixels that differ from the ground in the band between the last allowed line
        // and the detail line. A further line cut off halfway would leave the tops of its letters
        // here.
        int ink = 0;
        for (int y = int(textBottom * ratio); y < int(row.detailLabel()->y() * ratio); ++y)
            for (int x = int(label->x() * ratio); x < int((label->x() + label->width()) * ratio); ++x)
                ink += image.pixel(x, y) != background;
        QCOMPARE(ink, 0);
        // The same count over the lines themselves keeps the check above from passing on a label
        // that draws nothing at all.
        int written = 0;
        for (int y = int(label->y() * ratio); y < int(textBottom * ratio); ++y)
            for (int x = int(label->x() * ratio); x < int((label->x() + label->width()) * ratio); ++x)
                written += image.pixel(x, y) != background;
        QVERIFY(written > 0);
    }

    void heightsOfRows() {
        ClipFixture f;
        Clip clip = makeClip(u"a"_s, u"short"_s);
        QCOMPARE(ClipRowView::heightFor(clip, 300, 5), 46.0);
        QCOMPARE(ClipListView::rowHeight(clip), 52.0);
        // In heightFor() a name adds 13 pixels, 46 to 59. The column's row stays at 52 with the
        // name alone and grows to 64 once the clip is a favourite too.
        clip.name = u"Greeting"_s;
        QCOMPARE(ClipRowView::heightFor(clip, 300, 5), 59.0);
        QCOMPARE(ClipListView::rowHeight(clip), 52.0);
        clip.favorited = clip.used;
        QCOMPARE(ClipListView::rowHeight(clip), 64.0);
    }

    void relativeDates_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        // Negative seconds put the date after now; such a clip reads as just copied, not as a
        // negative age.
        QTest::newRow("future") << -30 << u"Just now"_s;
        QTest::newRow("59") << 59 << u"Just now"_s;
        QTest::newRow("60") << 60 << u"1 min ago"_s;
        // Minutes are cut, not rounded: 3599 seconds hold 59 whole minutes. From 3600 on the
        // wording comes from NoteText, so that row names no text of its own.
        QTest::newRow("3599") << 3599 << u"59 min ago"_s;
        QTest::newRow("3600") << 3600 << QString();
    }
    void relativeDates() {
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        // A fixed now keeps the result independent of the moment the test runs.
        const QDateTime now(QDate(2026, 3, 4), QTime(15, 0), QTimeZone::utc());
        const QDateTime date = now.addSecs(-seconds);
        const QString friendly = NoteText::friendlyDate(date, now, QTimeZone::systemTimeZone(), QLocale());
        QCOMPARE(ClipRowView::relativeDate(date, now), expected.isEmpty() ? friendly : expected);
    }

    void concealedAndMaskedRows() {
        ClipFixture f;
        ClipRowView row;
        row.resize(300, 52);
        // The picture size is there to be kept back: the detail line of a concealed clip must not
        // mention it.
        Clip secret = makeClip(u"s"_s, u"hunter2"_s, ClipKind::image);
        secret.isConcealed = true;
        secret.imageSize = PixelSize{640, 480};
        row.configure(secret, true, *f.service, QDateTime::currentDateTimeUtc());
        QCOMPARE(row.textLabel()->text(), u"•••••••• Concealed"_s);
        // Hiding is on, yet the row is not masked: the placeholder already stands where the text
        // would be.
        QVERIFY(!row.isMasked());
        QVERIFY(!row.detailLabel()->text().contains(u"640"_s));
        QCOMPARE(row.accessibleName(), u"Concealed clip"_s);

        Clip picture = makeClip(u"p"_s, u"Image 640 × 480"_s, ClipKind::image);
        picture.imageSize = PixelSize{640, 480};
        picture.sourceName = u"Viewer"_s;
        row.configure(picture, true, *f.service, QDateTime::currentDateTimeUtc());
        // For an ordinary clip, hiding covers the picture and puts bars in place of the text,
        // while the detail line stays readable. Hovering lifts the mask.
        QVERIFY(row.isMasked());
        QVERIFY(row.pictureCover()->isVisibleTo(&row));
        QVERIFY(row.bars()->isVisibleTo(&row));
        QVERIFY(!row.textLabel()->isVisibleTo(&row));
        QCOMPARE(row.detailLabel()->text(), u"Viewer · Just now · 640 × 480"_s);
        row.setHovered(true);
        QVERIFY(!row.isMasked());
        QVERIFY(row.textLabel()->isVisibleTo(&row));
        // The same clip again keeps the hover; another clip starts unhovered.
        row.configure(picture, true, *f.service, QDateTime::currentDateTimeUtc());
        QVERIFY(row.isHovered());
        row.configure(makeClip(u"t"_s, u"text"_s), true, *f.service, QDateTime::currentDateTimeUtc());
        QVERIFY(!row.isHovered());
    }

    void theStarTellsWhereTheClipIsKept() {
        ClipFixture f;
        const auto work = f.service->history().addList(u"Work"_s);
        ClipRowView row;
        row.resize(300, 52);
        Clip clip = makeClip(u"a"_s, u"text"_s);
        row.configure(clip, false, *f.service, QDateTime::currentDateTimeUtc());
        QVERIFY(!row.starButton()->isVisibleTo(&row));
        clip.favorited = clip.used;
        // The clip carries only the id of its list; the name in the tool tip has to be looked up
        // in the service's history.
        clip.list = work->id;
        row.configure(clip, false, *f.service, QDateTime::currentDateTimeUtc());
        QVERIFY(row.starButton()->isVisibleTo(&row));
        QCOMPARE(row.starButton()->toolTip(), u"Remove from “Work”"_s);
    }

    void redactionBars_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("bars");
        QTest::addColumn<bool>("lastFull");
        QTest::newRow("no lines allowed") << u"one"_s << 0 << 0 << false;
        QTest::newRow("three short lines") << u"one\n\nthree"_s << 6 << 3 << false;
        // Splitting at an empty separator yields the single letters, so the joined text is forty
        // one-letter words that can wrap at any space.
        QTest::newRow("wraps past the limit")
            << QString(40, u'w').split(QString()).join(u' ') << 2 << 2 << true;
    }
    void redactionBars() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, bars);
        QFETCH(bool, lastFull);
        RedactionBars view;
        view.resize(120, 60);
        QFont font;
        font.setPixelSize(12);
        // This show() takes the text to measure and is not the one of QWidget. With a limit of 0
        // it makes no bars but still sets the bar height.
        view.show(text, font, limit);
        QCOMPARE(view.barHeight(), 9.0);
        QCOMPARE(view.lines().size(), bars);
        for (double width : view.lines())
            QVERIFY(width >= 18 && width <= 120);
        // Text goes on past the limit here, so the last bar fills the whole width of 120.
        if (lastFull)
            QCOMPARE(view.lines().last(), 120.0);
        // The middle line of the three is empty and still gets a bar, of the least width, 18.
        if (bars == 3)
            QCOMPARE(view.lines().at(1), 18.0);
        // The same text at the same width is not measured again, whatever the font.
        font.setPixelSize(13);
        view.show(text, font, limit);
        QCOMPARE(view.barHeight(), 9.0);
        // One pixel more of width forces a new measurement, and only now does the 13-pixel font
        // count: the bars grow from 9 to 10.
        view.resize(121, 60);
        view.show(text, font, limit);
        QCOMPARE(view.barHeight(), 10.0);
    }

    void actionButtonShowsItsKeys() {
        ClipActionButton button({u"plain"_s, u"Plain"_s, u"Copy without formatting"_s, u"Alt+Return"_s});
        QCOMPARE(button.objectName(), u"clipboard.clip.action.plain"_s);
        QCOMPARE(button.shownText(), u"Plain  Alt+Return"_s);
        QCOMPARE(button.toolTip(), u"Copy without formatting"_s);
        // The button is never shown and so cannot hold the keyboard focus; isFocused() follows
        // setFocused() alone.
        QVERIFY(!button.isFocused());
        button.setFocused(true);
        QVERIFY(button.isFocused());
    }
};

BRINDLET_TEST(TestClipRowView)
#include "tst_ClipRowView.moc"
