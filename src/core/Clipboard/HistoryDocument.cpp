#include "core/Clipboard/HistoryDocument.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace brindlet::HistoryDocument {

namespace {

const QString clipsKey = u"clips"_s;
const QString listsKey = u"lists"_s;
const QString formatKey = u"format"_s;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the text of one object by its members and arrays by their elements, without decoding
// what it steps over; each element is then decoded alone, so damage stays where it is. The text
// is pulled from the source as it is walked: only the element at hand is held, never the file.
class Reader {
public:
    explicit Reader(Source source) : m_source(std::move(source)) {
        if (available(3) && QByteArrayView(m_bytes).sliced(m_at).startsWith("\xEF\xBB\xBF"))
            m_at += 3;
    }

    bool atEnd() {
        skipSpace();
        return !available(1);
    }
    // Whether the next character is c, leaving it there.
    bool next(char c) {
        skipSpace();
        return available(1) && m_bytes.at(m_at) == c;
    }
    bool take(char c) {
        if (!next(c))
            return false;
        ++m_at;
        return true;
    }
    // The next whole value's text; nothing when the text ends or breaks first.
    std::optional<QByteArray> value() {
        skipSpace();
        for (;;) {
            const Scan scan = valueEnd();
            if (scan.broken)
                return std::nullopt;
            if (scan.end) {
                QByteArray text = m_bytes.mid(m_at, *scan.end - m_at);
                m_at = *scan.end;
                return text;
            }
            // Cut short by the end of what was pulled: pull more and look again.
            if (!more())
                return std::nullopt;
        }
    }

private:
    static constexpr qsizetype pieceSize = 256 * 1024;

    struct Scan {
        std::optional<qsizetype> end;
        bool broken = false;
    };

    // Whether `count` bytes are there from the current place, pulling them when needed.
    bool available(qsizetype count) {
        while (m_bytes.size() - m_at < count) {
            if (!more())
                return false;
        }
        return true;
    }
    // Drops what was walked and pulls at least as much again as is left, so that a value longer
    // than a piece is looked at a number of times that grows with the log of its length only.
    bool more() {
        if (m_ended)
            return false;
        if (m_at > 0) {
            // Moved down by hand: the buffer keeps its room, where remove() would only move its start.
            std::memmove(m_bytes.data(), m_bytes.constData() + m_at, size_t(m_bytes.size() - m_at));
            m_bytes.truncate(m_bytes.size() - m_at);
            m_at = 0;
        }
        const qsizetype kept = m_bytes.size();
        const qsizetype room = std::max(pieceSize, kept);
        m_bytes.resize(kept + room);
        const qsizetype count = m_source(m_bytes.data() + kept, room);
        m_bytes.resize(kept + std::max<qsizetype>(0, count));
        if (count <= 0) {
            m_ended = true;
            m_bytes.squeeze();
            return false;
        }
        return true;
    }
    void skipSpace() {
        for (;;) {
            while (m_at < m_bytes.size() && isSpace(m_bytes.at(m_at)))
                ++m_at;
            if (m_at < m_bytes.size() || !more())
                return;
        }
    }
    Scan valueEnd() const {
        const qsizetype size = m_bytes.size();
        const auto ends = [this](qsizetype at) { return at > m_at ? Scan{at} : Scan{std::nullopt, true}; };
        qsizetype at = m_at;
        qsizetype depth = 0;
        while (at < size) {
            const char c = m_bytes.at(at);
            if (c == '"') {
                for (++at; at < size && m_bytes.at(at) != '"'; ++at) {
                    if (m_bytes.at(at) == '\\')
                        ++at;
                }
                if (at >= size)
                    return {};
                ++at;
                if (depth == 0)
                    return {at};
            } else if (c == '{' || c == '[') {
                ++depth;
                ++at;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return ends(at);
                ++at;
                if (--depth == 0)
                    return {at};
            } else if (depth == 0 && (c == ',' || c == ':' || isSpace(c))) {
                return ends(at);
            } else {
                ++at;
            }
        }
        // A number or word running to the end may have been cut; more text tells.
        return {};
    }

    Source m_source;
    QByteArray m_bytes;
    qsizetype m_at = 0;
    bool m_ended = false;
};

// Hands each element that decodes to `element`; one that does not clears `intact`. False when the
// array does not end whole.
template <typename Element> bool readArray(Reader& reader, bool& intact, Element element) {
    if (!reader.take('['))
        return false;
    if (reader.take(']'))
        return true;
    for (;;) {
        const auto text = reader.value();
        if (!text)
            return false;
        if (const auto value = JSONValue::decode(*text))
            element(*value);
        else
            intact = false;
        if (reader.take(','))
            continue;
        return reader.take(']');
    }
}

// Clips copied from one app carry the same source texts: one copy of each serves all of them.
void share(std::optional<QString>& text, QSet<QString>& pool) {
    if (!text)
        return;
    if (const auto found = pool.constFind(*text); found != pool.cend())
        *text = *found;
    else
        pool.insert(*text);
}

void share(RareOptional<QString>& text, QHash<QString, RareOptional<QString>>& pool) {
    if (!text)
        return;
    if (const auto found = pool.constFind(*text); found != pool.cend())
        text = *found;
    else
        pool.insert(*text, text);
}

QByteArray encodedKey(const QString& key) {
    return *JSONValue(key).encoded(JSONValue::Layout::Compact) + ':';
}

} // namespace

std::expected<QByteArray, JSONValue::WriteError> encoded(const JSONValue& document) {
    const auto members = document.objectValue();
    if (!members)
        return document.encoded(JSONValue::Layout::Compact);
    QStringList order;
    for (const QString& key : {formatKey, u"version"_s, listsKey})
        if (members->contains(key))
            order.append(key);
    for (auto it = members->cbegin(); it != members->cend(); ++it)
        if (!order.contains(it.key()) && it.key() != clipsKey)
            order.append(it.key());
    if (members->contains(clipsKey))
        order.append(clipsKey);
    QByteArray bytes("{");
    for (const QString& key : order) {
        const auto value = members->value(key).encoded(JSONValue::Layout::Compact);
        if (!value)
            return std::unexpected(value.error());
        if (bytes.size() > 1)
            bytes.append(',');
        bytes.append(*JSONValue(key).encoded(JSONValue::Layout::Compact));
        bytes.append(':');
        bytes.append(*value);
    }
    bytes.append('}');
    return bytes;
}

std::expected<bool, JSONValue::WriteError> write(const ClipHistory& history,
                                                 const std::function<bool(QByteArrayView)>& put) {
    // The members in the order encoded() gives the history's json().
    JSONValue::Array lists;
    for (const ClipList& list : history.lists())
        lists.append(list.json());
    const auto listBytes = JSONValue(lists).encoded(JSONValue::Layout::Compact);
    if (!listBytes)
        return std::unexpected(listBytes.error());
    const QByteArray head = '{' + encodedKey(formatKey) +
                            *JSONValue(ClipHistory::documentFormat).encoded(JSONValue::Layout::Compact) +
                            ',' + encodedKey(u"version"_s) +
                            *JSONValue(1).encoded(JSONValue::Layout::Compact) + ',' + encodedKey(listsKey) +
                            *listBytes + ',' + encodedKey(clipsKey) + '[';
    if (!put(head))
        return false;
    bool first = true;
    for (const Clip& clip : history.clips()) {
        if (clip.isConcealed)
            continue;
        const auto bytes = clip.json().encoded(JSONValue::Layout::Compact);
        if (!bytes)
            return std::unexpected(bytes.error());
        if (!first && !put(","))
            return false;
        first = false;
        if (!put(*bytes))
            return false;
    }
    return put("]}");
}

std::expected<QByteArray, JSONValue::WriteError> encoded(const ClipHistory& history) {
    QByteArray bytes;
    const auto written = write(history, [&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    if (!written)
        return std::unexpected(written.error());
    return bytes;
}

Contents read(const QByteArray& bytes) {
    qsizetype at = 0;
    return read([&bytes, &at](char* into, qsizetype room) {
        const qsizetype count = std::min(room, bytes.size() - at);
        std::memcpy(into, bytes.constData() + at, size_t(count));
        at += count;
        return count;
    });
}

Contents read(const Source& source) {
    Contents contents;
    Reader reader(source);
    if (!reader.take('{'))
        return contents;
    bool intact = true;
    bool hasClips = false;
    bool ended = reader.take('}');
    while (!ended) {
        const auto keyText = reader.value();
        const auto key =
            keyText ? JSONValue::decode(*keyText).value_or(JSONValue()).stringValue() : std::nullopt;
        if (!key || !reader.take(':'))
            break;
        if (*key == clipsKey) {
            // A repeated member: the last one wins, as in any JSON reader.
            contents.clips.clear();
            QSet<QString> pool;
            QHash<QString, RareOptional<QString>> lists;
            hasClips = readArray(reader, intact, [&](const JSONValue& value) {
                if (auto clip = Clip::fromJson(value)) {
                    share(clip->sourceBundleID, pool);
                    share(clip->sourceName, pool);
                    share(clip->list, lists);
                    contents.clips.append(std::move(*clip));
                }
            });
            if (!hasClips)
                break;
        } else if (*key == listsKey && reader.next('[')) {
            contents.lists.clear();
            if (!readArray(reader, intact, [&](const JSONValue& value) {
                    if (auto list = ClipList::fromJson(value))
                        contents.lists.append(std::move(*list));
                }))
                break;
        } else {
            const auto text = reader.value();
            if (!text)
                break;
            const auto value = JSONValue::decode(*text);
            intact = intact && value.has_value();
            if (*key == formatKey)
                contents.namesFormat =
                    value.value_or(JSONValue()).stringValue() == ClipHistory::documentFormat;
            else if (*key == listsKey)
                contents.lists.clear();
        }
        if (reader.take(','))
            continue;
        ended = reader.take('}');
        break;
    }
    contents.whole = ended && intact && hasClips && contents.namesFormat && reader.atEnd();
    return contents;
}

} // namespace brindlet::HistoryDocument
