/*
 * Builds the entries of the event form's menus and reads chosen values back. Each choice carries
 * its value in a `QVariant`: text for rules and calendars, a double for offsets, and nothing for
 * "None", separators and headers. `rule` and `offset` check that type before converting, and the
 * menu builders use the same values to find the selected row. `alertOffsets` and `earlyOffsets`
 * prepare the list that `offsets` expects.
 */
#include "core/Calendar/EventFormMenus.h"

#include "core/Calendar/AlertChoices.h"
#include "core/Calendar/CalendarChoice.h"

#include <QCoreApplication>
#include <algorithm>

namespace brindlet::EventFormMenus {

namespace {

const QString custom = QStringLiteral("custom");

FormMenu::Entry item(const QString& title, const QVariant& value) {
    FormMenu::Entry entry;
    entry.title = title;
    entry.value = value;
    return entry;
}

// The value stays invalid, which is how the searches for a selected row pass over separators and
// headers.
FormMenu::Entry marker(FormMenu::Kind kind, const QString& title = {}) {
    FormMenu::Entry entry;
    entry.kind = kind;
    entry.title = title;
    return entry;
}

// An offset the standard list lacks would otherwise have no row to select.
QList<double> withSelected(QList<double> list, std::optional<double> selected) {
    if (selected && !list.contains(*selected))
        list.prepend(*selected);
    return list;
}

} // namespace

FormMenu repeat(std::optional<RepeatRule> selected) {
    FormMenu menu;
    const QList<RepeatRule> rules = RepeatRules::all();
    for (RepeatRule each : rules)
        menu.entries.append(item(RepeatRules::title(each), RepeatRules::rawValue(each)));
    if (!selected) {
        //: Event and reminder form: a repeat rule the menu has no choice for
        menu.entries.append(item(QCoreApplication::translate("EventFormMenus", "Custom"), custom));
        // "Custom" was just appended, so it is the last row.
        menu.selected = int(menu.entries.size()) - 1;
        return menu;
    }
    const auto index = rules.indexOf(*selected);
    // Rows and `rules` share their order, so the index in one serves for the other. A rule missing
    // from the list falls back to the last row.
    menu.selected = index >= 0 ? int(index) : int(menu.entries.size()) - 1;
    return menu;
}

std::optional<RepeatRule> rule(const QVariant& value) {
    // Without this test a number would be converted to text and looked up as a rule.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return RepeatRules::fromRaw(value.toString());
}

QList<double> alertOffsets(bool allDay, std::optional<double> selected) {
    return withSelected(allDay ? AlertChoices::allDay() : AlertChoices::timed(), selected);
}

QList<double> earlyOffsets(std::optional<double> selected) {
    return withSelected(AlertChoices::early(), selected);
}

FormMenu offsets(const QList<double>& offsets, std::optional<double> selected, bool allDay,
                 const std::function<QString(ClockTime)>& clock) {
    FormMenu menu;
    //: Event alert or early reminder: none
    menu.entries.append(item(QCoreApplication::translate("EventFormMenus", "None"), {}));
    menu.entries.append(marker(FormMenu::Kind::separator));
    for (double each : offsets)
        menu.entries.append(item(AlertChoices::title(each, allDay, clock), each));
    // "None" stays selected when there is no offset or no row holds it. The offsets begin at row
    // 2, after "None" and the separator.
    menu.selected = 0;
    if (selected)
        for (int index = 0; index < menu.entries.size(); ++index)
            if (menu.entries[index].value.typeId() == QMetaType::Double &&
                menu.entries[index].value.toDouble() == *selected) {
                menu.selected = index;
                break;
            }
    return menu;
}

std::optional<double> offset(const QVariant& value) {
    // An empty value would convert to 0, which would read as an alert at the start instead of no
    // alert.
    if (value.typeId() != QMetaType::Double)
        return std::nullopt;
    return value.toDouble();
}

FormMenu calendars(const QList<CalendarInfo>& calendars, const QString& selected) {
    FormMenu menu;
    QStringList accounts;
    // Each account is collected once, however many calendars it has.
    for (const CalendarInfo& info : calendars)
        if (!accounts.contains(info.account))
            accounts.append(info.account);
    // The stable sort leaves accounts that compare equal in the order the calendars brought them.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const QString& a, const QString& b) { return CalendarChoice::compare(a, b) < 0; });
    const bool several = accounts.size() > 1;
    for (const QString& account : accounts) {
        if (several) {
            // The separator goes between groups, so the first header has none above it.
            if (!menu.entries.isEmpty())
                menu.entries.append(marker(FormMenu::Kind::separator));
            menu.entries.append(marker(FormMenu::Kind::header, account));
        }
        QList<CalendarInfo> group;
        for (const CalendarInfo& info : calendars)
            if (info.account == account)
                group.append(info);
        std::stable_sort(group.begin(), group.end(), [](const CalendarInfo& a, const CalendarInfo& b) {
            return CalendarChoice::compare(a.title, b.title) < 0;
        });
        for (const CalendarInfo& info : group) {
            FormMenu::Entry entry = item(info.title, info.id);
            entry.color = info.color;
            entry.swatch = true;
            menu.entries.append(entry);
        }
    }
    for (int index = 0; index < menu.entries.size(); ++index)
        if (menu.entries[index].value.isValid() && menu.entries[index].value.toString() == selected) {
            menu.selected = index;
            return menu;
        }
    // The first row with a value is taken, since with several accounts row 0 is a header. With no
    // calendars at all nothing is selected here.
    for (int index = 0; index < menu.entries.size(); ++index)
        if (menu.entries[index].value.isValid()) {
            menu.selected = index;
            break;
        }
    return menu;
}

} // namespace brindlet::EventFormMenus
