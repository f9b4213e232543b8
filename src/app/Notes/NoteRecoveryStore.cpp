/*
 * Keeps one checkpoint file per note id and remembers its path and last stored text in m_entries.
 * The public calls queue their work on m_worker, so the maps and sets are used by one thread and
 * need no lock, and calls take effect in the order they were made. A checkpoint ends by being
 * removed, cleared or moved to the rescue folder. m_entries starts empty in each run, so files
 * left by earlier runs are found by reading the folder and told apart by their date against
 * m_started.
 */
#include "app/Notes/NoteRecoveryStore.h"

#include "app/Notes/NoteFile.h"
#include "core/Files/FileNames.h"
#include "core/Log.h"
#include "core/Notes/NoteText.h"
#include "platform/Files/FileStamp.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <filesystem>

namespace brindlet {

namespace {

constexpr qsizetype nameBytes = 256;
constexpr qsizetype spareBytes = 3;

std::optional<NoteFileError> makeFolder(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (error)
        return NoteFileError::fromErrno(error.value());
    return std::nullopt;
}

// Nothing when removed or already gone.
std::optional<std::error_code> removeFile(const QString& path) {
    std::error_code error;
    std::filesystem::remove(QFile::encodeName(path).toStdString(), error);
    if (error && error != std::errc::no_such_file_or_directory)
        return error;
    return std::nullopt;
}

bool exists(const QString& path) {
    return FileStamp::of(path).has_value();
}

} // namespace

NoteRecoveryStore::NoteRecoveryStore(QString root, QDateTime started)
    : m_root(std::move(root)), m_started(std::move(started)), m_worker(QStringLiteral("Note recovery")) {}

QString NoteRecoveryStore::checkpointFolder(const QString& root) {
    return root + QStringLiteral("/Note Checkpoints");
}

QString NoteRecoveryStore::folder(const QString& root) {
    const QString untranslated = root + QStringLiteral("/Unsaved Notes");
    if (QFileInfo::exists(untranslated))
        return untranslated;
    //: Notes: the folder in Brindlet’s own folder that keeps the text of notes that could not be saved
    return root + QLatin1Char('/') + tr("Unsaved Notes");
}

QString NoteRecoveryStore::fileName(const QString& noteName) {
    const QString cleaned = FileNames::received(noteName, QStringLiteral("Download"));
    const FileNames::Parts parts = FileNames::split(cleaned);
    const QString suffix = QLatin1Char('.') + parts.ext.value_or(QStringLiteral("md"));
    const qsizetype suffixBytes = suffix.toUtf8().size();
    QString stem = parts.base;
    // Counted in UTF-8 bytes, not characters. With ".md" the stem must satisfy stem + 3 + 3 < 256,
    // so it is cut to at most 249 bytes. A surrogate pair is dropped whole, as half of one is not
    // valid text.
    while (!stem.isEmpty() && stem.toUtf8().size() + suffixBytes + spareBytes >= nameBytes)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem + suffix;
}

QFuture<NoteRecoveryStore::MaybePath> NoteRecoveryStore::checkpoint(const QUuid& id, const QString& name,
                                                                    const QString& text) {
    return m_worker.run([this, id, name, text] { return checkpointNow(id, name, text); });
}

QFuture<std::optional<NoteFileError>> NoteRecoveryStore::remove(const QUuid& id, const QString& text) {
    return m_worker.run([this, id, text]() -> std::optional<NoteFileError> {
        const auto entry = m_entries.constFind(id);
        // A missing checkpoint or one with other text also answers "no error", so that answer does
        // not prove that a file was removed.
        if (entry == m_entries.constEnd() || entry->text != text)
            return std::nullopt;
        // A failure is only reported, not queued for retryNow as in clearNow; the entry stays, so
        // the caller can ask again.
        if (const auto error = removeFile(entry->path))
            return NoteFileError::fromErrno(error->value());
        m_entries.remove(id);
        return std::nullopt;
    });
}

QFuture<bool> NoteRecoveryStore::clear(const QUuid& id) {
    return m_worker.run([this, id] { return clearNow(id); });
}

QFuture<void> NoteRecoveryStore::invalidate(const QUuid& id) {
    return m_worker.run([this, id] {
        // Nothing takes an id out of this set again, so checkpoints queued after this call are
        // refused for as long as the store lives, even if removing the file fails.
        m_invalidated.insert(id);
        clearNow(id);
    });
}

QFuture<void> NoteRecoveryStore::retryCleanups() {
    return m_worker.run([this] { retryNow(); });
}

QFuture<NoteRecoveryStore::MaybePath> NoteRecoveryStore::rescue(const QUuid& id) {
    return m_worker.run([this, id] { return rescueNow(id); });
}

QFuture<QStringList> NoteRecoveryStore::rescueLeftovers() {
    return m_worker.run([this] { return rescueLeftoversNow(); });
}

NoteRecoveryStore::MaybePath NoteRecoveryStore::checkpointNow(const QUuid& id, const QString& name,
                                                              const QString& text) {
    // Comes before the lookup below, because a retry can remove this very id's entry.
    retryNow();
    if (m_invalidated.contains(id))
        return std::nullopt;
    const auto entry = m_entries.constFind(id);
    // If the file has vanished from the disk, the entry alone does not count: a new file is
    // created and the entry replaced.
    const bool hasFile = entry != m_entries.constEnd() && exists(entry->path);
    if (hasFile && entry->text == text)
        return entry->path;
    if (const auto error = makeFolder(checkpointFolder(m_root)))
        return std::unexpected(*error);
    if (hasFile) {
        // Rewrites the file under its first name, so a note renamed since then keeps the old
        // checkpoint name. The path is copied because the insert below overwrites the entry it
        // comes from.
        const QString path = entry->path;
        const auto written = NoteFile::write(text, path, NoteEncoding::utf8(), LineBreaks::lf());
        // The entry still holds the text stored before, so calling again with the new text writes
        // again and is not taken for done.
        if (!written)
            return std::unexpected(written.error());
        m_entries.insert(id, {path, text});
        return path;
    }
    const auto created = NoteFile::createUnique(text, fileName(name), checkpointFolder(m_root),
                                                NoteEncoding::utf8(), LineBreaks::lf());
    if (!created)
        return std::unexpected(created.error());
    // Keeps the path that createUnique reports, since it may differ from the name asked for.
    m_entries.insert(id, {created->path, text});
    return created->path;
}

bool NoteRecoveryStore::clearNow(const QUuid& id) {
    const auto entry = m_entries.constFind(id);
    if (entry == m_entries.constEnd())
        return true;
    if (const auto error = removeFile(entry->path)) {
        qCCritical(Log::app()).noquote() << "A note checkpoint could not be removed:" << logSummary(*error);
        // The entry is kept along with the id, as a retry needs its path.
        m_failedCleanups.insert(id);
        return false;
    }
    m_entries.remove(id);
    m_failedCleanups.remove(id);
    return true;
}

void NoteRecoveryStore::retryNow() {
    // Iterates over a copy, because clearNow takes ids out of m_failedCleanups as it succeeds.
    const QSet<QUuid> failed = m_failedCleanups;
    for (const QUuid& id : failed)
        clearNow(id);
}

NoteRecoveryStore::MaybePath NoteRecoveryStore::rescueNow(const QUuid& id) {
    const auto entry = m_entries.constFind(id);
    if (entry == m_entries.constEnd())
        return std::nullopt;
    const QString rescueFolder = folder(m_root);
    if (const auto error = makeFolder(rescueFolder))
        return std::unexpected(*error);
    const auto moved = NoteFile::moveUnique(entry->path, QFileInfo(entry->path).fileName(), rescueFolder);
    if (!moved)
        return std::unexpected(moved.error());
    // Forgotten only after the move succeeded; after a failure the checkpoint can still be rescued
    // or cleared by its id.
    m_entries.remove(id);
    return *moved;
}

QStringList NoteRecoveryStore::rescueLeftoversNow() {
    const QDir checkpoints(checkpointFolder(m_root));
    const QString rescueFolder = folder(m_root);
    QStringList moved;
    // Only this store writes here: a hidden file is what a write of an earlier run left, cut short
    // (a new checkpoint still under its staged name, a rewrite's temporary file). Its text is
    // rescued unless a checkpoint beside it holds the same.
    const auto isCheckpoint = [](const QString& name) { return !name.startsWith(u'.'); };
    // Hidden files go first, while the visible checkpoints are still in the folder to be compared
    // with. After the second loop has moved those away, a duplicate would no longer be recognised
    // and would be rescued as a note of its own.
    for (const QString& name : checkpoints.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = checkpoints.filePath(name);
        if (!name.startsWith(u'.') || !NoteFile::isRegularBefore(path, m_started))
            continue;
        // A file that cannot be read stays where it is, for a later run to try.
        const auto bytes = FileStamp::readAtMost(path, NoteFile::largestRead);
        if (!bytes)
            continue;
        if (bytes->trimmed().isEmpty() || NoteFile::heldIn(checkpoints.path(), *bytes, isCheckpoint)) {
            removeFile(path);
            continue;
        }
        // A staged or temporary name says nothing to the user, so the note is named after the
        // file's last change.
        const QString wanted =
            NoteText::newNoteName(QFileInfo(path).lastModified().toUTC(), QTimeZone::systemTimeZone());
        if (const auto target = NoteFile::rescueInto(path, *bytes, wanted, rescueFolder))
            moved.append(QFileInfo(*target).fileName());
    }
    // Without QDir::Hidden this lists the visible checkpoints alone.
    const QStringList names = checkpoints.entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return moved;
    // makeFolder answers an error or nothing, so this branch is the failure: the checkpoints stay
    // in place and the names moved so far are returned.
    if (makeFolder(rescueFolder))
        return moved;
    for (const QString& name : names) {
        const QString path = checkpoints.filePath(name);
        const auto stamp = FileStamp::of(path);
        const QDateTime modified = stamp && stamp->modified ? *stamp->modified : QDateTime();
        // A file changed at or after the start belongs to this run and may back an open note. With
        // a start at 10:00:00, one from 10:00:00 stays and one from 09:59:59 is moved. A file
        // without a known date counts as old.
        if (modified.isValid() && modified >= m_started)
            continue;
        const auto bytes = FileStamp::readAtMost(path, NoteFile::largestRead);
        if (!bytes)
            continue;
        // The name is read from the returned path, since the rescue folder may already hold a file
        // called `name`.
        if (const auto target = NoteFile::rescueInto(path, *bytes, name, rescueFolder))
            moved.append(QFileInfo(*target).fileName());
    }
    return moved;
}

} // namespace brindlet
