// Reads this build's crash reports from a folder of 200 payloads, each with a 40-frame stack
// of which a few frames are ours, off the main thread as the feedback form does, and prints the
// median and the slowest of the runs. Usage: bench_crash_reports [runs]
#include "platform/Crash/CrashReportFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace brindlet;

namespace {

// Written into each payload and also handed to the reader as part of its sources, so the two
// agree.
const QString bundle = QStringLiteral("app.brindlet.Brindlet");

// Frames 0, 8, 16, 24 and 32 name our binary, the other 35 a library. The offsets differ between
// payloads, since 40 frames fit into the step of 64: payload 0 uses 4096 to 4135, payload 1 starts
// at 4160.
QByteArray payload(int n) {
    QByteArrayList frames;
    for (int i = 0; i < 40; ++i)
        frames.append(QStringLiteral(R"({"binaryName":"%1","offsetIntoBinaryTextSegment":%2})")
                          .arg(i % 8 == 0 ? QStringLiteral("brindlet") : QStringLiteral("libQt6Core.so.6"))
                          .arg(4096 + n * 64 + i)
                          .toUtf8());
    // The two-argument arg() fills both places in one pass, so nothing inside the inserted frames
    // can be taken for a place marker.
    return QStringLiteral(
               R"({"crashDiagnostics":[{"callStackTree":{"callStacks":[{"callStackRootFrames":[%1],)"
               R"("threadAttributed":true}]},"diagnosticMetaData":{"appBuildVersion":"2026.1100.0",)"
               R"("appVersion":"1.0","bundleIdentifier":"%2","signal":11}}]})")
        .arg(QString::fromUtf8(frames.join(',')), bundle)
        .toUtf8();
}

// Processor time of the calling thread only, so it must be read on the thread that does the work.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least one run, as median() needs a value: atoi() gives 0 for text that is not a number,
    // and that becomes 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Diagnostics"));
    QDir().mkpath(folder);
    for (int n = 0; n < 200; ++n) {
        // The file is closed at the end of each round, which writes out what is still buffered
        // before the reports are read.
        QFile file(folder + QStringLiteral("/crash-%1.json").arg(n, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(payload(n)) < 0)
            return 1;
    }
    const CrashReportFolders::Sources sources{folder, std::nullopt, bundle, QStringLiteral("brindlet"),
                                              QDateTime::currentDateTimeUtc()};
    std::vector<double> times;
    std::vector<double> processor;
    qsizetype found = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Blocks until the reports are there, so the wall time includes handing the work to
        // another thread and back.
        found = CrashReportFolders::reports(sources).result().size();
        times.push_back(timer.nsecsElapsed() / 1e6);
        // Reads the folder a second time, with both clock readings inside the task so that they
        // belong to the worker thread. The wall and processor figures therefore come from separate
        // reads.
        processor.push_back(QtConcurrent::run([&] {
                                const double start = threadMilliseconds();
                                CrashReportFolders::read(sources);
                                return threadMilliseconds() - start;
                            }).result());
    }
    std::printf("reports() over 200 payloads: %lld reports; wall median %.2f ms, slowest %.2f ms; "
                "processor median %.2f ms (%d runs)\n",
                static_cast<long long>(found), median(times), *std::max_element(times.begin(), times.end()),
                median(processor), runs);
    // The count is that of the last run; fewer or more than one report per payload makes the bench
    // fail, though the times are still printed.
    return found == 200 ? 0 : 1;
}
