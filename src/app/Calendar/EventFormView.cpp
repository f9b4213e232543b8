#include "app/Calendar/EventFormView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Look/Theme.h"
#include "core/Calendar/ClockTime.h"
#include "core/Calendar/EventFormTimes.h"
#include "core/Calendar/MonthLayout.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <tuple>

namespace brindlet {

namespace {

QComboBox* timeBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(10);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int index = 0; index < 96; ++index)
        box->addItem(EventFormTimes::timeText(ClockTime{index / 4, index % 4 * 15}));
    box->setObjectName(name);
    return box;
}

} // namespace

EventFormView::EventFormView(QWidget* parent)
    : QWidget(parent), m_calendar(CalendarMath::current()), m_title(new QLineEdit(this)),
      m_summary(new QLabel(this)), m_allDay(new QCheckBox(this)), m_startLabel(new QLabel(this)),
      m_endLabel(new QLabel(this)), m_startDay(new QDateEdit(this)), m_endDay(new QDateEdit(this)),
      m_startTime(timeBox(this, QStringLiteral("calendar.form.startTime"))),
      m_endTime(timeBox(this, QStringLiteral("calendar.form.endTime"))), m_duration(new QLabel(this)),
      m_place(new QLineEdit(this)), m_calendarLabel(new QLabel(this)), m_calendarChoice(new QComboBox(this)),
      m_notes(new QPlainTextEdit(this)), m_error(new QLabel(this)), m_cancel(new QPushButton(this)),
      m_save(new QPushButton(this)) {
    setObjectName(QStringLiteral("calendar.form"));
    //: Event and reminder form: placeholder of the title field
    m_title->setPlaceholderText(tr("Title"));
    m_title->setFont(Theme::font(17, QFont::DemiBold));
    m_title->setFrame(false);
    m_title->setObjectName(QStringLiteral("calendar.form.title"));
    m_summary->setFont(Theme::font(12));
    CalendarColors::setTextColor(m_summary, Theme::color(ThemePalette::quietText(), this));
    //: Event form: row with the switch for an all-day event
    m_allDay->setText(tr("All-day"));
    m_allDay->setObjectName(QStringLiteral("calendar.form.allDay"));
    //: Event form: row with the start day and time
    m_startLabel->setText(tr("Starts"));
    //: Event form: row with the end day and time
    m_endLabel->setText(tr("Ends"));
    for (QDateEdit* day : {m_startDay, m_endDay}) {
        day->setCalendarPopup(true);
        day->setFont(Theme::font(13));
    }
    m_startDay->setObjectName(QStringLiteral("calendar.form.startDay"));
    m_endDay->setObjectName(QStringLiteral("calendar.form.endDay"));
    m_duration->setFont(Theme::font(12));
    m_duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_duration->setObjectName(QStringLiteral("calendar.form.duration"));
    //: Event form: placeholder of the place field (a call link is a Zoom or Teams address)
    m_place->setPlaceholderText(tr("Add place or call link"));
    m_place->setObjectName(QStringLiteral("calendar.form.place"));
    //: Event form: row with the calendar the event is in
    m_calendarLabel->setText(tr("Calendar"));
    m_calendarChoice->setObjectName(QStringLiteral("calendar.form.calendar"));
    //: Event and reminder form: placeholder of the notes field
    m_notes->setPlaceholderText(tr("Add notes or URL"));
    m_notes->setTabChangesFocus(true);
    m_notes->setObjectName(QStringLiteral("calendar.form.notes"));
    m_error->setWordWrap(true);
    m_error->setFont(Theme::font(12));
    CalendarColors::setTextColor(m_error, Theme::color(ThemePalette::problemText(), this));
    m_error->setObjectName(QStringLiteral("calendar.form.error"));
    m_error->hide();
    //: Button
    m_cancel->setText(tr("Cancel"));
    //: Event and reminder form: button
    m_save->setText(tr("Save"));
    m_save->setDefault(true);
    m_save->setObjectName(QStringLiteral("calendar.form.save"));

    connect(m_title, &QLineEdit::textEdited, this, [this] { readControls(); });
    connect(m_place, &QLineEdit::textEdited, this, [this] { readControls(); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { readControls(); });
    connect(m_calendarChoice, &QComboBox::activated, this, [this] { readControls(); });
    connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_values.isAllDay = on;
        showValues();
    });
    connect(m_startTime->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_filling)
            return;
        m_values.startTime = m_startTime->currentText();
        EventFormTimes::startTimeTyped(m_values, m_calendar);
        showValues();
    });
    connect(m_endTime->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_filling)
            return;
        m_values.endTime = m_endTime->currentText();
        EventFormTimes::endTimeTyped(m_values, m_calendar);
        showValues();
    });
    connect(m_startTime, &QComboBox::textActivated, this, [this](const QString& text) {
        if (m_filling)
            return;
        m_values.startTime = text;
        EventFormTimes::startTimeTyped(m_values, m_calendar);
        showValues();
    });
    connect(m_endTime, &QComboBox::textActivated, this, [this](const QString& text) {
        if (m_filling)
            return;
        m_values.endTime = text;
        EventFormTimes::endTimeTyped(m_values, m_calendar);
        showValues();
    });
    connect(m_startDay, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (m_filling)
            return;
        EventFormTimes::startDayPicked(m_values, m_calendar.startOfDay(date), m_calendar);
        showValues();
    });
    connect(m_endDay, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (m_filling)
            return;
        EventFormTimes::endDayPicked(m_values, m_calendar.startOfDay(date), m_calendar);
        showValues();
    });
    connect(m_save, &QPushButton::clicked, this, &EventFormView::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
}

void EventFormView::configure(const EventDraft& draft, const std::optional<CalendarEvent>& editing,
                              const QList<CalendarInfo>& calendars, const CalendarMath& calendar) {
    m_calendar = calendar;
    m_base = draft;
    m_editing = editing;
    EventFormValues values;
    values.title = draft.title;
    values.isAllDay = draft.isAllDay;
    values.startDay = calendar.startOfDay(draft.start);
    // An all-day event ends at the start of the day after its last.
    values.endDay =
        calendar.startOfDay(draft.isAllDay && draft.end > draft.start ? draft.end.addSecs(-1) : draft.end);
    values.startTime = EventFormTimes::timeText(ClockTime::of(draft.start, calendar));
    values.endTime = EventFormTimes::timeText(ClockTime::of(draft.end, calendar));
    values.repeatRule = draft.repeatRule;
    values.alert = draft.alert;
    values.calendarID = draft.calendarID;
    const ItemText::Fields fields = draft.text.fields(true);
    values.place = fields.location;
    values.notes = fields.notes;
    values.length = std::max<double>(0, draft.start.secsTo(draft.end));
    m_values = values;

    m_filling = true;
    m_calendarChoice->clear();
    for (const CalendarInfo& info : calendars) {
        if (!info.allowsChanges && info.id != draft.calendarID)
            continue;
        m_calendarChoice->addItem(info.title, info.id);
        const int index = m_calendarChoice->count() - 1;
        m_calendarChoice->setItemData(index, CalendarColors::color(info.color), Qt::DecorationRole);
    }
    m_calendarChoice->setCurrentIndex(std::max(0, m_calendarChoice->findData(draft.calendarID)));
    m_title->setText(values.title);
    m_place->setText(values.place);
    m_notes->setPlainText(values.notes);
    m_filling = false;
    m_error->hide();
    // An event in a calendar that allows no changes is only shown.
    const auto found = std::find_if(calendars.cbegin(), calendars.cend(), [&draft](const CalendarInfo& info) {
        return info.id == draft.calendarID;
    });
    m_readOnly = editing && (found == calendars.cend() || !found->allowsChanges);
    for (QWidget* control : std::initializer_list<QWidget*>{m_allDay, m_startDay, m_endDay, m_startTime,
                                                            m_endTime, m_calendarChoice})
        control->setEnabled(!m_readOnly);
    m_title->setReadOnly(m_readOnly);
    m_place->setReadOnly(m_readOnly);
    m_notes->setReadOnly(m_readOnly);
    m_save->setHidden(m_readOnly);
    m_cancel->setText(m_readOnly ?
                                 //: Event and reminder form: button for one that cannot be changed
                          tr("Close")
                                 //: Button
                                 : tr("Cancel"));
    showValues();
}

void EventFormView::readControls() {
    if (m_filling)
        return;
    m_values.title = m_title->text();
    m_values.place = m_place->text();
    m_values.notes = m_notes->toPlainText();
    if (m_calendarChoice->currentIndex() >= 0)
        m_values.calendarID = m_calendarChoice->currentData().toString();
}

void EventFormView::showValues() {
    m_filling = true;
    m_allDay->setChecked(m_values.isAllDay);
    m_startDay->setDate(m_calendar.day(m_values.startDay));
    m_endDay->setDate(m_calendar.day(m_values.endDay));
    if (m_startTime->currentText() != m_values.startTime)
        m_startTime->setEditText(m_values.startTime);
    if (m_endTime->currentText() != m_values.endTime)
        m_endTime->setEditText(m_values.endTime);
    m_startTime->setHidden(m_values.isAllDay);
    m_endTime->setHidden(m_values.isAllDay);
    m_filling = false;
    const auto made = draft();
    const EventFormTimes::Line line = EventFormTimes::durationLine(m_values, made, m_calendar);
    m_duration->setText(line.text);
    CalendarColors::setTextColor(
        m_duration,
        Theme::color(line.problem ? ThemePalette::problemText() : ThemePalette::quietText(), this));
    m_summary->setText(EventFormTimes::summary(made, m_calendar));
    place();
}

std::optional<EventDraft> EventFormView::draft() const {
    return EventFormTimes::draft(m_base, m_base.text, m_values, m_calendar);
}

void EventFormView::save() {
    readControls();
    // A time still being typed counts.
    if (m_startTime->currentText() != m_values.startTime) {
        m_values.startTime = m_startTime->currentText();
        EventFormTimes::startTimeTyped(m_values, m_calendar);
    }
    if (m_endTime->currentText() != m_values.endTime) {
        m_values.endTime = m_endTime->currentText();
        EventFormTimes::endTimeTyped(m_values, m_calendar);
    }
    showValues();
    if (m_readOnly)
        return;
    const auto made = draft();
    if (!made) {
        QApplication::beep();
        m_startTime->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (onSave)
        onSave(*made, m_editing);
}

void EventFormView::showError(const QString& text) {
    m_error->setText(text);
    m_error->setHidden(text.isEmpty());
    place();
}

void EventFormView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onCancel)
            onCancel();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier || !m_notes->hasFocus())) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EventFormView::resizeEvent(QResizeEvent*) {
    place();
}

void EventFormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The chosen calendar's colour beside the title.
    const QVariant colour = m_calendarChoice->currentData(Qt::DecorationRole);
    if (colour.canConvert<QColor>()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.value<QColor>());
        painter.drawRoundedRect(QRectF(12, 14, 4, 34), 2, 2);
    }
}

int EventFormView::fittingHeight() const {
    return const_cast<EventFormView*>(this)->placeAndMeasure(false);
}

void EventFormView::place() {
    placeAndMeasure(true);
}

int EventFormView::placeAndMeasure(bool apply) {
    using MonthLayout::rnd;
    const double s = Theme::textScale();
    const int w = width() > 0 ? width() : formWidth;
    const int inner = w - 32;
    int y = 10;
    const auto put = [apply](QWidget* widget, int x, int top, int width, int height) {
        if (apply)
            widget->setGeometry(x, top, std::max(width, 0), std::max(height, 0));
    };
    const int line = rnd(28 * s);
    put(m_title, 22, y, w - 34, rnd(26 * s));
    y += rnd(26 * s);
    put(m_summary, 24, y, w - 36, rnd(16 * s));
    y += rnd(16 * s) + 12;
    put(m_allDay, 16, y, inner, line);
    y += line + 4;
    const int label = rnd(56 * s);
    const int time = m_values.isAllDay ? 0 : rnd(86 * s);
    const int day = inner - label - (time ? time + 6 : 0);
    for (auto [text, dayEdit, timeEdit] :
         {std::tuple{m_startLabel, m_startDay, m_startTime}, std::tuple{m_endLabel, m_endDay, m_endTime}}) {
        put(text, 16, y, label, line);
        put(dayEdit, 16 + label, y, day, line);
        put(timeEdit, 16 + label + day + 6, y, time, line);
        y += line + 4;
    }
    put(m_duration, 16, y, inner, rnd(16 * s));
    y += rnd(16 * s) + 10;
    put(m_place, 16, y, inner, line);
    y += line + 8;
    put(m_calendarLabel, 16, y, label, line);
    put(m_calendarChoice, 16 + label, y, inner - label, line);
    y += line + 8;
    // Up to eight lines of notes, then they scroll.
    const int lineHeight = QFontMetrics(m_notes->font()).lineSpacing();
    const int lines = std::clamp(int(m_notes->document()->lineCount()), 2, 8);
    const int notes = lines * lineHeight + 12;
    put(m_notes, 16, y, inner, notes);
    y += notes + 8;
    if (!m_error->isHidden()) {
        const int height = m_error->heightForWidth(inner);
        put(m_error, 16, y, inner, height);
        y += height + 8;
    }
    const int button = std::max(m_save->sizeHint().height(), line);
    const int saveWidth = std::max(m_save->sizeHint().width(), 80);
    const int cancelWidth = std::max(m_cancel->sizeHint().width(), 80);
    put(m_save, w - 16 - saveWidth, y, saveWidth, button);
    put(m_cancel, m_readOnly ? w - 16 - cancelWidth : w - 16 - saveWidth - 8 - cancelWidth, y, cancelWidth,
        button);
    y += button + 12;
    return y;
}

} // namespace brindlet
