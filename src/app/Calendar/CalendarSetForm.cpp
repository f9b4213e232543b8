/*
 * Builds a popup form for a calendar set and reports the answer through one signal. The
 * constructor places everything by fixed coordinates from top to bottom, each part measured from
 * the one above. Ticking a calendar refills the pop-up for new events, which offers only ticked
 * calendars that allow changes and keeps the choice in m_newEvents. done() and cancel() mark the
 * form as answered before they emit; a form hidden without an answer deletes itself, while an
 * answered one is left to whoever receives the signal.
 */
#include "app/Calendar/CalendarSetForm.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/CalendarController.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Calendar/CalendarSets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <cmath>

namespace brindlet {

namespace {

constexpr int rowHeight = 22;
// Right edge shared by the pop-up and the buttons: 14 of left margin plus 272 of content, which
// leaves 14 free in the form's width of 300.
constexpr int contentRight = 286;

// Starts from the application font, so only size and weight differ from the rest of the app.
QFont scaledFont(double size, QFont::Weight weight = QFont::Normal) {
    QFont made = QApplication::font();
    made.setPointSizeF(fontPoints(size));
    made.setWeight(weight);
    return made;
}

} // namespace

CalendarSetForm::CalendarSetForm(QList<CalendarInfo> calendars, QSet<QString> ticked,
                                 std::optional<QString> name, std::optional<QString> newEvents,
                                 QWidget* parent)
    : QWidget(parent, Qt::Popup), m_calendars(std::move(calendars)), m_ticked(std::move(ticked)),
      m_name(std::move(name)), m_newEvents(std::move(newEvents)) {
    setObjectName(QStringLiteral("calendar.setForm"));
    auto* title = new QLabel(this);
    title->setFont(scaledFont(13, QFont::DemiBold));
    //: Calendar set form: title while a set is edited / made
    title->setText(m_name ? tr("Edit Calendar Set") : tr("New Calendar Set"));
    title->setGeometry(14, 12, 272, 18);

    m_nameField = new QLineEdit(this);
    //: Calendar set form: placeholder of the name field
    m_nameField->setPlaceholderText(tr("Name, like Work or Family"));
    //: Calendar set form: accessibility name of the name field
    m_nameField->setAccessibleName(tr("Name"));
    m_nameField->setObjectName(QStringLiteral("calendar.setForm.name"));
    m_nameField->setText(m_name.value_or(QString()));
    m_nameField->setGeometry(14, 38, 272, 22);

    // One header row is counted for each distinct account: five calendars in two accounts make 7
    // rows, 154 high. This fits only if the calendars of an account stand together, because the
    // loop below adds a header at each change of account.
    QSet<QString> accounts;
    for (const CalendarInfo& info : m_calendars)
        accounts.insert(info.account);
    const int rows = int(m_calendars.size() + accounts.size());
    const int contentHeight = std::max(rowHeight, rows * rowHeight);
    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("calendar.setForm.calendars"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Grows with its rows up to 264, which is 12 rows of 22, and scrolls beyond that. An empty
    // list still takes one row.
    m_list->setGeometry(14, 70, 272, std::min(264, contentHeight));
    auto* content = new QWidget;
    const int rowWidth = 272 - 4;
    content->resize(272, contentHeight);
    int y = 0;
    QString account;
    for (qsizetype index = 0; index < m_calendars.size(); ++index) {
        const CalendarInfo& info = m_calendars[index];
        // The index check gives the first calendar a header even when its account is an empty
        // string, which would equal the initial value.
        if (index == 0 || info.account != account) {
            account = info.account;
            auto* header = new QLabel(info.account, content);
            header->setFont(scaledFont(11, QFont::Medium));
            header->setGeometry(2, y + 4, rowWidth, 15);
            y += rowHeight;
        }
        // An ampersand in the name is text, not a mnemonic.
        auto* box = new QCheckBox(QString(info.title).replace(u'&', QStringLiteral("&&")), content);
        box->setIcon(CalendarColors::swatch(CalendarColors::color(info.color)));
        // The plain title, so that the doubled ampersands are not read out.
        box->setAccessibleName(info.title);
        box->setChecked(m_ticked.contains(info.id));
        box->setGeometry(2, y, rowWidth, 18);
        // Connected after setChecked, because fillNewEvents() needs the pop-up, which does not
        // exist yet.
        connect(box, &QCheckBox::toggled, this, [this] { fillNewEvents(); });
        // One box for each calendar in the same order: fillNewEvents() relies on m_boxes[i]
        // belonging to m_calendars[i].
        m_boxes.append({info.id, box});
        y += rowHeight;
    }
    // The scroll area takes ownership of the content, which was made without a parent.
    m_list->setWidget(content);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first free
    // one; the same holds for right() and bottom() below.
    const int listBottom = m_list->geometry().bottom() + 1;

    //: Calendar set form: label of the calendar for new events
    auto* label = new QLabel(tr("New events in"), this);
    label->setFont(scaledFont(13));
    label->adjustSize();
    label->move(14, listBottom + 14);
    m_newEventsPopUp = new QComboBox(this);
    m_newEventsPopUp->setObjectName(QStringLiteral("calendar.setForm.newEvents"));
    m_newEventsPopUp->setFont(scaledFont(12));
    m_newEventsPopUp->setAccessibleName(label->text());
    const int popUpX = label->geometry().right() + 1 + 8;
    m_newEventsPopUp->setGeometry(popUpX, listBottom + 10, std::max(80, contentRight - popUpX), 24);
    fillNewEvents();
    // `activated` comes only from the user's choice, so refilling the pop-up does not run this. An
    // entry without data leaves the choice as it was.
    connect(m_newEventsPopUp, &QComboBox::activated, this, [this] {
        const QVariant id = m_newEventsPopUp->currentData();
        if (id.isValid())
            m_newEvents = id.toString();
    });

    //: Calendar set form: note under the calendar for new events
    auto* note = new QLabel(tr("New calendars don't join a set by themselves."), this);
    note->setFont(scaledFont(11));
    note->setWordWrap(true);
    note->setGeometry(14, m_newEventsPopUp->geometry().bottom() + 1 + 8, 272, 15);
    // The height of 15 suits one line; a longer translation wraps, and the buttons below move down
    // with it.
    note->setFixedHeight(note->heightForWidth(272));

    //: Calendar set form: button that keeps an edited / a new set
    m_done = new QPushButton(m_name ? tr("Save") : tr("Add"), this);
    m_done->setObjectName(QStringLiteral("calendar.setForm.done"));
    m_done->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    const int buttonsY = note->geometry().bottom() + 1 + 10;
    // Both widths can grow with translated text. Laid out from the right, the smallest sizes put
    // the done button at 286 - 70 = 216 and Cancel at 216 - 76 = 140.
    const int doneWidth = std::max(70, m_done->sizeHint().width());
    const int cancelWidth = std::max(76, m_cancel->sizeHint().width());
    m_done->setGeometry(contentRight - doneWidth, buttonsY, doneWidth, 26);
    m_cancel->setGeometry(contentRight - doneWidth - cancelWidth, buttonsY, cancelWidth, 26);
    connect(m_done, &QPushButton::clicked, this, &CalendarSetForm::done);
    connect(m_cancel, &QPushButton::clicked, this, &CalendarSetForm::cancel);
    setFixedSize(300, buttonsY + 26 + 12);
    m_nameField->setFocus();
}

QCheckBox* CalendarSetForm::box(const QString& calendarID) const {
    for (const auto& [id, box] : m_boxes)
        if (id == calendarID)
            return box;
    return nullptr;
}

// Runs once while the form is built and again at each tick, since the ticks decide which calendars
// may take new events.
void CalendarSetForm::fillNewEvents() {
    QList<CalendarInfo> choices;
    for (qsizetype index = 0; index < m_calendars.size(); ++index)
        if (m_calendars[index].allowsChanges && m_boxes[index].second->isChecked())
            choices.append(m_calendars[index]);
    m_newEventsPopUp->clear();
    if (choices.isEmpty()) {
        // The dash has no data, and m_newEvents is kept, so ticking that calendar again brings the
        // choice back. Meanwhile the disabled pop-up tells done() to leave it out.
        m_newEventsPopUp->addItem(QStringLiteral("—"));
        m_newEventsPopUp->setEnabled(false);
        return;
    }
    m_newEventsPopUp->setEnabled(true);
    // This menu is never shown. It lets addGrouped() do the grouping, and its actions are then
    // copied into the pop-up; they are its children and go with it on return.
    QMenu grouped;
    CalendarController::addGrouped(choices, grouped, [&grouped](const CalendarInfo& info) {
        auto* item =
            new QAction(CalendarColors::swatch(CalendarColors::color(info.color)), info.title, &grouped);
        item->setData(info.id);
        return item;
    });
    auto* model = qobject_cast<QStandardItemModel*>(m_newEventsPopUp->model());
    for (QAction* action : grouped.actions()) {
        // A separator without text becomes a line, one with text a heading. Neither gets data,
        // which is how the search below tells them from calendars.
        if (action->isSeparator() && action->text().isEmpty()) {
            m_newEventsPopUp->insertSeparator(m_newEventsPopUp->count());
        } else if (action->isSeparator()) {
            m_newEventsPopUp->addItem(action->text());
            if (model)
                model->item(m_newEventsPopUp->count() - 1)->setEnabled(false);
        } else {
            m_newEventsPopUp->addItem(action->icon(), action->text(), action->data());
        }
    }
    // Keeps the earlier choice while it is still offered. Otherwise the first entry with data is
    // taken: with a heading at 0 and a calendar at 1, the result is 1.
    int chosen = m_newEvents ? m_newEventsPopUp->findData(*m_newEvents) : -1;
    if (chosen < 0)
        for (int index = 0; index < m_newEventsPopUp->count() && chosen < 0; ++index)
            if (m_newEventsPopUp->itemData(index).isValid())
                chosen = index;
    if (chosen >= 0) {
        m_newEventsPopUp->setCurrentIndex(chosen);
        // A fallback replaces the remembered choice, so ticking the earlier calendar again does
        // not bring it back.
        m_newEvents = m_newEventsPopUp->itemData(chosen).toString();
    } else {
        m_newEvents.reset();
    }
}

// A name that cleanName() turns down keeps the form open with the focus in its field, and nothing
// is emitted.
void CalendarSetForm::done() {
    const std::optional<QString> name = CalendarSets::cleanName(m_nameField->text());
    if (!name) {
        QApplication::beep();
        m_nameField->setFocus();
        return;
    }
    Result result{*name, {}, m_newEventsPopUp->isEnabled() ? m_newEvents : std::nullopt};
    for (const auto& [id, box] : m_boxes)
        if (box->isChecked())
            result.shown.insert(id);
    // Set before the signal, because a receiver may hide the form at once and hideEvent() would
    // otherwise take that for a dismissal.
    m_answered = true;
    emit finished(result);
}

void CalendarSetForm::cancel() {
    m_answered = true;
    emit finished(std::nullopt);
}

void CalendarSetForm::keyPressEvent(QKeyEvent* event) {
    // A default button answers Return only inside a QDialog, and this is a plain widget, so the
    // key is handled here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done();
        return;
    }
    // Handled here so that Escape sends an answer; QWidget's own handling would just close the
    // popup.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CalendarSetForm::hideEvent(QHideEvent* event) {
    // A click outside closes the popup without an answer: nothing is saved.
    QWidget::hideEvent(event);
    // Deferred, since the widget is still handling its own event.
    if (!m_answered)
        deleteLater();
}

} // namespace brindlet
