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

// Hands each element that decodes to `element`; false when the array does not end whole.
template <typename Element> bool readArray(Reader& reader, Element element) {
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
        if (reader.take(','))
            continue;
        return reader.take(']');
    }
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

std::optional<ClipHistory> recovered(const QByteArray& bytes, qint64 limit, bool keepsRepeats) {
    Reader reader(bytes);
    if (!reader.take('{'))
        return std::nullopt;
    bool namesFormat = false;
    QList<Clip> clips;
    QList<ClipList> lists;
    bool whole = !reader.take('}');
    while (whole) {
        const auto keyText = reader.value();
        const auto key =
            keyText ? JSONValue::decode(*keyText).value_or(JSONValue()).stringValue() : std::nullopt;
        if (!key || !reader.take(':'))
            break;
        if (*key == clipsKey) {
            whole = readArray(reader, [&](const JSONValue& value) {
                if (auto clip = Clip::fromJson(value))
                    clips.append(std::move(*clip));
            });
        } else if (*key == listsKey) {
            whole = readArray(reader, [&](const JSONValue& value) {
                if (auto list = ClipList::fromJson(value))
                    lists.append(std::move(*list));
            });
        } else {
            const auto text = reader.value();
            whole = text.has_value();
            if (whole && *key == formatKey)
                namesFormat = JSONValue::decode(*text).value_or(JSONValue()).stringValue() ==
                              ClipHistory::documentFormat;
        }
        if (!whole || !reader.take(','))
            break;
    }
    if (!namesFormat)
        return std::nullopt;
    return ClipHistory(std::move(clips), limit, keepsRepeats, std::move(lists));
}

} // namespace brindlet::HistoryDocument
