#pragma once

#include "app/Feedback/FeedbackLink.h"

#include <QFuture>
#include <QString>
#include <QStringList>

namespace brindlet {

class Displays;
class ServiceTrace;

// This computer's details and this application's crash reports, for the feedback form.
class Diagnostics {
public:
    // `systemRoot` is where /etc, /sys and /proc are read from: "/" but in tests.
    Diagnostics(Displays& displays, ServiceTrace& trace, QString systemRoot = QStringLiteral("/"));

    // The distribution, the computer's maker and model, the processor and the screens. Never
    // serial numbers or other identifiers of the machine.
    FeedbackLink::Machine machine() const;
    // One-line summaries of this build's crash reports of the last 30 days, newest first. No
    // reports are gathered yet: the crash report reader plugs in here.
    QFuture<QStringList> reports() const;

    // The form's summary of the newest reports; "none" when there are none.
    static QString summary(const QStringList& reports, qsizetype newest = 3);

private:
    QString distribution() const;
    QString model() const;
    QString processor() const;
    QByteArray read(const QString& path) const;

    Displays& m_displays;
    const QString m_systemRoot;
};

} // namespace brindlet
