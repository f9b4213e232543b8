/*
 * Reads a typed time of day, places it on a date, and words durations. parse works by elimination:
 * it handles whole words first, strips a half-day suffix and then an hour marker, and splits what
 * is left into hour and minute. Range checks come last, after the 12-hour clock has been
 * converted, so a successful parse holds an hour of 0 to 23 and a minute of 0 to 59.
 */
#include "core/Calendar/ClockTime.h"

#include <QCoreApplication>
#include <QStringList>

namespace brindlet {

namespace {

constexpr qsizetype maximumLength = 16;

QString trimmedSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Guards the toInt calls, which would also accept a sign. Empty text fails, so a lone "pm" is
// refused once its suffix has been stripped.
bool asciiDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar character : text)
        if (character < u'0' || character > u'9')
            return false;
    return true;
}

} // namespace

std::optional<ClockTime> ClockTime::parse(const QString& typed) {
    QString text = trimmedSpaces(typed).toLower();
    // The limit applies after trimming, so surrounding blanks do not count against it.
    if (text.isEmpty() || text.size() > maximumLength)
        return std::nullopt;
    if (text == u"noon" || text == u"12 noon")
        return ClockTime{12, 0};
    if (text == u"midnight")
        return ClockTime{0, 0};

    enum class Half { none, morning, afternoon };
    Half half = Half::none;
    for (const char* suffix : {"a.m.", "p.m.", "am", "pm", "a", "p"}) {
        const QString ending = QString::fromLatin1(suffix);
        if (text.endsWith(ending)) {
            // The first letter of the suffix decides the half: "9pm" leaves "9" and afternoon.
            half = suffix[0] == 'a' ? Half::morning : Half::afternoon;
            text = trimmedSpaces(text.chopped(ending.size()));
            break;
        }
    }
    // A closing marker is dropped so that "9h" is read as the plain number 9; as a separator it
    // would leave one piece and be refused. In "10u30" the marker is not at the end, so it stays
    // and separates below.
    if (!text.contains(u':') && !text.contains(u'.'))
        for (const char* marker : {"uur", "u", "h"}) {
            const QString ending = QString::fromLatin1(marker);
            if (text.endsWith(ending)) {
                text = trimmedSpaces(text.chopped(ending.size()));
                break;
            }
        }

    int hour = 0;
    int minute = 0;
    static const QString separators = QStringLiteral(":.hu ");
    const bool separated =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return separators.contains(c); });
    if (!separated) {
        // At most four digits: "9" is an hour, "930" splits into 9 and 30, and "0930" gives the
        // same.
        if (!asciiDigits(text) || text.size() > 4)
            return std::nullopt;
        const int number = text.toInt();
        if (text.size() <= 2) {
            hour = number;
        } else {
            hour = number / 100;
            minute = number % 100;
        }
    } else {
        QStringList pieces;
        QString piece;
        for (const QChar character : text) {
            if (separators.contains(character)) {
                // Empty pieces are skipped, so neighbouring separators count as one and "9: 30"
                // reads as 9:30.
                if (!piece.isEmpty())
                    pieces.append(piece);
                piece.clear();
            } else {
                piece.append(character);
            }
        }
        if (!piece.isEmpty())
            pieces.append(piece);
        // Minutes need exactly two digits, so "9:5" is refused as ambiguous. Four digits at most
        // for the hour keep toInt far from overflow.
        if (pieces.size() != 2 || !asciiDigits(pieces[0]) || !asciiDigits(pieces[1]) ||
            pieces[1].size() != 2 || pieces[0].size() > 4)
            return std::nullopt;
        hour = pieces[0].toInt();
        minute = pieces[1].toInt();
    }

    if (half != Half::none) {
        // With a suffix the hour must be on the 12-hour clock: 12 am becomes 0, 12 pm stays 12,
        // and 9 pm becomes 21.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        if (half == Half::morning && hour == 12)
            hour = 0;
        else if (half == Half::afternoon && hour != 12)
            hour += 12;
    } else if (hour == 24 && minute == 0) {
        hour = 0;
    } else if (hour > 23) {
        return std::nullopt;
    }
    // Catches both forms, for example "970", which splits into 9 and 70.
    if (minute > 59)
        return std::nullopt;
    return ClockTime{hour, minute};
}

// Seconds are dropped, not rounded: 09:30:59 gives 9:30.
ClockTime ClockTime::of(const QDateTime& moment, const CalendarMath& calendar) {
    const QTime time = calendar.local(moment).time();
    return {time.hour(), time.minute()};
}

QDateTime ClockTime::on(const QDateTime& day, const CalendarMath& calendar) const {
    const QDateTime made(calendar.day(day), QTime(hour, minute), calendar.timeZone());
    // The fallback is the moment passed in, with its own clock time, not the start of its day.
    return made.isValid() ? made : day;
}

QString ClockTime::durationText(int minutes) {
    const int count = std::max(0, minutes);
    if (count < 60)
        //: A length of time in minutes, abbreviated (45 min)
        return QCoreApplication::translate("ClockTime", "%1 min").arg(count);
    // Whole hours leave out the minutes: 120 gives "2 h" and 90 gives "1 h 30 min".
    if (count % 60 == 0)
        //: A length of time in hours, abbreviated (2 h)
        return QCoreApplication::translate("ClockTime", "%1 h").arg(count / 60);
    //: A length of time in hours and minutes, abbreviated (1 h 30 min)
    return QCoreApplication::translate("ClockTime", "%1 h %2 min").arg(count / 60).arg(count % 60);
}

} // namespace brindlet
