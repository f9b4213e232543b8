/*
 * Turns an item's stored place, notes and link into the texts of a form and back. urlShown decides
 * which blank field shows the link, and fields fills the texts by that choice. saving works out
 * the same texts again and compares them with the typed ones, so an untouched field leaves its
 * stored value alone.
 */
#include "core/Calendar/ItemText.h"

#include "core/Calendar/CallLinks.h"

namespace brindlet {

namespace {

bool blank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

QString absolute(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

// A link that CallLinks recognises belongs to the place field if the form has one, any other link
// to the notes. If that field already has text, the link is shown in neither.
ItemText::Shown ItemText::urlShown(bool hasLocationField) const {
    if (!url)
        return {};
    if (hasLocationField && CallLinks::find({absolute(*url)}))
        return {blank(location), false};
    return {false, blank(notes)};
}

ItemText::Fields ItemText::fields(bool hasLocationField) const {
    // A flag is set only when there is a link, so reading url below needs no further check.
    const Shown shown = urlShown(hasLocationField);
    Fields result;
    if (!blank(location))
        result.location = *location;
    else if (shown.inLocation)
        result.location = absolute(*url);
    if (!blank(notes))
        result.notes = *notes;
    else if (shown.inNotes)
        result.notes = absolute(*url);
    return result;
}

ItemText ItemText::saving(const std::optional<QString>& placeText, const QString& notesText) const {
    ItemText result = *this;
    const bool hasPlace = placeText.has_value();
    const Fields shownFields = fields(hasPlace);
    const Shown shown = urlShown(hasPlace);
    bool linkFromPlace = false;

    if (hasPlace && *placeText != shownFields.location) {
        const QString trimmed = placeText->trimmed();
        if (const auto link = CallLinks::find({trimmed})) {
            result.url = link->url;
            // A place that is just the link is stored as the link alone; with other words around
            // it, the whole text stays as the place too.
            result.location = trimmed == absolute(link->url) ? std::nullopt : std::optional<QString>(trimmed);
            linkFromPlace = true;
        } else {
            result.location = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
            // The link was what the field showed, so replacing or clearing that text removes it.
            if (shown.inLocation)
                result.url.reset();
        }
    }

    if (notesText != shownFields.notes) {
        const QString trimmed = notesText.trimmed();
        // A link just typed as the place wins; an address in the notes then stays there as text.
        if (!linkFromPlace)
            if (const auto address = loneWebAddress(trimmed)) {
                result.url = address;
                result.notes.reset();
                return result;
            }
        result.notes = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        // The comparison spares a new link taken from the place field.
        if (shown.inNotes && result.url == url)
            result.url.reset();
    }
    return result;
}

std::optional<QUrl> ItemText::loneWebAddress(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar character : text)
        if (character.isSpace())
            return std::nullopt;
    // Only the test for the prefix ignores case; the address keeps the text as typed.
    const QString candidate = text.toLower().startsWith(u"www.") ? QStringLiteral("https://") + text : text;
    const QUrl address(candidate, QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    if (!address.host().contains(QLatin1Char('.')))
        return std::nullopt;
    return address;
}

// Returns the part of the notes to show and whether that is all of them.
ItemText::NotesShown ItemText::shownNotes(const QString& notes, qsizetype lineLimit, qsizetype limit) {
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype end = notes.indexOf(QLatin1Char('\n'), lineStart);
        const qsizetype lineEnd = end < 0 ? notes.size() : end;
        if (lineEnd > limit) {
            // A line that would pass the total limit is dropped whole, with the line break before
            // it, if earlier lines can be shown.
            if (lineStart > 0)
                return {notes.left(lineStart - 1), false};
            break;
        }
        if (lineEnd - lineStart > lineLimit)
            break;
        if (end < 0)
            return {notes, true};
        lineStart = end + 1;
    }
    // The lines before the long one, and the long one's start.
    qsizetype cut = lineStart + std::min(lineLimit, limit - lineStart);
    // Prefers to cut at a space within the last tenth: with a line limit of 100 and a cut at 100,
    // a space from 90 on is used.
    const qsizetype space = notes.lastIndexOf(QLatin1Char(' '), cut);
    if (space > lineStart && space >= cut - lineLimit / 10)
        cut = space;
    // Keeps the cut from splitting a surrogate pair.
    if (cut > 0 && notes.at(cut - 1).isHighSurrogate())
        --cut;
    return {notes.left(cut), false};
}

} // namespace brindlet
