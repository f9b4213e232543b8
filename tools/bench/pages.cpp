// Web page columns on the real engine, with a site on the loopback: the resident (RSS) and
// proportional (PSS) memory of this process and of its web-engine processes with 0, 1 and 3 live
// pages and back at 1, beside a bare QWebEngineView on the same page (this program again, with
// --bare); and the time from showing a page column to its first paint, cold and warm. Run under
// xvfb-run (or in a session), as root with QTWEBENGINE_DISABLE_SANDBOX=1.
#include "LoopbackSite.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Pages/PageColumnController.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/MainClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Web/WebStores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

using namespace brindlet;
using brindlet::test::LoopbackSite;

namespace {

// A mail-like page of 300 lines at every address.
LoopbackSite mailSite() {
    // The handler ignores the request, so the addresses used below (1 to 4 for the columns, 9 for
    // the bare view) give the same markup and their memory figures can be compared. The h1
    // background #1a73e8 is also the colour untilPainted() looks for: change both together.
    return LoopbackSite([](const LoopbackSite::Request&, const LoopbackSite::Reply& reply) {
        QByteArray page = "<html><head><title>Site</title><style>body{font:14px sans-serif}"
                          "h1{background:#1a73e8;color:white;padding:20px}</style></head><body>"
                          "<h1>Inbox</h1>";
        for (int i = 0; i < 300; ++i)
            page += "<p>Message " + QByteArray::number(i) + ": a line of ordinary mail text.</p>";
        page += "</body></html>";
        reply(LoopbackSite::page(page));
    });
}

// Stands in for the application around the page manager, as no panel exists here. It reports the
// panel as shown, titles a column by its raw ID and ignores the other requests.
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

// Maps each process ID to its parent's, read from /proc as one snapshot. A process that ends
// between the listing and the read is left out.
QHash<qint64, qint64> parents() {
    QHash<qint64, qint64> parent;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // split starts after the last one. For "42 (a b) S 7 ..." it sees "S 7 ...", and field 1
        // is the parent, 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parent.insert(pid, fields[1].toLongLong());
    }
    return parent;
}

// Kilobytes of "Rss:" and "Pss:" of one process.
std::pair<qint64, qint64> memory(qint64 pid) {
    // If the rollup can't be opened, because the process has ended or access is denied, both
    // figures stay 0.
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    qint64 rss = 0;
    qint64 pss = 0;
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2 && parts[0] == "Rss:")
                rss = parts[1].toLongLong();
            if (parts.size() >= 2 && parts[0] == "Pss:")
                pss = parts[1].toLongLong();
        }
    return {rss, pss};
}

// Prints one row of memory figures: this process by itself, then the sum over its descendants. RSS
// counts a shared page in full in each process, so the summed RSS overstates; PSS splits shared
// pages among their users, which is why the total is made of PSS alone.
void report(const char* label) {
    // Let the renderers settle and free what they will.
    QEventLoop settle;
    // An event loop rather than a sleep, so that this process goes on handling events during the
    // three seconds.
    QTimer::singleShot(3000, &settle, &QEventLoop::quit);
    settle.exec();
    const QHash<qint64, qint64> parent = parents();
    const qint64 self = getpid();
    const auto [appRss, appPss] = memory(self);
    qint64 engineRss = 0;
    qint64 enginePss = 0;
    int engines = 0;
    for (auto it = parent.begin(); it != parent.end(); ++it) {
        // Climbs from the process towards the root. With self 100, 200 its child and 300 a child
        // of 200, starting at 300 goes 200, then 100, and counts. A chain that reaches 1, or an
        // ancestor not in the snapshot (0), belongs to another tree. This process starts above
        // itself, so it isn't added to the engine's sum.
        qint64 up = it.value();
        while (up > 1 && up != self)
            up = parent.value(up, 0);
        if (up != self)
            continue;
        const auto [rss, pss] = memory(it.key());
        engineRss += rss;
        enginePss += pss;
        ++engines;
    }
    std::printf("%-22s app RSS %7.1f MB PSS %7.1f MB | engine (%d processes) RSS %7.1f MB PSS %7.1f MB | "
                "total PSS %7.1f MB\n",
                label, appRss / 1024.0, appPss / 1024.0, engines, engineRss / 1024.0, enginePss / 1024.0,
                (appPss + enginePss) / 1024.0);
    std::fflush(stdout);
}

// Waits until the widget shows the page's blue heading; answers the milliseconds it took.
double untilPainted(QWidget& widget, const QElapsedTimer& since) {
    // The widget is grabbed every 5 ms and one pixel, halfway across and 25 down, is compared
    // exactly with the heading's colour. The time is taken after the grab, so it includes the
    // grab's cost and up to one interval of waiting.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    double took = -1;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const QImage image = widget.grab().toImage();
        if (!image.isNull() && image.width() > 10 && image.height() > 30 &&
            image.pixelColor(image.width() / 2, 25) == QColor(0x1a, 0x73, 0xe8)) {
            took = since.nsecsElapsed() / 1e6;
            loop.quit();
        }
        // Gives up after 30 seconds; the answer is then -1, which the caller prints as it is.
        if (since.elapsed() > 30000)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return took;
}

// The baseline, run in a process of its own so that report() counts just the engine processes this
// view needs. The view has the 400 by 700 size of a page column.
int bare(const QString& address) {
    report("bare, no view");
    QWebEngineView view;
    view.resize(400, 700);
    view.show();
    QEventLoop loaded;
    // Connected before the load starts, so the signal can't be missed. It also comes for a failed
    // load, which ends the wait as well.
    QObject::connect(&view, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    view.load(QUrl(address));
    loaded.exec();
    report("bare, 1 view");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const LoopbackSite site = mailSite();
    // The measuring run starts this program again with --bare and then the address, so the address
    // is the last argument.
    if (app.arguments().contains(QStringLiteral("--bare")))
        return bare(app.arguments().last());

    // Temporary folders keep the user's own profile and cache out of the figures. They are
    // declared before the stores and so are removed after the stores are destroyed.
    QTemporaryDir data;
    QTemporaryDir cache;
    SettingsStore settings{SettingsDocument(), nullptr};
    MainClock& clock = MainClock::shared();
    ScriptedDialogs dialogs;
    InMemoryHandOff handOff;
    Shell shell;
    ServiceTrace trace;
    WebStores stores(data.path(), cache.path());
    EnginePageViews views(stores, clock, nullptr);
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
    QList<PageColumn> columns;
    for (int i = 1; i <= 4; ++i)
        columns.append(PageColumn(
            QStringLiteral("c-%1").arg(i),
            {PageEntry{QStringLiteral("p-%1").arg(i), site.address(QString::number(i)), {}, false, true}}));
    // The columns and the limit of three are in the settings before the manager starts.
    settings.set(Setting::pageColumns(), columns);
    settings.set(Setting::pagesKeepRunning(), qint64(3));
    manager.start();
    report("pages, none live");

    QWidget window;
    window.resize(1600, 700);
    window.show();
    // Keeps the shown controllers alive until the end of main; without it each would go when
    // show() returns, and the next figures would not be of live pages. Declared after the window,
    // it is destroyed before it.
    std::vector<std::shared_ptr<PageColumnController>> shown;
    const auto show = [&](int n) {
        auto column =
            std::make_shared<PageColumnController>(manager, settings, shell, QStringLiteral("c-%1").arg(n));
        QWidget* body = column->view();
        body->setGeometry((n - 1) * 400, 0, 400, 700);
        // The clock starts once the controller and its view exist, so the figure covers putting
        // the view into the window, showing it and painting, but not their construction.
        QElapsedTimer since;
        since.start();
        body->setParent(&window);
        // setParent() hides a widget, so it must be shown again afterwards.
        body->show();
        const double painted = untilPainted(*body, since);
        shown.push_back(column);
        return painted;
    };
    // Cold is the first page shown in this process, warm the second, with the first still held.
    // The third is shown for its memory, and its time is dropped.
    const double cold = show(1);
    report("pages, 1 live");
    const double warm = show(2);
    show(3);
    report("pages, 3 live");
    // Lowers the limit and has the manager apply it, naming the page of the column shown last,
    // before the memory is measured again.
    settings.set(Setting::pagesKeepRunning(), qint64(1));
    manager.enforceLimit(QStringLiteral("p-3"));
    report("pages, back at 1 live");
    std::printf("first paint of a page column: cold %.0f ms, warm %.0f ms\n", cold, warm);
    // Flushed before the child starts, because the child writes to the same output and its rows
    // should come after these.
    std::fflush(stdout);

    QProcess bareRun;
    bareRun.setProcessChannelMode(QProcess::ForwardedChannels);
    bareRun.start(app.applicationFilePath(), {QStringLiteral("--bare"), site.address(QStringLiteral("9"))});
    // The child loads its page from the site held by this process, so events are handled between
    // short waits instead of blocking until it ends.
    while (!bareRun.waitForFinished(100))
        QCoreApplication::processEvents();
    return 0;
}
