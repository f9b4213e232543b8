/*
 * Builds the plain-text summary of an event, one fact a line. `of` first settles the end to show,
 * then has `interval` write title-line's companion, the days and times, and adds the place and one
 * link when there are any. `interval` leaves the wording to ICU, so that parts shared by both ends
 * can be written once, and falls back to two ISO dates when ICU reports a failure.
 */
#include "core/Calendar/EventDetails.h"

#include <unicode/dtitvfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace brindlet::EventDetails {

QString interval(const QDateTime& from, const QDateTime& to, bool withTimes, const QTimeZone& timeZone,
                 const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    const icu::UnicodeString skeleton(withTimes ? u"yMMMMEEEEdjmm" : u"yMMMMEEEEd");
    std::unique_ptr<icu::DateIntervalFormat> format(
        icu::DateIntervalFormat::createInstance(skeleton, icuLocale, status));
    if (U_FAILURE(status) || !format)
        return from.toString(Qt::ISODate) + QStringLiteral(" – ") + to.toString(Qt::ISODate);
    const QByteArray zone = timeZone.id();
    // The format takes ownership of the zone, so nothing here deletes it.
    format->adoptTimeZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(zone.constData()))));
    icu::DateInterval span(double(from.toMSecsSinceEpoch()), double(to.toMSecsSinceEpoch()));
    icu::UnicodeString text;
    icu::FieldPosition position;
    format->format(&span, text, position, status);
    if (U_FAILURE(status))
        return from.toString(Qt::ISODate) + QStringLiteral(" – ") + to.toString(Qt::ISODate);
    // ICU and Qt both hold UTF-16, so the units are copied as they are. The length goes along
    // because ICU's buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString of(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale) {
    QDateTime end = event.end;
    if (event.isAllDay) {
        // An all-day event ends at the midnight after its last day.
        const QDateTime last = event.end.addSecs(-1);
        // An event from 4 Nov 00:00 to 5 Nov 00:00 ends here at 4 Nov 23:59:59 and reads as one
        // day. One whose end equals its start would land before it, so the start is used.
        end = last >= event.start ? last : event.start;
    }
    QStringList lines{event.title, interval(event.start, end, !event.isAllDay, timeZone, locale)};
    if (event.location) {
        const QString place = event.location->trimmed();
        if (!place.isEmpty())
            lines.append(place);
    }
    std::optional<QUrl> link;
    // A call link wins over the event's own URL; only one of the two is written.
    if (const auto call = event.callLink())
        link = call->url;
    else
        link = event.url;
    if (link) {
        const QString text = link->toString(QUrl::FullyEncoded);
        // Whole lines are compared: a place that is exactly the link is not repeated, but a place
        // that merely contains it still gets the link below.
        if (!lines.contains(text))
            lines.append(text);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace brindlet::EventDetails
