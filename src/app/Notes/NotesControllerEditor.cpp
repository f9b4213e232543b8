// The controller between the editor and the open note: neither knows the other.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QFileInfo>
#include <QPointer>

namespace brindlet {

void NotesController::configureEditor() {
    NoteEditor& editor = this->editor();
    QPointer<NotesController> self(this);
    editor.onChange = [self] {
        if (!self)
            return;
        if (!self->m_openNote)
            self->adoptTypingAsNewNote();
        if (self->m_openNote)
            self->m_openNote->textDidChange();
        if (self->m_showsSearchHighlights) {
            self->m_showsSearchHighlights = false;
            self->editor().highlight({});
        }
    };
    editor.onOpenLink = [self](const QString& link) {
        if (self)
            self->openLink(link);
    };
    const auto copy = [self](const QString& text) {
        if (self)
            self->copyToPasteboard(text);
    };
    editor.onCopyLink = copy;
    editor.onCopyText = copy;
    editor.onCommand = [self](NoteCommand command) {
        if (!self)
            return false;
        switch (command) {
        case NoteCommand::newNote:
            self->newNote(QString());
            return true;
        case NoteCommand::plainMarkdown:
            self->m_services.settings.set(Setting::notesPlainMarkdown(),
                                          !self->m_services.settings.value(Setting::notesPlainMarkdown()));
            return true;
        default:
            return false;
        }
    };
}

void NotesController::attach(std::shared_ptr<OpenNote> note) {
    m_openNote = note;
    QPointer<NotesController> self(this);
    NoteEditor* editor = &this->editor();
    note->setCurrentText([self, editor] { return self ? editor->text() : QString(); });
    note->onReplacedFromDisk = [self, editor](const QString& text, std::function<void(bool)> done) {
        if (self)
            editor->replaceFromDisk(text, std::move(done));
        else
            done(false);
    };
    note->onMessage = [self](const QString& text, bool isError) {
        if (self)
            self->editorView().showStatus(text, isError);
    };
    std::weak_ptr<OpenNote> weak = note;
    note->onSaved = [self, weak] {
        const std::shared_ptr<OpenNote> saved = weak.lock();
        if (!self || !saved)
            return;
        const std::optional<NoteFileContents> contents = saved->fileContents();
        if (saved->path() && contents)
            self->m_written.insert(*saved->path(), {*contents, self->m_library->listingsBegun()});
        if (saved != self->m_openNote)
            return;
        if (saved->path()) {
            const QString name = QFileInfo(*saved->path()).fileName();
            if (self->m_services.settings.value(Setting::notesOpenNote()) != name)
                self->m_services.settings.set(Setting::notesOpenNote(), name);
        }
        self->m_library->refresh();
    };
}

QString NotesController::editorText() const {
    return editor().text();
}

} // namespace brindlet
