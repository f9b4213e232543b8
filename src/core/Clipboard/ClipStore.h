#pragma once

#include "core/Clipboard/ClipHistory.h"
#include "core/JSONValue.h"
#include "core/Storage/SerialWorker.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QSet>
#include <QString>
#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// The clipboard history on disk: "history.json" and one file per attachment in the data folder's
// "Clipboard". Its work runs in order on a thread of its own. A document it cannot read is moved
// aside, never written over; when even that fails, nothing is saved for the rest of the run.
class ClipStore {
public:
    static inline const QString indexName = QStringLiteral("history.json");
    static constexpr qint64 documentLimit = 512LL * 1024 * 1024;
    static constexpr qint64 setAsideScanLimit = 64LL * 1024 * 1024;

    enum class SaveOutcome { saved, notWritable };
    struct Failure {
        enum class Kind { InvalidFileName, Encoding, Write, Remove };
        Kind kind;
        QString name;   // the file concerned
        QString reason; // the system's description
        QString description() const;
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    template <typename T> using Result = std::expected<T, Failure>;
    // When a damaged document is set aside; its name is stamped with this time.
    using Now = std::function<QDateTime()>;

    explicit ClipStore(QString folder, Now now = &QDateTime::currentDateTimeUtc);
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    const QString& folder() const { return m_folder; }
    // False once a damaged document could be neither read nor set aside: nothing is saved then.
    bool isWritable() const { return m_writable; }

    // What the load made of a damaged document: the name it was set aside under, and how many
    // clips came back from it into the new history.
    struct SetAside {
        QString name;
        qsizetype recovered = 0;
        QString folder; // where it lies
        friend bool operator==(const SetAside&, const SetAside&) = default;
    };

    QFuture<ClipHistory> load(qint64 limit, bool keepsRepeats);
    // Answered once.
    QFuture<std::optional<SetAside>> takeSetAside();
    // Writes the attachments, then the document, then removes the names no longer used.
    QFuture<Result<SaveOutcome>> save(const JSONValue& document, const QMap<QString, QByteArray>& attachments,
                                      const QSet<QString>& removing);
    // The same with the history's document made on the store's thread: for a long history that
    // takes longer than a frame.
    QFuture<Result<SaveOutcome>> save(ClipHistory history, const QMap<QString, QByteArray>& attachments,
                                      const QSet<QString>& removing);
    QFuture<std::optional<QByteArray>> read(const QString& name);
    // Removes attachment files older than madeBefore that nothing keeps, unless they may belong to
    // a set-aside document (which may yet be mended).
    QFuture<void> removeOrphans(const QSet<QString>& keeping, const QDateTime& madeBefore);

    static bool validAttachmentName(const QString& name);
    static QString setAsideName(const QDateTime& at);

private:
    ClipHistory loadNow(qint64 limit, bool keepsRepeats);
    ClipHistory setAside(std::optional<ClipHistory> recovered, qint64 limit, bool keepsRepeats);
    // Writes the document through `put` once the attachments are written; answers false when
    // `put` did.
    using Document = std::function<std::expected<bool, JSONValue::WriteError>(
        const std::function<bool(QByteArrayView)>& put)>;
    Result<SaveOutcome> saveNow(const Document& document, const QMap<QString, QByteArray>& attachments,
                                const QSet<QString>& removing);
    Result<void> writeNow(const QByteArray& bytes, const QString& name);
    Result<void> removeNow(const QStringList& names);
    void removeOrphansNow(const QSet<QString>& keeping, const QDateTime& madeBefore);
    // What set-aside documents keep from orphan removal: the clips they mention, and every file
    // no newer than the newest of them (a document is written after the attachments it indexes,
    // so its pictures stay with it even when not one identifier can be read from it).
    struct SetAsideKeeps {
        QSet<QString> ids;
        QDateTime newest;
    };
    // None when a set-aside document cannot be read.
    std::optional<SetAsideKeeps> keptBySetAsideHistories(const QStringList& names) const;
    QString path(const QString& name) const;

    const QString m_folder;
    const Now m_now;
    std::atomic<bool> m_writable = true; // written only on the worker
    std::optional<SetAside> m_setAside;  // touched only on the worker
    SerialWorker m_worker;               // last: stops before the rest goes
};

} // namespace brindlet
