#pragma once

#include "app/Notes/NoteFileError.h"
#include "app/System/SaveError.h"
#include "core/Notes/NoteFileContents.h"
#include "core/Storage/UsageLog.h"
#include "core/Timers/TimerHandle.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class Dialogs;
class NoteEditor;
class NotesColumnView;
class NotesLibrary;
class OpenNote;
class ServiceTrace;
class SettingsStore;

// The note open in the notes column's editor and the notes left before it. Opening lets the newest
// request win and keeps the note open before until the new text is in hand; leaving keeps typed
// text safe: saved, else rescued into "Unsaved Notes", else on the clipboard, and the user told.
// Leavings run one after another. At quit every note still open or being left is saved. Main
// thread only.
class NoteSession final : public QObject {
    Q_OBJECT

public:
    // What the session asks of its column.
    class Column {
    public:
        virtual ~Column() = default;
        // The open note comes into sight, beside or instead of the list; the editor takes the
        // focus when asked to.
        virtual void showNote(bool focusEditor) = 0;
        // Runs a dialog of the column while the panel is held open.
        virtual int runModal(const std::function<int()>& dialog) = 0;
        // Hands an address to other applications.
        virtual void outside(const QUrl& url) = 0;
        // Shows a file in the file manager.
        virtual void revealFile(const QString& path) = 0;
        // Puts text on the clipboard.
        virtual void copyToPasteboard(const QString& text) = 0;
        virtual void usage(const QString& event, const UsageLog::Fields& fields) = 0;
    };

    using FileReader = std::function<std::expected<NoteFileContents, NoteFileError>(
        const QString& path, std::optional<qint64> limit)>;

    struct Services {
        ServiceTrace& trace;
        SettingsStore& settings;
        Clock& clock;
        Dialogs& dialogs;
        NotesLibrary& library;
        NotesColumnView& view;
        // Note reads, whole or up to a limit; NoteFile::read when none.
        FileReader readFile = {};
        // Where "Unsaved Notes" is.
        QString dataFolder = {};
    };

    static constexpr qint64 largestOpened = 32'000'000;
    static constexpr qint64 completeListingText = 2'000'000;
    // How long the open note's file may be away before the note goes with it.
    static constexpr double fileAwayGrace = 3.0;

    NoteSession(Column& column, Services services);
    ~NoteSession() override;

    const std::shared_ptr<OpenNote>& note() const { return m_openNote; }
    // The file name of the open note, or nothing (none open, or a new one with no file yet).
    std::optional<QString> openName() const;
    // Notes left whose text is not known to be safe yet.
    qsizetype pendingNotes() const { return m_pendingNotes.size(); }
    // Ends when every leaving begun so far has ended.
    QFuture<void> leavingDone() const;
    bool isLeaving() const { return m_leaving.isValid() && !m_leaving.isFinished(); }

    void open(const QString& name, bool focusEditor);
    // Leaves the open note for a new, empty one; an opening under way is dropped.
    void startNew();
    // Typing into the empty editor becomes a new note.
    void adoptTyping();
    // Leaves the open note with nothing in its place; an opening under way is dropped.
    void leave();
    // Lets go of the open note without saving it (its file went) and empties the editor.
    void discard();
    // What the page shows now; none when the page did not answer. For a checkpoint, with the keys
    // passed to the page that it had not seen yet when it answered.
    QFuture<std::optional<QString>> pageText(bool withKeysOnTheirWay = false);
    // The shown folder's listing changed: the open note follows its file, and at the first listing
    // of a folder the note open there last time opens again.
    void libraryChanged();
    // The next listing is a newly shown folder's.
    void restoreAtNextListing() { m_restoredOpenNote = false; }
    // The column goes: the open note keeps the editor's text, and nothing of it calls back.
    void columnClosing();

    // Quitting.
    QFuture<SaveResult> checkpointForTermination();
    QFuture<SaveResult> flush();
    // Marks every rescued note as told, so that the next start does not report them again.
    QFuture<void> markRescuesTold();
    // Tells the user about note text rescued at earlier starts and not told about yet, once the
    // folder shown first has given up what a crash left there.
    void tellAboutRescuedNotes(const QFuture<void>& folderTidied);
    // Ends when this start's notice of rescued notes has ended (told, or nothing to tell).
    QFuture<void> rescueNoticeDone() const { return m_rescueNotice; }
    // Rescued notes to tell of, and those of them that end with keys kept apart from their text.
    struct Rescues {
        QStringList names;
        QStringList keysApart;
    };

signals:
    // A note was opened and shown in the editor.
    void opened(const QString& name);
    // The open note went and the editor is empty.
    void discarded();

private:
    // Runs `done` now when the future has finished (or is none), else once it has.
    void whenDone(const QFuture<void>& future, std::function<void()> done);
    struct Written {
        NoteFileContents contents;
        int listing = 0;
    };

    NoteEditor& editor() const;
    void attach(std::shared_ptr<OpenNote> note);
    void read(const QString& name, const QString& path, int request, bool focusEditor);
    void show(const QString& name, const QString& path, const NoteFileContents& contents, bool focusEditor);
    void checkDisk(const QString& path, const NoteFileContents& contents, int request);
    void tooLargeToOpen(const QString& name, const QString& path, qint64 size);
    std::optional<NoteFileContents> writtenSinceListing(const QString& path) const;
    void showError(const QString& text);
    void hideStatus();
    void leaveCurrentNote();
    void finishLeaving(const std::shared_ptr<OpenNote>& note, const std::optional<QString>& path,
                       const QString& finalText, bool nameFromFirstLine, std::function<void()> done);
    void doneLeaving(const QString& path);
    void fileBack();
    void fileStayedAway(const std::shared_ptr<OpenNote>& note);
    QFuture<bool> keepUnsaved(const std::shared_ptr<OpenNote>& note, const QString& text, bool tell);
    void tellAboutRescues(const QString& folder, std::function<void()> done);
    void tellAbout(const QString& folder, const Rescues& rescues, std::function<void()> done);

    Column& m_column;
    Services m_services;
    QPointer<NotesColumnView> m_view;
    std::shared_ptr<OpenNote> m_openNote;
    QFuture<void> m_leaving;
    QHash<OpenNote*, std::shared_ptr<OpenNote>> m_pendingNotes;
    bool m_restoredOpenNote = false;
    int m_openRequest = 0;
    QHash<QString, int> m_beingLeft;
    // Openings waiting for the leaving of a note, by its path; only for them is a new name kept.
    QHash<QString, int> m_waitingForLeaving;
    QHash<QString, QString> m_renamedOnLeaving;
    QHash<QString, Written> m_written;
    QFuture<void> m_rescueNotice;
    TimerHandle m_fileAwayTimer;
    bool m_fileAway = false;
};

} // namespace brindlet
