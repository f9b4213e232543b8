/*
 * Keeps clips newest first, together with the lists that kept clips belong to, and searches them.
 * A kept clip carries a favorited date, which sets its place in its list and exempts it from
 * trim() and clear(). A change takes a new revision, finds its clip by id or content hash, and
 * calls trim() where the limits may now be exceeded. Methods that push clips out return them to
 * the caller. Without keepsRepeats, mergeRepeats() leaves one clip per content hash.
 */
#include "core/Clipboard/ClipHistory.h"

#include "core/Clipboard/ClipMatcher.h"
#include "core/Columns/TabOrder.h"
#include "core/Text/SearchQuery.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace brindlet {

const QString ClipHistory::documentFormat = u"app.brindlet.clipboard-history"_s;

namespace {

// One counter for the whole process: histories built separately get different revisions, on
// different threads too.
std::atomic<quint64> lastRevision{0};

} // namespace

ClipHistory::ClipHistory(QList<Clip> clips, qint64 limit, bool keepsRepeats, QList<ClipList> lists)
    : m_limit(std::max<qint64>(0, limit)), m_keepsRepeats(keepsRepeats), m_revision(++lastRevision) {
    QSet<QString> seen;
    // The first list with a given id wins, and the favourites are put in front if the input lacks
    // them.
    for (ClipList& list : lists) {
        if (!seen.contains(list.id)) {
            seen.insert(list.id);
            m_lists.append(std::move(list));
        }
    }
    if (!seen.contains(ClipList::favoritesID))
        m_lists.prepend(ClipList::favorites);
    for (Clip& clip : clips) {
        // A clip may name a list only if it is kept and the list is known and not the favourites.
        // A kept clip that loses its list falls back to the favourites through keptIn().
        if (clip.list &&
            (!clip.favorited || *clip.list == ClipList::favoritesID || !seen.contains(*clip.list)))
            clip.list.reset();
    }
    const auto newerFirst = [](const Clip& a, const Clip& b) { return a.used > b.used; };
    // A stored history comes in order; the stable sort would take a second array of every clip.
    if (!std::ranges::is_sorted(clips, newerFirst))
        std::ranges::stable_sort(clips, newerFirst);
    m_clips = std::move(clips);
    // Must follow the sort, since merging takes the first clip of a hash as the newest. The limit
    // is not applied here; that waits for a change that calls trim().
    if (!m_keepsRepeats)
        mergeRepeats();
    // A reader's list grows as it goes; the history keeps its clips for the whole run.
    m_clips.squeeze();
}

// Runs at the start of a change, even if the id then proves unknown, so a new revision does not
// prove new contents.
void ClipHistory::changed() {
    m_revision = ++lastRevision;
}

bool operator==(const ClipHistory& a, const ClipHistory& b) {
    return a.m_clips == b.m_clips && a.m_lists == b.m_lists && a.m_limit == b.m_limit &&
           a.m_keepsRepeats == b.m_keepsRepeats;
}

// Counts without encoding: "aé€" is 1 + 2 + 3 = 6 bytes.
qint64 ClipHistory::utf8Length(const QString& text) {
    qint64 length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            length += 1;
        else if (u < 0x800)
            length += 2;
        else if (QChar::isHighSurrogate(u))
            length += 4; // with its low half, which adds nothing
        else if (!QChar::isLowSurrogate(u))
            length += 3;
    }
    return length;
}

qsizetype ClipHistory::indexOf(const QString& id) const {
    for (qsizetype i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i].id == id)
            return i;
    }
    return -1;
}

std::optional<Clip> ClipHistory::current() const {
    if (m_clips.isEmpty())
        return std::nullopt;
    return m_clips.first();
}

qsizetype ClipHistory::count(const QString& listID) const {
    return std::ranges::count_if(m_clips, [&](const Clip& clip) { return clip.keptIn() == listID; });
}

QList<Clip> ClipHistory::clips(const QString& listID) const {
    QList<Clip> result;
    for (const Clip& clip : m_clips) {
        if (clip.keptIn() == listID)
            result.append(clip);
    }
    // A list is ordered by favorited date, earliest first, not by last use. Both dates exist,
    // because keptIn() names a list only for a clip that has one.
    std::ranges::stable_sort(result,
                             [](const Clip& a, const Clip& b) { return *a.favorited < *b.favorited; });
    return result;
}

std::optional<Clip> ClipHistory::clip(const QString& id) const {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_clips[index];
}

std::optional<ClipList> ClipHistory::list(const QString& id) const {
    for (const ClipList& list : m_lists) {
        if (list.id == id)
            return list;
    }
    return std::nullopt;
}

// Finds the clip that a new copy is folded into. Without repeats it is the first with the same
// hash. With repeats only the top clip qualifies, and only if its last use lies less than
// sameCopyWindowMSecs before `at`.
std::optional<qsizetype> ClipHistory::clipIndex(const QString& contentHash, const QDateTime& at) const {
    if (!m_keepsRepeats) {
        for (qsizetype i = 0; i < m_clips.size(); ++i) {
            if (m_clips[i].contentHash == contentHash)
                return i;
        }
        return std::nullopt;
    }
    if (!m_clips.isEmpty() && m_clips.first().contentHash == contentHash &&
        m_clips.first().used.msecsTo(at) < sameCopyWindowMSecs)
        return 0;
    return std::nullopt;
}

// Keeps the newest-first order: among used times 30, 20, 10 a clip with 20 goes to index 2, behind
// its equal.
void ClipHistory::insertByUsed(const Clip& clip) {
    const auto later =
        std::ranges::find_if(m_clips, [&](const Clip& other) { return other.used < clip.used; });
    m_clips.insert(later - m_clips.begin(), clip);
}

// Returns the clips that did not stay, which can include `clip` itself. A known hash normally adds
// no entry: the existing clip keeps its id, favorited date, list and name, takes the new use time
// and moves to the top.
QList<Clip> ClipHistory::add(const Clip& clip) {
    changed();
    if (const auto index = clipIndex(clip.contentHash, clip.used)) {
        Clip existing = m_clips.takeAt(*index);
        if (existing.isConcealed && clip.isKept()) {
            // A favourite made by hand replaces the secret copy; a kept clip is never concealed.
            QList<Clip> left{existing};
            insertByUsed(clip);
            left.append(trim());
            return left;
        }
        existing.used = clip.used;
        // A kept clip never turns concealed: the concealed copy only moves it to the top.
        if (clip.isConcealed && !existing.isKept()) {
            // Without the flag, json() would write this clip and a search could match it.
            existing.isConcealed = true;
            existing.kind = clip.kind;
            existing.attachments = clip.attachments;
            existing.byteCount = clip.byteCount;
            existing.imageSize = clip.imageSize;
            existing.color = clip.color;
        }
        // A copy that does not know its source leaves the known one in place.
        if (clip.sourceBundleID)
            existing.sourceBundleID = clip.sourceBundleID;
        if (clip.sourceName)
            existing.sourceName = clip.sourceName;
        m_clips.prepend(existing);
        return {};
    }
    if (m_limit <= 0 && !clip.isKept())
        return {clip};
    if (clip.isHandmade)
        insertByUsed(clip);
    else
        m_clips.prepend(clip);
    return trim();
}

// Walks from the newest clip down. Kept clips stay and take no place in the count, though their
// text uses up budget for the clips after them. With a limit of 2, short clips A, kept B, C, D
// leave A, B, C and drop D.
QList<Clip> ClipHistory::trim() {
    QList<Clip> kept;
    QList<Clip> dropped;
    qint64 count = 0;
    qint64 total = 0;
    for (Clip& clip : m_clips) {
        const qint64 length = utf8Length(clip.text);
        if (clip.isKept()) {
            total += length;
            kept.append(std::move(clip));
            continue;
        }
        ++count;
        // The newest clip that is not kept stays even if it alone exceeds the budget. A dropped
        // clip adds nothing to total, so a shorter one after it may still fit.
        if (count <= m_limit && (count == 1 || total + length <= textBudget)) {
            total += length;
            kept.append(std::move(clip));
        } else {
            dropped.append(std::move(clip));
        }
    }
    m_clips = std::move(kept);
    if (!dropped.isEmpty())
        changed();
    return dropped;
}

// Leaves one clip per content hash, in the slot of the first, and returns the others. `kept` is
// the next free slot, and firstByHash holds slots after the move down. With hashes x, y, x, z the
// second x is removed and z moves from 3 to 2.
QList<Clip> ClipHistory::mergeRepeats() {
    // Merged in place, survivors moved down: a second array of every clip would double the peak.
    QList<Clip> removed;
    QHash<QString, qsizetype> firstByHash;
    firstByHash.reserve(m_clips.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_clips.size(); ++i) {
        Clip& clip = m_clips[i];
        const auto found = firstByHash.constFind(clip.contentHash);
        if (found == firstByHash.constEnd()) {
            firstByHash.insert(clip.contentHash, kept);
            if (kept != i)
                m_clips[kept] = std::move(clip);
            ++kept;
            continue;
        }
        Clip& earlier = m_clips[*found];
        if (earlier.isConcealed || clip.isConcealed) {
            // A kept clip survives as it is: a kept clip never turns concealed.
            const bool repeatSurvives = earlier.isKept() ? false
                                        : clip.isKept()  ? true
                                                         : !earlier.isConcealed;
            Clip survivor = repeatSurvives ? clip : earlier;
            Clip other = repeatSurvives ? earlier : clip;
            survivor.used = earlier.used;
            if (!survivor.isKept() && other.isKept()) {
                survivor.favorited = other.favorited;
                survivor.list = other.list;
                survivor.name = other.name;
            }
            earlier = std::move(survivor);
            removed.append(std::move(other));
        } else if (clip.isKept() && !earlier.isKept()) {
            // The kept clip moves up into the newer one's slot, so it takes that use time too, or
            // the newest-first order would break.
            clip.used = earlier.used;
            removed.append(std::exchange(earlier, std::move(clip)));
        } else {
            removed.append(std::move(clip));
        }
    }
    m_clips.resize(kept);
    if (!removed.isEmpty())
        changed();
    return removed;
}

// Puts the clip on top without comparing dates, so `at` must not lie before the newest use, or the
// order insertByUsed() relies on breaks.
void ClipHistory::use(const QString& id, const QDateTime& at) {
    changed();
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    Clip clip = m_clips.takeAt(index);
    clip.used = at;
    m_clips.prepend(std::move(clip));
}

QList<Clip> ClipHistory::setFavorite(const QString& id, bool favorite, const QDateTime& at) {
    changed();
    if (favorite) {
        keep(id, ClipList::favoritesID, at);
        return {};
    }
    const qsizetype index = indexOf(id);
    if (index >= 0) {
        m_clips[index].favorited.reset();
        m_clips[index].list.reset();
        m_clips[index].name.reset();
    }
    // The clip counts toward the limit again, and an old one may be dropped at once.
    return trim();
}

void ClipHistory::keep(const QString& id, const QString& listID, const QDateTime& at) {
    changed();
    const qsizetype index = indexOf(id);
    if (index < 0 || !list(listID) || m_clips[index].keptIn() == listID)
        return;
    const QList<Clip> members = clips(listID);
    QDateTime date = at;
    // The new member goes last, at least one second past the present last: three clips kept at
    // second 100 in an empty list get 100, 101 and 102.
    if (!members.isEmpty())
        date = std::max(at, members.last().favorited->addSecs(1));
    Clip& clip = m_clips[index];
    clip.favorited = date;
    if (listID == ClipList::favoritesID)
        clip.list.reset();
    else
        clip.list = listID;
}

void ClipHistory::move(const QString& id, qsizetype position, const QDateTime& at) {
    changed();
    const auto clip = this->clip(id);
    if (!clip || !clip->isKept())
        return;
    QStringList order;
    QDateTime earliest;
    for (const Clip& member : clips(*clip->keptIn())) {
        order.append(member.id);
        if (!earliest.isValid() || *member.favorited < earliest)
            earliest = *member.favorited;
    }
    order = TabOrder::moved(order, order.indexOf(id), position, 0);
    const qint64 n = order.size();
    // The whole list is redated one second apart, since the dates are its order. With three
    // members, `at` 100 and earliest 90, start is min(96, 90) = 90 and the dates become 90, 91,
    // 92. They end before `at`, so a clip kept then still goes last.
    const QDateTime start = std::min(at.addSecs(-(n + 1)), earliest);
    for (qsizetype k = 0; k < order.size(); ++k)
        m_clips[indexOf(order[k])].favorited = start.addSecs(k);
}

void ClipHistory::rename(const QString& id, const std::optional<QString>& name) {
    changed();
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        m_clips[index].name.reset();
    else
        m_clips[index].name = UserCharacters::prefix(trimmed, Clip::nameLimit);
}

QList<Clip> ClipHistory::edit(const QString& id, const QString& text, const QString& contentHash) {
    changed();
    const qsizetype index = indexOf(id);
    if (index < 0)
        return {};
    Clip& clip = m_clips[index];
    clip.text = text;
    clip.contentHash = contentHash;
    clip.byteCount = utf8Length(text);
    if (clip.kind == ClipKind::richText)
        clip.kind = ClipKind::text;
    clip.attachments.clear();
    if (m_keepsRepeats)
        return {};
    QList<Clip> removed;
    // Backwards, so a removal shifts only clips already passed. A removal below `index` makes it
    // stale, but i is by then below the edited clip and cannot reach it.
    for (qsizetype i = m_clips.size() - 1; i >= 0; --i) {
        if (i != index && m_clips[i].contentHash == contentHash && !m_clips[i].isKept())
            removed.prepend(m_clips.takeAt(i));
    }
    return removed;
}

std::optional<Clip> ClipHistory::remove(const QString& id) {
    changed();
    const qsizetype index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_clips.takeAt(index);
}

// Puts a removed clip back where its use time belongs. Merging or trimming may push it out again,
// so it can be in the returned list.
QList<Clip> ClipHistory::restore(const Clip& clip) {
    changed();
    if (indexOf(clip.id) >= 0)
        return {};
    Clip restored = clip;
    // Its list may have gone while it was away; then it is kept in the favourites.
    if (restored.list && !list(*restored.list))
        restored.list.reset();
    insertByUsed(restored);
    QList<Clip> left;
    if (!m_keepsRepeats)
        left = mergeRepeats();
    left.append(trim());
    return left;
}

QList<Clip> ClipHistory::clear() {
    changed();
    QList<Clip> removed;
    QList<Clip> kept;
    for (Clip& clip : m_clips)
        (clip.isKept() ? kept : removed).append(std::move(clip));
    m_clips = std::move(kept);
    return removed;
}

QList<Clip> ClipHistory::searched(const std::optional<QString>& listID) const {
    return listID ? clips(*listID) : m_clips;
}

QList<Clip> ClipHistory::search(const SearchQuery& query, const std::optional<QString>& listID,
                                const std::function<bool()>& cancelled) const {
    const QList<Clip> candidates = searched(listID);
    // An empty query answers concealed clips too, while a real one skips them.
    if (query.isEmpty())
        return candidates;
    return searchWithin(candidates, query, cancelled);
}

QList<Clip> ClipHistory::searchWithin(const QList<Clip>& candidates, const SearchQuery& query,
                                      const std::function<bool()>& cancelled) {
    if (query.isEmpty())
        return candidates;
    const ClipMatcher matcher(query, searchedPrefix);
    // Each text lies in a block of its own: fetching the starts of the next few while one is read
    // keeps the walk from waiting on memory at every clip.
    constexpr qsizetype prefetched = 4;
    // Not reserved for every candidate: the view keeps the answer, and most searches match few.
    QList<Clip> matches;
    // While every candidate matches, none is copied: a search that keeps them all (as the first
    // letters typed often do) answers the candidates themselves, which share the history's clips.
    qsizetype matchedAll = 0;
    // matchedAll equals i only while no candidate has failed. If just B of A, B, C fails, matches
    // becomes A at i = 1, matchedAll stays 1, and C is appended at i = 2.
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (cancelled && cancelled())
            return matchedAll == i ? candidates.first(i) : matches;
        if (i + prefetched < candidates.size())
            __builtin_prefetch(candidates.at(i + prefetched).text.utf8().constData());
        const Clip& clip = candidates.at(i);
        const bool match = !clip.isConcealed && matcher.matches(clip);
        if (matchedAll == i) {
            if (match) {
                ++matchedAll;
                continue;
            }
            matches = candidates.first(i);
            continue;
        }
        if (match)
            matches.append(clip);
    }
    return matchedAll == candidates.size() ? candidates : matches;
}

// Adds up the text a search would read, capped at searchedPrefix per clip, and the names. The walk
// ends once the sum passes stopAbove, so a result above that is only a lower bound.
qint64 ClipHistory::searchSize(const std::optional<QString>& listID, qint64 stopAbove) const {
    qint64 size = 0;
    // Const: walking a temporary list that is not would copy every clip out of the shared one.
    const QList<Clip> candidates = searched(listID);
    for (const Clip& clip : candidates) {
        if (clip.isConcealed)
            continue;
        size += std::min<qint64>(utf8Length(clip.text), searchedPrefix) +
                utf8Length(clip.name.value_or(QString()));
        if (size > stopAbove)
            break;
    }
    return size;
}

std::optional<ClipList> ClipHistory::addList(const QString& name) {
    changed();
    const auto cleaned = ClipList::nameFrom(name);
    if (!cleaned)
        return std::nullopt;
    ClipList list{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), *cleaned};
    m_lists.append(list);
    return list;
}

void ClipHistory::renameList(const QString& id, const QString& name) {
    changed();
    const auto cleaned = ClipList::nameFrom(name);
    if (id == ClipList::favoritesID || !cleaned)
        return;
    for (ClipList& list : m_lists) {
        if (list.id == id) {
            list.name = *cleaned;
            return;
        }
    }
}

// Members are noted in list order before the list goes. keep() then dates each at least a second
// after the one before, so they join the end of the favourites in the same order.
void ClipHistory::removeList(const QString& id, const QDateTime& at) {
    changed();
    if (id == ClipList::favoritesID || !list(id))
        return;
    QStringList members;
    for (const Clip& clip : clips(id))
        members.append(clip.id);
    m_lists.removeIf([&](const ClipList& list) { return list.id == id; });
    for (const QString& member : members)
        keep(member, ClipList::favoritesID, at);
    for (Clip& clip : m_clips) {
        if (clip.list == id)
            clip.list.reset();
    }
}

void ClipHistory::moveList(const QString& id, qsizetype position) {
    changed();
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i].id == id) {
            m_lists = TabOrder::moved(m_lists, i, position, 0);
            return;
        }
    }
}

// Concealed clips are left out, so they do not outlive the history in memory.
JSONValue ClipHistory::json() const {
    JSONValue::Array clips;
    for (const Clip& clip : m_clips) {
        if (!clip.isConcealed)
            clips.append(clip.json());
    }
    JSONValue::Array lists;
    for (const ClipList& list : m_lists)
        lists.append(list.json());
    return JSONValue::Object{
        {u"format"_s, documentFormat}, {u"version"_s, 1}, {u"clips"_s, clips}, {u"lists"_s, lists}};
}

// Another format or a missing clips array refuses the whole document, while an unreadable clip or
// list is merely skipped. The constructor then sorts the clips and resolves doubled lists and
// unknown list ids.
std::optional<ClipHistory> ClipHistory::fromJson(const JSONValue& json, qint64 limit, bool keepsRepeats) {
    if (json[u"format"_s].and_then(&JSONValue::stringValue) != documentFormat)
        return std::nullopt;
    const auto clipArray = json[u"clips"_s].and_then(&JSONValue::arrayValue);
    if (!clipArray)
        return std::nullopt;
    QList<Clip> clips;
    for (const JSONValue& element : *clipArray) {
        if (auto clip = Clip::fromJson(element))
            clips.append(std::move(*clip));
    }
    QList<ClipList> lists;
    if (const auto listArray = json[u"lists"_s].and_then(&JSONValue::arrayValue)) {
        for (const JSONValue& element : *listArray) {
            if (auto list = ClipList::fromJson(element))
                lists.append(std::move(*list));
        }
    }
    return ClipHistory(std::move(clips), limit, keepsRepeats, std::move(lists));
}

QDebug operator<<(QDebug debug, const ClipHistory& history) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "ClipHistory(limit " << history.limit() << ", keepsRepeats " << history.keepsRepeats()
                    << ", " << history.clips().size() << " clips, lists " << history.lists() << ")";
    return debug;
}

} // namespace brindlet
