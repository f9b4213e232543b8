/*
 * Builds and checks file names purely as text: whether a name is taken is answered by the caller's
 * callback. Splitting a name into base and extension is the shared step, so a number, a copy
 * suffix or a cut for length lands before the extension. A received name is cleaned first and then
 * put through the same check as a typed one, so both follow one set of rules.
 */
#include "core/Files/FileNames.h"

#include "core/Text/UserCharacters.h"

namespace brindlet {

namespace {

QString joined(const QString& base, const std::optional<QString>& ext) {
    return ext ? base + u'.' + *ext : base;
}

qsizetype utf8Length(const QString& text) {
    return text.toUtf8().size();
}

} // namespace

FileNames::Parts FileNames::split(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot counts, and one at index 0 doesn't: "a.tar.gz" splits into "a.tar" and
    // "gz", while ".profile" stays whole.
    if (dot <= 0)
        return {name, std::nullopt};
    const QString candidate = name.mid(dot + 1);
    // A tail that is empty, holds a space or is too long belongs to the name: "Mr. Smith" has no
    // extension, so its numbered form is "Mr. Smith 2".
    if (candidate.isEmpty() || candidate.contains(u' ') ||
        !UserCharacters::fits(candidate, maximumExtensionLength))
        return {name, std::nullopt};
    return {name.left(dot), candidate};
}

QString FileNames::unique(const QString& name, const Taken& exists) {
    if (!exists(name))
        return name;
    const Parts parts = split(name);
    // The plain name counts as the first, so numbers start at 2. A number already in the name is
    // not continued: a taken "a 2.txt" becomes "a 2 2.txt". The loop ends only when the callback
    // answers false.
    for (qint64 n = 2;; ++n) {
        const QString candidate = joined(parts.base + u' ' + QString::number(n), parts.ext);
        if (!exists(candidate))
            return candidate;
    }
}

QString FileNames::copyName(const QString& name, const Taken& exists) {
    const Parts parts = split(name);
    //: Names a duplicate in the same folder, as file managers do; a number is added when the name is taken
    const QString base = tr("%1 copy").arg(parts.base);
    // The name is joined before the check, and unique splits it again to put its number after the
    // word for copy.
    return unique(joined(base, parts.ext), exists);
}

QString FileNames::received(const QString& offered, const QString& fallback) {
    // Folders in the offered name are dropped: "a/b.txt" gives "b.txt", and "/" leaves nothing,
    // which ends in the fallback.
    const QStringList pieces = offered.split(u'/', Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? QString() : pieces.last();

    QString name;
    // Whole code points are read, since half of a surrogate pair has no useful category of its
    // own.
    for (const char32_t c : last.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        name += c == U':' ? QStringLiteral("-") : QString::fromUcs4(&c, 1);
    }

    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isBlank(name.at(start)))
        ++start;
    while (end > start && isBlank(name.at(end - 1)))
        --end;
    name = name.mid(start, end - start);
    while (name.startsWith(u'.'))
        name.remove(0, 1);

    if (utf8Length(name) > maximumNameBytes) {
        // The limit is in bytes but the cut removes whole user-perceived characters, and only from
        // the base. With 200 "é" and ".txt" (404 bytes) it stops at 125 "é", which make 254 bytes
        // with the extension.
        Parts parts = split(name);
        while (!parts.base.isEmpty() && utf8Length(joined(parts.base, parts.ext)) > maximumNameBytes)
            parts.base = UserCharacters::prefix(parts.base, UserCharacters::count(parts.base) - 1);
        name = joined(parts.base, parts.ext);
    }
    // Whatever the cleaning couldn't mend, such as a name left empty, gives the fallback, which is
    // returned as it is, without a check.
    return problem(name) ? fallback : name;
}

std::optional<FileNames::NameProblem> FileNames::problem(const QString& name) {
    if (name.trimmed().isEmpty())
        return NameProblem::empty;
    // The order of the checks decides which problem is reported: these two must come before the
    // leading dot, which they have as well.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameProblem::reserved;
    if (name.contains(u'/'))
        return NameProblem::slash;
    if (name.contains(u':'))
        return NameProblem::colon;
    if (name.startsWith(u'.'))
        return NameProblem::startsWithDot;
    if (utf8Length(name) > maximumNameBytes)
        return NameProblem::tooLong;
    return std::nullopt;
}

QString FileNames::message(NameProblem problem) {
    switch (problem) {
    case NameProblem::empty:
        return tr("A name can’t be empty.");
    case NameProblem::reserved:
        return tr("That name is reserved by the system.");
    case NameProblem::slash:
        return tr("A name can’t contain “/”.");
    case NameProblem::colon:
        return tr("A name can’t contain “:”.");
    case NameProblem::startsWithDot:
        return tr("Names that begin with a dot are hidden and reserved for the system.");
    case NameProblem::tooLong:
        return tr("That name is too long.");
    }
    return {};
}

} // namespace brindlet
