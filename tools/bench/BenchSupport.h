/*
 * Turns the Qt event loop by hand and parses Linux's /proc text, so a benchmark can wait and
 * measure from its own main(). The waits need a QCoreApplication. The report reads this process
 * first, then finds the web-engine processes and adds their figures, with an unreadable one
 * counting as 0. Nothing is kept between calls, so each report stands for its own moment.
 */
#pragma once
// What benchmarks share: waiting on the event loop, the median, a shell that keeps quiet, the
// 100 KB note the start benchmarks show, and the memory of the process and of the web engine's
// processes under it, from /proc.

#include "app/Environment/AppShell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition met in the last turn before the deadline still counts.
    return done();
}

// No time limit here: a future that never finishes holds the caller for good.
template <typename T> void waitFor(const QFuture<T>& future) {
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// Sorts its own copy. Needs at least one value; an even count gives the upper of the middle two,
// so 4 values give index 2, the third smallest.
inline double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A shell with the panel shown that records nothing.
class QuietShell final : public brindlet::AppShell {
public:
    void usage(const QString&, const brindlet::UsageLog::Fields&) override {}
    bool panelShown() const override { return true; }
    void closePanel(brindlet::PanelCloseReason) override {}
    brindlet::PanelHoldTracker* panelHolds() override { return nullptr; }
    QString columnTitle(const brindlet::ColumnID&) const override { return {}; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}
};

inline QString hundredKilobyteNote() {
    const QString section = QStringLiteral(
        "## Section\n\nSome **bold** text, some *italic*, a [link](https://example.org) and `code`.\n\n"
        "- [ ] a task\n- [x] a done task\n- a bullet\n\n");
    QString text;
    // Counts UTF-8 bytes, and adds whole sections, so the note may run past 102,400 bytes by less
    // than one section.
    while (text.toUtf8().size() < 100 * 1024)
        text += section;
    return text;
}

// A field of /proc/<pid>/<file> ("status" or "smaps_rollup") in kB; 0 when unreadable.
inline double kilobytes(const QString& pid, const char* file, const QByteArray& name) {
    QFile source(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(file)));
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    // For "VmRSS:" a line "VmRSS: 2048 kB" leaves "2048 kB", whose first word gives 2048. The
    // colon matters: "Pss" alone would also match "Pss_Anon:".
    for (const QByteArray& line : source.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The QtWebEngineProcess descendants of this process (the zygote's children included).
inline QStringList webEngineProcesses() {
    QHash<QString, QString> parents;
    QStringList engines;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name in parentheses may itself hold spaces or brackets, so the split starts after
        // the last ')': field 0 is the state, field 1 the parent's id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(entry, QString::fromLatin1(fields[1]));
        // The kernel cuts process names to 15 characters, hence the shortened one.
        if (line.contains("(QtWebEngineProc"))
            engines.append(entry);
    }
    const QString own = QString::number(QCoreApplication::applicationPid());
    QStringList found;
    // Climbs from parent to parent, so indirect children count too; it gives up at process 1 or at
    // a parent not in the map.
    for (const QString& engine : engines)
        for (QString pid = parents.value(engine); !pid.isEmpty() && pid != u"1"; pid = parents.value(pid))
            if (pid == own) {
                found.append(engine);
                break;
            }
    return found;
}

inline QString mapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = maps.readAll();
    const auto state = [&all](const char* part) {
        return all.contains(part) ? QStringLiteral("mapped") : QStringLiteral("not mapped");
    };
    return QStringLiteral("QtWebEngine %1, GL driver %2").arg(state("libQt6WebEngineCore"), state("_dri.so"));
}

// One line for this process, and one for it with its web-engine processes.
inline void report(const char* when) {
    const QString self = QStringLiteral("self");
    const double rss = kilobytes(self, "status", "VmRSS:");
    // PSS divides each shared page among the processes mapping it, so the sum below doesn't count
    // it repeatedly, as the resident sum does.
    const double pss = kilobytes(self, "smaps_rollup", "Pss:");
    std::printf("%s: resident %.1f MiB (peak %.1f MiB), PSS %.1f MiB; %s\n", when, rss / 1024,
                kilobytes(self, "status", "VmHWM:") / 1024, pss / 1024, qPrintable(mapped()));
    double allRss = rss;
    double allPss = pss;
    const QStringList engines = webEngineProcesses();
    for (const QString& pid : engines) {
        allRss += kilobytes(pid, "status", "VmRSS:");
        allPss += kilobytes(pid, "smaps_rollup", "Pss:");
    }
    std::printf("  with its %lld web-engine processes: resident %.1f MiB, PSS %.1f MiB\n",
                static_cast<long long>(engines.size()), allRss / 1024, allPss / 1024);
}

} // namespace bench
