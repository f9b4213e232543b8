#include "app/Notes/NotesController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Notes/NoteLanguages.h"
#include "app/Notes/NotesLibrary.h"
#include "app/System/Await.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"
#include "platform/Language/AppLanguage.h"

namespace brindlet {

NotesController::NotesController(ServiceTrace& trace, SettingsStore& settings, const QString& dataFolder,
                                 const QString& bundleIdentifier)
    : StandInContent(trace, ColumnID::notes, ColumnInfo::of(ColumnID::notes).title),
      m_events(std::make_unique<InotifyFolderEvents>()) {
    trace.note(QStringLiteral("notes.make"));
    const auto language =
        std::make_shared<const AppLanguage>(AppLanguage::preferencesFolder(bundleIdentifier));
    m_library = std::make_unique<NotesLibrary>(NotesLibrary::Services{
        settings, dataFolder, *m_events, std::make_shared<LocalFileSystem>(), std::make_shared<SystemTrash>(),
        std::make_shared<TemporaryFolder>(TemporaryFolder::standardPath()), NoteLanguages::of(language)});
    m_library->load();
}

NotesController::~NotesController() = default;

QFuture<SaveResult> NotesController::checkpointForTermination() {
    trace().note(QStringLiteral("notes.checkpoint"));
    // Checkpoints that could not be removed while the notes were open get one more try.
    return m_library->recovery().retryCleanups().then([] { return SaveResult{}; });
}

QFuture<SaveResult> NotesController::flush() {
    trace().note(QStringLiteral("notes.flush"));
    return readyFuture<SaveResult>({});
}

void NotesController::saveOpenNote() {
    trace().note(QStringLiteral("notes.saveOpenNote"));
}

void NotesController::search(const QString& text) {
    trace().note(QStringLiteral("notes.search ") + text);
}

void NotesController::newNote(const QString& text) {
    trace().note(QStringLiteral("notes.newNote ") + text);
}

void NotesController::textSizeChanged() {
    trace().note(QStringLiteral("notes.textSizeChanged"));
}

void NotesController::reloadList() {
    trace().note(QStringLiteral("notes.reloadList"));
}

} // namespace brindlet
