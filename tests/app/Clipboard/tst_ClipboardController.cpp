#include "TestRegistry.h"
#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"
#include "platform/Pasteboard/WriteOnlyPasteboard.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

class TestClipboardController : public QObject {
    Q_OBJECT

private slots:
    // The column tells how many clips there are and whether copies are kept; where the desktop
    // shows no other application's copies, it says capture is off.
    void columnShowsCountAndKeeping_data() {
        QTest::addColumn<bool>("watches");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("message");
        QTest::newRow("keeping") << true << false << u"1 clip · Keeping"_s;
        QTest::newRow("paused") << true << true << u"1 clip · Paused"_s;
        QTest::newRow("native Wayland") << false << false << u"1 clip · Capture is off on this desktop"_s;
    }
    void columnShowsCountAndKeeping() {
        QFETCH(bool, watches);
        QFETCH(bool, paused);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ManualClock clock;
        ServiceTrace trace;
        SettingsStore settings(SettingsDocument(), nullptr, clock);
        std::unique_ptr<Pasteboard> pasteboard;
        if (watches)
            pasteboard = std::make_unique<InMemoryPasteboard>();
        else
            pasteboard = std::make_unique<WriteOnlyPasteboard>();
        ClipboardService service({trace, settings, clock, *pasteboard, nullptr, nullptr, {}, true},
                                 std::make_unique<ClipStore>(dir.path()));
        ClipboardController column(trace, service);
        service.start();
        QTRY_VERIFY(service.isLoaded());
        service.addFavorite(u"typed in"_s, std::nullopt, ClipList::favoritesID);
        service.setPaused(paused);
        QCOMPARE(column.message(), message);
        auto* view = qobject_cast<PlaceholderView*>(column.view());
        QVERIFY(view);
        QCOMPARE(view->messageLabel()->text(), message);
        view->resize(320, 240);
        QVERIFY(view->grab().save(test::artifactsPath(
            u"clipboard-column-%1.png"_s.arg(QTest::currentDataTag()).replace(u' ', u'-'))));
    }
};

BRINDLET_TEST(TestClipboardController)
#include "tst_ClipboardController.moc"
