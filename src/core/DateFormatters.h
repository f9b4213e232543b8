#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace brindlet {

// Shared, configured date formatters, cached by name, locale, calendar and time zone so that a
// change of the user's locale or time zone yields fresh ones.
class DateFormatters {
public:
    // A locale-aware formatter (ICU underneath). Configured once, then only used to format;
    // safe to share between threads.
    class Formatter {
    public:
        enum class Style { None, Short, Medium, Long, Full };

        Formatter(const QLocale& locale, const QTimeZone& timeZone);
        ~Formatter();
        Formatter(const Formatter&) = delete;
        Formatter& operator=(const Formatter&) = delete;

        void setStyles(Style date, Style time);
        // A date style that names near days in words ("yesterday").
        void setRelativeDateStyle(Style date);
        // The locale's best pattern for a skeleton such as "MMMd".
        void setLocalizedFormatFromTemplate(const QString& skeleton);
        // An ICU date pattern such as "yyyy-MM-dd".
        void setFormat(const QString& pattern);

        QString format(const QDateTime& instant) const;
        QString pattern() const;
        QLocale locale() const { return m_locale; }
        QTimeZone timeZone() const { return m_timeZone; }

    private:
        struct Icu;
        QLocale m_locale;
        QTimeZone m_timeZone;
        std::unique_ptr<Icu> m_icu;
        mutable std::mutex m_formatting;
    };

    using FormatterPointer = std::shared_ptr<const Formatter>;
    using Configure = std::function<void(Formatter&)>;

    static constexpr qsizetype maximumEntries = 64;

    static DateFormatters& shared();

    // The formatter under name|locale|calendar|time zone; made and configured once per key.
    // No time zone means the system's.
    FormatterPointer current(const QString& name, const std::optional<QTimeZone>& timeZone,
                             const Configure& configure);
    // The same for a given locale and time zone instead of the defaults.
    FormatterPointer current(const QString& name, const QLocale& locale, const QTimeZone& timeZone,
                             const Configure& configure);
    qsizetype count() const;

    // Short time style, no date, on the shared instance.
    static FormatterPointer shortTime(const std::optional<QTimeZone>& timeZone = std::nullopt);
    // Named "template <skeleton>", in the system's time zone, on the shared instance.
    static FormatterPointer fromTemplate(const QString& skeleton);

    // The key's calendar part: the locale's calendar, such as "gregorian".
    static QString calendarIdentifier(const QLocale& locale);

private:
    QHash<QString, std::shared_ptr<Formatter>> m_cache;
    mutable std::mutex m_lock;
};

} // namespace brindlet
