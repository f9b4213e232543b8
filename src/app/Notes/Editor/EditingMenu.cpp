/*
 * Swaps browser menu items for new actions with the same text, key and place that run a script in
 * the note editor.
 */
#include "app/Notes/Editor/EditingMenu.h"

#include "app/Notes/Editor/NoteEditor.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace brindlet {

void EditingMenu::route(QMenu& menu, NoteEditor* editor, QAction* undo, QAction* redo, QAction* selectAll) {
    const QPointer<NoteEditor> target(editor);
    const auto replace = [&](QAction* pageItem, const QString& script, bool enabled) {
        if (!pageItem || !menu.actions().contains(pageItem))
            return;
        auto* own = new QAction(pageItem->text(), &menu);
        own->setShortcut(pageItem->shortcut());
        own->setEnabled(enabled);
        // The editor may be destroyed while the menu is still open; the guarded pointer then makes
        // the item do nothing.
        QObject::connect(own, &QAction::triggered, &menu, [target, script] {
            if (target)
                target->call(script);
        });
        // Inserted first, since the page's item marks the place.
        menu.insertAction(pageItem, own);
        menu.removeAction(pageItem);
    };
    replace(undo, QStringLiteral("brin.undo()"), editor && editor->canUndo());
    replace(redo, QStringLiteral("brin.redo()"), editor && editor->canRedo());
    replace(selectAll, QStringLiteral("brin.selectAll()"), true);
}

} // namespace brindlet
