// The tool panes of the settings window: switching to each pane in a shown window, with its view
// made anew and with its view kept; one drag step of the Pages pane's list over 64 page columns;
// and the never-keep list of 20 desktop-entry ids resolved as the Clipboard pane draws it. Run
// under xvfb-run (or in a session). Argument: rounds (51).
#include "app/Calendar/CalendarPane.h"
#include "app/Calendar/CalendarPaneModel.h"
#include "app/Calendar/CalendarService.h"
#include "app/Clipboard/ClipboardPane.h"
#include "app/Clipboard/ClipboardPaneModel.h"
#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Files/FilesPane.h"
#include "app/Files/FilesPaneModel.h"
#include "app/Notes/NotesPane.h"
#include "app/Notes/NotesPaneModel.h"
#include "app/Pages/PageColumnsList.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesPane.h"
#include "app/Pages/PagesPaneModel.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsRootView.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/BuildInfo.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Clipboard/PasteboardRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/MainClock.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/Headless/Headless.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Web/WebStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <algorithm>
#include <vector>

using namespace brindlet;

namespace {

// The least an AppShell can be for the PageManager below: no panel is shown, there is no hold
// tracker, requests do nothing, and a column's title is the raw text of its id.
class Shell final : public AppShell {
public:
    void usage(const QString&, const UsageLog::Fields&) override {}
    bool panelShown() const override { return false; }
    void closePanel(PanelCloseReason) override {}
    PanelHoldTracker* panelHolds() override { return nullptr; }
    QString columnTitle(const ColumnID& id) const override { return id.rawValue; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}
};

// Sorts its own copy, so callers keep their order. The vector must not be empty. An even count
// gives the upper of the two middle values: 204 times give index 102.
double median(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// Hands the round's index to the work, so that each round can do something different, as the drag
// below does. Storing the result falls outside the measured time.
template <typename Work> std::vector<double> timed(int rounds, Work work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Headless::setOn(true);
    // Text that is no number makes atoi return 0, which is raised to 1. With at least one round no
    // list of times is empty, as median() and max_element need.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    QTextStream out(stdout);

    // The objects from here on are passed by address or reference to the models further down.
    // Locals are destroyed in reverse order, so what is used must be declared before its users.
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    MainClock& clock = MainClock::shared();
    Shell shell;
    ServiceTrace trace;
    InMemoryHandOff handOff;
    QTemporaryDir data;
    QTemporaryDir cache;

    // The same twelve tabs serve both the Files and the Notes pane, so that their figures can be
    // compared.
    QList<FolderReference> tabs;
    for (int i = 0; i < 12; ++i)
        tabs.append({QStringLiteral("T%1").arg(i), QStringLiteral("Folder %1").arg(i), QByteArray("/srv/f"),
                     QStringLiteral("/srv/folder%1").arg(i)});
    settings.set(Setting::folderTabs(), tabs);
    settings.set(Setting::notesFolderTabs(), tabs);
    // Brings the list to exactly 20 entries however many defaults there are. With 6 defaults the
    // loop would add Vault6 to Vault19; with 25 it would add none and mid() would cut the list to
    // 20.
    QStringList never = PasteboardRules::defaultSensitiveApps();
    for (int i = int(never.size()); i < 20; ++i)
        never.append(QStringLiteral("org.example.Vault%1").arg(i));
    settings.set(Setting::clipboardSensitiveApps(), never.mid(0, 20));

    // The services are given by position, so their order must match the struct's. The empty braces
    // leave the remaining ones at their default values.
    FilesPaneModel files({&settings,
                          &dialogs,
                          QStringLiteral("/data/Files"),
                          QDir::homePath(),
                          [](const QString&) {},
                          {},
                          {},
                          {},
                          {}});
    NotesPaneModel notes({&settings,
                          &dialogs,
                          QStringLiteral("/data/Notes"),
                          QDir::homePath(),
                          [](const QString&) {},
                          {},
                          {},
                          {}});
    ClipboardPaneModel::Services clipboardServices;
    clipboardServices.settings = &settings;
    clipboardServices.dialogs = &dialogs;
    clipboardServices.clock = &clock;
    clipboardServices.apps = ApplicationIndex::shared();
    ClipboardPaneModel clipboard(clipboardServices);

    const CalendarMath calendarMath(QTimeZone::systemTimeZone(), Qt::Monday, 4);
    FakeCalendarSource source(clock, calendarMath);
    CalendarService service(source, settings, {});
    service.start();
    CalendarPaneModel calendar(service, settings, ApplicationIndex::shared());

    WebStores stores(data.path(), cache.path());
    EnginePageViews views(stores, clock, nullptr);
    // The memory size is a fixed 16 GiB (16 shifted left by 30 bits, 17179869184 bytes) rather
    // than the machine's own, and the Pages model below gets the same figure. The cast comes
    // before the shift because the result does not fit in 32 bits.
    PageManager pages(PageManager::Services{
        .settings = settings,
        .clock = clock,
        .dialogs = dialogs,
        .handOff = handOff,
        .shell = shell,
        .trace = trace,
        .views = views,
        .stores = stores,
        .iconFolder = data.filePath(QStringLiteral("Icons")),
        .loadsWebPages = false,
        .physicalMemory = quint64(16) << 30,
    });
    // 64 columns of one page each, with the ids c-0 to c-63 and p-0 to p-63. The drag at the end
    // refers to p-0, so the ids must stay in step with it.
    QList<PageColumn> columns;
    for (int i = 0; i < 64; ++i)
        columns.append(
            PageColumn(QStringLiteral("c-%1").arg(i),
                       {PageEntry{QStringLiteral("p-%1").arg(i),
                                  QStringLiteral("https://site%1.example").arg(i), QString(), false, true}}));
    settings.set(Setting::pageColumns(), columns);
    PagesPaneModel pagesModel({&settings, &dialogs, &pages, {}, {}, quint64(16) << 30});

    // Each factory makes a new widget over a model that lives in main. Making a pane anew
    // therefore costs the widget and its layout, while the model and its data stay. No factory is
    // set for General, which serves only as the place to switch from.
    SettingsPaneList::Views paneViews;
    paneViews.files = [&](SettingsNavigation& n) -> QWidget* { return new FilesPane(files, settings, n); };
    paneViews.notes = [&](SettingsNavigation& n) -> QWidget* { return new NotesPane(notes, settings, n); };
    paneViews.clipboard = [&](SettingsNavigation& n) -> QWidget* {
        return new ClipboardPane(clipboard, settings, n);
    };
    paneViews.calendar = [&](SettingsNavigation& n) -> QWidget* {
        return new CalendarPane(calendar, settings, n);
    };
    paneViews.pages = [&](SettingsNavigation& n) -> QWidget* { return new PagesPane(pagesModel, n); };
    const BuildInfo build(DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet"),
                          QStringLiteral("1.0"), QStringLiteral("1"));
    // A fixed display size, so that the layout does not depend on the desktop the bench runs on.
    const std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
    SettingsWindowController window({settings, trace, build, *displays}, SettingsPaneList::make(paneViews));
    // Shown and its events handled before anything is timed, so the window's own first appearance
    // is not charged to the first pane.
    window.show(false);
    QCoreApplication::processEvents();

    const QStringList panes{QStringLiteral("files"), QStringLiteral("notes"), QStringLiteral("clipboard"),
                            QStringLiteral("calendar"), QStringLiteral("pages")};
    // From the General pane to `pane`: selected, laid out and painted.
    const auto switchTo = [&](const QString& pane) {
        // The return to General is finished, layout and paint included, before the timer starts.
        // Otherwise its leftover events would be counted as part of the switch to the pane.
        window.select(QStringLiteral("general"));
        QCoreApplication::processEvents();
        window.window()->repaint();
        QElapsedTimer timer;
        timer.start();
        window.select(pane);
        // Handles the layout requests and other events that the selection posted. repaint() then
        // paints at once, where update() would only queue a paint that could fall after the timer
        // is read.
        QCoreApplication::processEvents();
        window.window()->repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // Takes the times in the order they were measured; median() sorts a copy, and the worst is
    // searched for separately.
    const auto figures = [](std::vector<double> times) {
        return QStringLiteral("median %1 ms, worst %2 ms")
            .arg(median(times), 0, 'f', 2)
            .arg(*std::ranges::max_element(times), 0, 'f', 2);
    };
    out << "Switching from General to a pane, laid out and painted (" << rounds
        << " rounds, 12 folder tabs, 64 pages).\n"
        << "  made anew: the pane's view made at each switch, as the first visit (and every switch, "
           "before views were kept) does\n"
        << "  kept: the view made once and shown again\n";
    for (const QString& pane : panes) {
        std::vector<double> anew;
        for (int i = 0; i < rounds; ++i) {
            // The rebuild happens outside the time that switchTo() measures, so the figure covers
            // making the pane's view but not discarding the old ones.
            window.rootView()->rebuild();
            anew.push_back(switchTo(pane));
        }
        // Must follow the loop above: its last round left the pane's view made, so even the first
        // round here finds a view to show again.
        std::vector<double> kept;
        for (int i = 0; i < rounds; ++i)
            kept.push_back(switchTo(pane));
        out << "  " << pane << ": made anew " << figures(anew) << "; kept " << figures(kept) << "\n";
    }

    // A second list over the same pages model, shown as a window of its own outside the settings
    // window. It gets the full height it asks for at a width of 540.
    PageColumnsList list(pagesModel);
    list.resize(540, list.heightForWidth(540));
    list.show();
    QCoreApplication::processEvents();
    // The updates belong between begin() and end(), and only they are timed.
    list.begin(QStringLiteral("p:p-0"));
    // Each step moves on by 3, so no two updates are alike and none can be answered as unchanged.
    // With the default 51 rounds there are 204 steps, at 3, 6 and so on up to 612.
    const auto steps = timed(rounds * 4, [&](int i) { list.update(3.0 * (i + 1), false); });
    list.end();
    out << "One drag step of the page list over 64 columns: median " << median(steps) << " ms, slowest "
        << *std::ranges::max_element(steps) << " ms\n";

    // One call before the timing, so that work done only on first use does not count. The figure
    // is for the repeated resolving that a redraw brings.
    clipboard.sensitiveApps();
    const auto resolved = timed(rounds, [&](int) { clipboard.sensitiveApps(); });
    out << "Twenty never-keep entries resolved: median " << median(resolved) << " ms\n";
    return 0;
}
