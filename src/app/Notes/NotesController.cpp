#include "app/Notes/NotesController.h"

#include "app/Columns/ColumnInfo.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NoteLanguages.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/OpenNote.h"
#include "app/System/Await.h"
#include "core/Notes/NoteText.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Files/InotifyFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"
#include "platform/Language/AppLanguage.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace brindlet {

NotesController::NotesController(Services services, const QString& dataFolder,
                                 const QString& bundleIdentifier)
    : StandInContent(
          services.trace, ColumnInfo::of(ColumnID::notes).title,
          new NoteEditorView(services.clock, services.page ? services.page : NoteEditorView::enginePage())),
      m_services(services), m_events(std::make_unique<InotifyFolderEvents>()) {
    trace().note(QStringLiteral("notes.make"));
    m_editorView = static_cast<NoteEditorView*>(view());
    const auto language =
        std::make_shared<const AppLanguage>(AppLanguage::preferencesFolder(bundleIdentifier));
    m_library = std::make_unique<NotesLibrary>(NotesLibrary::Services{
        services.settings, dataFolder, *m_events, std::make_shared<LocalFileSystem>(),
        std::make_shared<SystemTrash>(), std::make_shared<TemporaryFolder>(TemporaryFolder::standardPath()),
        NoteLanguages::of(language)});
    configureEditor();
    m_library->onChange = [this] { libraryChanged(); };
    m_library->load().then(m_editorView, [this] { openFirstNote(); });
}

NotesController::~NotesController() {
    // The view outlives the controller's members for a moment; nothing of it may call back.
    NoteEditor& editor = m_editorView->editor();
    editor.onChange = nullptr;
    editor.onOpenLink = nullptr;
    editor.onCopyLink = nullptr;
    editor.onCopyText = nullptr;
    editor.onCommand = nullptr;
    m_library->onChange = nullptr;
}

void NotesController::configureEditor() {
    NoteEditor& editor = m_editorView->editor();
    editor.moveTickedDown = m_services.settings.value(Setting::notesMoveTickedDown());
    editor.setCopyMarkdown(m_services.settings.value(Setting::notesCopyMarkdown()));
    m_editorView->setShowsFormattingBar(m_services.settings.value(Setting::notesFormattingBar()));
    editor.onChange = [this] {
        if (m_openNote)
            m_openNote->textDidChange();
    };
    editor.onOpenLink = [this](const QString& link) { openLink(link); };
    const auto copy = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    editor.onCopyLink = copy;
    editor.onCopyText = copy;
    editor.onCommand = [this](NoteCommand command) {
        if (command == NoteCommand::plainMarkdown) {
            const bool plain = !m_editorView->editor().isPlain();
            m_services.settings.set(Setting::notesPlainMarkdown(), plain);
            m_editorView->editor().setStyled(!plain);
            return true;
        }
        return false;
    };
}

void NotesController::openFirstNote() {
    if (m_openNote || m_opening)
        return;
    const QString remembered = m_services.settings.value(Setting::notesOpenNote());
    std::optional<NoteSummary> chosen = remembered.isEmpty() ? std::nullopt : m_library->note(remembered);
    if (!chosen) {
        for (const NoteSummary& summary : m_library->notes())
            if (!chosen || summary.modified > chosen->modified)
                chosen = summary;
    }
    if (!chosen) {
        open(std::nullopt, std::nullopt);
        return;
    }
    m_opening = true;
    const QString path = chosen->path;
    QtConcurrent::run([path] {
        return NoteFile::read(path);
    }).then(m_editorView, [this, path](const std::expected<NoteFileContents, NoteFileError>& read) {
        m_opening = false;
        if (!read) {
            m_editorView->showStatus(read.error().description(), true);
            open(std::nullopt, std::nullopt);
            return;
        }
        open(path, *read);
    });
}

void NotesController::open(const std::optional<QString>& path,
                           const std::optional<NoteFileContents>& contents) {
    attach(std::make_unique<OpenNote>(*m_library, m_services.clock, path, contents));
    const bool plain = m_services.settings.value(Setting::notesPlainMarkdown());
    m_editorView->editor().load(contents ? contents->text : QString(), plain, std::nullopt);
}

void NotesController::attach(std::unique_ptr<OpenNote> note) {
    m_openNote = std::move(note);
    NoteEditor* editor = &m_editorView->editor();
    m_openNote->setCurrentText([editor] { return editor->text(); });
    m_openNote->onReplacedFromDisk = [editor](const QString& text, std::function<void(bool)> answer) {
        editor->replaceFromDisk(text, std::move(answer));
    };
    m_openNote->onMessage = [view = m_editorView](const QString& message, bool isError) {
        view->showStatus(message, isError);
    };
    m_openNote->onSaved = [this] {
        if (!m_openNote || !m_openNote->path())
            return;
        m_services.settings.set(Setting::notesOpenNote(), QFileInfo(*m_openNote->path()).fileName());
        m_library->refresh();
    };
}

void NotesController::libraryChanged() {
    if (!m_openNote) {
        if (m_library->isLoaded())
            openFirstNote();
        return;
    }
    // A newer version on disk reaches the editor through the open note.
    const std::optional<QString>& path = m_openNote->path();
    if (!path)
        return;
    for (const NoteSummary& summary : m_library->notes()) {
        if (summary.path == *path) {
            m_openNote->fileChangedOnDisk(summary);
            return;
        }
    }
}

std::optional<QString> NotesController::openNoteFileName() const {
    if (!m_openNote || !m_openNote->path())
        return std::nullopt;
    return QFileInfo(*m_openNote->path()).fileName();
}

QFuture<SaveResult> NotesController::checkpointForTermination() {
    trace().note(QStringLiteral("notes.checkpoint"));
    // Checkpoints that could not be removed while the notes were open get one more try.
    return m_library->recovery().retryCleanups().then([] { return SaveResult{}; });
}

QFuture<SaveResult> NotesController::flush() {
    trace().note(QStringLiteral("notes.flush"));
    if (!m_openNote)
        return readyFuture<SaveResult>({});
    return m_openNote->flush().then([] { return SaveResult{}; });
}

void NotesController::saveOpenNote() {
    trace().note(QStringLiteral("notes.saveOpenNote"));
    if (m_openNote)
        m_openNote->save();
}

void NotesController::openLink(const QString& link) {
    const QString trimmed = link.trimmed();
    // A link to another note of the folder: that note is not opened here yet; its file is.
    if (!trimmed.contains(QLatin1String("://"))) {
        const QString decoded = QUrl::fromPercentEncoding(trimmed.toUtf8());
        if (NoteText::isNoteFile(decoded)) {
            const QString name = decoded.section(QLatin1Char('/'), -1);
            if (const std::optional<NoteSummary> note = m_library->note(name)) {
                QtConcurrent::run([path = note->path] { return NoteFile::read(path); })
                    .then(m_editorView, [this, path = note->path](
                                            const std::expected<NoteFileContents, NoteFileError>& read) {
                        if (!read)
                            return;
                        if (m_openNote)
                            m_openNote->left(m_editorView->editor().text());
                        open(path, *read);
                    });
                return;
            }
        }
    }
    QString address = trimmed;
    if (!address.contains(QLatin1Char(':')) && address.contains(QLatin1Char('.')))
        address = QStringLiteral("https://") + address;
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty()) {
        //: Notes: a link in a note names nothing that can be opened
        m_editorView->showStatus(QCoreApplication::translate("NotesController", "This link can’t be opened."),
                                 true);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        openOutside(url);
        return;
    }
    // Other schemes start other applications: only after the user says so.
    Alert alert;
    alert.style = Alert::Style::question;
    alert.message = QCoreApplication::translate("NotesController", "Open this link?");
    alert.informativeText = QCoreApplication::translate("NotesController", "“%1” opens in another app.")
                                .arg(url.toString(QUrl::FullyEncoded).left(300));
    alert.buttons = {QCoreApplication::translate("NotesController", "Cancel"),
                     QCoreApplication::translate("NotesController", "Open")};
    if (m_services.dialogs.run(alert) != Dialogs::secondButton)
        return;
    openOutside(url);
}

void NotesController::openOutside(const QUrl& url) {
    if (m_services.testMode) {
        m_lastOpened.append(url.toString(QUrl::FullyEncoded));
        return;
    }
    QDesktopServices::openUrl(url);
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

void NotesController::showSelectedTab() {
    trace().note(QStringLiteral("notes.showSelectedTab"));
}

} // namespace brindlet
