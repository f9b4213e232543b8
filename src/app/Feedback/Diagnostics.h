#pragma once

#include "app/Feedback/FeedbackLink.h"
#include "core/Feedback/CrashReport.h"
#include "platform/Crash/CrashReportFolders.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <functional>

namespace brindlet {

class Displays;
class ServiceTrace;

// This computer's details and this application's crash reports, for the feedback form.
class Diagnostics {
public:
    // Where this copy's crash reports are, asked at each reading.
    using CrashSources = std::function<CrashReportFolders::Sources()>;

    // `systemRoot` is where /etc, /sys and /proc are read from: "/" but in tests.
    Diagnostics(Displays& displays, ServiceTrace& trace, CrashSources crashSources = {},
                QString systemRoot = QStringLiteral("/"));

    // The distribution, the computer's maker and model, the processor and the screens. Never
    // serial numbers or other identifiers of the machine.
    FeedbackLink::Machine machine() const;
    // This build's crash reports of the last 30 days, newest first, read off the calling thread.
    QFuture<QList<CrashReport>> reports() const;

private:
    QString distribution() const;
    QString model() const;
    QString processor() const;
    QByteArray read(const QString& path) const;

    Displays& m_displays;
    const CrashSources m_crashSources;
    const QString m_systemRoot;
};

} // namespace brindlet
