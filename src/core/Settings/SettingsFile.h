#pragma once

#include "core/Settings/SettingsDocument.h"
#include "core/Storage/SerialWorker.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// Owns "settings.json". Its work runs one call at a time, in order, on its own worker thread;
// every call returns a future. Once a file it could not read cannot be set aside (or the folder
// cannot be made), it writes nothing more for the rest of the process.
class SettingsFile {
public:
    static constexpr const char* fileName = "settings.json";

    struct LoadResult {
        SettingsDocument document;
        std::optional<QString> setAsideAt; // where a damaged file went
        std::optional<QString> problem;    // a sentence for the user
    };

    struct Error {
        enum class Kind {
            Encoding, // a value has no JSON text (NaN, infinity)
            Folder,   // the folder cannot be made
            Write,    // the file cannot be written
            KeepAside // a refused value could not be copied aside, so nothing was written over it
        };
        Kind kind;
        QString reason; // the system's description, when there is one

        const char* name() const;    // "SettingsFile::Error::Write"
        QString description() const; // localized
        QString logSummary() const;
    };
    using Result = std::expected<void, Error>;
    // After a save: what the file holds now, when it was written, and what became of a file
    // found damaged on the way.
    struct Saved {
        Result result;
        std::optional<SettingsDocument::Values> written;
        std::optional<LoadResult> setAside = std::nullopt;
    };
    using Now = std::function<QDateTime()>;

    // `now` names set-aside files: the current time unless a test gives another.
    explicit SettingsFile(const QString& folder, Now now = {});
    ~SettingsFile(); // waits for the work already asked for
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    QString folder() const { return m_folder; }
    QString path() const;

    QFuture<bool> isWritable();
    QFuture<LoadResult> load();
    // Before the document replaces the file, refused values that it would lose (by setting name,
    // as they were stored) are copied aside into the folder; when that fails, nothing is written.
    QFuture<Result> save(const SettingsDocument& document, const SettingsDocument::Values& keepAside = {});
    // Saves the values that `document` changed since `since` over what the file holds now, so
    // another program's edits of other settings stay, also one that lands during the save. A file
    // that cannot be read then is set aside first, never written over (the answer says so); one
    // that another program is still writing in place is first waited for.
    QFuture<Saved> saveChanges(const SettingsDocument& document, const SettingsDocument::Values& since,
                               const SettingsDocument::Values& keepAside = {});
    // What the file holds when another program changed it since this object last read or wrote
    // it; nothing when it is unchanged, gone, or cannot be read (perhaps half written).
    QFuture<std::optional<SettingsDocument>> readChange();
    // The bytes as "settings.json", unchecked; nothing when not writable.
    QFuture<Result> writeRaw(const QByteArray& bytes);

private:
    enum class Damage { TooLarge, Unreadable, NotSettings };
    struct Unusable {
        Damage damage;
        QString reason;
        qint64 size = 0;
    };

    LoadResult loadNow();
    LoadResult setAside(const Unusable& unusable, const QString& from);
    static QString problemText(Damage damage, bool setAside, const QString& reason, qint64 size);
    Saved saveNow(const SettingsDocument& document, const SettingsDocument::Values& keepAside);
    Saved saveChangesNow(const SettingsDocument& document, const SettingsDocument::Values& since);
    static std::expected<SettingsDocument, Unusable> readOnce(const QString& from);
    static std::expected<SettingsDocument, Unusable> readSettled(const QString& from);
    std::optional<SettingsDocument> readNow(const QString& from);
    Result writeNow(const QByteArray& bytes);
    std::optional<QString> makeFolder() const; // the reason when it fails
    Result keepAsideNow(const SettingsDocument::Values& values);
    QString stamp() const;

    const QString m_folder;
    const Now m_now;
    bool m_writable = true;                                // touched on the worker only
    SettingsDocument::Values m_known;                      // last read or written; worker only
    std::optional<LoadResult> m_setAside;                  // by the save under way; worker only
    SerialWorker m_worker{QStringLiteral("SettingsFile")}; // last: finishes its work before the rest goes
};

} // namespace brindlet
