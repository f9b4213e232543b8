#include "core/Clipboard/HistoryDocument.h"

#include <QStringList>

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
// what it steps over; each element is then decoded alone, so damage stays where it is.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }

    bool atEnd() {
        skipSpace();
        return m_at >= m_bytes.size();
    }
    // Whether the next character is c, leaving it there.
    bool next(char c) {
        skipSpace();
        return m_at < m_bytes.size() && m_bytes.at(m_at) == c;
    }
    bool take(char c) {
        skipSpace();
        if (m_at >= m_bytes.size() || m_bytes.at(m_at) != c)
            return false;
        ++m_at;
        return true;
    }
    // The next whole value's text; nothing when the text ends or breaks first.
    std::optional<QByteArray> value() {
        skipSpace();
        const auto end = valueEnd();
        if (!end)
            return std::nullopt;
        QByteArray text = m_bytes.mid(m_at, *end - m_at);
        m_at = *end;
        return text;
    }

private:
    void skipSpace() {
        while (m_at < m_bytes.size() && isSpace(m_bytes.at(m_at)))
            ++m_at;
    }
    std::optional<qsizetype> valueEnd() const {
        const qsizetype size = m_bytes.size();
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
                    return std::nullopt;
                ++at;
                if (depth == 0)
                    return at;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++at;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return at > m_at ? std::optional(at) : std::nullopt;
                ++at;
                if (--depth == 0)
                    return at;
            } else if (depth == 0 && (c == ',' || c == ':' || isSpace(c))) {
                return at > m_at ? std::optional(at) : std::nullopt;
            } else {
                ++at;
            }
        }
        // A number or word running to the end may have been cut.
        return std::nullopt;
    }

    const QByteArray& m_bytes;
    qsizetype m_at = 0;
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
    Contents contents;
    Reader reader(bytes);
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
            hasClips = readArray(reader, intact, [&](const JSONValue& value) {
                if (auto clip = Clip::fromJson(value))
                    contents.clips.append(std::move(*clip));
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
