// libical's headers come first: they define plain macros and names that must not meet Qt's.
#include <libical/ical.h>

#include "platform/CalendarStore/ICalMappingDetail.h"

#include <cmath>

namespace brindlet::ICalMapping::detail {

// Moves alarms between a component's VALARM children and the offsets or moments that the event
// code works with. Reading goes two ways: one reader keeps the libical alarm beside its trigger so
// it can be put back, the other takes bare offsets from the light node tree. An edit reads the
// whole list, swaps at most one entry and writes the list back in order, so alarms it doesn't
// touch keep their place.
QList<Alarm> alarmsOf(icalcomponent* c) {
    QList<Alarm> out;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        Alarm alarm{a, std::nullopt, std::nullopt};
        // An alarm with no trigger, or one counted from the end, stays listed with both fields
        // empty, so a rewrite still keeps it.
        if (icalproperty* trigger = first(a, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype t = icalproperty_get_trigger(trigger);
            if (!icaltime_is_null_time(t.time)) {
                alarm.at = toDateTime(t.time, zoneOf(trigger, t.time, QTimeZone::utc()));
            } else {
                icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
                if (!related || icalparameter_get_related(related) == ICAL_RELATED_START)
                    alarm.offset = double(icaldurationtype_as_int(t.duration));
            }
        }
        out.append(alarm);
    }
    return out;
}

icalcomponent* newAlarm(std::optional<double> offset, std::optional<QDateTime> at) {
    icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype t;
    t.time = icaltime_null_time();
    t.duration = icaldurationtype_null_duration();
    if (at)
        t.time = icaltime_from_timet_with_zone(at->toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    else
        t.duration = icaldurationtype_from_int(int(std::llround(offset.value_or(0))));
    // TRIGGER is a duration by default, so an absolute one must carry VALUE=DATE-TIME.
    icalproperty* trigger = icalproperty_new_trigger(t);
    if (at)
        icalproperty_add_parameter(trigger, icalparameter_new_value(ICAL_VALUE_DATETIME));
    icalcomponent_add_property(a, trigger);
    icalcomponent_add_property(a, icalproperty_new_description("Reminder"));
    return a;
}

void writeAlarms(icalcomponent* c, const QList<icalcomponent*>& order) {
    // Gathered first, because removing a child during the walk would upset the component's own
    // iterator.
    QList<icalcomponent*> old;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        old.append(a);
    for (icalcomponent* a : old)
        icalcomponent_remove_component(c, a);
    for (icalcomponent* a : order)
        icalcomponent_add_component(c, a);
    for (icalcomponent* a : old) {
        if (!order.contains(a))
            icalcomponent_free(a);
    }
}

qint64 roundedSeconds(qint64 ms) {
    return qint64(std::llround(double(ms) / 1000.0));
}

QList<double> alertsOf(const ICalNode& c) {
    QList<double> out;
    for (const ICalNode& alarm : c.children) {
        if (alarm.kind != "VALARM")
            continue;
        const ICalNode::Property* trigger = alarm.first("TRIGGER");
        if (!trigger || trigger->param("VALUE").toUpper() == "DATE-TIME")
            continue;
        const QByteArray related = trigger->param("RELATED").toUpper();
        if (!related.isEmpty() && related != "START")
            continue;
        // "-PT15M" gives -900, fifteen minutes before the start.
        const icaldurationtype d = icaldurationtype_from_string(trigger->value.trimmed().constData());
        if (!icaldurationtype_is_bad_duration(d))
            out.append(double(icaldurationtype_as_int(d)));
    }
    return out;
}

void applyAlert(icalcomponent* c, const EventDraft& draft, const std::optional<CalendarEvent>& editing) {
    // The draft is compared with the first alert only. If that was -900 and still is, the
    // component isn't touched at all.
    const bool hadAlerts = editing && !editing->alerts.isEmpty();
    const bool changed =
        hadAlerts ? (!draft.alert || *draft.alert != editing->alerts.first()) : draft.alert.has_value();
    if (!changed)
        return;
    const QList<Alarm> alarms = alarmsOf(c);
    QList<icalcomponent*> order;
    for (const Alarm& a : alarms)
        order.append(a.component);
    // With no offset alarm to replace, the new one goes first. Otherwise it takes the old one's
    // place: absolute, -900, -3600 with a draft of -300 becomes absolute, -300, -3600.
    qsizetype at = 0;
    for (qsizetype i = 0; i < alarms.size(); ++i) {
        if (alarms[i].offset) {
            order.removeAt(i);
            at = i;
            break;
        }
    }
    if (draft.alert)
        order.insert(at, newAlarm(draft.alert, std::nullopt));
    writeAlarms(c, order);
}

} // namespace brindlet::ICalMapping::detail
