#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

class AppShell;
class ServiceTrace;
class CalendarService;

// The next meeting in the status item and the join reminder.
class MeetingWatcher : public QObject {
    Q_OBJECT

public:
    // A meeting shown in the status item.
    struct Shown {
        QString title; // possibly empty
        int minutes = 0;
        bool running = false;
    };
    // The shown meeting's event when it has a call link.
    struct Joinable {
        QString title;
        QUrl callLink;
    };

    MeetingWatcher(AppShell& shell, ServiceTrace& trace, CalendarService& service);

    void start();
    void update();
    // Takes the shown meeting out of the status item.
    void hideShown();
    const std::optional<Shown>& shown() const { return m_shown; }
    const std::optional<Joinable>& joinableMeeting() const { return m_joinable; }

signals:
    // The new status text, or nothing when no meeting is shown.
    void statusChanged(const std::optional<QString>& text);

private:
    AppShell& m_shell;
    ServiceTrace& m_trace;
    CalendarService& m_service;
    std::optional<Shown> m_shown;
    std::optional<Joinable> m_joinable;
};

} // namespace brindlet
