/*
 * Turns note files into text with normalized line breaks and back, and puts new contents in place
 * through temporary files in the same folder. New files are written under a staged name and moved
 * to a name that must be free; saves swap the new contents in and examine what they displaced. The
 * public calls that read or write a note take the lock on its path, while the helpers they share
 * take none, as save() runs them with its lock held. The temporary names follow one pattern, by
 * which tidy() later finds what a crash left.
 */
#include "app/Notes/NoteFile.h"

#include "core/Files/FileNames.h"
#include "core/Notes/NoteText.h"
#include "core/Storage/MoveWithoutReplacing.h"
#include "core/Storage/WholeFile.h"
#include "platform/Files/FileCoordination.h"
#include "platform/Files/FileStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <cerrno>
#include <unistd.h>

namespace brindlet::NoteFile {

namespace {

constexpr qsizetype nameBytes = 256;
// Looks at a note that another program keeps replacing before a save gives up.
constexpr int swapAttempts = 20;
// Room for the number that a free name may gain: " 12" is three bytes.
constexpr qsizetype spareBytes = 3;

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

QString fileNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

QString joined(const QString& folder, const QString& name) {
    // A root folder ends with a slash already and must not get a second one.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool exists(const QString& path) {
    // The link check makes a link whose target is gone count as a taken name.
    return FileStamp::of(path).has_value() || QFileInfo(path).isSymLink();
}

QByteArray encoded(const QString& text, const NoteEncoding& encoding) {
    // Text that the encoding cannot hold is written as UTF-8 rather than refused.
    return encoding.encode(text).value_or(text.toUtf8());
}

std::expected<NoteFileContents, NoteFileError> readContents(const QString& path,
                                                            std::optional<qint64> limit) {
    // Taken before the bytes are read, so a change landing in between pairs an older date with
    // newer text, not the reverse.
    const auto stamp = FileStamp::of(path);
    if (!stamp)
        return std::unexpected(NoteFileError::fromErrno(stamp.error()));
    // Refuses by the recorded size before anything is read; the check after the read goes by the
    // bytes that came, as the stamp may carry no size.
    if (!limit && stamp->size && *stamp->size > largestRead)
        return std::unexpected(NoteFileError::tooLarge());
    const qint64 cap = limit ? std::clamp<qint64>(*limit, 0, largestRead) : largestRead;
    auto bytes = FileStamp::readAtMost(path, cap);
    if (!bytes)
        return std::unexpected(NoteFileError::fromErrno(bytes.error()));
    const qint64 read = bytes->size();
    if (!limit && read > largestRead)
        return std::unexpected(NoteFileError::tooLarge());
    // With a limit of 4096 on a file of 10,000 bytes this is true, and the decoder is told that
    // the end may be cut inside a character. The size reported below is still 10,000, the larger
    // of the stamp's and the bytes read.
    const bool stoppedEarly = read > cap || (stamp->size && *stamp->size > read);
    if (read > cap)
        bytes->truncate(cap);
    const auto decoded = NoteEncoding::decode(*bytes, limit && stoppedEarly);
    auto normalized = LineBreaks::normalizing(decoded.text);
    return NoteFileContents{std::move(normalized.text), decoded.encoding, std::move(normalized.breaks),
                            stamp->modified.value_or(QDateTime()), std::max(stamp->size.value_or(0), read)};
}

QString stagedPath(const QString& folder) {
    // Lies in the target's folder, so that the move is a rename within one file system. The upper
    // case matters: isOurName() accepts no lower-case digits, and tidy() would pass over such a
    // file.
    return joined(folder, QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                              QStringLiteral(".brindlet-new"));
}

// Where a save writes the note's new contents before they take its place: a name of our own, so
// that what a crash leaves can be told from a user's file (".Plans.mdbackup" may be theirs).
QString savingPath(const QString& folder) {
    return joined(folder, QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                              QStringLiteral(".brindlet-saving"));
}

std::optional<NoteFileError> writeStaged(const QString& staged, const QByteArray& bytes) {
    QFile file(staged);
    // NewOnly makes the open fail if the name exists, so no other file is overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return NoteFileError::unwritable(file.errorString());
    // The bytes are forced to disk before the caller moves the file to its real name; otherwise a
    // crash could leave that name on an empty or partial note. On failure the partial file stays
    // for the caller to remove.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        // Read before close(), which clears the error text.
        const QString reason = file.errorString();
        file.close();
        return NoteFileError::unwritable(reason);
    }
    file.close();
    return std::nullopt;
}

std::optional<NoteFileError> moveExclusively(const QString& source, const QString& target) {
    const auto error = moveWithoutReplacing(source, target);
    if (!error)
        return std::nullopt;
    // Kept apart from other errors because underFreeName() goes on to the next name for this one
    // alone.
    if (*error == EEXIST)
        return NoteFileError::taken();
    return NoteFileError::fromErrno(*error);
}

std::optional<NoteFileError> createContents(const QByteArray& bytes, const QString& target) {
    const QString staged = stagedPath(folderOf(target));
    std::optional<NoteFileError> error = writeStaged(staged, bytes);
    if (!error)
        error = moveExclusively(staged, target);
    // Clears what a failed write or a refused move left behind.
    QFile::remove(staged);
    return error;
}

std::optional<NoteFileError> writeAtomically(const QString& path, const QByteArray& bytes) {
    // Passes a temporary name of our own pattern, so that tidy() can recognise the file after a
    // crash.
    if (const auto written = WholeFile::write(path, bytes, std::nullopt, savingPath(folderOf(path)));
        !written)
        return NoteFileError::unwritable(WholeFile::description(written.error()));
    return std::nullopt;
}

QDateTime modifiedOrNow(const QString& path) {
    return modificationDate(path).value_or(QDateTime::currentDateTimeUtc());
}

// Tries up to `nameAttempts` free names; `attempt` answers `taken` to go on to the next.
template <typename Result, typename Attempt>
std::expected<Result, NoteFileError> underFreeName(const QString& name, const QString& folder,
                                                   Attempt attempt) {
    // Names that looked free but were taken by the time of the attempt. Without this set the same
    // name could be offered again, for instance where the file system treats "Plan.md" and
    // "plan.md" as one but the check does not; hence the lower case.
    QSet<QString> refused;
    for (int left = nameAttempts; left > 0; --left) {
        const QString candidate = FileNames::unique(name, [&](const QString& each) {
            return refused.contains(each.toLower()) || exists(joined(folder, each));
        });
        std::expected<Result, NoteFileError> result = attempt(joined(folder, candidate));
        // Success ends the search, and so does any error but `taken`: another name would not help
        // against a full disk.
        if (result || result.error().kind != NoteFileError::Kind::taken)
            return result;
        refused.insert(candidate.toLower());
    }
    return std::unexpected(NoteFileError::unwritable(NoteFileError::noFreeName(name)));
}

std::expected<QString, NoteFileError> keepConflictCopy(const NoteFileContents& disk, const QString& copyName,
                                                       const QString& folder) {
    // The copy gets the other version's own line breaks and encoding back, not those of the text
    // being saved.
    const QByteArray bytes = encoded(disk.lineBreaks.applied(disk.text), disk.encoding);
    return underFreeName<QString>(copyName, folder,
                                  [&](const QString& target) -> std::expected<QString, NoteFileError> {
                                      if (const auto error = createContents(bytes, target))
                                          return std::unexpected(*error);
                                      return fileNameOf(target);
                                  });
}

std::expected<QString, NoteFileError> copyTooLarge(const QString& path, const QString& copyName,
                                                   const QString& folder) {
    // For a version too large to decode: its bytes are copied as they are. The copy is made under
    // a staged name first, so a half-finished one does not appear under the conflict name.
    const QString staged = stagedPath(folder);
    QFile source(path);
    if (!source.copy(staged)) {
        QFile::remove(staged);
        return std::unexpected(NoteFileError::unwritable(source.errorString()));
    }
    auto moved = moveUnique(staged, copyName, folder);
    QFile::remove(staged);
    if (!moved)
        return std::unexpected(moved.error());
    return fileNameOf(*moved);
}

} // namespace

std::optional<QDateTime> modificationDate(const QString& path) {
    const auto stamp = FileStamp::of(path);
    return stamp ? stamp->modified : std::nullopt;
}

std::expected<NoteFileContents, NoteFileError> read(const QString& path, std::optional<qint64> limit) {
    const FileCoordination::Lock lock = FileCoordination::shared().lock({path});
    return readContents(path, limit);
}

std::expected<Saved, NoteFileError> save(const QString& text, const QString& path,
                                         const NoteEncoding& encoding, const LineBreaks& lineBreaks,
                                         const QString& base) {
    const LineBreaks breaks = lineBreaks.carried(base, text);
    // One character that the note's encoding lacks turns the whole file to UTF-8. Saved carries
    // the encoding used, which the caller needs for its next save.
    const NoteEncoding written = encoding.encode(text) ? encoding : NoteEncoding::utf8();
    const QString styled = breaks.applied(text);
    const QByteArray bytes = written.encode(styled).value_or(text.toUtf8());

    // Held until save() returns, over the look, the copy and the swap. It binds only those who
    // take the same lock; the loop below deals with everyone else.
    const FileCoordination::Lock lock = FileCoordination::shared().lock({path});
    const FileNames::Parts parts = FileNames::split(fileNameOf(path));
    // A note without an extension gets a copy ending in "md": "Plans" gives "Plans (changed
    // elsewhere).md".
    const QString copyName = conflictCopyName(parts.base, parts.ext.value_or(QStringLiteral("md")));
    const QString folder = folderOf(path);

    std::optional<QString> conflictCopy;
    // Another program may replace the note at any moment: a version it wrote after the look below
    // comes back from the swap and is kept too; where nothing can be swapped, a note that changed
    // since the look is looked at again.
    for (int attempt = 0; attempt < swapAttempts; ++attempt) {
        // Must come before the read. If the file is replaced in between, the identity is the old
        // one and no longer matches, so the new version is noticed at the swap; the other way
        // round it would pass as seen.
        const std::optional<WholeFile::Identity> seen = WholeFile::identity(path);
        std::optional<NoteFileError> failure;
        const auto disk = readContents(path, std::nullopt);
        // With base "A" and new text "B", a disk text of "A" is unchanged and "B" is already what
        // we want; only a third text such as "C" is worth a copy.
        if (disk && disk->text != base && disk->text != text) {
            const auto copied = keepConflictCopy(*disk, copyName, folder);
            if (copied)
                conflictCopy = *copied;
            else
                failure = copied.error();
        } else if (!disk) {
            failure = disk.error();
        }
        if (failure) {
            // A file too large to read is kept as a raw copy. A missing note lets the save go on
            // and put the text there. Other errors, a failed conflict copy among them, end the
            // save before the swap, with the note on disk untouched.
            if (failure->kind == NoteFileError::Kind::tooLarge) {
                const auto copied = copyTooLarge(path, copyName, folder);
                if (!copied)
                    return std::unexpected(copied.error());
                conflictCopy = *copied;
            } else if (!failure->isMissing()) {
                return std::unexpected(*failure);
            }
        }
        const auto swapped = WholeFile::swap(path, bytes, seen, std::nullopt, savingPath(folder));
        if (!swapped && swapped.error().value() == EAGAIN)
            continue;
        if (!swapped)
            return std::unexpected(NoteFileError::unwritable(WholeFile::description(swapped.error())));
        // Set when the swap displaced a file: the path where the old contents now lie, to be
        // removed or kept.
        if (*swapped) {
            const QString displaced = **swapped;
            // The very file looked at above was seen, even when it was too large to read.
            const bool looked = seen && WholeFile::identity(displaced) == seen;
            const auto replaced = readContents(displaced, std::nullopt);
            // Say base and disk were "A", the new text is "B", and another program wrote "C" just
            // before the swap: the displaced file has a new identity and an unknown text, so it is
            // kept. One that cannot be read counts as unseen too, because its contents cannot be
            // ruled out.
            const bool unseen = !looked && (!replaced || (replaced->text != base && replaced->text != text &&
                                                          (!disk || replaced->text != disk->text)));
            if (!unseen)
                QFile::remove(displaced);
            else if (const auto kept = moveUnique(displaced, copyName, folder))
                conflictCopy = fileNameOf(*kept);
        }
        return Saved{modifiedOrNow(path), qint64(bytes.size()), conflictCopy, written, breaks};
    }
    return std::unexpected(NoteFileError::unwritable(
        QCoreApplication::translate("NoteFile", "The note kept changing while it was saved.")));
}

std::expected<QDateTime, NoteFileError> write(const QString& text, const QString& path,
                                              const NoteEncoding& encoding, const LineBreaks& lineBreaks) {
    const QByteArray bytes = encoded(lineBreaks.applied(text), encoding);
    const FileCoordination::Lock lock = FileCoordination::shared().lock({path});
    if (const auto error = writeAtomically(path, bytes))
        return std::unexpected(*error);
    return modifiedOrNow(path);
}

std::expected<QDateTime, NoteFileError> create(const QString& text, const QString& path,
                                               const NoteEncoding& encoding, const LineBreaks& lineBreaks) {
    const QByteArray bytes = encoded(lineBreaks.applied(text), encoding);
    const FileCoordination::Lock lock = FileCoordination::shared().lock({path});
    if (const auto error = createContents(bytes, path)) {
        // `taken` must pass unchanged, since createUnique() relies on it to try the next name.
        // Other kinds are folded into `unwritable` with their description.
        if (error->kind == NoteFileError::Kind::taken || error->kind == NoteFileError::Kind::unwritable)
            return std::unexpected(*error);
        return std::unexpected(NoteFileError::unwritable(error->description()));
    }
    return modifiedOrNow(path);
}

std::expected<Created, NoteFileError> createUnique(const QString& text, const QString& name,
                                                   const QString& folder, const NoteEncoding& encoding,
                                                   const LineBreaks& lineBreaks) {
    return underFreeName<Created>(name, folder,
                                  [&](const QString& target) -> std::expected<Created, NoteFileError> {
                                      // Each attempt locks just its own candidate path, and the
                                      // lock is gone before the next name is tried.
                                      const auto modified = create(text, target, encoding, lineBreaks);
                                      if (!modified)
                                          return std::unexpected(modified.error());
                                      return Created{target, *modified};
                                  });
}

std::expected<QString, NoteFileError> moveUnique(const QString& source, const QString& name,
                                                 const QString& folder) {
    return underFreeName<QString>(name, folder,
                                  [&](const QString& target) -> std::expected<QString, NoteFileError> {
                                      if (const auto error = moveExclusively(source, target))
                                          return std::unexpected(*error);
                                      return target;
                                  });
}

namespace {

bool isOurName(const QString& name, QLatin1StringView suffix) {
    static const QRegularExpression uuid(
        QStringLiteral("^\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\."));
    // 38 is the leading dot, the 36 characters of the UUID and the dot after it; the suffix comes
    // without a dot. A staged name is thus 38 + 12 = 50 long. The exact length rules out names
    // with something more between the UUID and the suffix.
    return name.endsWith(suffix) && uuid.match(name).hasMatch() && name.size() == 38 + suffix.size();
}

bool isStagedName(const QString& name) {
    return isOurName(name, QLatin1StringView("brindlet-new"));
}

bool isSavingName(const QString& name) {
    return isOurName(name, QLatin1StringView("brindlet-saving"));
}

} // namespace

bool isRegularBefore(const QString& path, const QDateTime& before) {
    const QFileInfo info(path);
    // isFile() follows links, so a link to a regular file has to be ruled out separately.
    return info.isFile() && !info.isSymLink() && info.lastModified() < before;
}

bool heldIn(const QString& folder, const QByteArray& bytes,
            const std::function<bool(const QString&)>& counts) {
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        // Comparing sizes first means that only files of exactly the same length are opened and
        // read.
        if (info.size() != bytes.size() || info.isSymLink() || !counts(info.fileName()))
            continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return true;
    }
    return false;
}

std::optional<QString> rescueInto(const QString& path, const QByteArray& bytes, const QString& name,
                                  const QString& rescueFolder) {
    // Dot files do not count as rescued copies, as a hidden leftover is not a note the user would
    // find. A rescue folder that does not exist yet lists as empty, so the search simply finds
    // nothing.
    if (heldIn(rescueFolder, bytes, [](const QString& each) { return !each.startsWith(u'.'); })) {
        QFile::remove(path);
        return std::nullopt;
    }
    if (!QDir().mkpath(rescueFolder))
        return std::nullopt;
    const auto moved = moveUnique(path, name, rescueFolder);
    // The result is empty here as after a removal, so callers cannot tell the two apart.
    if (!moved)
        return std::nullopt;
    // Dated now, so that the notice of rescued notes tells of it.
    FileStamp::setModified(*moved, QDateTime::currentDateTimeUtc());
    return *moved;
}

void tidy(const QString& folder, const QString& rescueFolder, const QDateTime& before) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = joined(folder, name);
        // Leaves newer temporary files alone, which may belong to a save or creation still under
        // way.
        if (!isRegularBefore(path, before))
            continue;
        // Removed without a look at the contents, unlike staged files, whose text may exist
        // nowhere else.
        if (isSavingName(name)) {
            QFile::remove(path);
            continue;
        }
        if (!isStagedName(name))
            continue;
        const auto bytes = FileStamp::readAtMost(path, largestRead);
        if (!bytes)
            continue;
        // Nothing is lost with a blank file, or with one whose exact bytes a note in this folder
        // holds. The rest is moved out below.
        if (bytes->trimmed().isEmpty() || heldIn(folder, *bytes, NoteText::isNoteFile)) {
            QFile::remove(path);
            continue;
        }
        // The name comes from the file's own last change, so it is worked out before rescueInto()
        // dates the file anew.
        rescueInto(path, *bytes,
                   NoteText::newNoteName(QFileInfo(path).lastModified().toUTC(), QTimeZone::systemTimeZone()),
                   rescueFolder);
    }
}

QString conflictCopyName(const QString& stem, const QString& extension) {
    const auto named = [](const QString& base) {
        //: Notes: the name of the copy kept of a note’s other version, after the note’s own name
        return QCoreApplication::translate("NoteFile", "%1 (changed elsewhere)").arg(base);
    };
    // Measured in UTF-8 bytes and from the translated text, since the limit is in bytes and the
    // suffix differs by language.
    const qsizetype suffixBytes = named(QString()).toUtf8().size();
    const qsizetype extensionBytes = extension.toUtf8().size();
    QString shortened = stem;
    // With the English suffix of 20 bytes and "md", a stem may have 229 bytes: 229 + 20 + 1 + 2 +
    // 3 is 255, just below the limit. A stem of 300 plain letters is therefore cut to 229, and the
    // name comes to 252, which leaves three for a number.
    while (!shortened.isEmpty() &&
           shortened.toUtf8().size() + suffixBytes + 1 + extensionBytes + spareBytes >= nameBytes) {
        // Whole characters only: never half a surrogate pair.
        shortened.chop(shortened.size() >= 2 && shortened.back().isLowSurrogate() ? 2 : 1);
    }
    return named(shortened) + QLatin1Char('.') + extension;
}

} // namespace brindlet::NoteFile
