#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace brindlet {

class AppController;

// This computer's details and this application's crash reports, for the feedback form.
class Diagnostics {
public:
    explicit Diagnostics(AppController& app);
    // The operating system, the machine and its screens, in one line.
    QString machine() const;
    // One-line summaries of this application's newest crash reports.
    QFuture<QStringList> reports() const;

private:
    AppController& m_app;
};

} // namespace brindlet
