// The form's controls: made once, configured again for every event and reminder.
#include "app/Calendar/EventFormView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/DayButton.h"
#include "app/Calendar/FormGroupView.h"
#include "app/Calendar/FormPopUp.h"
#include "app/Calendar/SegmentedSwitch.h"
#include "app/Calendar/WhenRowView.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Calendar/ReminderPriority.h"
#include "core/Look/ThemePalette.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace brindlet {

namespace {

// An editable list of the day's quarter hours. Typed times need not be in the list, and NoInsert
// keeps them from being added to it.
QComboBox* timeBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // The default completer would fill in a listed time while the user is still typing another
    // one.
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(10);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFont(Theme::font(13));
    // 96 quarters make 24 hours: index 37 gives hour 37 / 4 = 9 and minute 37 % 4 * 15 = 15.
    for (int index = 0; index < 96; ++index)
        box->addItem(EventFormTimes::timeText(ClockTime{index / 4, index % 4 * 15}));
    box->setObjectName(name);
    return box;
}

QComboBox* popUp(QWidget* parent, const QString& name) {
    auto* box = new FormPopUp(parent);
    box->setFont(Theme::font(13));
    box->setFrame(false);
    box->setObjectName(name);
    return box;
}

DayButton* dayButton(QWidget* parent, const QString& name) {
    auto* button = new DayButton(parent);
    // The button shares its row with a label and another control, so it uses the short words.
    button->setCompact(true);
    button->setFont(Theme::font(13));
    button->setObjectName(name);
    return button;
}

QLineEdit* plainField(QWidget* parent, const QString& name, double points, QFont::Weight weight) {
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    field->setFont(Theme::font(points, weight));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setObjectName(name);
    // A transparent base lets the group's background show through the field.
    QPalette clear = field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(clear);
    return field;
}

} // namespace

EventFormView::EventFormView(QWidget* parent) : QWidget(parent), m_calendar(CalendarMath::current()) {
    // The order matters: connectControls uses the controls that build makes. It also means that
    // filling the lists in build triggers none of the handlers.
    build();
    connectControls();
}

// Makes the controls for both kinds, event and reminder, at once. The rows go into m_body, which
// scrolls; the kind switch, the error and the buttons are children of the form itself and stay in
// view.
void EventFormView::build() {
    setObjectName(QStringLiteral("calendar.form"));
    m_kindSwitch = new SegmentedSwitch(
        {//: Calendar form: makes an event (beside Reminder)
         tr("Event"),
         //: Calendar form: makes a reminder (beside Event)
         tr("Reminder")},
        this);
    m_kindSwitch->setObjectName(QStringLiteral("calendar.form.kind"));
    m_bodyScroll = new QScrollArea(this);
    m_bodyScroll->setObjectName(QStringLiteral("calendar.form.rows"));
    m_bodyScroll->setFrameShape(QFrame::NoFrame);
    m_bodyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bodyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_bodyScroll->setWidgetResizable(false);
    // Made without a parent, because setWidget hands it to the scroll area, which then owns it.
    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    m_bodyScroll->setWidget(m_body);
    m_bodyScroll->viewport()->setAutoFillBackground(false);

    m_titleGroup = new FormGroupView(m_body);
    m_title = plainField(m_titleGroup, QStringLiteral("calendar.form.title"), 17, QFont::DemiBold);
    //: Event and reminder form: placeholder of the title field
    m_title->setPlaceholderText(tr("Title"));
    m_whenRow = new WhenRowView(m_titleGroup);
    m_colourBar = new QWidget(m_titleGroup);
    m_colourBar->setAutoFillBackground(true);
    // Clicks on the bar go through to what lies beneath it.
    m_colourBar->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_timesGroup = new FormGroupView(m_body);
    //: Event form: row with the switch for an all-day event
    m_allDayLabel = FormGroupView::label(tr("All-day"), m_timesGroup);
    m_allDay = new SettingsSwitch(m_timesGroup);
    m_allDay->setObjectName(QStringLiteral("calendar.form.allDay"));
    // The switch has no text of its own, so a screen reader gets the words of the label beside it.
    m_allDay->setAccessibleName(m_allDayLabel->text());
    //: Event form: row with the start day and time
    m_startLabel = FormGroupView::label(tr("Starts"), m_timesGroup);
    m_startDay = dayButton(m_timesGroup, QStringLiteral("calendar.form.startDay"));
    m_startTime = timeBox(m_timesGroup, QStringLiteral("calendar.form.startTime"));
    //: Event form: row with the end day and time
    m_endLabel = FormGroupView::label(tr("Ends"), m_timesGroup);
    m_endDay = dayButton(m_timesGroup, QStringLiteral("calendar.form.endDay"));
    m_endTime = timeBox(m_timesGroup, QStringLiteral("calendar.form.endTime"));
    // Has no text yet; it is aligned right so that its end stays put when the words change length.
    m_duration = new QLabel(m_timesGroup);
    m_duration->setFont(Theme::font(12));
    m_duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_duration->setObjectName(QStringLiteral("calendar.form.duration"));
    //: Event and reminder form: row with how it repeats
    m_repeatLabel = FormGroupView::label(tr("Repeat"), m_timesGroup);
    m_repeat = popUp(m_timesGroup, QStringLiteral("calendar.form.repeat"));
    //: Event form: row with the alert before the event
    m_alertLabel = FormGroupView::label(tr("Alert"), m_timesGroup);
    m_alert = popUp(m_timesGroup, QStringLiteral("calendar.form.alert"));

    m_placeGroup = new FormGroupView(m_body);
    m_place = plainField(m_placeGroup, QStringLiteral("calendar.form.place"), 13, QFont::Normal);
    //: Event form: placeholder of the place field (a call link is a Zoom or Teams address)
    m_place->setPlaceholderText(tr("Add place or call link"));
    //: Button: joins an online meeting
    m_join = new QPushButton(Theme::symbol(QStringLiteral("video.fill"), 12), tr("Join"), m_placeGroup);
    m_join->setObjectName(QStringLiteral("calendar.form.join"));
    // The place field starts out empty, so there is no meeting to join yet.
    m_join->hide();

    m_calendarGroup = new FormGroupView(m_body);
    //: Event form: row with the calendar the event is in
    m_calendarLabel = FormGroupView::label(tr("Calendar"), m_calendarGroup);
    m_calendarChoice = popUp(m_calendarGroup, QStringLiteral("calendar.form.calendar"));

    m_accessGroup = new FormGroupView(m_body);
    m_accessLabel = new QLabel(m_accessGroup);
    m_accessLabel->setWordWrap(true);
    m_accessLabel->setFont(Theme::font(13));
    m_accessButton = new QPushButton(m_accessGroup);
    m_accessButton->setObjectName(QStringLiteral("calendar.form.reminderAccess"));

    m_dateGroup = new FormGroupView(m_body);
    //: Reminder form: row with the day it is due
    m_dateLabel = FormGroupView::label(tr("Date"), m_dateGroup);
    // The day and its switch belong to the same row, as do the time and its switch below; each
    // switch takes its accessible name from the row's label.
    m_reminderDay = dayButton(m_dateGroup, QStringLiteral("calendar.form.reminderDay"));
    m_dateSwitch = new SettingsSwitch(m_dateGroup);
    m_dateSwitch->setObjectName(QStringLiteral("calendar.form.dateSwitch"));
    m_dateSwitch->setAccessibleName(m_dateLabel->text());
    //: Reminder form: row with the time it is due
    m_timeLabel = FormGroupView::label(tr("Time"), m_dateGroup);
    m_reminderTime = timeBox(m_dateGroup, QStringLiteral("calendar.form.reminderTime"));
    m_timeSwitch = new SettingsSwitch(m_dateGroup);
    m_timeSwitch->setObjectName(QStringLiteral("calendar.form.timeSwitch"));
    m_timeSwitch->setAccessibleName(m_timeLabel->text());

    // Reminders have their own Repeat control, because the one for events sits in the group with
    // the event's times.
    m_reminderRepeatGroup = new FormGroupView(m_body);
    //: Event and reminder form: row with how it repeats
    m_reminderRepeatLabel = FormGroupView::label(tr("Repeat"), m_reminderRepeatGroup);
    m_reminderRepeat = popUp(m_reminderRepeatGroup, QStringLiteral("calendar.form.reminderRepeat"));
    //: Reminder form: row with a reminder before its time
    m_earlyLabel = FormGroupView::label(tr("Early reminder"), m_reminderRepeatGroup);
    m_early = popUp(m_reminderRepeatGroup, QStringLiteral("calendar.form.early"));

    m_listGroup = new FormGroupView(m_body);
    //: Reminder form: row with the list of reminders it is in
    m_listLabel = FormGroupView::label(tr("List"), m_listGroup);
    m_list = popUp(m_listGroup, QStringLiteral("calendar.form.list"));
    //: Reminder form: row with its priority
    m_priorityLabel = FormGroupView::label(tr("Priority"), m_listGroup);
    m_priority = popUp(m_listGroup, QStringLiteral("calendar.form.priority"));
    // The raw value travels as item data, so the chosen priority can be read back without
    // comparing translated titles.
    for (ReminderPriority priority : ReminderPriorities::all())
        m_priority->addItem(ReminderPriorities::title(priority), ReminderPriorities::rawValue(priority));

    m_notesGroup = new FormGroupView(m_body);
    m_notes = new QPlainTextEdit(m_notesGroup);
    //: Event and reminder form: placeholder of the notes field
    m_notes->setPlaceholderText(tr("Add notes or URL"));
    m_notes->setFont(Theme::font(13));
    m_notes->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without the document's own margin the text starts right at the edge of the editor.
    m_notes->document()->setDocumentMargin(0);
    m_notes->viewport()->setAutoFillBackground(false);
    m_notes->setObjectName(QStringLiteral("calendar.form.notes"));
    // The editor would use Return itself, so the form has to see the key first; see eventFilter.
    m_notes->installEventFilter(this);
    //: Event and reminder form: under notes too long to show whole
    m_notesCut = new QLabel(tr("Only the start of these notes is shown: they are too long to change here."),
                            m_notesGroup);
    m_notesCut->setWordWrap(true);
    m_notesCut->setFont(Theme::font(11));
    CalendarColors::setTextColor(m_notesCut, Theme::color(ThemePalette::quietText(), this));
    m_notesCut->setObjectName(QStringLiteral("calendar.form.notesCut"));
    m_notesCut->hide();

    // Outside the scrolled body, so that a problem is visible wherever the rows are scrolled to.
    m_error = new QLabel(this);
    m_error->setWordWrap(true);
    m_error->setFont(Theme::font(12));
    CalendarColors::setTextColor(m_error, Theme::color(ThemePalette::problemText(), this));
    m_error->setObjectName(QStringLiteral("calendar.form.error"));
    m_error->hide();
    //: Calendar: menu item and button that deletes an event or reminder
    const QString deleteText = tr("Delete…");
    // Only an icon, hence the words as tooltip and accessible name. The same goes for the open
    // button.
    m_delete =
        new QPushButton(Theme::symbol(QStringLiteral("trash"), 13, QFont::Normal, deleteText), {}, this);
    m_delete->setToolTip(deleteText);
    m_delete->setAccessibleName(deleteText);
    m_delete->setObjectName(QStringLiteral("calendar.form.delete"));
    //: Calendar: opens the event in the calendar application chosen in Settings
    const QString openText = tr("Open in Calendar");
    m_open = new QPushButton(
        Theme::symbol(QStringLiteral("arrow.up.forward.app"), 13, QFont::Normal, openText), {}, this);
    m_open->setToolTip(openText);
    m_open->setAccessibleName(openText);
    m_open->setObjectName(QStringLiteral("calendar.form.open"));
    //: Button
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("calendar.form.cancel"));
    //: Event and reminder form: button
    m_save = new QPushButton(tr("Save"), this);
    m_save->setDefault(true);
    m_save->setObjectName(QStringLiteral("calendar.form.save"));
    // In a dialog an auto-default button with the focus takes over Return. With this off for all
    // of them, Save remains the default.
    for (QPushButton* button : {m_delete, m_open, m_cancel, m_save, m_join, m_accessButton})
        button->setAutoDefault(false);
    m_save->setDefault(true);
}

// Wires the controls to the form's values. Some signals also fire when code sets a control, not
// just the user; those handlers check m_filling, so that filling the form is not taken for input.
// Signals that come only from the user need no such check.
void EventFormView::connectControls() {
    connect(m_kindSwitch, &SegmentedSwitch::chosen, this, &EventFormView::kindChosen);
    connect(m_whenRow, &WhenRowView::clicked, this, &EventFormView::toggleTimes);
    // textEdited, unlike textChanged, stays silent when the text is set by code.
    connect(m_title, &QLineEdit::textEdited, this, [this] { readControls(); });
    connect(m_place, &QLineEdit::textEdited, this, [this] {
        readControls();
        updatePlace();
    });
    // The notes editor has no signal for the user's edits alone, so this also runs when code sets
    // the notes.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        readControls();
        fitHeight();
    });
    // activated comes only from a choice by the user, and also when the same item is chosen again.
    for (QComboBox* box :
         {m_repeat, m_alert, m_calendarChoice, m_reminderRepeat, m_early, m_list, m_priority})
        connect(box, &QComboBox::activated, this, [this] {
            readControls();
            update();
            updateTimes();
        });
    // toggled also follows setChecked, hence the check of m_filling.
    connect(m_allDay, &QAbstractButton::toggled, this, [this] {
        if (!m_filling)
            allDayChanged();
    });
    // A time arrives in two ways: editingFinished when typing ends, by Return or by leaving the
    // field, and textActivated for a choice from the list. Both pass the text to timeTyped along
    // with the box it belongs to.
    for (QComboBox* box : {m_startTime, m_endTime, m_reminderTime}) {
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] {
            if (!m_filling)
                timeTyped(box, box->currentText());
        });
        connect(box, &QComboBox::textActivated, this, [this, box](const QString& text) {
            if (!m_filling)
                timeTyped(box, text);
        });
        // Colours and the summary follow each keystroke; the text is rewritten when leaving.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] {
            updateTimes();
            updateReminderDate();
        });
    }
    // A picked date keeps its time of day, so it is cut to the start of the day before it goes
    // into the values. The button reports only picks by the user, never a value set by code, so
    // m_filling need not be checked. updateTimes then brings the rows in line with the changed
    // values.
    connect(m_startDay, &DayButton::dayPicked, this, [this] {
        EventFormTimes::startDayPicked(m_values, m_calendar.startOfDay(m_startDay->dateValue()), m_calendar);
        updateTimes();
    });
    // The end has a rule of its own in EventFormTimes but otherwise takes the same path as the
    // start.
    connect(m_endDay, &DayButton::dayPicked, this, [this] {
        EventFormTimes::endDayPicked(m_values, m_calendar.startOfDay(m_endDay->dateValue()), m_calendar);
        updateTimes();
    });
    connect(m_reminderDay, &DayButton::dayPicked, this, &EventFormView::updateReminderDate);
    // clicked, unlike toggled, does not fire on setChecked, so setting the switches from code does
    // not end up in reminderSwitched.
    connect(m_dateSwitch, &QAbstractButton::clicked, this, [this] { reminderSwitched(m_dateSwitch); });
    connect(m_timeSwitch, &QAbstractButton::clicked, this, [this] { reminderSwitched(m_timeSwitch); });
    connect(m_accessButton, &QPushButton::clicked, this, &EventFormView::reminderAccessRequested);
    // The link is looked up at the moment of the click, so it matches the place as it is then;
    // with no link nothing is emitted.
    connect(m_join, &QPushButton::clicked, this, [this] {
        if (const auto link = callLink())
            emit joinRequested(*link);
    });
    connect(m_save, &QPushButton::clicked, this, &EventFormView::save);
    // The same signal that Escape sends, so the owner handles both in one place.
    connect(m_cancel, &QPushButton::clicked, this, &EventFormView::cancelled);
    connect(m_delete, &QPushButton::clicked, this, &EventFormView::deleteRequested);
    connect(m_open, &QPushButton::clicked, this, &EventFormView::openRequested);
}

// Keys that the focused control did not use come up to the form. Escape cancels; Return and the
// number pad's Enter save, whatever modifiers are held.
void EventFormView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees the keys of the notes before the editor does. Only the Ctrl bit is tested, so
// Ctrl+Shift+Return saves too; on macOS Qt reports the Command key as this modifier.
bool EventFormView::eventFilter(QObject* watched, QEvent* event) {
    // Return adds a line to the notes; Ctrl+Return saves.
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() & Qt::ControlModifier) {
            save();
            // Stops the key here, so that the editor does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EventFormView::resizeEvent(QResizeEvent*) {
    // The controls are placed by hand rather than by a layout, so each resize has to arrange them
    // again.
    arrange(width(), false);
}

void EventFormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::columnBackground(this));
    painter.setPen(Theme::color(ThemePalette::cardBorder(), this));
    // A one-pixel outline drawn on a rectangle covers one pixel more to the right and below.
    // Taking 1 off keeps those two sides inside: a form 300 wide gets its right line at x 299.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace brindlet
