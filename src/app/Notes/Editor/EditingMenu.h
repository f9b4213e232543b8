#pragma once

class QAction;
class QMenu;

namespace brindlet {

class NoteEditor;

// The note editor's context menu.
class EditingMenu {
public:
    // Puts the note's own Undo, Redo and Select All in `menu` where the page's items are: the page
    // keeps its own undo history, of which the browser's items know nothing. Undo and Redo are
    // enabled as the editor last heard from the page; items the menu lacks stay out.
    static void route(QMenu& menu, NoteEditor* editor, QAction* undo, QAction* redo, QAction* selectAll);
};

} // namespace brindlet
