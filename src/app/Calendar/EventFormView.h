#pragma once

#include "core/Calendar/CalendarAccess.h"
#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"
#include "core/Calendar/CalendarMath.h"
#include "core/Calendar/CalendarReminder.h"
#include "core/Calendar/EventDraft.h"
#include "core/Calendar/EventFormValues.h"
#include "core/Calendar/FormMenu.h"
#include "core/Calendar/ReminderDraft.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace brindlet {

class DayButton;
class FormGroupView;
class SegmentedSwitch;
class SettingsSwitch;
class WhenRowView;

// The Calendar column's one form for events and reminders: an Event/Reminder switch, rounded
// groups of rows that scroll between it and the buttons, and the error line. The times follow
// EventFormTimes, the reminder side ReminderFormRules; what it makes goes to its owner's hooks.
class EventFormView : public QWidget {
    Q_OBJECT

public:
    enum class Kind { event, reminder };
    static constexpr int formWidth = 340;

    // What the reminder side needs of the column.
    struct ReminderContext {
        CalendarAccess access = CalendarAccess::notDetermined;
        QList<CalendarInfo> lists;
        std::optional<QString> defaultList;
        QDateTime selectedDay;
    };

    explicit EventFormView(QWidget* parent = nullptr);

    // Fills the form for a new event (no `editing`) or an existing one.
    void configure(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                   const QList<CalendarInfo>& calendars, const CalendarMath& calendar);
    // Fills the form for a new reminder (no `editing`) or an existing one.
    void configure(const ReminderDraft& draft, const std::optional<CalendarReminder>& editing,
                   const CalendarMath& calendar);
    // Reminder access was asked for: a new reminder gets a list, and the groups follow the access.
    void remindersChanged();
    // The store's answer to a save: the form stays open and says what went wrong.
    void showError(const QString& text);

    // The event the controls describe; none while a time box holds no time.
    std::optional<EventDraft> draft() const;
    // The reminder the controls describe; none while its time cannot be read.
    std::optional<ReminderDraft> reminderDraft() const;
    Kind kind() const { return m_kind; }
    const EventFormValues& values() const { return m_values; }
    const std::optional<CalendarEvent>& editing() const { return m_editing; }
    const std::optional<CalendarReminder>& editingReminder() const { return m_editingReminder; }
    std::optional<QUrl> callLink() const;
    bool isReadOnly() const { return m_readOnly; }
    bool showsTimes() const { return m_showsTimes; }

    // The height the form wants at a width; placing also sets every frame.
    int arrange(int width, bool measuring);
    int fittingHeight() { return arrange(formWidth, true); }
    // The largest height the owner lets the form take; none for no limit.
    std::function<std::optional<int>()> maxHeight;
    // The moment the day buttons' words ("Today") are measured against.
    std::function<QDateTime()> now;

    void save();
    void toggleTimes();

    std::function<ReminderContext()> reminderContext;

    // Controls, for the owner and tests.
    SegmentedSwitch* kindSwitch() const { return m_kindSwitch; }
    QLineEdit* titleField() const { return m_title; }
    WhenRowView* whenRow() const { return m_whenRow; }
    FormGroupView* timesGroup() const { return m_timesGroup; }
    SettingsSwitch* allDaySwitch() const { return m_allDay; }
    DayButton* startDay() const { return m_startDay; }
    DayButton* endDay() const { return m_endDay; }
    QComboBox* startTime() const { return m_startTime; }
    QComboBox* endTime() const { return m_endTime; }
    QLabel* durationLabel() const { return m_duration; }
    QComboBox* repeatChoice() const { return m_repeat; }
    QComboBox* alertChoice() const { return m_alert; }
    QLineEdit* placeField() const { return m_place; }
    QPushButton* joinButton() const { return m_join; }
    QComboBox* calendarChoice() const { return m_calendarChoice; }
    FormGroupView* accessGroup() const { return m_accessGroup; }
    QLabel* accessLabel() const { return m_accessLabel; }
    QPushButton* accessButton() const { return m_accessButton; }
    FormGroupView* dateGroup() const { return m_dateGroup; }
    SettingsSwitch* dateSwitch() const { return m_dateSwitch; }
    SettingsSwitch* timeSwitch() const { return m_timeSwitch; }
    DayButton* reminderDay() const { return m_reminderDay; }
    QComboBox* reminderTime() const { return m_reminderTime; }
    QComboBox* reminderRepeatChoice() const { return m_reminderRepeat; }
    QComboBox* earlyChoice() const { return m_early; }
    QComboBox* listChoice() const { return m_list; }
    QComboBox* priorityChoice() const { return m_priority; }
    FormGroupView* notesGroup() const { return m_notesGroup; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QLabel* notesCutLabel() const { return m_notesCut; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* openButton() const { return m_open; }
    QScrollArea* bodyScroll() const { return m_bodyScroll; }

    // Fills a menu from its items: headers cannot be chosen, calendars get their swatch.
    static void fill(QComboBox* box, const FormMenu& menu);
    // The width a control asks for in a row.
    static int wantedWidth(QWidget* view);

signals:
    void saveRequested(const EventDraft& draft, const std::optional<CalendarEvent>& editing);
    void reminderSaveRequested(const ReminderDraft& draft, const std::optional<CalendarReminder>& editing);
    // Cancel or Escape.
    void cancelled();
    void deleteRequested();
    // Open in the calendar application.
    void openRequested();
    void joinRequested(const QUrl& link);
    // The user switched between Event ("event") and Reminder ("reminder").
    void kindChanged(const QString& kind);
    // The height the form wants may have changed.
    void fittingHeightChanged();
    // The user asked for access to the reminders.
    void reminderAccessRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectControls();
    void kindChosen(int index);
    void readControls();
    void timeTyped(QComboBox* box, const QString& text);
    void allDayChanged();
    void fillAlerts(std::optional<double> selected);
    void updateTimes();
    void updateShown();
    void updatePlace();
    void updateColour();
    void showReminder(const ReminderDraft& draft);
    void fillLists();
    void updateReminderDate();
    void reminderSwitched(SettingsSwitch* sender);
    ReminderContext context() const;
    void fitHeight();
    int arrangeBody(int width, bool measuring);
    // Puts the notes in their field, only their start when they are too long to lay out at once.
    void showNotes(const QString& notes);
    // The field's text, or the notes as given while the user has not changed them: the field
    // would turn some characters (line feeds with carriage returns, no-break spaces) into others.
    QString notesText() const;
    void setTextColor(QComboBox* box, bool problem);

    CalendarMath m_calendar;
    Kind m_kind = Kind::event;
    std::optional<EventDraft> m_base;
    std::optional<CalendarEvent> m_editing;
    std::optional<CalendarReminder> m_editingReminder;
    std::optional<ReminderDraft> m_reminderDraft;
    QList<CalendarInfo> m_calendars;
    ItemText m_originalText;
    EventFormValues m_values;
    bool m_filling = false;
    bool m_readOnly = false;
    bool m_showsTimes = false;

    SegmentedSwitch* m_kindSwitch;
    QScrollArea* m_bodyScroll;
    QWidget* m_body;
    FormGroupView* m_titleGroup;
    QLineEdit* m_title;
    WhenRowView* m_whenRow;
    QWidget* m_colourBar;
    FormGroupView* m_timesGroup;
    QLabel* m_allDayLabel;
    SettingsSwitch* m_allDay;
    QLabel* m_startLabel;
    QLabel* m_endLabel;
    DayButton* m_startDay;
    DayButton* m_endDay;
    QComboBox* m_startTime;
    QComboBox* m_endTime;
    QLabel* m_duration;
    QLabel* m_repeatLabel;
    QComboBox* m_repeat;
    QLabel* m_alertLabel;
    QComboBox* m_alert;
    FormGroupView* m_placeGroup;
    QLineEdit* m_place;
    QPushButton* m_join;
    FormGroupView* m_calendarGroup;
    QLabel* m_calendarLabel;
    QComboBox* m_calendarChoice;
    FormGroupView* m_accessGroup;
    QLabel* m_accessLabel;
    QPushButton* m_accessButton;
    FormGroupView* m_dateGroup;
    QLabel* m_dateLabel;
    DayButton* m_reminderDay;
    SettingsSwitch* m_dateSwitch;
    QLabel* m_timeLabel;
    QComboBox* m_reminderTime;
    SettingsSwitch* m_timeSwitch;
    FormGroupView* m_reminderRepeatGroup;
    QLabel* m_reminderRepeatLabel;
    QComboBox* m_reminderRepeat;
    QLabel* m_earlyLabel;
    QComboBox* m_early;
    FormGroupView* m_listGroup;
    QLabel* m_listLabel;
    QComboBox* m_list;
    QLabel* m_priorityLabel;
    QComboBox* m_priority;
    FormGroupView* m_notesGroup;
    QPlainTextEdit* m_notes;
    QLabel* m_notesCut;
    QString m_notesGiven;
    bool m_notesWhole = true;
    QLabel* m_error;
    QPushButton* m_delete;
    QPushButton* m_open;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace brindlet
