#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace brindlet {

class Displays;
class ServiceTrace;

// This computer's details and this application's crash reports, for the feedback form.
class Diagnostics {
public:
    Diagnostics(Displays& displays, ServiceTrace& trace);
    // The operating system, the machine and its screens, in one line.
    QString machine() const;
    // One-line summaries of this application's newest crash reports.
    QFuture<QStringList> reports() const;

private:
    Displays& m_displays;
};

} // namespace brindlet
