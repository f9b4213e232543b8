/*
 * Passes the items to ICU's list formatter for the locale, and puts ", " between them instead
 * whenever ICU reports a failure.
 */
#include "core/Text/ListJoin.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace brindlet::ListJoin {

QString join(const QStringList& items, const QLocale& locale) {
    const QByteArray tag = locale.bcp47Name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale =
        icu::Locale::forLanguageTag(icu::StringPiece(tag.constData(), int(tag.size())), status);
    // ICU functions return at once when handed a failed status, so without this reset a language
    // tag that does not parse would keep the formatter from being tried at all.
    status = U_ZERO_ERROR;
    const std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !formatter)
        return items.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> strings;
    strings.reserve(size_t(items.size()));
    for (const QString& item : items)
        strings.emplace_back(reinterpret_cast<const UChar*>(item.utf16()), int32_t(item.size()));
    icu::UnicodeString joined;
    formatter->format(strings.data(), int32_t(strings.size()), joined, status);
    if (U_FAILURE(status))
        return items.join(QStringLiteral(", "));
    // Both character types are 16-bit UTF-16 units, and the length is passed because ICU's buffer
    // need not end in a zero.
    return QString(reinterpret_cast<const QChar*>(joined.getBuffer()), joined.length());
}

} // namespace brindlet::ListJoin
