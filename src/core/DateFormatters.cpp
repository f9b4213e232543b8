/*
 * Wraps ICU date formats for Qt types and shares them through a cache. A Formatter keeps its
 * locale and time zone, and each setter builds a complete new ICU format that adopt() fits with
 * both before it replaces the old one. DateFormatters::current looks a formatter up by name,
 * locale, calendar and zone, and on a miss makes one and runs configure on it before storing it.
 * Setters take no lock, so they belong in that configure step, before the formatter is shared.
 */
#include "core/DateFormatters.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brindlet {

namespace {

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The locale crosses over by name only, such as de_DE; number or date options set on the QLocale
// do not.
icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toLatin1().constData());
}

icu::DateFormat::EStyle icuStyle(DateFormatters::Formatter::Style style) {
    using Style = DateFormatters::Formatter::Style;
    switch (style) {
    case Style::None:
        return icu::DateFormat::kNone;
    case Style::Short:
        return icu::DateFormat::kShort;
    case Style::Medium:
        return icu::DateFormat::kMedium;
    case Style::Long:
        return icu::DateFormat::kLong;
    case Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

} // namespace

struct DateFormatters::Formatter::Icu {
    icu::Locale locale;
    std::unique_ptr<icu::TimeZone> timeZone;
    std::unique_ptr<icu::DateFormat> format;

    // Every new format takes the formatter's locale, calendar and time zone.
    void adopt(icu::DateFormat* made) {
        // A format ICU could not make leaves the previous one in use.
        if (!made)
            return;
        // The ICU format takes ownership of what it adopts, so it gets a clone and timeZone stays
        // available for the next format.
        made->adoptTimeZone(timeZone->clone());
        UErrorCode status = U_ZERO_ERROR;
        // If no calendar can be made, the format keeps the one it was created with.
        if (icu::Calendar* calendar = icu::Calendar::createInstance(timeZone->clone(), locale, status);
            U_SUCCESS(status))
            made->adoptCalendar(calendar);
        else
            delete calendar;
        format.reset(made);
    }
};

DateFormatters::Formatter::Formatter(const QLocale& locale, const QTimeZone& timeZone)
    : m_locale(locale), m_timeZone(timeZone), m_icu(std::make_unique<Icu>()) {
    // Locale and zone have to be in place before setStyles, because adopt() clones the zone and
    // creates the calendar from the locale.
    m_icu->locale = icuLocale(locale);
    m_icu->timeZone.reset(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(timeZone.id()))));
    setStyles(Style::Medium, Style::Medium);
}

DateFormatters::Formatter::~Formatter() = default;

void DateFormatters::Formatter::setStyles(Style date, Style time) {
    m_icu->adopt(icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), m_icu->locale));
}

void DateFormatters::Formatter::setRelativeDateStyle(Style date) {
    // The relative flag is combined with the base style and lets ICU write words such as today or
    // yesterday for near dates. The format shows no time.
    const auto style = icu::DateFormat::EStyle(icuStyle(date) | icu::DateFormat::kRelative);
    m_icu->adopt(icu::DateFormat::createDateInstance(style, m_icu->locale));
}

void DateFormatters::Formatter::setLocalizedFormatFromTemplate(const QString& skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(m_icu->locale, status));
    if (U_FAILURE(status))
        return;
    // The skeleton names the wanted fields only; ICU picks their order and punctuation for the
    // locale. A failure here keeps the former format.
    const icu::UnicodeString best = generator->getBestPattern(toIcu(skeleton), status);
    if (U_SUCCESS(status))
        setFormat(fromIcu(best));
}

void DateFormatters::Formatter::setFormat(const QString& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), m_icu->locale, status);
    // Ownership is released only after success, so a rejected pattern is freed by made and the
    // former format stays.
    if (U_SUCCESS(status))
        m_icu->adopt(made.release());
}

QString DateFormatters::Formatter::format(const QDateTime& instant) const {
    if (!instant.isValid() || !m_icu->format)
        return {};
    icu::UnicodeString text;
    // ICU formatting works on the calendar inside the format object, so threads sharing one
    // formatter must take turns.
    std::lock_guard guard(m_formatting);
    m_icu->format->format(UDate(instant.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString DateFormatters::Formatter::pattern() const {
    icu::UnicodeString text;
    // Relative formats are not a SimpleDateFormat and have no single pattern, so they give an
    // empty string.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(m_icu->format.get()))
        simple->toPattern(text);
    return fromIcu(text);
}

DateFormatters& DateFormatters::shared() {
    static DateFormatters instance;
    return instance;
}

QString DateFormatters::calendarIdentifier(const QLocale& locale) {
    // Asked on every formatter lookup; making an ICU calendar each time costs more than the
    // formatting itself.
    static std::mutex lock;
    static QHash<QString, QString> known;
    const QString name = locale.name();
    std::lock_guard guard(lock);
    if (const auto found = known.constFind(name); found != known.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale(locale), status));
    // The fallback is remembered like a real answer, so a failing locale is not tried again.
    const QString identifier = U_FAILURE(status) || !calendar ? QStringLiteral("gregorian")
                                                              : QString::fromLatin1(calendar->getType());
    known.insert(name, identifier);
    return identifier;
}

DateFormatters::FormatterPointer DateFormatters::current(const QString& name,
                                                         const std::optional<QTimeZone>& timeZone,
                                                         const Configure& configure) {
    return current(name, QLocale(), timeZone.value_or(QTimeZone::systemTimeZone()), configure);
}

DateFormatters::FormatterPointer DateFormatters::current(const QString& name, const QLocale& locale,
                                                         const QTimeZone& zone, const Configure& configure) {
    // configure is not part of the key: callers using one name with different configure functions
    // would all get the formatter made first. A changed default locale or system zone leads to a
    // new key, and so to a new formatter.
    const QString key =
        QStringList{name, locale.name(), calendarIdentifier(locale), QString::fromUtf8(zone.id())}.join(
            QLatin1Char('|'));

    // Held while a formatter is made, so one key is never configured twice.
    std::lock_guard guard(m_lock);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        return *found;
    auto made = std::make_shared<Formatter>(locale, zone);
    if (configure)
        configure(*made);
    // The cache is emptied as a whole instead of by age. Formatters already handed out live on
    // through their shared pointers.
    if (m_cache.size() > maximumEntries)
        m_cache.clear();
    m_cache.insert(key, made);
    return made;
}

qsizetype DateFormatters::count() const {
    std::lock_guard guard(m_lock);
    return m_cache.size();
}

DateFormatters::FormatterPointer DateFormatters::shortTime(const std::optional<QTimeZone>& timeZone) {
    return shared().current(QStringLiteral("shortTime"), timeZone, [](Formatter& formatter) {
        formatter.setStyles(Formatter::Style::None, Formatter::Style::Short);
    });
}

DateFormatters::FormatterPointer DateFormatters::fromTemplate(const QString& skeleton) {
    // The skeleton is part of the name, so each one gets its own cache entry.
    return shared().current(
        QStringLiteral("template ") + skeleton, std::nullopt,
        [skeleton](Formatter& formatter) { formatter.setLocalizedFormatFromTemplate(skeleton); });
}

} // namespace brindlet
