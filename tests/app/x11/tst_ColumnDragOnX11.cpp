#include "TestRegistry.h"
#include "app/PlaceholderContents.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/Drag/ColumnDragger.h"
#include "app/Columns/Drag/LiftedCard.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "app/Panel/PanelBodyView.h"
#include "app/Panel/PanelContentView.h"
#include "app/Panel/PanelController.h"
#include "app/Panel/PanelWindow.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Desktop/WindowManager.h"
#include "platform/Displays/ScreenDisplays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "app/x11/XTestPointer.h"

using namespace brindlet;

// Needs a real X server (run under xvfb-run): the drag follows the server's own pointer events.
class TestColumnDragOnX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ScreenDisplays> displays;
    ManualClock clock; // the panel never steps aside on its own here
    InMemoryDesktopFocus focus;
    InMemoryDesktopEvents events;
    test::PlaceholderContents contents;
    std::unique_ptr<PanelController> panel;
    PanelWindow* window = nullptr;
    PanelBodyView* body = nullptr;
    std::unique_ptr<ColumnsController> columns;
    std::unique_ptr<FloatingController> floating;
    std::unique_ptr<ColumnDragger> dragger;

    ColumnDragger::Services dragServices() {
        ColumnDragger::Services s;
        s.clock = &clock;
        s.container = [this] { return body->columns(); };
        s.panelClosed = [this] { return panel->state() == PanelController::State::closed; };
        s.panelDisplay = [this] { return panel->display(); };
        s.openPanelForDrop = [this](const DisplayInfo& display) {
            panel->open(PanelOpenReason::drop, display);
        };
        s.stepAside = [this] { panel->close(PanelCloseReason::stepAside); };
        s.dragHold = [this](bool on) {
            if (on)
                panel->holds().begin(PanelHolds::drag);
            else
                panel->holds().end(PanelHolds::drag);
        };
        s.displays = [this] { return displays->all(); };
        s.coordinates = [this] { return displays->coordinates(); };
        s.place = [this](const ColumnID& id, const LayoutPlacement& placement) {
            columns->place(id, placement);
        };
        s.refresh = [this] { columns->refresh(); };
        s.columnTitle = [](const ColumnID& id) { return ColumnInfo::of(id).title; };
        s.floatColumn = [this](const ColumnID& id, const QRectF& frame) { floating->floatColumn(id, frame); };
        s.floatColumnAt = [this](const ColumnID& id, const QPointF& point, const QSizeF& size) {
            floating->floatColumnAt(id, point, size);
        };
        s.save = [this](const ColumnID& id, const QRectF& frame) { floating->save(id, frame); };
        return s;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X11 display");
        settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr);
        displays = std::make_unique<ScreenDisplays>();
        auto surface = std::make_unique<PanelWindow>(clock, WindowManager::make());
        window = surface.get();
        PanelController::Hooks hooks;
        hooks.reduceMotion = [] { return true; };
        panel = std::make_unique<PanelController>(
            PanelController::Services{*settings, *displays, clock, focus, events}, std::move(surface),
            std::move(hooks));

        ColumnsContainerView::Services views;
        views.content = [this](const ColumnID& id) { return contents(id); };
        views.allColumns = [] { return ColumnID::builtIn; };
        views.layoutMode = [] { return LayoutMode::free; };
        body = new PanelBodyView(*settings, std::move(views));
        connect(body->columns(), &ColumnsContainerView::cardDragStarted, this,
                [this](ColumnCardView* card, QMouseEvent* event) {
                    if (event->button() == Qt::LeftButton)
                        dragger->drag(card->column(), card, event->globalPosition(), nullptr);
                });
        connect(body, &PanelBodyView::columnsResized, this, [this](const QSizeF& size) {
            if (columns)
                columns->setAvailable(size);
        });
        window->content().setBody(body);

        ColumnsController::Services hooks2;
        columns = std::make_unique<ColumnsController>(*settings, body->columns(), std::move(hooks2));
        connect(columns.get(), &ColumnsController::refreshed, this, [this] {
            if (floating)
                floating->sync();
        });
        FloatingController::Services services(*settings, *displays, clock, *columns);
        services.content = [this](const ColumnID& id) { return contents(id); };
        services.windowFadeInDuration = 0;
        floating = std::make_unique<FloatingController>(std::move(services));
        dragger = std::make_unique<ColumnDragger>(dragServices());
        columns->refresh();
    }

    void cleanupTestCase() {
        dragger.reset();
        floating.reset();
        columns.reset();
        panel.reset();
    }

    void aColumnDraggedOutOfThePanelFloats() {
        test::XTestPointer mouse;
        QVERIFY(mouse.isOpen());
        panel->open(PanelOpenReason::menu, displays->displayUnderPointer());
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), PanelController::State::open, 5000);
        ColumnsContainerView* container = body->columns();
        QTRY_VERIFY_WITH_TIMEOUT(container->cards().contains(ColumnID::notes), 5000);
        ColumnCardView* card = container->cards().value(ColumnID::notes);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible() && card->width() > 100, 5000);

        const QPoint header = card->mapToGlobal(QPoint(card->width() / 2, 12));
        const QRect panelFrame = window->geometry();
        const QPoint away(header.x(), panelFrame.bottom() + 200);
        mouse.moveTo(header);
        mouse.button(true);
        QTRY_VERIFY_WITH_TIMEOUT(dragger->isDragging(), 5000);
        QCOMPARE(panel->holds().current().contains(PanelHolds::drag), true);

        // Along the way in steps, as a hand would: the picture of the card follows.
        for (int i = 1; i <= 10; ++i)
            mouse.moveTo(header + (away - header) * i / 10);
        QTRY_VERIFY_WITH_TIMEOUT(dragger->liftedCard(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(dragger->liftedCard()->pos(), away + dragger->liftedCard()->offset(), 5000);
        QVERIFY(container->lifted == ColumnID::notes);
        mouse.button(false);

        QTRY_VERIFY_WITH_TIMEOUT(!dragger->isDragging(), 5000);
        QVERIFY(floating->windows().contains(ColumnID::notes));
        FloatingColumnWindow* floated = floating->windows().value(ColumnID::notes);
        QTRY_VERIFY_WITH_TIMEOUT(floated->isVisible(), 5000);
        QVERIFY(!columns->tree().contains(ColumnID::notes));
        QVERIFY(!panel->holds().current().contains(PanelHolds::drag));
        // The window stands about where the picture was let go (kept on the screen, maybe nudged).
        QVERIFY(QRect(floated->geometry()).intersects(QRect(away - QPoint(50, 50), QSize(100, 100))));

        mouse.moveTo(QPoint(5, 5));
        QCoreApplication::processEvents();
        floated->repaint();
        window->repaint();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(!shot.isNull());
        const QString path = test::artifactsPath(QStringLiteral("floating.png"));
        QVERIFY(shot.save(path));
        qInfo() << "screenshot:" << path;
    }
};

BRINDLET_TEST(TestColumnDragOnX11)
#include "tst_ColumnDragOnX11.moc"
