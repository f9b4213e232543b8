// The form's menus: repeat, alert, early reminder, calendar and list, each item carrying its value.
#include "app/Calendar/CalendarColors.h"
#include "app/Calendar/EventFormView.h"
#include "app/Kit/SettingsSwitch.h"
#include "core/Calendar/EventFormMenus.h"
#include "core/Calendar/EventFormTimes.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace brindlet {

// Blocks the box's own signals for the whole refill, so slots connected to it don't see the rows
// come and go or take the temporary selections for the user's choice.
void EventFormView::fill(QComboBox* box, const FormMenu& menu) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const FormMenu::Entry& entry : menu.entries) {
        switch (entry.kind) {
        case FormMenu::Kind::separator:
            // A separator takes a row of its own and carries no value, so it counts in the row
            // numbers.
            box->insertSeparator(box->count());
            break;
        case FormMenu::Kind::header: {
            box->addItem(entry.title);
            // An account's name heads its calendars and cannot be chosen.
            if (auto* model = qobject_cast<QStandardItemModel*>(box->model())) {
                QStandardItem* item = model->item(box->count() - 1);
                // Only these two flags are cleared and the item's others stay. Keyboard and mouse
                // then skip the row, which has no value either.
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
                QFont bold = box->font();
                bold.setWeight(QFont::DemiBold);
                item->setFont(bold);
            }
            break;
        }
        case FormMenu::Kind::item:
            if (entry.swatch)
                box->addItem(CalendarColors::swatch(CalendarColors::color(entry.color)), entry.title,
                             entry.value);
            else
                box->addItem(entry.title, entry.value);
            break;
        }
    }
    // Each entry added exactly one row, separators and headers included, so the selected number
    // counts them all. With a header first and two items after it, the second item is 2. A value
    // of -1 leaves nothing chosen.
    box->setCurrentIndex(menu.selected);
}

void EventFormView::fillAlerts(std::optional<double> selected) {
    const bool allDay = m_allDay->isChecked();
    fill(m_alert, EventFormMenus::offsets(EventFormMenus::alertOffsets(allDay, selected), selected, allDay,
                                          EventFormTimes::timeText));
}

} // namespace brindlet
