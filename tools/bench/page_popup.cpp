// A window that a page opens: the time from the user's click in the page (a window.open of a
// sign-in page on the loopback) to the window turning opaque, its page loaded, cold (the first
// window) and warm. Run under xvfb-run (or in a session), as root with QTWEBENGINE_DISABLE_SANDBOX=1.
#include "LoopbackSite.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageManager.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/MainClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/ScreenDisplays.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PagePopups.h"
#include "web/Pages/PopupWindow.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace brindlet;
using brindlet::test::LoopbackSite;

namespace {

// A page that opens a sign-in window on every click.
LoopbackSite popupSite() {
    // Serves two pages: paths starting with /login get the sign-in page, all others the opener.
    // The titles are the signals main() waits for: "opener" and "sign in" show that a page has
    // loaded, and "clicked N" that the click handler ran. The title is set after window.open(), so
    // it also shows that the call has returned.
    return LoopbackSite([](const LoopbackSite::Request& request, const LoopbackSite::Reply& reply) {
        reply(LoopbackSite::page(
            request.head.startsWith("GET /login")
                ? "<html><head><title>sign in</title></head><body><h1>Sign in</h1></body></html>"
                : "<html><head><title>opener</title></head><body style='margin:0;height:100vh'>"
                  "<script>var n = 0; document.body.onclick = function () {"
                  "window.open('/login'); document.title = 'clicked ' + (++n); "
                  "};</script></body></html>"));
    });
}

// The least an AppShell needs for this benchmark: the panel counts as shown, and the calls that
// would log, close or relaunch do nothing.
class Shell final : public AppShell {
public:
    void usage(const QString&, const UsageLog::Fields&) override {}
    bool panelShown() const override { return true; }
    void closePanel(PanelCloseReason) override {}
    PanelHoldTracker* panelHolds() override { return nullptr; }
    QString columnTitle(const ColumnID& id) const override { return id.rawValue; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const LoopbackSite site = popupSite();
    // Fresh folders, so no cookies or cache from an earlier start affect the cold figure. They are
    // declared before the stores that use them and so are removed after those are destroyed.
    QTemporaryDir data;
    QTemporaryDir cache;
    SettingsStore settings{SettingsDocument(), nullptr};
    MainClock& clock = MainClock::shared();
    ScriptedDialogs dialogs;
    InMemoryHandOff handOff;
    Shell shell;
    ServiceTrace trace;
    ScreenDisplays displays;
    // The order of these declarations matters. The later objects are handed the earlier ones by
    // reference or address, and locals are destroyed in reverse, so the manager goes first and the
    // stores after the popups and views.
    WebStores stores(data.path(), cache.path());
    PagePopups popups(&displays, clock, &stores);
    EnginePageViews views(stores, clock, nullptr, &popups);
    // The memory figure is 8 GiB. The cast to quint64 comes before the shift because 8 << 30 does
    // not fit in an int.
    PageManager manager(PageManager::Services{
        .settings = settings,
        .clock = clock,
        .dialogs = dialogs,
        .handOff = handOff,
        .shell = shell,
        .trace = trace,
        .views = views,
        .stores = stores,
        .iconFolder = data.filePath(QStringLiteral("Icons")),
        .loadsWebPages = true,
        .physicalMemory = quint64(8) << 30,
    });
    const PageEntry entry{QStringLiteral("p-1"), site.address({}, QStringLiteral("localhost")), QString(),
                          false, true};
    settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry})});
    // The cast is unchecked and relies on the manager getting its views from EnginePageViews.
    auto& opener = static_cast<WebPageView&>(manager.view(entry));
    QWidget* widget = opener.widget();
    // The size fits the click below: (180, 240) is the middle of a 360 by 480 view, and the
    // opener's body fills the whole view.
    widget->setGeometry(100, 100, 360, 480);
    widget->show();
    // The title is checked as well as the loading state, since a view that has not begun to load
    // could also report that it is not loading.
    if (!QTest::qWaitForWindowExposed(widget) ||
        !QTest::qWaitFor([&] { return !opener.isLoading() && opener.title() == u"opener"; }, 20000)) {
        std::fprintf(stderr, "the opener did not load\n");
        return 1;
    }
    // revealAfterLoad is in seconds.
    std::printf("popup from click to opaque (page loaded, then revealed after %.0f ms)\n",
                PagePopups::revealAfterLoad * 1000);
    // The first run is the cold one; runs 2 to 4 reuse the engine that is already running.
    for (int run = 1; run <= 4; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The opener is not reloaded between runs, so its counter goes on: run 3 waits for
        // "clicked 3".
        const QString counted = QStringLiteral("clicked %1").arg(run);
        // -1 means not seen yet. Each moment is stamped the first time a poll sees it, so the
        // values are as coarse as qWaitFor()'s polling. One that is still -1 at the end is printed
        // as such.
        qint64 clicked = -1;
        qint64 handled = -1;
        qint64 made = -1;
        qint64 loaded = -1;
        // A click lost by the server is sent again.
        const bool opaque = QTest::qWaitFor(
            [&] {
                // Clicks on the first poll, and again when the title has not changed more than
                // 2000 ms after the last click. Once the title matches, no more clicks are sent,
                // as another would open a second window.
                if (opener.title() != counted && (clicked < 0 || timer.elapsed() - clicked > 2000)) {
                    clicked = timer.elapsed();
                    // The view's focus proxy is the widget that takes the page's input, so the
                    // click goes there.
                    QTest::mouseClick(widget->focusProxy(), Qt::LeftButton, {}, QPoint(180, 240));
                }
                const QList<PopupWindow*> open = popups.popups();
                if (opener.title() == counted && handled < 0)
                    handled = timer.elapsed();
                if (!open.isEmpty() && made < 0)
                    made = timer.elapsed();
                if (!open.isEmpty() && loaded < 0 && !open.last()->view().isLoading() &&
                    open.last()->view().title() == u"sign in")
                    loaded = timer.elapsed();
                return !open.isEmpty() && open.last()->windowOpacity() >= 1;
            },
            20000);
        if (!opaque) {
            std::fprintf(stderr, "no window turned opaque\n");
            return 1;
        }
        // Taken before the wait below, which may go on for up to 10 seconds and must not count
        // towards this figure.
        const qint64 opaqueAfter = timer.elapsed();
        PopupWindow* last = popups.popups().last();
        // The window can turn opaque before a poll has seen its page loaded. This gives the page
        // more time, and keeps the earlier stamp if there is one.
        if (QTest::qWaitFor([&] { return !last->view().isLoading() && last->view().title() == u"sign in"; },
                            10000) &&
            loaded < 0)
            loaded = timer.elapsed();
        std::printf(
            "  %s: opaque after %lld ms (the page's click handler ran after %lld ms, the window was made "
            "after %lld ms, its page loaded after %lld ms)\n",
            run == 1 ? "cold" : "warm", opaqueAfter, handled, made, loaded);
        for (PopupWindow* window : popups.popups())
            window->close();
        // The list has to be empty before the next run, because a window left in it would be taken
        // for the new one and stamped at once.
        if (!QTest::qWaitFor([&] { return popups.popups().isEmpty(); }, 5000))
            return 1;
    }
    return 0;
}
