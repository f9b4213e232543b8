/*
 * Builds a note's list entry from its file contents: title and preview come from the start of the
 * text, while the search fields cover all of it.
 */
#include "core/Notes/NoteSummary.h"

#include "core/Notes/NoteText.h"
#include "core/Text/SearchQuery.h"
#include "core/Text/UserCharacters.h"

namespace brindlet {

namespace {

constexpr qsizetype lookedAt = 4000;
constexpr qsizetype previewLength = 240;

} // namespace

NoteSummary NoteSummary::of(const QString& path, const NoteFileContents& contents) {
    // Bounds the Markdown work for long notes; text that first appears after the cut reaches
    // neither title nor preview.
    const QString head = UserCharacters::prefix(contents.text, lookedAt);
    NoteSummary summary;
    summary.path = path;
    summary.title = NoteText::title(head);
    summary.preview = NoteText::preview(head, previewLength);
    summary.modified = contents.modified;
    summary.size = contents.size;
    summary.text = contents.text;
    summary.searchText = SearchQuery::fold(summary.title + QLatin1Char('\n') + contents.text);
    // Has to follow searchText, from which the bigrams are taken.
    summary.bigrams = BigramSet::of(summary.searchText);
    summary.encoding = contents.encoding;
    summary.lineBreaks = contents.lineBreaks;
    return summary;
}

QString NoteSummary::fileName() const {
    // Without a slash lastIndexOf() gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace brindlet
