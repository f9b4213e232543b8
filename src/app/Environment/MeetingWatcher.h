#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace brindlet {

class AppController;
class CalendarService;

// The next meeting in the status item and the join reminder.
class MeetingWatcher {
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

    MeetingWatcher(AppController& app, CalendarService& service);

    // Gets the new status text, or nothing when no meeting is shown.
    std::function<void(const std::optional<QString>&)> onStatusChange;
    void start();
    void update();
    // Takes the shown meeting out of the status item.
    void hideShown();
    const std::optional<Shown>& shown() const { return m_shown; }
    const std::optional<Joinable>& joinableMeeting() const { return m_joinable; }

private:
    AppController& m_app;
    CalendarService& m_service;
    std::optional<Shown> m_shown;
    std::optional<Joinable> m_joinable;
};

} // namespace brindlet
