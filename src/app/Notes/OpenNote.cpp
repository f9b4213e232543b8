#include "app/Notes/OpenNote.h"

#include "app/FileOps/FolderLease.h"
#include "app/Notes/NotesLibrary.h"
#include "core/Await.h"
#include "core/Continuation.h"
#include "core/Markdown/UnitScan.h"
#include "core/Notes/NoteText.h"
#include "core/Timers/Clock.h"

#include <QPointer>
#include <QPromise>
#include <QTimeZone>
#include <QtConcurrent>
#include <algorithm>

namespace brindlet {

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Text from the editor may carry CR LF; inside, every text has LF breaks only. A lone surrogate
// (the page's strings may hold one) becomes U+FFFD here, as every encoder would write it, so that
// the saved text equals the file read back and no save sees a change elsewhere.
QString withLineFeeds(const QString& text) {
    QString fixed = LineBreaks::normalizing(text).text;
    // Runs on every save and checkpoint of the whole text: only surrogates are looked at one by one.
    const qsizetype n = fixed.size();
    const char16_t* d = reinterpret_cast<const char16_t*>(fixed.constData());
    for (qsizetype i = unitscan::findSurrogate(d, 0, n); i < n; i = unitscan::findSurrogate(d, i + 1, n)) {
        if (QChar::isHighSurrogate(d[i]) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            ++i;
            continue;
        }
        QChar* units = fixed.data(); // the text's own copy once it changes
        units[i] = QChar::ReplacementCharacter;
        d = reinterpret_cast<const char16_t*>(units);
    }
    return fixed;
}

template <typename T> QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

QFuture<void> readyVoid() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

OpenNote::OpenNote(NotesLibrary& library, Clock& clock, std::optional<QString> path,
                   std::optional<NoteFileContents> contents, QObject* parent)
    : QObject(parent), m_library(library), m_clock(clock), m_path(std::move(path)),
      m_created(QDateTime::currentDateTimeUtc()), m_folder(library.folder()), m_recovery(library.recovery()),
      m_recoveryID(QUuid::createUuid()) {
    if (m_path)
        m_folderLeases = library.leases({*m_path});
    if (contents) {
        m_savedText = contents->text;
        m_diskModified = contents->modified;
        m_diskSize = contents->size;
        m_encoding = contents->encoding;
        m_lineBreaks = contents->lineBreaks;
        m_isLarge = contents->size > largeSize;
    }
}

OpenNote::~OpenNote() = default;

QString OpenNote::currentText() const {
    if (m_isDiscarded)
        return {};
    return m_currentText ? withLineFeeds(m_currentText()) : m_savedText;
}

QString OpenNote::typedText() const {
    return m_typedText && !m_isLeft && !m_isDiscarded ? withLineFeeds(m_typedText()) : currentText();
}

bool OpenNote::isSaved(const QString& text) const {
    // A note without a file holds nothing to keep while its text is blank, whatever it held before.
    return m_path ? text == m_savedText : isBlank(text);
}

void OpenNote::setMoving(bool moving) {
    m_isMoving = moving;
    resumeHeldSaves();
}

void OpenNote::setAway(bool away) {
    m_isAway = away;
    resumeHeldSaves();
}

void OpenNote::resumeHeldSaves() {
    if (m_isMoving || m_isAway)
        return;
    for (const auto& resume : std::exchange(m_afterMove, {}))
        resume();
}

void OpenNote::textDidChange() {
    if (m_isDiscarded)
        return;
    m_changedThisVisit = true;
    scheduleCheckpoint();
    m_savePending = true;
    m_saveTimer = m_clock.schedule(saveDelay, false, 0, [this] {
        m_savePending = false;
        save();
    });
}

void OpenNote::keyTyped() {
    if (!m_isDiscarded && !m_isLeft)
        scheduleCheckpoint();
}

void OpenNote::scheduleCheckpoint() {
    // Steady typing keeps moving the debounce; a crash then must still find what is at most
    // checkpointLimit old.
    const double now = m_clock.now();
    if (!m_firstUnkeptEdit)
        m_firstUnkeptEdit = now;
    const double delay = std::min(checkpointDelay, std::max(0.0, *m_firstUnkeptEdit + checkpointLimit - now));
    m_checkpointTimer = m_clock.schedule(delay, false, 0, [this] {
        m_firstUnkeptEdit.reset();
        if (m_isDiscarded)
            return;
        continueOn(checkpoint(typedText()), this, [this](const MaybePath& written) {
            if (!written)
                emit reported(written.error().description(), true);
        });
    });
}

void OpenNote::save() {
    m_saveTimer.stop();
    m_savePending = false;
    enqueueSave(true);
}

void OpenNote::enqueueSave(bool heldWhileMoving) {
    QFuture<void> previous = m_saveChain.isValid() ? m_saveChain : readyVoid();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_saveChain = promise->future();
    // A watcher, not a continuation: a future takes only one continuation, and callers wait on this one too.
    await(previous, this, [this, heldWhileMoving, promise] {
        performSave(heldWhileMoving, [promise] { promise->finish(); });
    });
}

QFuture<void> OpenNote::saveChainEnd() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (!m_saveChain.isValid()) {
        promise->finish();
        return promise->future();
    }
    await(m_saveChain, this, [promise] { promise->finish(); });
    return promise->future();
}

void OpenNote::performSave(bool heldWhileMoving, std::function<void()> done) {
    if (m_isDiscarded)
        return done();
    if (heldWhileMoving && (m_isMoving || m_isAway)) {
        // Written once the file has its new name, never under the old one, or once it is back; the
        // chain goes on so that the mover's own flush is not held up behind this save.
        m_afterMove.append([this] { enqueueSave(true); });
        return done();
    }
    const QString text = m_confirming.value_or(currentText());
    // Keys the page has not reported yet are not in the text saved: the checkpoint keeps them, and
    // outlives the save, until the page's report of them brings a save of its own.
    const QString kept = m_confirming ? text : typedText();
    if (isSaved(text)) {
        continueOn(checkpoint(kept), this, [done](const MaybePath&) { done(); });
        return;
    }
    continueOn(checkpoint(kept), this, [this, text, done](const MaybePath& written) {
        if (!written)
            emit reported(written.error().description(), true);
        if (m_isDiscarded)
            return done();
        saveText(text, done);
    });
}

void OpenNote::saveText(const QString& text, std::function<void()> done) {
    const auto finished = [this, text, done] {
        continueOn(m_recovery.remove(m_recoveryID, text), this,
                   [this, done](const std::optional<NoteFileError>&) {
                       emit saved();
                       done();
                   });
    };
    if (m_path) {
        const QString path = *m_path;
        const NoteEncoding encoding = m_encoding;
        const LineBreaks breaks = m_lineBreaks;
        const QString base = m_savedText;
        continueOn(
            QtConcurrent::run([text, path, encoding, breaks, base] {
                return NoteFile::save(text, path, encoding, breaks, base);
            }),
            this, [this, text, done, finished](const std::expected<NoteFile::Saved, NoteFileError>& saved) {
                if (!saved) {
                    failed(saved.error());
                    return done();
                }
                m_savedText = text;
                m_lineBreaks = saved->lineBreaks;
                m_encoding = saved->encoding;
                m_diskModified = saved->modified;
                m_diskSize = saved->size;
                if (const std::optional<QString> failure = std::exchange(m_saveFailure, std::nullopt))
                    emit recovered(*failure);
                m_retryDelay = firstRetryDelay;
                if (saved->conflictCopy)
                    //: Notes: the note’s file changed in another app or on another computer; its other
                    //: version was kept as a note with this name
                    emit reported(tr("This note was also changed elsewhere. That version is kept as “%1”.")
                                      .arg(*saved->conflictCopy),
                                  false);
                finished();
            });
        return;
    }
    if (isBlank(text))
        return done();
    continueOn(m_library.createFile(text, m_created, m_folder ? m_folder : m_library.folder()), this,
               [this, text, done, finished](const NotesLibrary::Creation& created) {
                   if (!created) {
                       failed(created.error());
                       return done();
                   }
                   m_path = created->path;
                   m_savedText = text;
                   m_diskModified = created->modified;
                   m_diskSize = text.toUtf8().size();
                   m_createdThisVisit = true;
                   if (const std::optional<QString> failure = std::exchange(m_saveFailure, std::nullopt))
                       emit recovered(*failure);
                   m_retryDelay = firstRetryDelay;
                   finished();
               });
}

void OpenNote::failed(const NoteFileError& error) {
    m_saveFailure = error.description();
    emit reported(*m_saveFailure, true);
    // A full disk may get room again with no further edit to set off a save.
    if (m_savePending || m_isDiscarded)
        return;
    const double wait = m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, longestRetryDelay);
    m_savePending = true;
    m_saveTimer = m_clock.schedule(wait, false, 0, [this] {
        m_savePending = false;
        save();
    });
}

QString OpenNote::checkpointName() const {
    if (m_path)
        return m_path->section(QLatin1Char('/'), -1);
    return NoteText::newNoteName(m_created, QTimeZone::systemTimeZone());
}

QFuture<OpenNote::MaybePath> OpenNote::checkpoint(const std::optional<QString>& text) {
    const QString wanted = text ? withLineFeeds(*text) : currentText();
    if (m_isDiscarded)
        return ready(MaybePath(std::nullopt));
    if (isSaved(wanted))
        return m_recovery.clear(m_recoveryID).then([](bool) { return MaybePath(std::nullopt); });
    return m_recovery.checkpoint(m_recoveryID, checkpointName(), wanted);
}

QFuture<OpenNote::MaybePath> OpenNote::rescue(const QString& text) {
    auto promise = std::make_shared<QPromise<MaybePath>>();
    promise->start();
    continueOn(m_recovery.checkpoint(m_recoveryID, checkpointName(), withLineFeeds(text)), this,
               [this, promise](const MaybePath& written) {
                   if (!written) {
                       promise->addResult(written);
                       promise->finish();
                       return;
                   }
                   continueOn(m_recovery.rescue(m_recoveryID), this, [promise](const MaybePath& rescued) {
                       promise->addResult(rescued);
                       promise->finish();
                   });
               });
    return promise->future();
}

QFuture<void> OpenNote::flush() {
    if (m_savePending || currentText() != m_savedText) {
        m_saveTimer.stop();
        m_savePending = false;
        enqueueSave(false);
    }
    return saveChainEnd();
}

QFuture<bool> OpenNote::flush(const QString& confirming) {
    const QString page = withLineFeeds(confirming);
    m_confirming = page;
    m_saveTimer.stop();
    m_savePending = false;
    enqueueSave(false);
    return continueOn(saveChainEnd(), this, [this, page] {
        m_confirming.reset();
        return !m_isDiscarded && m_savedText == page;
    });
}

void OpenNote::discard() {
    m_saveTimer.stop();
    m_savePending = false;
    m_isDiscarded = true;
    m_checkpointTimer.stop();
    m_settleTimer.stop();
    m_recovery.invalidate(m_recoveryID);
    m_currentText = [] { return QString(); };
    m_typedText = nullptr;
    showDiskVersion = nullptr;
}

void OpenNote::moved(const QString& path) {
    m_path = path;
    if (const auto modified = NoteFile::modificationDate(path))
        m_diskModified = *modified;
}

void OpenNote::left(const QString& text) {
    m_isLeft = true;
    const QString fixed = withLineFeeds(text);
    m_currentText = [fixed] { return fixed; };
    showDiskVersion = nullptr;
}

QFuture<void> OpenNote::fileChangedOnDisk(const NoteSummary& summary) {
    if (m_diskModified && *m_diskModified == summary.modified && m_diskSize && *m_diskSize == summary.size)
        return readyVoid();
    if (m_savePending || m_isLeft || m_isDiscarded)
        return readyVoid();
    if (summary.size > NoteFile::largestRead) {
        //: Notes: a note (its file name) is too large for the editor
        emit reported(tr("“%1” is too large to open here").arg(summary.fileName()), true);
        return readyVoid();
    }
    return lookAtDisk(summary.path, false);
}

QFuture<void> OpenNote::lookAtDisk(const QString& path, bool settled) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    continueOn(saveChainEnd(), this, [this, path, settled, promise] {
        continueOn(
            QtConcurrent::run([path] { return NoteFile::read(path); }), this,
            [this, path, settled, promise](const std::expected<NoteFileContents, NoteFileError>& read) {
                if (read)
                    diskVersionRead(path, *read, settled);
                promise->finish();
            });
    });
    return promise->future();
}

void OpenNote::diskVersionRead(const QString& path, const NoteFileContents& read, bool settled) {
    if (m_isLeft || m_isDiscarded || m_path != path)
        return;
    // Until the editor answers for the version it was given, its text says nothing of the user's typing.
    if (m_isReplacing) {
        m_looksAgain = true;
        return;
    }
    m_settleTimer.stop();
    if (read.text == m_savedText) {
        m_diskModified = read.modified;
        m_diskSize = read.size;
        return;
    }
    // An editor that writes in place empties the file first: an empty file is the new version only once
    // it stayed empty a while; the write that follows brings a change of its own.
    if (read.size == 0 && !settled) {
        m_settleTimer = m_clock.schedule(emptySettleDelay, false, 0, [this, path] {
            if (!m_savePending && !m_isLeft && !m_isDiscarded)
                lookAtDisk(path, true);
        });
        return;
    }
    if (currentText() != m_savedText)
        return save();
    takeDiskVersion(read);
}

void OpenNote::takeDiskVersion(const NoteFileContents& contents) {
    if (!showDiskVersion)
        return keepDiskVersion(contents);
    m_isReplacing = true;
    showDiskVersion(contents.text, [self = QPointer<OpenNote>(this), contents](bool taken) {
        if (self)
            self->replaceAnswered(contents, taken);
    });
}

void OpenNote::replaceAnswered(const NoteFileContents& contents, bool taken) {
    m_isReplacing = false;
    if (taken)
        keepDiskVersion(contents);
    else
        // The editor kept its text: it is written over the disk version, which becomes a conflict copy.
        save();
    if (std::exchange(m_looksAgain, false) && m_path && !m_isLeft && !m_isDiscarded)
        lookAtDisk(*m_path, false);
}

void OpenNote::keepDiskVersion(const NoteFileContents& contents) {
    m_savedText = contents.text;
    m_diskModified = contents.modified;
    m_diskSize = contents.size;
    m_encoding = contents.encoding;
    m_lineBreaks = contents.lineBreaks;
}

std::optional<NoteFileContents> OpenNote::fileContents() const {
    if (!m_path || !m_diskModified || !m_diskSize)
        return std::nullopt;
    return NoteFileContents{m_savedText, m_encoding, m_lineBreaks, *m_diskModified, *m_diskSize};
}

bool OpenNote::hasUnsavedText() const {
    if (m_isDiscarded)
        return false;
    const QString text = currentText();
    return m_path ? text != m_savedText : !isBlank(text);
}

} // namespace brindlet
