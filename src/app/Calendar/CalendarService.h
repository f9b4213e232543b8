#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace brindlet {

class ServiceTrace;

// The calendar and reminder service, over an in-memory source in the test mode.
class CalendarService {
public:
    struct Callbacks {
        std::function<void(const QString& event, const QMap<QString, QString>& fields)> recordUsage;
        std::function<void(const QList<QUrl>&)> openURLs;
        std::function<void(const QString& application)> openApplication;
        std::function<void()> stepAside;
    };

    CalendarService(Callbacks callbacks, ServiceTrace& trace);

    // Watches the source and refreshes once.
    void start();
    void refresh();
    // Opens the meeting's call and steps the panel aside.
    void join(const QUrl& callLink);

private:
    Callbacks m_callbacks;
    ServiceTrace& m_trace;
};

} // namespace brindlet
