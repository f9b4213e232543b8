/*
 * Asks ICU for a language's name in that language's own locale and title-cases it, handing back
 * the caller's code untrimmed when the tag doesn't parse or has no name.
 */
#include "core/LanguageName.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace brindlet::LanguageName {

QString native(const QString& code) {
    const QByteArray tag = code.trimmed().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale =
        icu::Locale::forLanguageTag(icu::StringPiece(tag.constData(), int(tag.size())), status);
    if (U_FAILURE(status) || locale.isBogus() || !*locale.getLanguage())
        return code;
    icu::UnicodeString name;
    locale.getDisplayLanguage(locale, name);
    // ICU answers the code itself when it has no name.
    if (name.isEmpty() || name == icu::UnicodeString::fromUTF8(locale.getLanguage()))
        return code;
    name.toTitle(nullptr, locale);
    // QChar and ICU's buffer both hold UTF-16 units, so the text is copied without conversion.
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

} // namespace brindlet::LanguageName
