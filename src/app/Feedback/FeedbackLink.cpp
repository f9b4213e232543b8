/*
 * Builds the form's address from the build, the machine and a crash summary, and can turn such an
 * address back into readable lines. The address is rebuilt with an ever shorter summary until it
 * fits, and the other details are never cut.
 */
#include "app/Feedback/FeedbackLink.h"

#include "core/BuildInfo.h"

#include <QUrlQuery>
#include <utility>

namespace brindlet {
namespace {

// Everything but the unreserved characters is escaped: "+" as %2B, not taken for a space,
// "&" and "=" inside a value do not cut it.
QByteArray encoded(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

std::optional<QUrl> address(const BuildInfo& build, const FeedbackLink::Machine& machine,
                            const QString& reports) {
    // The count comes first, as in "2: 1512×982, 1920×1080"; without screens it reads "0: ".
    const QString screens =
        QStringLiteral("%1: %2").arg(machine.screens.size()).arg(machine.screens.join(QStringLiteral(", ")));
    const std::pair<const char*, QString> items[] = {
        {"version", build.version}, {"build", build.build}, {"macos", machine.macOS}, {"mac", machine.model},
        {"chip", machine.chip},     {"screens", screens},   {"reports", reports},
    };
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += name;
        query += '=';
        query += encoded(value);
    }
    QUrl url = FeedbackLink::base();
    if (!url.isValid())
        return std::nullopt;
    // The values are already escaped. Strict parsing makes a malformed query an invalid address
    // instead of quietly mending it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

QUrl FeedbackLink::base() {
    return QUrl(QStringLiteral("https://brindlet.app/feedback"));
}

std::optional<QUrl> FeedbackLink::url(const BuildInfo& build, const Machine& machine,
                                      const QString& reports) {
    QString summary = reports;
    while (true) {
        const std::optional<QUrl> made = address(build, machine, summary);
        if (!made)
            return std::nullopt;
        // The encoded form is measured, where one "é" takes six characters. An empty summary ends
        // the loop even if the address is still too long.
        if (made->toEncoded().size() <= maximumLength || summary.isEmpty())
            return made;
        QStringList lines = summary.split(QLatin1Char('\n'));
        if (lines.size() > 1) {
            lines.removeLast();
            summary = lines.join(QLatin1Char('\n'));
        } else {
            // A single line is halved, and since 1 / 2 is 0 it does reach empty. Several lines
            // lose the last one first, so the beginning of the summary survives longest.
            summary.truncate(summary.size() / 2);
        }
    }
}

QString FeedbackLink::details(const QUrl& url) {
    QStringList lines;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        lines.append(name + QStringLiteral(": ") + value);
    return lines.join(QLatin1Char('\n'));
}

QString FeedbackLink::withoutHome(QString text, const QString& home) {
    // With "/" as home, every slash in the text would be a candidate for replacement.
    if (home.isEmpty() || home == QStringLiteral("/"))
        return text;
    QString folder = home;
    // A trailing slash would be swallowed by the match, and the character after it would no longer
    // show where the folder name ends.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Only whole folder names: "/home/ann" in "/home/anna" stays.
    qsizetype at = 0;
    while ((at = text.indexOf(folder, at)) >= 0) {
        const qsizetype end = at + folder.size();
        if (end == text.size() || text[end] == QLatin1Char('/') || text[end].isSpace()) {
            text.replace(at, folder.size(), QStringLiteral("~"));
            // Continues just after the "~" that was put in, as the text is now shorter.
            at += 1;
        } else {
            at = end;
        }
    }
    return text;
}

} // namespace brindlet
