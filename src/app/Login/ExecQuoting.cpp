/*
 * Turns a command line into an Exec value in two passes: quoteArgument() on each argument, then
 * escapeValue() over the joined line. The order matters, as the second pass must also double the
 * backslashes added by the first. The argument a$b becomes "a\$b" after quoting and "a\\$b" in the
 * file.
 */
#include "app/Login/ExecQuoting.h"

#include <QStringView>
#include <algorithm>

namespace brindlet::ExecQuoting {
namespace {

bool isReserved(QChar c) {
    static constexpr QStringView reserved = u" \t\n\"'\\><~|&;$*?#()`";
    return reserved.contains(c);
}

bool isWritable(QChar c) {
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return true;
    return c.unicode() >= 0x20 && c.unicode() != 0x7f;
}

} // namespace

QString quoteArgument(const QString& argument) {
    QString text = argument;
    // Percent is not a reserved character, so 50% becomes 50%% without quotes.
    text.replace(u'%', QStringLiteral("%%"));
    // An empty argument is written as a pair of quotes, or it would vanish when the line is
    // joined.
    const bool needsQuotes = text.isEmpty() || std::any_of(text.cbegin(), text.cend(), isReserved);
    if (!needsQuotes)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(text)) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString escapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

std::optional<QString> execValue(const QStringList& arguments) {
    // Only the program must be non-empty; later arguments may be empty.
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return std::nullopt;
    QStringList quoted;
    for (const QString& argument : arguments) {
        if (!std::all_of(argument.cbegin(), argument.cend(), isWritable))
            return std::nullopt;
        quoted.append(quoteArgument(argument));
    }
    return escapeValue(quoted.join(u' '));
}

} // namespace brindlet::ExecQuoting
