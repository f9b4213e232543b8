// From Super+2 in the open panel to the panel laid out again for that profile and painted: the
// test mode's application with temporary XDG folders and no pages; "default" shows Files and
// Notes, "work" shows Calendar, and each round switches to the other. Run under xvfb-run (or in a
// session). Argument: rounds (41).
#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/Panel/PanelController.h"
#include "core/LaunchOptions.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Desktop/DisplayPlatform.h"
#include "platform/Dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindlet;

namespace {

// Builds the JSON form of a visible-columns setting, keeping the order given.
JSONValue columns(std::initializer_list<const char*> ids) {
    JSONValue::Array array;
    for (const char* id : ids)
        array.append(JSONValue(QString::fromLatin1(id)));
    return array;
}

// Runs the event loop until `done` or five seconds pass.
bool spinUntil(const std::function<bool()>& done) {
    // The condition is tested before each pass and once more at the end, so a change made by the
    // last pass still counts. Events are handled without sleeping when none are pending, which
    // lets a change be noticed at once. The limit is checked between passes, so a long handler can
    // overrun it.
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Must come before the display platform and the application are set up, since they may read
    // these variables. Each folder is for the owner alone, as the XDG rules demand of the runtime
    // directory.
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QDir(home.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    }
    if (const auto problem = DisplayPlatform::prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }
    QApplication application(argc, argv);
    // Otherwise closing the last window could end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 41;
    const BuildInfo build = BuildInfo::current(DistributionChannel::direct);
    LaunchOptions options;
    options.testMode = true;
    Dialogs::install(Dialogs::make(options));
    AppDelegate delegate(build, options, {}, nullptr);
    // Connected before launching starts. The exec() below runs until the application reports that
    // it has launched; from then on main turns the event loop itself, through spinUntil() and
    // processEvents().
    QObject::connect(&delegate, &AppDelegate::launched, [] { QApplication::exit(0); });
    delegate.applicationDidFinishLaunching();
    QApplication::exec();
    AppController* app = delegate.controller();
    if (!app) {
        std::fprintf(stderr, "the application did not start\n");
        return 2;
    }

    SettingsStore& settings = app->settings();
    Profile standard = Profiles::standardDefault();
    standard.values.insert(Setting::visibleColumns().name(), columns({"files", "notes"}));
    Profile work;
    work.id = QStringLiteral("pr-work0000");
    work.name = QStringLiteral("Work");
    work.values.insert(Setting::visibleColumns().name(), columns({"calendar"}));
    settings.set(Setting::profiles(), QList<Profile>{standard, work});
    // The live arrangement matches the default profile's from the start, so the first switch, to
    // work, is a real change from two columns to one.
    settings.set(Setting::visibleColumns(), QStringList{QStringLiteral("files"), QStringLiteral("notes")});

    app->panel().open(PanelOpenReason::shortcut);
    if (!spinUntil([app] { return app->panel().state() == PanelController::State::open; })) {
        std::fprintf(stderr, "the panel did not open\n");
        return 2;
    }
    QWidget* panel = nullptr;
    // The window is found among the top-level widgets by its object name, so renaming that object
    // stops the benchmark here.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"panel")
            panel = widget;
    if (!panel) {
        std::fprintf(stderr, "no panel window\n");
        return 2;
    }

    std::vector<double> times;
    std::vector<double> switchTimes;
    std::vector<double> layoutTimes;
    for (int i = 0; i < rounds; ++i) {
        // Even rounds press 2 for work, odd rounds 1 for default. Starting from default, each
        // round therefore changes the profile; pressing the number of the active one would time
        // nothing.
        const int number = i % 2 ? 1 : 2;
        const QString target = number == 2 ? work.id : Profiles::defaultID;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + number, Qt::MetaModifier, QString::number(number));
        QElapsedTimer timer;
        timer.start();
        // Delivered directly and synchronously to the focused widget, or to the panel if none has
        // focus, so the time of the window system is not included.
        QCoreApplication::sendEvent(panel->focusWidget() ? panel->focusWidget() : panel, &press);
        // The switch, then whatever it queued (layout requests, the columns' refresh), then a paint.
        const bool switched = spinUntil([&] { return settings.value(Setting::activeProfile()) == target; });
        // Three readings of one clock: the setting has changed, the queued work is done, the panel
        // is painted. The middle figure printed at the end is the second less the first.
        const double switchedAt = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double laidOutAt = double(timer.nsecsElapsed()) / 1e6;
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it out of the time.
        panel->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Checked after the readings, so a missed switch costs the five seconds of spinUntil() and
        // then ends the run without printing figures.
        if (!switched) {
            std::fprintf(stderr, "Super+%d did not switch\n", number);
            return 1;
        }
        // The first round is the cold one.
        if (i > 0) {
            times.push_back(ms);
            switchTimes.push_back(switchedAt);
            layoutTimes.push_back(laidOutAt - switchedAt);
        }
        // Clears what the paint left behind outside the timed part, so it isn't charged to the
        // next round.
        QCoreApplication::processEvents();
    }
    // Each list is sorted by itself, so the medians may come from different rounds and need not
    // add up.
    std::ranges::sort(times);
    std::ranges::sort(switchTimes);
    std::ranges::sort(layoutTimes);
    std::printf("of which the key to the switch made: median %.2f ms; what it queued: median %.2f ms\n",
                switchTimes[switchTimes.size() / 2], layoutTimes[layoutTimes.size() / 2]);
    std::printf("Super+number to the relaid, painted panel (warm): median %.2f ms, slowest %.2f ms over %zu "
                "switches\n",
                times[times.size() / 2], times.back(), times.size());
    return 0;
}
