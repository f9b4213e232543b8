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

// Connects the editor with the open note. Typing arrives as textChanged and goes on to m_openNote,
// which attach() sets and gives the means to read and replace the editor's text. In the other
// direction a finished save is noted in m_written, the setting for the open note follows its file
// name, and the library refreshes. writtenSinceListing() later reads m_written while the listing
// is still older than the save.
void NotesController::configureEditor() {
    NoteEditor& editor = this->editor();
    connect(&editor, &NoteEditor::textChanged, this, [this] {
        // Typing without an open note first makes one. The second check is not an else, so that
        // the same keystroke also reaches the new note.
        if (!m_openNote)
            adoptTypingAsNewNote();
        if (m_openNote)
            m_openNote->textDidChange();
        m_list->dropHighlights();
    });
    connect(&editor, &NoteEditor::openLinkRequested, this, &NotesController::openLink);
    connect(&editor, &NoteEditor::copyLinkRequested, this, &NotesController::copyToPasteboard);
    connect(&editor, &NoteEditor::copyTextRequested, this, &NotesController::copyToPasteboard);
    QPointer<NotesController> self(this);
    // A plain function is not disconnected when the controller goes, unlike the connections above,
    // so it checks for itself. It returns true only for the two commands handled here.
    editor.takeCommand = [self](NoteCommand command) {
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
    // Both callbacks can outlive the controller, so they touch the raw editor pointer only after
    // `self` is found alive.
    note->setCurrentText([self, editor] { return self ? editor->text() : QString(); });
    note->showDiskVersion = [self, editor](const QString& text, std::function<void(bool)> done) {
        if (self)
            editor->replaceFromDisk(text, std::move(done));
        else
            done(false);
    };
    connect(note.get(), &OpenNote::reported, this,
            [this](const QString& text, bool isError) { editorView().showStatus(text, isError); });
    // The note owns this connection. A shared pointer captured in it would make the note keep
    // itself alive.
    std::weak_ptr<OpenNote> weak = note;
    connect(note.get(), &OpenNote::saved, this, [this, weak] {
        // Kept alive until this is done, whatever the steps below let go of.
        const std::shared_ptr<OpenNote> saved = weak.lock();
        if (!saved)
            return;
        const std::optional<NoteFileContents> contents = saved->fileContents();
        // Comes before the check for the open note, so the last save of a note already left is
        // remembered too. The number of listings begun tells later which listings may have read
        // the file before this save.
        if (saved->path() && contents)
            m_written.insert(*saved->path(), {*contents, m_library->listingsBegun()});
        if (saved != m_openNote)
            return;
        if (saved->path()) {
            const QString name = QFileInfo(*saved->path()).fileName();
            // A new note starts with this setting empty, so its first save fills in the name here.
            if (m_services.settings.value(Setting::notesOpenNote()) != name)
                m_services.settings.set(Setting::notesOpenNote(), name);
        }
        m_library->refresh();
    });
}

QString NotesController::editorText() const {
    return editor().text();
}

} // namespace brindlet
