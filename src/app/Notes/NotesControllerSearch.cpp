// Searching the shown folder's notes as the user types.
#include "app/Kit/FilesSearchBar.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace brindlet {

void NotesController::beginSearch() {
    // An open editor gives way to the list first, since the search works on the list.
    if (m_columnView->mode() == NotesColumnView::Mode::editor)
        showList();
    // Set before the field's text changes, so that a search() called from that change finds the
    // search already begun.
    m_isSearching = true;
    m_columnView->setShowsSearch(true);
    m_columnView->layoutNow();
    QLineEdit* field = m_columnView->searchBar().field();
    if (field->text() != m_searchText)
        field->setText(m_searchText);
    field->setFocus();
    headerChanged();
}

void NotesController::search(const QString& text) {
    if (showsWebApp())
        selectTab(m_library->wantedFolder().id);
    // beginSearch() fills the field with the earlier m_searchText, so the new text can only go in
    // after it.
    if (!m_isSearching)
        beginSearch();
    QLineEdit* field = m_columnView->searchBar().field();
    // When the user types, the field already holds this text. Setting it again would move the
    // cursor to the end of the line.
    if (field->text() != text) {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    m_searchText = text;
    rebuildList();
    highlightSearch();
}

void NotesController::exitSearch() {
    if (!m_isSearching && m_searchText.isEmpty())
        return;
    m_isSearching = false;
    m_searchText.clear();
    m_columnView->setShowsSearch(false);
    m_columnView->setNeedsLayout();
    QLineEdit* field = m_columnView->searchBar().field();
    if (!field->text().isEmpty()) {
        const QSignalBlocker blocker(field);
        field->clear();
    }
    // The flag tells whether the editor has marks to clear, so an editor without any is left
    // alone.
    if (m_showsSearchHighlights) {
        m_showsSearchHighlights = false;
        editor().highlight({});
    }
    rebuildList();
}

void NotesController::highlightSearch() {
    const SearchQuery query(m_searchText);
    if (query.isEmpty() || !m_openNote) {
        if (m_showsSearchHighlights) {
            m_showsSearchHighlights = false;
            editor().highlight({});
        }
        return;
    }
    QList<TextRange> ranges;
    for (const SearchQuery::Range& range : query.ranges(editor().text()))
        ranges.append(TextRange{range.start, range.length});
    // An empty list of ranges is passed on as well, which takes away the marks of the text
    // searched before.
    editor().highlight(ranges);
    m_showsSearchHighlights = !ranges.isEmpty();
}

} // namespace brindlet
