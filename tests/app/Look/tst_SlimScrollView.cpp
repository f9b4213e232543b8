/*
 * Scrolls a SlimScrollView over a tall document and checks its back-to-top button, its layout
 * requests and its missing frame and scroll bar. Scroller sets up a shown view of 200 by 200
 * around a Document 1000 high, so the scroll range ends at 800. Animation is chosen when the
 * Scroller is built and is off by default, which lets the tests read visibility and opacity
 * straight after a scroll.
 */
#include "TestRegistry.h"

#include "app/Kit/BackToTopButton.h"
#include "app/Kit/SlimScrollView.h"

#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

using namespace brindlet;

namespace {

// Counts the requests to lay out again that reach the document.
class Document : public QWidget {
public:
    Document() { setFixedSize(200, 1000); }
    int layoutRequests = 0;

protected:
    bool event(QEvent* event) override {
        // Counted before the event is passed on, so that QWidget's own handling stays as it is.
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        return QWidget::event(event);
    }
};

struct Scroller {
    explicit Scroller(bool animated = false) {
        view.mayAnimate = [animated] { return animated; };
        view.resize(200, 200);
        document = new Document;
        view.setWidget(document);
        view.show();
    }
    // Looks the button up by object name and gives null while the view has none.
    BackToTopButton* button() const { return view.findChild<BackToTopButton*>(QStringLiteral("backToTop")); }
    void scrollTo(int value) { view.verticalScrollBar()->setValue(value); }

    SlimScrollView view;
    Document* document;
};

} // namespace

class TestSlimScrollView : public QObject {
    Q_OBJECT

private slots:
    void showsTheButtonPastEightyPoints_data() {
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QList<int>>("scrolls");
        QTest::addColumn<bool>("shown");
        QTest::newRow("exactly 80: not yet") << true << QList<int>{80} << false;
        QTest::newRow("81: shown") << true << QList<int>{81} << true;
        // 300 first brings the button up, then 80 takes it away again: the limit of 80 is
        // exclusive in both directions.
        QTest::newRow("back up to 80: hidden") << true << QList<int>{300, 80} << false;
        QTest::newRow("not offered: never") << false << QList<int>{800} << false;
    }
    void showsTheButtonPastEightyPoints() {
        QFETCH(QList<int>, scrolls);
        QFETCH(bool, shown);
        QFETCH(bool, offered);
        Scroller scroller;
        scroller.view.setShowsBackToTop(offered);
        for (int value : scrolls)
            scroller.scrollTo(value);
        QCOMPARE(scroller.view.scrolledDown(), double(scrolls.last()));
        BackToTopButton* button = scroller.button();
        // The button may not exist at all when it was not offered; a missing button counts as not
        // shown.
        QCOMPARE(button && button->isVisible(), shown);
        if (button)
            QCOMPARE(button->alpha(), shown ? 1.0 : 0.0);
    }

    void turningItOffHidesTheButtonButKeepsIt() {
        Scroller scroller;
        scroller.view.setShowsBackToTop(true);
        scroller.scrollTo(300);
        BackToTopButton* button = scroller.button();
        QVERIFY(button->isVisible());
        scroller.view.setShowsBackToTop(false);
        QVERIFY(!button->isVisible());
        // The same pointer comes back, so the button is hidden and not deleted. Offered again at
        // 300, it shows without a further scroll.
        QCOMPARE(scroller.button(), button);
        scroller.view.setShowsBackToTop(true);
        QVERIFY(button->isVisible());
    }

    void fadesWhenItMayAnimate() {
        Scroller scroller(true);
        scroller.view.setShowsBackToTop(true);
        scroller.scrollTo(300);
        BackToTopButton* button = scroller.button();
        QVERIFY(button->isVisible());
        // The button is made visible at the start of the fade with an opacity of 0. No events are
        // processed in between, so the animation has not advanced yet.
        QCOMPARE(button->alpha(), 0.0);
        auto* fade = scroller.view.findChild<QVariantAnimation*>();
        QVERIFY(fade && fade->state() == QAbstractAnimation::Running);
        QCOMPARE(fade->duration(), 150);
        // Within the same side of the line nothing starts again.
        scroller.scrollTo(400);
        QCOMPARE(scroller.view.findChildren<QVariantAnimation*>().size(), 1);
    }

    void theButtonScrollsToTheTop() {
        Scroller scroller;
        scroller.view.setShowsBackToTop(true);
        scroller.scrollTo(500);
        BackToTopButton* button = scroller.button();
        // Centred across the view and 8 from its top: (200 - 28) / 2 = 86.
        QCOMPARE(button->geometry(), QRect(86, 8, 28, 28));
        QCOMPARE(button->toolTip(), QStringLiteral("Back to the top"));
        // The press alone scrolls, without waiting for the release. click() below is a second way
        // in and has to lead to the same place.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(scroller.view.scrolledDown(), 0.0);
        QVERIFY(!button->isVisible());
        scroller.scrollTo(500);
        button->click(); // as an accessibility press does
        QCOMPARE(scroller.view.scrolledDown(), 0.0);
    }

    void asksForLayoutOncePerWidth() {
        Scroller scroller;
        // Delivers the layout requests still waiting from the setup, so that the count taken below
        // starts from rest.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(scroller.view.tiledWidth(), 200.0);
        const int before = scroller.document->layoutRequests;
        scroller.view.resize(260, 200);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(scroller.view.tiledWidth(), 260.0);
        QCOMPARE(scroller.document->layoutRequests, before + 1);
        // Only the height changes here, so the width last asked for still holds and no further
        // request may reach the document.
        scroller.view.resize(260, 150);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(scroller.document->layoutRequests, before + 1);
    }

    void hasNoBackgroundOrBuiltInScrollers() {
        Scroller scroller;
        QCoreApplication::sendPostedEvents();
        QVERIFY(!scroller.view.viewport()->autoFillBackground());
        QVERIFY(!scroller.document->autoFillBackground());
        QCOMPARE(scroller.view.frameShape(), QFrame::NoFrame);
        QVERIFY(!scroller.view.verticalScrollBar()->isVisible());
        // The viewport has the full width of 200, although the document is five times as high as
        // the view: neither a frame nor a scroll bar takes room.
        QCOMPARE(scroller.view.viewport()->width(), 200);
    }

    void withoutADocument() {
        SlimScrollView view;
        QCOMPARE(view.scrolledDown(), 0.0);
        // With no widget set this has nothing to scroll, and it is enough that the call returns.
        view.scrollToTop();
    }
};

BRINDLET_TEST(TestSlimScrollView)
#include "tst_SlimScrollView.moc"
