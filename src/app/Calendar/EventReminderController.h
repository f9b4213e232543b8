#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/MeetingStatus.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Displays;
class WindowManager;

// The join reminder: a card at the top right of the display under the pointer, above ordinary
// windows on every desktop, that never takes the keyboard focus. Main thread only.
class EventReminderController final : public QObject {
    Q_OBJECT

public:
    static constexpr double rightMargin = 16;
    static constexpr double topMargin = 12;

    // `useVirtualDisplay`: the test mode places the card on its virtual display.
    EventReminderController(Displays& displays, std::shared_ptr<WindowManager> windowManager,
                            bool useVirtualDisplay, std::function<void(const QString& usage)> recordUsage);
    ~EventReminderController() override;

    void show(const CalendarEvent& event, MeetingStatus::ReminderMoment moment, const QColor& tint);
    void hide();

    const std::optional<CalendarEvent>& event() const { return m_event; }
    MeetingStatus::ReminderMoment moment() const { return m_moment; }
    // Made on the first show.
    QWidget* panel() const { return m_panel.get(); }
    // Where the card was last placed, in the application's screen coordinates.
    QRectF frame() const { return m_frame; }

signals:
    // The user joined or dismissed the card, which is hidden by then.
    void joinRequested(const CalendarEvent& event);
    void dismissed(const CalendarEvent& event, MeetingStatus::ReminderMoment moment);

private:
    void makePanel();
    QRectF area() const;

    Displays& m_displays;
    std::shared_ptr<WindowManager> m_windowManager;
    const bool m_useVirtualDisplay;
    const std::function<void(const QString&)> m_recordUsage;
    std::unique_ptr<QWidget> m_panel;
    std::optional<CalendarEvent> m_event;
    MeetingStatus::ReminderMoment m_moment = MeetingStatus::ReminderMoment::soon;
    QRectF m_frame;
};

} // namespace brindlet
