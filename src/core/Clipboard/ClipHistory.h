#pragma once

#include "core/Clipboard/Clip.h"
#include "core/Clipboard/ClipList.h"

#include <QList>
#include <functional>
#include <limits>
#include <optional>

class QDebug;

namespace brindlet {

class SearchQuery;

// The clipboard history: clips newest first, the lists kept clips belong to, the most clips that
// are not kept, and whether repeated copies stay separate. Reads no clock: times are arguments.
// Operations that let clips go answer them, so the owner can drop their attachments.
class ClipHistory {
public:
    static constexpr qint64 sameCopyWindowMSecs = 1000;
    static constexpr qint64 textBudget = 128 * 1024 * 1024;
    static constexpr qsizetype searchedPrefix = 200'000;
    static const QString documentFormat;

    ClipHistory() : ClipHistory({}, 0, false, {}) {}
    ClipHistory(QList<Clip> clips, qint64 limit, bool keepsRepeats, QList<ClipList> lists = {});

    const QList<Clip>& clips() const { return m_clips; }
    const QList<ClipList>& lists() const { return m_lists; }
    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit) { m_limit = limit; }
    bool keepsRepeats() const { return m_keepsRepeats; }
    void setKeepsRepeats(bool keepsRepeats) { m_keepsRepeats = keepsRepeats; }

    std::optional<Clip> current() const;
    QList<Clip> favorites() const { return clips(ClipList::favoritesID); }
    // The kept clips of that list, oldest favourite first.
    QList<Clip> clips(const QString& listID) const;
    // How many clips that list keeps.
    qsizetype count(const QString& listID) const;
    std::optional<Clip> clip(const QString& id) const;
    std::optional<ClipList> list(const QString& id) const;
    std::optional<qsizetype> clipIndex(const QString& contentHash, const QDateTime& at) const;

    QList<Clip> add(const Clip& clip);
    QList<Clip> trim();
    QList<Clip> mergeRepeats();
    void use(const QString& id, const QDateTime& at);
    QList<Clip> setFavorite(const QString& id, bool favorite, const QDateTime& at);
    void keep(const QString& id, const QString& listID, const QDateTime& at);
    void move(const QString& id, qsizetype position, const QDateTime& at);
    void rename(const QString& id, const std::optional<QString>& name);
    // Answers the other copies that the edit made redundant.
    QList<Clip> edit(const QString& id, const QString& text, const QString& contentHash);
    std::optional<Clip> remove(const QString& id);
    QList<Clip> restore(const Clip& clip);
    QList<Clip> clear();
    // Checks `cancelled` before each clip and answers what it found until then.
    QList<Clip> search(const SearchQuery& query, const std::optional<QString>& listID,
                       const std::function<bool()>& cancelled = {}) const;
    // The same among `candidates`, in their order.
    static QList<Clip> searchWithin(const QList<Clip>& candidates, const SearchQuery& query,
                                    const std::function<bool()>& cancelled = {});
    // Stops counting once past `stopAbove`: callers that only compare it with a limit need no more.
    qint64 searchSize(const std::optional<QString>& listID,
                      qint64 stopAbove = std::numeric_limits<qint64>::max()) const;

    std::optional<ClipList> addList(const QString& name);
    void renameList(const QString& id, const QString& name);
    void removeList(const QString& id, const QDateTime& at);
    void moveList(const QString& id, qsizetype position);

    // The history document; concealed clips are left out.
    JSONValue json() const;
    static std::optional<ClipHistory> fromJson(const JSONValue& json, qint64 limit, bool keepsRepeats);

    static qint64 utf8Length(const QString& text);
    static qint64 utf8Length(const ClipText& text) { return text.utf8().size(); }

    // Moves on with every change of what the document holds, and differs between histories made
    // apart: two equal revisions hold the same document.
    quint64 revision() const { return m_revision; }

    // Of what they hold, whatever their revisions.
    friend bool operator==(const ClipHistory& a, const ClipHistory& b);

private:
    qsizetype indexOf(const QString& id) const;
    void insertByUsed(const Clip& clip);
    QList<Clip> searched(const std::optional<QString>& listID) const;
    void changed();

    QList<Clip> m_clips;
    QList<ClipList> m_lists;
    qint64 m_limit = 0;
    bool m_keepsRepeats = false;
    quint64 m_revision;
};

QDebug operator<<(QDebug debug, const ClipHistory& history);

} // namespace brindlet
