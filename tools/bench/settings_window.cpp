// The settings window with its General pane: from the gear's click to the first paint (a window
// made on the spot and a prewarmed one), switching panes, and the rebuild after a change of text
// size. Run with QT_QPA_PLATFORM=offscreen (or on a desktop).
#include "app/Environment/ServiceTrace.h"
#include "app/Settings/GeneralPane.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace brindlet;

namespace {

// Collects the times of one kind of run. They stay in the order measured until print() sorts them
// in place, so ms.first() is the earliest run only before that.
struct Figures {
    QList<double> ms;
    void add(const QElapsedTimer& timer) { ms << double(timer.nsecsElapsed()) / 1e6; }
    // Needs at least one run. For an even count the median is the upper of the two middle values:
    // index 3 of 6, index 5 of 10.
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%s: median %.2f ms, max %.2f ms (%lld runs)\n", what, ms[ms.size() / 2], ms.last(),
                    qint64(ms.size()));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings(SettingsDocument({{"general.welcomeShown", true}}), nullptr, clock);
    ScriptedDialogs dialogs;
    const BuildInfo build(DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.dev"),
                          QStringLiteral("0.9"), QStringLiteral("412"));
    GeneralPaneModel model(GeneralPaneModel::Services(settings, dialogs, build));
    ShortcutsPaneModel shortcut(settings, nullptr, {});
    auto displays = Displays::make(QSizeF(1512, 982), false);
    // Each call makes a separate window over the same settings and models, so rounds differ only
    // in the window. Only General gets a factory, which is why "profiles" can stand for an empty
    // pane further down.
    const auto makeWindow = [&] {
        SettingsPaneList::Views views;
        views.general = [&](SettingsNavigation& navigation) {
            return new GeneralPane(navigation, model, &shortcut);
        };
        return std::make_unique<SettingsWindowController>(
            SettingsWindowController::Services{settings, trace, build, *displays},
            SettingsPaneList::make(views));
    };

    // Made on the click: the first one in the process, then again with warm caches.
    Figures cold;
    // The window is destroyed at the end of each round, after its time was taken, so closing it is
    // not counted. The first round is printed on its own but also stays among the six, and can be
    // their maximum.
    for (int round = 0; round < 6; ++round) {
        QElapsedTimer timer;
        timer.start();
        auto window = makeWindow();
        window->show(false);
        window->window()->repaint();
        cold.add(timer);
        if (round == 0)
            std::printf("first window of the process: %.2f ms\n", cold.ms.first());
    }
    cold.print("click to first paint, window made on the click");

    // Made and laid out before any timing but not shown, as a prewarmed window is when the click
    // comes.
    auto window = makeWindow();
    window->layoutIfNeeded();
    Figures warm;
    for (int round = 0; round < 10; ++round) {
        // Hiding and the events it causes are finished before the timer starts, so that each round
        // begins from a hidden, idle window.
        window->window()->hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window->select(QStringLiteral("general"));
        window->show(false);
        window->window()->repaint();
        warm.add(timer);
    }
    warm.print("click to first paint, prewarmed window");

    Figures toEmpty;
    Figures toGeneral;
    for (int round = 0; round < 10; ++round) {
        // The two switches alternate so that each really changes the pane: the loop above left
        // General selected, and each round goes to the empty pane and back.
        for (Figures* figures : {&toEmpty, &toGeneral}) {
            QElapsedTimer timer;
            timer.start();
            window->select(figures == &toEmpty ? QStringLiteral("profiles") : QStringLiteral("general"));
            // Paints at once, which puts the paint inside the measured time instead of leaving it
            // to a later event.
            window->window()->repaint();
            figures->add(timer);
        }
    }
    toEmpty.print("switching to an empty pane");
    toGeneral.print("switching to General (its sections made anew)");

    Figures rebuild;
    for (int round = 0; round < 10; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Alternates between two sizes, so that from the second round on each set differs from the
        // one before. Setting the same size again would leave nothing to rebuild.
        settings.set(Setting::textSize(), round % 2 == 0 ? TextSize::large : TextSize::standard);
        // The rebuild waits for the next turn of the event loop.
        QCoreApplication::processEvents();
        window->window()->repaint();
        rebuild.add(timer);
    }
    rebuild.print("text-size rebuild to paint");
    return 0;
}
