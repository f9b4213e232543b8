// Types a search into the clipboard column over 10,000 clips and prints, per keystroke, the time
// until the list shows the result and how long the main thread was held. Target: 16 ms.
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipboardColumnView.h"
#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace brindlet;

namespace {

const QStringList words{QStringLiteral("clipboard"), QStringLiteral("panel"),    QStringLiteral("note"),
                        QStringLiteral("Straße"),    QStringLiteral("function"), QStringLiteral("return"),
                        QStringLiteral("meeting"),   QStringLiteral("café"),     QStringLiteral("invoice"),
                        QStringLiteral("address"),   QStringLiteral("quick"),    QStringLiteral("brown")};

// About 1 kB of text on average, a few long ones.
QString text(QRandomGenerator& random, int index) {
    // Every hundredth clip, from index 0 on, gets the long text; the others ask for 20 to 2,019
    // characters, as bounded() leaves out its upper limit.
    const int length = index % 100 == 0 ? 50'000 : 20 + int(random.bounded(2000));
    QString result;
    // Whole words are added until the length is reached, so a text can run over by part of a word
    // and its separator. The separator is a line break one time in eight.
    while (result.size() < length)
        result += words[random.bounded(int(words.size()))] + QLatin1Char(random.bounded(8) ? ' ' : '\n');
    return result;
}

// Takes a copy, so the caller's samples keep their order. The list must not be empty; with an even
// count this is the upper of the two middle values, for 24 samples the thirteenth smallest.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings(SettingsDocument(), nullptr, clock);
    InMemoryPasteboard pasteboard;
    ScriptedDialogs dialogs;
    ClipboardService service({trace, settings, clock, pasteboard, nullptr, nullptr, {}, false},
                             std::make_unique<ClipStore>(folder.path()));
    service.start();
    // The store's own load has to be over before the history is replaced below, and it needs the
    // event loop turning to be noticed here.
    while (!service.isLoaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A fixed seed, so that runs search the same texts and their times can be compared.
    QRandomGenerator random(16);
    QList<Clip> clips;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < 10'000; ++i) {
        Clip clip;
        clip.id = QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0'));
        // One minute apart: the last clip lies 9,999 minutes, just under seven days, after the
        // first.
        clip.created = clip.used = start.addSecs(i * 60);
        clip.text = text(random, i);
        // The id stands in for a real hash. It differs for each clip, so no two look like copies
        // of the same content.
        clip.contentHash = clip.id;
        // Counted in UTF-8, which is longer than text.size() wherever "Straße" or "café" occurs.
        clip.byteCount = ClipHistory::utf8Length(clip.text);
        clips.prepend(clip);
    }
    // Made at once, newest first: adding clips one by one trims the whole history each time.
    service.history() = ClipHistory(clips, 10'000, false);
    ClipboardController controller({service, settings, dialogs, nullptr, nullptr, nullptr, {}});
    ClipboardColumnView* view = controller.columnView();
    view->resize(340, 700);
    view->show();
    QCoreApplication::processEvents();
    out << "clips: " << service.history().clips().size()
        << ", searched bytes: " << service.history().searchSize({}) << "\n";

    std::vector<double> shown;
    std::vector<double> held;
    // Twelve characters each, so 24 samples in all. The first is typed as "cafe" while the clips
    // hold "café".
    for (const QString& query : {QStringLiteral("meeting cafe"), QStringLiteral("invoice addr")}) {
        view->searchField()->clear();
        QCoreApplication::processEvents();
        for (qsizetype length = 1; length <= query.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            // Sets the whole prefix at once, so the third step of "meeting cafe" puts "mee" in the
            // field. The time taken right after it covers only what runs before setText() returns.
            view->searchField()->setText(query.left(length));
            held.push_back(double(timer.nsecsElapsed()) / 1e6);
            while (controller.isSearching())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // One more turn after the search is over, for the events it left posted. The timer was
            // not restarted, so the shown time includes the held time.
            QCoreApplication::processEvents();
            shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    out << "keystrokes: " << shown.size() << "\n";
    out << "main thread held per keystroke: median " << median(held) << " ms, most "
        << *std::ranges::max_element(held) << " ms\n";
    out << "keystroke to list shown: median " << median(shown) << " ms, most "
        << *std::ranges::max_element(shown) << " ms\n";
    return 0;
}
