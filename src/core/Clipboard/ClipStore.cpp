/*
 * Keeps the clipboard history and its attachments in one folder. The public calls queue their work
 * on `m_worker`, and the private methods ending in `Now` do it there, one after another, so they
 * share `m_setAside` without a lock. Loading either answers the history or goes through
 * `setAside`, which moves the damaged document away and saves what was recovered. When that move
 * fails, `m_writable` turns false, and from then on both saving and orphan removal do nothing.
 */
#include "core/Clipboard/ClipStore.h"

#include "core/Clipboard/HistoryDocument.h"
#include "core/FreedMemory.h"
#include "core/Log.h"
#include "core/Storage/MoveWithoutReplacing.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/UnfinishedSaves.h"
#include "core/Storage/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace brindlet {

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

// Covers the index and the set-aside documents alike. Attachments may not take such a name, and
// orphan removal passes such files over.
bool isStoreDocument(const QString& name) {
    return name.startsWith(u"history."_s);
}

} // namespace

QString ClipStore::Failure::description() const {
    switch (kind) {
    case Kind::InvalidFileName:
        //: Why the clipboard history was not saved; %1 is a file name
        return QCoreApplication::translate("ClipStore", "\"%1\" is not a valid attachment name.").arg(name);
    case Kind::Encoding:
        return QCoreApplication::translate("ClipStore",
                                           "The clipboard history could not be written as text.");
    case Kind::Write:
        //: %1 is a file name, %2 the system's reason
        return QCoreApplication::translate("ClipStore", "\"%1\" could not be written: %2").arg(name, reason);
    case Kind::Remove:
        //: %1 is a file name, %2 the system's reason
        return QCoreApplication::translate("ClipStore", "\"%1\" could not be removed: %2").arg(name, reason);
    }
    return {};
}

ClipStore::ClipStore(QString folder, Now now)
    : m_folder(std::move(folder)), m_now(std::move(now)), m_worker(u"app.brindlet.clipboard-store"_s) {}

QString ClipStore::path(const QString& name) const {
    return QDir(m_folder).filePath(name);
}

// The name is joined to the folder as it stands, so a slash or a dot name could lead out of it.
// Refusing the store's own documents keeps an attachment from replacing "history.json".
bool ClipStore::validAttachmentName(const QString& name) {
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !isStoreDocument(name);
}

// The start of this name is what `keptBySetAsideHistories` looks for, and `isStoreDocument` must
// hold for it too; change them together.
QString ClipStore::setAsideName(const QDateTime& at) {
    return u"history.damaged-"_s + at.toUTC().toString(u"yyyy-MM-ddTHH-mm-ss"_s) + u"Z.json"_s;
}

QFuture<ClipHistory> ClipStore::load(qint64 limit, bool keepsRepeats) {
    return m_worker.run([this, limit, keepsRepeats] {
        ClipHistory history = loadNow(limit, keepsRepeats);
        giveBackFreedMemory();
        return history;
    });
}

QFuture<std::optional<ClipStore::SetAside>> ClipStore::takeSetAside() {
    return m_worker.run([this] { return std::exchange(m_setAside, std::nullopt); });
}

QFuture<ClipStore::Result<ClipStore::SaveOutcome>>
ClipStore::save(const JSONValue& document, const QMap<QString, QByteArray>& attachments,
                const QSet<QString>& removing) {
    // Everything is captured by value because the work may run after the caller's arguments are
    // gone.
    return m_worker.run([this, document, attachments, removing] {
        return saveNow(
            [&document](const auto& put) -> std::expected<bool, JSONValue::WriteError> {
                // The document is encoded whole before the first `put`, so an encoding error comes
                // before any of it is handed on.
                const auto bytes = HistoryDocument::encoded(document);
                if (!bytes)
                    return std::unexpected(bytes.error());
                return put(*bytes);
            },
            attachments, removing);
    });
}

QFuture<ClipStore::Result<ClipStore::SaveOutcome>>
ClipStore::save(ClipHistory history, const QMap<QString, QByteArray>& attachments,
                const QSet<QString>& removing) {
    return m_worker.run([this, history = std::move(history), attachments, removing] {
        const auto saved =
            saveNow([&history](const auto& put) { return HistoryDocument::write(history, put); }, attachments,
                    removing);
        giveBackFreedMemory();
        return saved;
    });
}

QFuture<std::optional<QByteArray>> ClipStore::read(const QString& name) {
    return m_worker.run([this, name]() -> std::optional<QByteArray> {
        // Only files directly in the folder can be asked for. Unlike `validAttachmentName`, this
        // lets the store's own documents through.
        if (name.contains(u'/'))
            return std::nullopt;
        auto bytes = RegularFile::read(path(name), documentLimit);
        if (!bytes || bytes->size() > documentLimit)
            return std::nullopt;
        return *bytes;
    });
}

QFuture<void> ClipStore::removeOrphans(const QSet<QString>& keeping, const QDateTime& madeBefore) {
    return m_worker.run([this, keeping, madeBefore] { removeOrphansNow(keeping, madeBefore); });
}

ClipHistory ClipStore::loadNow(qint64 limit, bool keepsRepeats) {
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    removeUnfinishedSaves(m_folder, ClipStore::indexName);
    const QString document = path(indexName);
    struct stat status {};
    // Only a document that does not exist counts as a new, empty history. Any other failure goes
    // on to be set aside, or a later save would write over a document that is merely out of reach.
    // `lstat` does not follow links, so a link to nothing still counts as present.
    if (::lstat(QFile::encodeName(document).constData(), &status) != 0 && errno == ENOENT)
        return ClipHistory({}, limit, keepsRepeats);
    auto file = RegularFile::open(document, documentLimit);
    if (!file)
        return setAside(std::nullopt, limit, keepsRepeats);
    // Read as it is walked: the file's text is never held whole beside the clips made of it.
    bool unreadable = false;
    qint64 total = 0;
    HistoryDocument::Contents contents = HistoryDocument::read([&](char* into, qsizetype room) -> qsizetype {
        const auto count = file->read(into, room);
        if (!count) {
            // Answering 0 looks like the end of the file to the reader; the flag tells a failed
            // read from a real end.
            unreadable = true;
            return 0;
        }
        total += *count;
        return *count;
    });
    // Clips read so far are dropped here, unlike those of a document that was read to its end but
    // is damaged.
    if (unreadable || total > documentLimit)
        return setAside(std::nullopt, limit, keepsRepeats);
    std::optional<ClipHistory> history;
    if (contents.namesFormat)
        history = ClipHistory(std::move(contents.clips), limit, keepsRepeats, std::move(contents.lists));
    // Relies on `whole` never being set without `namesFormat`: `history` is empty otherwise.
    if (contents.whole)
        return std::move(*history);
    return setAside(std::move(history), limit, keepsRepeats);
}

ClipHistory ClipStore::setAside(std::optional<ClipHistory> recovered, qint64 limit, bool keepsRepeats) {
    const bool namesOurFormat = recovered.has_value();
    ClipHistory history = recovered ? std::move(*recovered) : ClipHistory({}, limit, keepsRepeats);
    const QString target = path(setAsideName(m_now()));
    if (const auto error = moveWithoutReplacing(path(indexName), target)) {
        // What came back still serves this run, from memory only.
        m_writable = false;
        qCCritical(Log::app(), "The clipboard history could not be read or set aside; it is not saved over");
        return history;
    }
    m_setAside = SetAside{QFileInfo(target).fileName(), history.clips().size(), m_folder};
    qCWarning(Log::app(), "The clipboard history could not be read; set aside as %s",
              qUtf8Printable(m_setAside->name));
    // Calls `saveNow` directly because this already runs on the worker: waiting here for a queued
    // save would block the thread that has to run it. Without a recovered history nothing is
    // written, and the empty one is only answered.
    if (namesOurFormat) {
        // The damaged file stays set aside as it was; what it still held starts a new document.
        if (const auto saved =
                saveNow([&history](const auto& put) { return HistoryDocument::write(history, put); }, {}, {});
            !saved)
            qCWarning(Log::app(), "The clips recovered from the clipboard history could not be saved: %s",
                      qUtf8Printable(saved.error().description()));
        else
            qCInfo(Log::app(), "%lld clips recovered from the set-aside clipboard history",
                   qlonglong(m_setAside->recovered));
    }
    return history;
}

// The order keeps the document on disk usable when a step fails: new attachments are there before
// a document mentions them, and old ones go only once the new document has replaced the one that
// did. A failure in between leaves at worst files that nothing uses.
ClipStore::Result<ClipStore::SaveOutcome> ClipStore::saveNow(const Document& document,
                                                             const QMap<QString, QByteArray>& attachments,
                                                             const QSet<QString>& removing) {
    if (!m_writable)
        return SaveOutcome::notWritable;
    QDir().mkpath(m_folder);
    for (auto it = attachments.cbegin(); it != attachments.cend(); ++it) {
        if (auto written = writeNow(it.value(), it.key()); !written)
            return std::unexpected(written.error());
    }
    // The writer's callback can answer only true or false, so the encoding error is carried out
    // through this variable. It is checked before `written`, or it would be reported as a failed
    // write.
    std::optional<JSONValue::WriteError> encoding;
    const auto written = WholeFile::writePieces(
        path(indexName),
        [&](const WholeFile::Put& put) {
            const auto done = document(put);
            if (!done)
                encoding = done.error();
            return done.value_or(false);
        },
        ownerOnly);
    if (encoding)
        return std::unexpected(
            Failure{Failure::Kind::Encoding, indexName, JSONValue::description(*encoding)});
    if (!written)
        return std::unexpected(
            Failure{Failure::Kind::Write, indexName, WholeFile::description(written.error())});
    // A name that is both written and to be removed stays: with attachments {a} and removing {a,
    // b}, only b is stale.
    QStringList stale;
    for (const QString& name : removing) {
        if (!attachments.contains(name))
            stale.append(name);
    }
    if (auto removed = removeNow(stale); !removed)
        return std::unexpected(removed.error());
    return SaveOutcome::saved;
}

ClipStore::Result<void> ClipStore::writeNow(const QByteArray& bytes, const QString& name) {
    if (!validAttachmentName(name))
        return std::unexpected(Failure{Failure::Kind::InvalidFileName, name, QString()});
    if (const auto written = WholeFile::write(path(name), bytes, ownerOnly); !written)
        return std::unexpected(Failure{Failure::Kind::Write, name, WholeFile::description(written.error())});
    return {};
}

// Invalid names are skipped and a file already gone counts as removed. The first other failure
// ends the loop, leaving the remaining names in place, although the document has been saved by
// then.
ClipStore::Result<void> ClipStore::removeNow(const QStringList& names) {
    for (const QString& name : names) {
        if (!validAttachmentName(name))
            continue;
        if (::unlink(QFile::encodeName(path(name)).constData()) != 0 && errno != ENOENT)
            return std::unexpected(Failure{Failure::Kind::Remove, name, qt_error_string(errno)});
    }
    return {};
}

// Looks for identifiers in the raw text instead of parsing it, since these documents are damaged.
// One that is unreadable or over the scan limit makes the whole answer empty, and the caller then
// removes nothing.
std::optional<ClipStore::SetAsideKeeps> ClipStore::keptBySetAsideHistories(const QStringList& names) const {
    static const QRegularExpression pattern(
        u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"_s);
    SetAsideKeeps keeps;
    for (const QString& name : names) {
        if (!name.startsWith(u"history.damaged-"_s))
            continue;
        const QDateTime modified = QFileInfo(path(name)).lastModified().toUTC();
        const auto bytes = RegularFile::read(path(name), setAsideScanLimit);
        if (!modified.isValid() || !bytes || bytes->size() > setAsideScanLimit)
            return std::nullopt;
        if (!keeps.newest.isValid() || modified > keeps.newest)
            keeps.newest = modified;
        // Invalid bytes become replacement characters, so damage in one place does not hide
        // identifiers elsewhere.
        const QString text = QString::fromUtf8(*bytes);
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            keeps.ids.insert(it.next().captured());
    }
    return keeps;
}

void ClipStore::removeOrphansNow(const QSet<QString>& keeping, const QDateTime& madeBefore) {
    if (!m_writable)
        return;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const auto setAside = keptBySetAsideHistories(names);
    if (!setAside)
        return;
    for (const QString& name : names) {
        // An identifier is 36 characters long: 32 hexadecimal digits and four hyphens. Comparing
        // only that much of the name matches an attachment whatever follows its identifier.
        if (isStoreDocument(name) || keeping.contains(name) || setAside->ids.contains(name.left(36)))
            continue;
        // A file of unknown age stays, and so does one changed exactly at `madeBefore`.
        const QDateTime modified = QFileInfo(path(name)).lastModified().toUTC();
        if (!modified.isValid() || !(modified < madeBefore))
            continue;
        // Equal times count as belonging to the set-aside document. With set-aside documents last
        // changed at 10:00 and 12:00, `newest` is 12:00, so a file from 11:00 or 12:00 stays and
        // one from 12:01 may go.
        if (setAside->newest.isValid() && modified <= setAside->newest)
            continue;
        // The result is not looked at: a file that cannot be removed does not stop the others, and
        // a later call comes across it again.
        QFile::remove(path(name));
    }
}

} // namespace brindlet
