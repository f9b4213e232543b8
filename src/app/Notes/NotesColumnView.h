#pragma once

#include "app/Notes/NoteFileDrops.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace brindlet {

class FilesSearchBar;
class FilesStateView;
class NewNoteBar;
class NoteEditorView;
class NotesListView;
class SplitDividerView;

// The notes column's body: the list alone, the open note alone, or the list beside the note
// from 520 points of width, with the search bar or the new-note bar on top of the list and the
// state view over it. Lays its children out itself. Object name "notes".
class NotesColumnView final : public QWidget {
    Q_OBJECT

public:
    enum class Mode { list, editor, split };

    // What the mode depends on, asked at every layout pass.
    struct Inputs {
        std::function<bool()> hasOpenNote;
        std::function<bool()> showsListAlone;
        std::function<bool()> listBesideNote;
    };

    static constexpr int splitWidth = 520;
    static constexpr int narrowestList = 170;
    static constexpr int widestList = 420;

    // Takes the editor view as its child.
    explicit NotesColumnView(NoteEditorView* editorView, QWidget* parent = nullptr);

    Inputs inputs;
    // Note files dropped on the column outside the list and the editor's page.
    NoteFileDrops drops;

    Mode mode() const { return m_mode; }
    Mode mode(int width) const;
    double listWidth() const { return m_listWidth; }
    void setListWidth(double width) { m_listWidth = width; }
    // The list's width beside a note in a column of that width.
    static double clampedListWidth(double listWidth, double columnWidth);
    bool showsSearch() const { return m_showsSearch; }
    void setShowsSearch(bool shows) { m_showsSearch = shows; }

    // A layout pass soon (coalesced), or now.
    void setNeedsLayout();
    void layoutNow();

    void showMissing(const QString& path, bool isTab);

    // A notes web app in place of the list and the note (none: the notes again). The view takes
    // the widget as its child and gives it back to no parent when it is replaced.
    QWidget* webView() const { return m_webView; }
    void setWebView(QWidget* view);

    NotesListView& listView() const { return *m_list; }
    NoteEditorView& editorView() const { return *m_editor; }
    SplitDividerView& divider() const { return *m_divider; }
    FilesStateView& stateView() const { return *m_state; }
    FilesSearchBar& searchBar() const { return *m_search; }
    NewNoteBar& newNoteBar() const { return *m_newNoteBar; }

signals:
    void modeChanged();
    // Once per divider drag, with the final width.
    void listWidthChanged(double width);
    // The column became wide enough to show a note beside the list.
    void wideEnoughForNote();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    NotesListView* m_list;
    NoteEditorView* m_editor;
    SplitDividerView* m_divider;
    FilesStateView* m_state;
    FilesSearchBar* m_search;
    NewNoteBar* m_newNoteBar;
    QPointer<QWidget> m_webView;
    // The state view was shown when a web app took the column.
    bool m_stateUnderWeb = false;
    Mode m_mode = Mode::list;
    double m_listWidth = 240;
    bool m_showsSearch = false;
    bool m_layoutPending = false;
    bool m_firstOpenAsked = false;
};

} // namespace brindlet
