#pragma once

#include "app/Notes/NoteFileDrops.h"
#include "app/Notes/NoteListEntry.h"

#include <QListView>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

class BackToTop;
class NoteRowDelegate;
class NotesListModel;

// The notes list: one row per note, every row the same height, the favourites on top with a
// line under their group. A press opens a note at once; keys open, delete and undo. Knows
// nothing of notes beyond its rows: it reports through its closures. Object name "notes.list";
// its viewport is "notes.table".
class NotesListView final : public QListView {
    Q_OBJECT

public:
    // A note dragged out of the list carries its file name under this type.
    static inline const QString noteType = QStringLiteral("app.brindlet.note");

    explicit NotesListView(QWidget* parent = nullptr);
    ~NotesListView() override;

    // Shows the rows and selects `selected`; equal rows with an equal line count reload nothing.
    void show(const QList<NoteListEntry>& entries, const std::optional<QString>& selected, int previewLines);
    // Selects the row of that note alone (scrolling to it unless it was selected already), or
    // clears the selection.
    void select(const std::optional<QString>& name);
    // Clears the selection without reporting it.
    void clearChoice();
    // Draws every row anew (after a change of the look).
    void reload();

    const QList<NoteListEntry>& entries() const;
    const std::optional<QString>& selectedName() const { return m_selectedName; }
    int previewLines() const;
    int rowHeight() const;
    // The line under the favourites, or null while it is hidden.
    QWidget* groupLine() const;
    BackToTop& backToTop() const { return *m_backToTop; }
    // How many times the rows were replaced; equal rows do not count.
    int reloads() const { return m_reloads; }

    std::function<void(const QString& name, bool focusEditor)> onOpen;
    // The selection moved by a key to another note.
    std::function<void(const QString& name)> onKeySelection;
    std::function<void(const QString& name)> onFavorite;
    std::function<void(const QString& name)> onDelete;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    // The list's own keys for note commands (new note, plain Markdown); true when taken.
    std::function<bool(QKeyEvent*)> onShortcut;
    std::function<std::unique_ptr<QMenu>(const QString& name)> menuFor;
    // Note files dropped anywhere on the list, whatever row is under the pointer.
    NoteFileDrops drops;
    // Headless runs pop up no menu; the titles of its items are kept here instead.
    bool headless = false;
    QStringList lastMenuTitles;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void placeLine();
    std::optional<QString> selectedRowName() const;

    NotesListModel* m_model;
    NoteRowDelegate* m_delegate;
    QWidget* m_line;
    BackToTop* m_backToTop;
    std::optional<QString> m_selectedName;
    bool m_applyingSelection = false;
    bool m_keyMoving = false;
    int m_reloads = 0;
};

} // namespace brindlet
