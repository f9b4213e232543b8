// What the user does to one note from its menus: favourite, rename, show in the file manager.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Files/FileNames.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace brindlet {

namespace {

// Spaces and tabs, not line breaks.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // For " \tPlan A " start stops at 2 and end at 8, so the middle six characters, "Plan A",
    // remain. Text of blanks alone moves start up to end, which also stops the second loop, and
    // gives an empty string.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::unique_ptr<QMenu> NotesController::menu(const QString& name, bool forRow) {
    auto menu = std::make_unique<QMenu>();
    // The menu is handed to the caller and may outlive the controller, so each action checks this
    // pointer when it is triggered.
    QPointer<NotesController> self(this);
    if (forRow) {
        //: Menu item: opens the note
        menu->addAction(tr("Open"), [self, name] {
            if (self)
                self->open(name, true);
        });
        menu->addSeparator();
    }
    // Read once, as the menu is built. The title stays as it is while the menu is open, whereas
    // the action toggles whatever the favorites hold when it is chosen.
    const bool favorite = m_library->favorites().contains(name);
    menu->addAction(favorite ? tr("Remove from Favorites") : tr("Add to Favorites"), [self, name] {
        if (self)
            self->toggleFavorite(name);
    });
    menu->addAction(tr("Rename…"), [self, name] {
        if (self)
            self->askRename(name);
    });
    menu->addAction(tr("Show in File Manager"), [self, name] {
        if (self)
            self->showInFileManager(name);
    });
    menu->addSeparator();
    menu->addAction(tr("Delete…"), [self, name] {
        if (self)
            self->confirmDelete(name);
    });
    return menu;
}

std::unique_ptr<QMenu> NotesController::noteMenu(const QString& name) {
    // Without a name there is no note to act on, so the menu holds just the Plain Markdown item
    // and needs no separator.
    std::unique_ptr<QMenu> menu = name.isEmpty() ? std::make_unique<QMenu>() : this->menu(name, false);
    if (!name.isEmpty())
        menu->addSeparator();
    QPointer<NotesController> self(this);
    // Flips the stored setting rather than following the item's check mark, because a large note
    // shows the mark even when the setting is off.
    QAction* plain = menu->addAction(tr("Plain Markdown"), [self] {
        if (self)
            self->m_services.settings.set(Setting::notesPlainMarkdown(),
                                          !self->m_services.settings.value(Setting::notesPlainMarkdown()));
    });
    const bool large = openNote() && openNote()->isLarge();
    plain->setCheckable(true);
    plain->setChecked(m_services.settings.value(Setting::notesPlainMarkdown()) || large);
    if (large)
        plain->setToolTip(tr("Large notes show as plain Markdown"));
    return menu;
}

// Changes a copy of the favorites, so nothing lasts until the copy is saved back to the library.
void NotesController::toggleFavorite(const QString& name) {
    NoteFavorites favorites = m_library->favorites();
    favorites.toggle(name);
    m_library->saveFavorites(favorites);
    usage(QStringLiteral("notes.favorite"));
}

void NotesController::askRename(const QString& name) {
    Alert alert;
    alert.message = tr("Rename Note");
    alert.informativeText = tr("The note’s file gets this name.");
    alert.buttons = {tr("Rename"), tr("Cancel")};
    std::optional<QString> typed;
    // The answer comes back through the captured variable; the 0 merely satisfies the int that
    // runModal expects. No text at all leaves the note alone, while an empty text still goes to
    // rename, which checks it.
    runModal([&] {
        typed = m_services.dialogs.askText(alert, name);
        return 0;
    });
    if (typed)
        rename(name, *typed);
}

void NotesController::rename(const QString& name, const QString& typed) {
    const QString extension = QFileInfo(name).suffix();
    const QString trimmed = trimmedBlanks(typed);
    if (const std::optional<FileNames::NameProblem> problem = FileNames::problem(trimmed)) {
        showError(FileNames::message(*problem));
        return;
    }
    // A name that is not a note file's gets the old extension: "Ideas" typed for "old.txt" becomes
    // "Ideas.txt", and for a file without an extension "Ideas.md".
    const QString target =
        NoteText::isNoteFile(trimmed)
            ? trimmed
            : trimmed + QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("md") : extension);
    // Counted before the flush, so the waiting time is busy too. The continuation takes it back
    // before it looks at errors, so failure and success both release it.
    ++m_busyCount;
    // Null unless the renamed note is the open one; any other note needs no flush and its file is
    // renamed at once.
    std::shared_ptr<OpenNote> moving = openName() == name ? m_session->note() : nullptr;
    QPointer<NotesController> self(this);
    const auto renameFile = [self, name, target, moving] {
        if (!self)
            return;
        // Only now: a save the flush made had to reach the old name first.
        if (moving)
            moving->setMoving(true);
        // Empty when the note is not open, in which case the new path is reported to nobody.
        std::weak_ptr<OpenNote> weak = moving;
        continueOn(self->m_library->rename(name, target,
                                           [weak](const QString& path) {
                                               if (const std::shared_ptr<OpenNote> note = weak.lock())
                                                   note->moved(path);
                                           }),
                   self.data(), [self, moving](const NotesLibrary::Renamed& renamed) {
                       // Comes before the check of the controller: the captured pointer keeps the
                       // note alive even if the controller is gone, and the note must not stay
                       // marked as moving.
                       if (moving)
                           moving->setMoving(false);
                       if (!self)
                           return;
                       --self->m_busyCount;
                       if (!renamed.result.errors.isEmpty()) {
                           self->showError(renamed.result.errors.first());
                           return;
                       }
                       self->record({QStringLiteral("Rename"), renamed.result.changes});
                       // Another note may have been opened during the rename, and then the setting
                       // must keep that one's name. The stored name is the one the library
                       // reports, not the one asked for.
                       if (moving && moving == self->m_session->note())
                           self->m_services.settings.set(Setting::notesOpenNote(), renamed.name);
                       self->rebuildList();
                       self->usage(QStringLiteral("notes.rename"));
                   });
    };
    if (moving)
        await(moving->flush(), this, renameFile);
    else
        renameFile();
}

void NotesController::showInFileManager(const QString& name) {
    if (!m_library->folder())
        return;
    revealFile(*m_library->folder() + QLatin1Char('/') + name);
}

} // namespace brindlet
