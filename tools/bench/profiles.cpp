// The profile manager's own work for a switch between two profiles that own all four areas
// (seven arrangement settings and the 25 settings of the areas), on an in-memory settings store
// with no panel behind it. Argument: rounds (201).
#include "core/Profiles/Profiles.h"
#include "app/Profiles/InMemoryProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Settings/Setting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace brindlet;

namespace {

Profile owningAll(const QString& id, int seed) {
    Profile profile;
    profile.id = id;
    profile.name = id;
    profile.own = {ProfileArea::files, ProfileArea::notes, ProfileArea::calendar, ProfileArea::pages};
    // The number runs on over the settings, so each gets its own value. With 32 settings, seed 0
    // gives 0 to 31 and seed 100 gives 100 to 131: the ranges don't meet, and a switch has real
    // changes to write. Keep seeds further apart than the number of settings.
    int n = seed;
    for (const QString& name : Profiles::arrangementSettings() | profile.ownSettings())
        profile.values.insert(name,
                              JSONValue(JSONValue::Array{JSONValue(QStringLiteral("value %1").arg(n++))}));
    // Replaces any numbered value with a real column ID, the same in both profiles.
    profile.values.insert(QStringLiteral("columns.visible"), JSONValue(JSONValue::Array{JSONValue("notes")}));
    return profile;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Text that isn't a number reads as 0 and is raised to one round, so the list of times is
    // never empty.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 201;

    InMemoryProfileHost host;
    host.screens = {[] {
        DisplayInfo display;
        display.frame = QRectF(0, 0, 1512, 982);
        return display;
    }()};
    Profile standard = owningAll(Profiles::defaultID, 0);
    standard.name = Profiles::standardDefaultName;
    // The profiles are stored before the manager starts.
    host.store.set(Setting::profiles(), QList<Profile>{standard, owningAll(QStringLiteral("pr-work"), 100)});
    ProfileManager manager(host);
    manager.start();

    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        // Alternates, so that no round asks for the profile the round before chose.
        const QString target = i % 2 ? Profiles::defaultID : QStringLiteral("pr-work");
        QElapsedTimer timer;
        timer.start();
        manager.switchTo(target, true);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Emptied outside the timed part, so the record of calls doesn't grow from round to round.
        host.calls.clear();
    }
    std::ranges::sort(times);
    QTextStream(stdout) << "switch, two profiles owning all four areas (32 keys): median "
                        << times[times.size() / 2] << " ms, slowest " << times.back() << " ms over " << rounds
                        << " switches\n";
    return 0;
}
