/*
 * Reads property lists in XML or binary form into a PropertyList tree, and writes such a tree as
 * XML. The first eight bytes choose the reader, which then descends recursively from the root.
 * Inside a reader an empty optional means failure and is handed up through every level, so one bad
 * element rejects the whole list; a separate flag records when the cause was nesting. Binary
 * values that are well formed but have no use here become a default PropertyList() instead of a
 * failure.
 */
#include "core/Storage/PropertyList.h"

#include <QDebug>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace brindlet {

namespace {

// Deeper nesting than any settings file needs; it keeps recursion off the end of the stack.
constexpr int maximumDepth = 256;

// Seconds from 1970-01-01 to 2001-01-01, the epoch of binary property-list dates.
constexpr double referenceDateOffset = 978307200.0;
// About ±30,000 years: beyond that a date is no moment anyone meant.
constexpr double maximumDateSeconds = 1.0e12;

std::optional<QDateTime> dateFromUnixSeconds(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > maximumDateSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

// ---------------------------------------------------------------------------------------------
// XML

class XmlReader {
public:
    explicit XmlReader(const QByteArray& bytes) : m_xml(bytes) {}

    // Accepts the root object inside a plist element or bare. The depth flag is tested before the
    // missing root, because stopping for depth leaves root empty as well.
    std::expected<PropertyList, PropertyList::ReadError> read() {
        if (!m_xml.readNextStartElement())
            return std::unexpected(PropertyList::ReadError::Malformed);
        std::optional<PropertyList> root;
        if (m_xml.name() == QLatin1String("plist")) {
            // A plist element with nothing in it leaves root unset and ends as Malformed.
            if (m_xml.readNextStartElement()) {
                root = value(0);
                if (root && m_xml.readNextStartElement())
                    root.reset(); // more than one root object
            }
        } else {
            root = value(0);
        }
        if (m_tooDeep)
            return std::unexpected(PropertyList::ReadError::TooDeep);
        if (!root)
            return std::unexpected(PropertyList::ReadError::Malformed);
        // Reads on to the end of the document, so that errors after the root object, such as an
        // element left unclosed, still reject the input.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            return std::unexpected(PropertyList::ReadError::Malformed);
        return *root;
    }

private:
    // At a start element; leaves the reader at its end element.
    std::optional<PropertyList> value(int depth) {
        // The root has depth 0 and depth 256 still passes, so 257 levels are accepted, the root
        // included.
        if (depth > maximumDepth) {
            m_tooDeep = true;
            return std::nullopt;
        }
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict"))
            return dictionary(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Taken before text() moves the reader on, since name is only a view of the reader's
            // current element.
            const bool flag = name == QLatin1String("true");
            // The content is dropped. The call is needed to reach the end element and to refuse
            // child elements.
            if (!text())
                return std::nullopt;
            return PropertyList(flag);
        }
        if (name == QLatin1String("string")) {
            const std::optional<QString> content = text();
            return content ? std::optional<PropertyList>(*content) : std::nullopt;
        }
        if (name == QLatin1String("integer"))
            return integer();
        if (name == QLatin1String("real"))
            return real();
        if (name == QLatin1String("date"))
            return date();
        if (name == QLatin1String("data"))
            return data();
        // An unknown element can't be skipped: the empty result fails the enclosing collections
        // too.
        return std::nullopt;
    }

    // An empty element gives an empty string, which is a valid value. Only a reader error gives
    // nullopt, and a child element raises one too.
    std::optional<QString> text() {
        QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        return content;
    }

    // Reads strict pairs of a key element and a value element. Each round relies on the reader
    // being at the end element of the previous value, which is where value() leaves it.
    std::optional<PropertyList> dictionary(int depth) {
        PropertyList::Dictionary members;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return std::nullopt;
            const std::optional<QString> key = text();
            // At the end of the dict readNextStartElement answers false, so a last key without a
            // value is refused.
            if (!key || !m_xml.readNextStartElement())
                return std::nullopt;
            std::optional<PropertyList> member = value(depth + 1);
            if (!member)
                return std::nullopt;
            members.insert(*key, *member);
        }
        // The loop ends in the same way at the closing tag and at a read error; only this test
        // tells a complete dict from a broken one.
        if (m_xml.hasError())
            return std::nullopt;
        return PropertyList(std::move(members));
    }

    // Elements keep their document order. As in dictionary(), value() must leave the reader at the
    // end of each element for the next round to find its sibling.
    std::optional<PropertyList> array(int depth) {
        PropertyList::Array elements;
        while (m_xml.readNextStartElement()) {
            std::optional<PropertyList> element = value(depth + 1);
            if (!element)
                return std::nullopt;
            elements.append(*element);
        }
        // Input cut off inside the array ends the loop too, and must not pass for a shorter array.
        if (m_xml.hasError())
            return std::nullopt;
        return PropertyList(std::move(elements));
    }

    // Splits off the sign and a 0x prefix and parses the rest as an unsigned magnitude, so that
    // the whole range from the lowest qint64 to the highest unsigned 64-bit value can be told
    // apart below. For "-0x10" the sign is noted, the base becomes 16, "10" is left, and the
    // result is -16.
    std::optional<PropertyList> integer() {
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        QString digits = content->trimmed();
        bool negative = false;
        if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
            negative = digits.startsWith(QLatin1Char('-'));
            digits.remove(0, 1);
        }
        int base = 10;
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            base = 16;
            digits.remove(0, 2);
        }
        // Refuses text with nothing after the sign or prefix, such as "-" or "0x", and a second
        // sign, as in "+-5" or "0x-5".
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
            return std::nullopt;
        bool ok = false;
        const qulonglong magnitude = digits.toULongLong(&ok, base);
        // Also reached for magnitudes of 2^64 and more, which are refused and not rounded.
        if (!ok)
            return std::nullopt;
        constexpr qulonglong int64Max = qulonglong(std::numeric_limits<qint64>::max());
        if (negative) {
            if (magnitude <= int64Max)
                return PropertyList(-qint64(magnitude));
            // The lowest qint64 has the magnitude 9223372036854775808, one more than the highest
            // positive value, so it can't be made by negating a qint64.
            if (magnitude == int64Max + 1)
                return PropertyList(std::numeric_limits<qint64>::min());
            return PropertyList(-double(magnitude));
        }
        // Unsigned 64-bit values beyond qint64 survive as their (rounded) double.
        return magnitude <= int64Max ? PropertyList(qint64(magnitude)) : PropertyList(double(magnitude));
    }

    std::optional<PropertyList> real() {
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        const QString number = content->trimmed().toLower();
        if (number == QLatin1String("nan"))
            return PropertyList(std::numeric_limits<double>::quiet_NaN());
        for (const char* infinity : {"inf", "+inf", "infinity", "+infinity"}) {
            if (number == QLatin1String(infinity))
                return PropertyList(std::numeric_limits<double>::infinity());
        }
        if (number == QLatin1String("-inf") || number == QLatin1String("-infinity"))
            return PropertyList(-std::numeric_limits<double>::infinity());
        bool ok = false;
        const double result = number.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return PropertyList(result);
    }

    // Whatever offset the text gives, the result is in UTC: "2001-01-01T01:00:00+01:00" becomes
    // midnight UTC. Qt takes a text without any zone as local time.
    std::optional<PropertyList> date() {
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        QDateTime moment = QDateTime::fromString(content->trimmed(), Qt::ISODate);
        if (!moment.isValid())
            return std::nullopt;
        return PropertyList(moment.toUTC());
    }

    std::optional<PropertyList> data() {
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        QByteArray base64 = content->toLatin1();
        // Base64 in XML is often wrapped and indented, and the strict decoding below would stop at
        // the first line break. Other foreign characters stay in and make the read fail.
        base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return PropertyList(decoded.decoded);
    }

    QXmlStreamReader m_xml;
    bool m_tooDeep = false;
};

// Tells whether text can stand in an XML 1.0 document, which has no way to express most control
// characters, even as references. It works on UTF-16 units, so a character beyond 0xFFFF has to
// show up as a high surrogate followed by a low one: U+1F600 is D83D DE00 and passes.
bool isXmlText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit)) {
            // The length test comes first, so that a high surrogate at the very end is refused
            // without reading past the text.
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            // Steps over the low half, which the test for a lone low surrogate would refuse in the
            // next round.
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(unit))
            return false;
        if (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r')
            return false;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return false;
    }
    return true;
}

// Writes a tree by recursion into one stream. A step that can't go on stores the reason through
// fail() and answers false; the callers pass that up at once, and write() drops the partial
// output.
class XmlWriter {
public:
    std::expected<QByteArray, PropertyList::WriteError> write(const PropertyList& root) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.setAutoFormatting(true);
        // A negative indent makes Qt use tabs, one for each level.
        xml.setAutoFormattingIndent(-1);
        xml.writeStartDocument();
        xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        xml.writeStartElement(QStringLiteral("plist"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (!value(xml, root))
            return std::unexpected(m_error);
        xml.writeEndElement();
        xml.writeEndDocument();
        // The stream remembers an error, so one test at the end covers all the writes before it.
        if (xml.hasError())
            return std::unexpected(PropertyList::WriteError::InvalidText);
        return out;
    }

private:
    // Answers false so that a caller can store the reason and give up in a single return.
    bool fail(PropertyList::WriteError error) {
        m_error = error;
        return false;
    }

    // A carriage return goes out as a character reference; written raw, readers would turn it
    // into a line feed.
    bool textElement(QXmlStreamWriter& xml, const QString& name, const QString& text) {
        // Tested before the element is opened. Keys come through here as well as strings, so a
        // control character in either stops the write.
        if (!isXmlText(text))
            return fail(PropertyList::WriteError::InvalidText);
        xml.writeStartElement(name);
        // "a\rb" splits into "a" and "b" and goes out as a, the reference, b. A lone carriage
        // return splits into two empty pieces and leaves just the reference.
        const QList<QStringView> pieces = QStringView(text).split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                xml.writeEntityReference(QStringLiteral("#13"));
            if (!pieces.at(i).isEmpty())
                xml.writeCharacters(pieces.at(i).toString());
        }
        if (text.isEmpty())
            xml.writeCharacters(QString());
        xml.writeEndElement();
        return true;
    }

    bool value(QXmlStreamWriter& xml, const PropertyList& object) {
        switch (object.type()) {
        case PropertyList::Type::Boolean:
            xml.writeEmptyElement(object.boolValue() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case PropertyList::Type::Integer:
            xml.writeTextElement(QStringLiteral("integer"), QString::number(object.integerValue()));
            return true;
        case PropertyList::Type::Real:
            xml.writeTextElement(QStringLiteral("real"), realText(object.realValue()));
            return true;
        case PropertyList::Type::String:
            return textElement(xml, QStringLiteral("string"), object.stringValue());
        case PropertyList::Type::Date: {
            const QDateTime moment = object.dateValue();
            // An invalid date has no ISO text to write and is reported under the same error name
            // as a number that isn't finite.
            if (!moment.isValid())
                return fail(PropertyList::WriteError::NonFinite);
            // In UTC the text ends in Z and doesn't depend on the local zone. Qt::ISODate has
            // whole seconds, so a fraction of a second is not written.
            xml.writeTextElement(QStringLiteral("date"), moment.toUTC().toString(Qt::ISODate));
            return true;
        }
        case PropertyList::Type::Data:
            xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(object.dataValue().toBase64()));
            return true;
        case PropertyList::Type::Array:
            xml.writeStartElement(QStringLiteral("array"));
            for (const PropertyList& element : object.arrayValue()) {
                if (!value(xml, element))
                    return false;
            }
            xml.writeEndElement();
            return true;
        case PropertyList::Type::Dictionary: {
            xml.writeStartElement(QStringLiteral("dict"));
            // Held in a local so that cbegin and cend belong to the same container, even if the
            // accessor returns by value.
            const PropertyList::Dictionary members = object.dictionaryValue();
            for (auto it = members.cbegin(); it != members.cend(); ++it) {
                if (!textElement(xml, QStringLiteral("key"), it.key()) || !value(xml, it.value()))
                    return false;
            }
            xml.writeEndElement();
            return true;
        }
        case PropertyList::Type::Other:
            break;
        }
        // Reached for Other alone, as the other types return above. One such value anywhere in the
        // tree makes the whole write fail.
        return fail(PropertyList::WriteError::InvalidText);
    }

    static QString realText(double number) {
        if (std::isnan(number))
            return QStringLiteral("nan");
        if (std::isinf(number))
            return number > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        // The fewest digits that read back as the same double, so 0.1 goes out as 0.1. A whole
        // number such as 2.0 becomes "2" and stays a real through its element name.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }

    PropertyList::WriteError m_error = PropertyList::WriteError::InvalidText;
};

// ---------------------------------------------------------------------------------------------
// Binary ("bplist00")

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& bytes) : m_bytes(bytes) {}

    // The bytes are an 8-byte header, the objects, a table of object offsets and a 32-byte trailer
    // that describes the rest. The trailer is checked completely before the first object is read,
    // because the later steps rely on its sizes and counts without testing them again.
    std::expected<PropertyList, PropertyList::ReadError> read() {
        constexpr qsizetype headerSize = 8;
        constexpr qsizetype trailerSize = 32;
        // One byte at least must lie between header and trailer: 40 bytes are refused, 41 go on.
        // It also keeps the trailer position from being negative.
        if (m_bytes.size() < headerSize + trailerSize + 1)
            return std::unexpected(PropertyList::ReadError::Malformed);
        const qsizetype trailer = m_bytes.size() - trailerSize;
        m_offsetSize = byteAt(trailer + 6);
        m_referenceSize = byteAt(trailer + 7);
        const quint64 objectCount = unsignedAt(trailer + 8, 8);
        const quint64 topObject = unsignedAt(trailer + 16, 8);
        const quint64 tableOffset = unsignedAt(trailer + 24, 8);
        // unsignedAt() gathers at most eight bytes in its result, and the division below needs an
        // offset size other than zero.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
            return std::unexpected(PropertyList::ReadError::Malformed);
        // Every object takes at least one byte, so the count is bounded by the size itself.
        if (objectCount == 0 || objectCount > quint64(trailer) || topObject >= objectCount)
            return std::unexpected(PropertyList::ReadError::Malformed);
        // The table must lie between header and trailer. Dividing the room that is left avoids a
        // product of count and size that could overflow: 10 bytes of room with 4-byte offsets
        // allow 2 objects. The first two tests make sure the subtraction can't wrap.
        if (tableOffset < quint64(headerSize) || tableOffset > quint64(trailer) ||
            objectCount > (quint64(trailer) - tableOffset) / quint64(m_offsetSize))
            return std::unexpected(PropertyList::ReadError::Malformed);
        m_objectCount = objectCount;
        m_tableOffset = qsizetype(tableOffset);
        // Objects may be shared; this bounds what a few shared references can blow up into.
        m_budget = qint64(m_bytes.size()) * 16 + 4096;
        // One flag for each object. The bound on objectCount above keeps this allocation in
        // proportion to the input.
        m_visiting.fill(false, qsizetype(objectCount));
        std::optional<PropertyList> root = object(topObject, 0);
        if (m_tooDeep)
            return std::unexpected(PropertyList::ReadError::TooDeep);
        if (!root)
            return std::unexpected(PropertyList::ReadError::Malformed);
        return *root;
    }

private:
    // Does no range check of its own; callers establish the range first, mostly through
    // inObjects().
    quint8 byteAt(qsizetype at) const { return quint8(m_bytes.at(at)); }

    // Big-endian, so the bytes 01 02 give 258. The size has to be from 1 to 8, since earlier bytes
    // would be shifted out beyond that.
    quint64 unsignedAt(qsizetype at, int size) const {
        quint64 result = 0;
        for (int i = 0; i < size; ++i)
            result = (result << 8) | byteAt(at + i);
        return result;
    }

    // Tells whether length bytes starting at at end before the offset table. The length is
    // compared with the room left and not added to at, so a huge length can't overflow. With the
    // table at 100 and at 98, a length of 2 passes and 3 fails; a length of 0 passes even at 100.
    bool inObjects(qsizetype at, quint64 length) const {
        return at >= 0 && at <= m_tableOffset && length <= quint64(m_tableOffset - at);
    }

    // Takes cost off the budget, or refuses and leaves it unchanged. A cost equal to what is left
    // passes, so the budget never drops below zero and the unsigned comparison holds.
    bool spend(quint64 cost) {
        if (cost > quint64(m_budget))
            return false;
        m_budget -= qint64(cost);
        return true;
    }

    // The length that follows a marker whose low nibble is 0xF: an integer object of its own.
    std::optional<quint64> length(quint8 marker, qsizetype& at) {
        // The marker 0x53 gives 3 and leaves at alone. The bytes 5F 10 14 give 20 and move at two
        // further, to the first content byte.
        const quint8 low = marker & 0x0F;
        if (low != 0x0F)
            return low;
        if (!inObjects(at, 1))
            return std::nullopt;
        const quint8 intMarker = byteAt(at);
        // The low nibble is a power of two: 0 to 3 stand for 1, 2, 4 or 8 bytes, and anything
        // wider wouldn't fit the result.
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            return std::nullopt;
        const int size = 1 << (intMarker & 0x0F);
        if (!inObjects(at + 1, quint64(size)))
            return std::nullopt;
        const quint64 result = unsignedAt(at + 1, size);
        at += 1 + size;
        return result;
    }

    // Turns an object number into a value: finds the offset in the table, reads the marker there
    // and lets its high nibble choose the reader. Collections call back here for their children
    // with depth + 1.
    std::optional<PropertyList> object(quint64 index, int depth) {
        if (index >= m_objectCount)
            return std::nullopt;
        // An object met again while it is still being read contains itself and would never end, so
        // a cycle is reported like excessive nesting. Siblings may share an object, because its
        // mark is cleared once it has been read.
        if (depth > maximumDepth || m_visiting.at(qsizetype(index))) {
            m_tooDeep = true;
            return std::nullopt;
        }
        // Paid at every reference, cached or not, so that many references to tiny objects are
        // bounded too. An input of 100 bytes starts with a budget of 100 * 16 + 4096 = 5696.
        if (!spend(1))
            return std::nullopt;
        // A leaf read before is not paid for again: a string shared by many references costs its
        // bytes once. Collections are walked at every reference, so each still costs what it holds.
        if (const auto cached = m_leaves.constFind(index); cached != m_leaves.cend())
            return *cached;
        // Stays inside the table, as index is below the count that read() checked against the
        // table's room.
        const quint64 offset = unsignedAt(m_tableOffset + qsizetype(index) * m_offsetSize, m_offsetSize);
        // Objects lie after the 8-byte header and before the table, so the marker byte can be read
        // without a further test.
        if (offset < 8 || offset >= quint64(m_tableOffset))
            return std::nullopt;
        qsizetype at = qsizetype(offset);
        const quint8 marker = byteAt(at++);
        const quint8 kind = marker >> 4;
        if (kind == 0xA || kind == 0xB || kind == 0xC)
            return collection(marker, at, depth, index);
        if (kind == 0xD)
            return dictionary(marker, at, depth, index);
        // The variable hides the method of the same name, hence this->.
        std::optional<PropertyList> leaf = this->leaf(marker, at);
        // A failure needs no entry, since it ends the whole read.
        if (leaf)
            m_leaves.insert(index, *leaf);
        return leaf;
    }

    // Reads a value that refers to no other object. at is the first byte after the marker and is
    // passed by value, so length() moves only the copy here.
    std::optional<PropertyList> leaf(quint8 marker, qsizetype at) {
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return PropertyList(marker == 0x09);
            if (marker == 0x00)
                return PropertyList();
            return std::nullopt;
        case 0x1:
            return integer(marker, at);
        case 0x2:
            return real(marker, at);
        case 0x3: {
            if (marker != 0x33 || !inObjects(at, 8))
                return std::nullopt;
            // unsignedAt() has already put the big-endian bytes in order, so the bits can be taken
            // as a double on any host.
            const double seconds = std::bit_cast<double>(unsignedAt(at, 8));
            const std::optional<QDateTime> moment = dateFromUnixSeconds(seconds + referenceDateOffset);
            // A date out of range doesn't reject the list; it just has no usable value. A stored
            // 0.0 becomes 978307200 seconds, midnight UTC on 2001-01-01.
            return moment ? PropertyList(*moment) : PropertyList();
        }
        case 0x4: {
            const std::optional<quint64> count = length(marker, at);
            // The bounds are tested before anything is paid or copied, so a count that runs into
            // the table fails here.
            if (!count || !inObjects(at, *count) || !spend(*count))
                return std::nullopt;
            return PropertyList(m_bytes.mid(at, qsizetype(*count)));
        }
        case 0x5: {
            const std::optional<quint64> count = length(marker, at);
            if (!count || !inObjects(at, *count) || !spend(*count))
                return std::nullopt;
            // Latin-1 maps each byte to one character, so bytes above 0x7F don't make the read
            // fail.
            return PropertyList(QString::fromLatin1(m_bytes.constData() + at, qsizetype(*count)));
        }
        case 0x6: {
            const std::optional<quint64> count = length(marker, at);
            // The count is in UTF-16 units of two bytes. Comparing it with the table offset first
            // keeps the doubling from wrapping: 2^63 + 1 units would otherwise look like 2 bytes.
            if (!count || *count > quint64(m_tableOffset) || !inObjects(at, *count * 2) || !spend(*count * 2))
                return std::nullopt;
            QString text(qsizetype(*count), Qt::Uninitialized);
            // Builds each unit from its two big-endian bytes. Unpaired surrogates are let through
            // here; isXmlText() refuses them when the list is written.
            for (qsizetype i = 0; i < qsizetype(*count); ++i)
                text[i] = QChar(char16_t(unsignedAt(at + 2 * i, 2)));
            return PropertyList(text);
        }
        case 0x8: {
            // Here the low nibble is the size less one, not a power of two: 0x80 has one byte,
            // 0x81 two.
            const int size = (marker & 0x0F) + 1;
            if (!inObjects(at, quint64(size)))
                return std::nullopt;
            return PropertyList(); // a UID: only keyed archives use them
        }
        default:
            return std::nullopt;
        }
    }

    // The low nibble is the power of two of the size, from 1 byte (0) to 16 bytes (4).
    std::optional<PropertyList> integer(quint8 marker, qsizetype at) {
        const int power = marker & 0x0F;
        if (power > 4)
            return std::nullopt;
        const int size = 1 << power;
        if (!inObjects(at, quint64(size)))
            return std::nullopt;
        // A single byte FF is therefore 255, not -1.
        if (size <= 4)
            return PropertyList(qint64(unsignedAt(at, size))); // unsigned by definition
        // Eight bytes are signed: all bits set gives -1.
        if (size == 8)
            return PropertyList(qint64(unsignedAt(at, 8)));
        // 128-bit: the high half is the sign extension for every value writers produce.
        const quint64 high = unsignedAt(at, 8);
        const quint64 low = unsignedAt(at + 8, 8);
        // Values from 2^63 up to 2^64 - 1 come in this form and become a rounded double, as in the
        // XML reader.
        if (high == 0)
            return low <= quint64(std::numeric_limits<qint64>::max()) ? PropertyList(qint64(low))
                                                                      : PropertyList(double(low));
        // The top bit of the low half must repeat the sign. With all ones above and a low half of
        // 1 the number lies below the qint64 range and is refused.
        if (high == ~quint64(0) && (low >> 63) == 1)
            return PropertyList(qint64(low));
        return std::nullopt;
    }

    // Takes 4-byte floats and 8-byte doubles; a float widens to double without loss. Other sizes,
    // and numbers that run into the table, are refused.
    std::optional<PropertyList> real(quint8 marker, qsizetype at) {
        const int power = marker & 0x0F;
        if (power == 2 && inObjects(at, 4))
            return PropertyList(double(std::bit_cast<float>(quint32(unsignedAt(at, 4)))));
        if (power == 3 && inObjects(at, 8))
            return PropertyList(std::bit_cast<double>(unsignedAt(at, 8)));
        return std::nullopt;
    }

    // Reads count object numbers and moves at past them, so that a second call goes on where the
    // first stopped. The numbers themselves are checked later, by object().
    std::optional<QList<quint64>> references(qsizetype& at, quint64 count) {
        // The first test keeps the product small enough not to wrap, as a reference has at most 8
        // bytes.
        if (count > quint64(m_tableOffset) || !inObjects(at, count * quint64(m_referenceSize)))
            return std::nullopt;
        QList<quint64> result;
        result.reserve(qsizetype(count));
        for (quint64 i = 0; i < count; ++i) {
            result.append(unsignedAt(at, m_referenceSize));
            at += m_referenceSize;
        }
        return result;
    }

    // Reads arrays and sets alike, since both are a plain run of references.
    std::optional<PropertyList> collection(quint8 marker, qsizetype at, int depth, quint64 index) {
        const std::optional<quint64> count = length(marker, at);
        if (!count)
            return std::nullopt;
        const std::optional<QList<quint64>> children = references(at, *count);
        if (!children)
            return std::nullopt;
        // Set while the children are read and cleared on both ways out. A mark left standing would
        // make a later reference to this object look like a cycle.
        m_visiting[qsizetype(index)] = true;
        PropertyList::Array elements;
        elements.reserve(children->size());
        for (quint64 child : *children) {
            std::optional<PropertyList> element = object(child, depth + 1);
            if (!element) {
                m_visiting[qsizetype(index)] = false;
                return std::nullopt;
            }
            elements.append(*element);
        }
        m_visiting[qsizetype(index)] = false;
        // Decided only after the children have been read, so a set with a damaged member still
        // rejects the list.
        if ((marker >> 4) != 0xA)
            return PropertyList(); // sets have no place in settings
        return PropertyList(std::move(elements));
    }

    std::optional<PropertyList> dictionary(quint8 marker, qsizetype at, int depth, quint64 index) {
        const std::optional<quint64> count = length(marker, at);
        if (!count)
            return std::nullopt;
        const std::optional<QList<quint64>> keys = references(at, *count);
        // All keys come first and then all values, so this call must follow the one for the keys.
        // With three pairs and 1-byte references, bytes 0 to 2 are keys and 3 to 5 their values in
        // the same order.
        const std::optional<QList<quint64>> values = keys ? references(at, *count) : std::nullopt;
        if (!keys || !values)
            return std::nullopt;
        m_visiting[qsizetype(index)] = true;
        PropertyList::Dictionary members;
        bool stringKeys = true;
        bool ok = true;
        for (qsizetype i = 0; ok && i < keys->size(); ++i) {
            const std::optional<PropertyList> key = object(keys->at(i), depth + 1);
            const std::optional<PropertyList> member = key ? object(values->at(i), depth + 1) : std::nullopt;
            if (!key || !member) {
                ok = false;
                break;
            }
            // A key of another type doesn't stop the loop: the remaining pairs are still read, so
            // that damage in them is found. Afterwards the dictionary as a whole is given up, not
            // just this pair.
            if (key->type() != PropertyList::Type::String)
                stringKeys = false;
            else
                members.insert(key->stringValue(), *member);
        }
        m_visiting[qsizetype(index)] = false;
        if (!ok)
            return std::nullopt;
        if (!stringKeys)
            return PropertyList();
        return PropertyList(std::move(members));
    }

    // A reference, so the bytes must outlive the reader; PropertyList::read() uses it within a
    // single expression.
    const QByteArray& m_bytes;
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    quint64 m_objectCount = 0;
    // Also the end of the object area, against which inObjects() measures.
    qsizetype m_tableOffset = 0;
    qint64 m_budget = 0;
    // True for the collections on the path from the root to the object being read.
    QList<bool> m_visiting;
    QHash<quint64, PropertyList> m_leaves; // by object index
    bool m_tooDeep = false;
};

} // namespace

// A size equal to maximumSize is still accepted, and the test runs before any parsing. Whatever
// lacks the binary header goes to the XML reader, where empty input ends as Malformed.
std::expected<PropertyList, PropertyList::ReadError> PropertyList::read(const QByteArray& bytes,
                                                                        qsizetype maximumSize) {
    if (bytes.size() > maximumSize)
        return std::unexpected(ReadError::TooLarge);
    if (bytes.startsWith("bplist00"))
        return BinaryReader(bytes).read();
    return XmlReader(bytes).read();
}

// Types are compared first, so true, the integer 1 and the real 1.0 all differ, although Boolean
// and Integer share m_number.
bool operator==(const PropertyList& a, const PropertyList& b) {
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case PropertyList::Type::Boolean:
    case PropertyList::Type::Integer:
        return a.m_number == b.m_number;
    case PropertyList::Type::Real:
        // Plain comparison of doubles: a NaN equals nothing, itself included, while 0.0 equals
        // -0.0.
        return a.m_real == b.m_real;
    case PropertyList::Type::String:
        return a.m_string == b.m_string;
    case PropertyList::Type::Date:
        return a.m_date == b.m_date;
    case PropertyList::Type::Data:
        return a.m_data == b.m_data;
    case PropertyList::Type::Array:
        return a.m_array == b.m_array;
    case PropertyList::Type::Dictionary:
        return a.m_dictionary == b.m_dictionary;
    // Nothing more is compared for Other, so two of them are equal whatever they were read from.
    case PropertyList::Type::Other:
        break;
    }
    return true;
}

// Each call has a writer of its own, so no error is carried over from an earlier one.
std::expected<QByteArray, PropertyList::WriteError> PropertyList::xml() const {
    return XmlWriter().write(*this);
}

// The saver restores the stream's settings on return, so that nospace() doesn't affect what the
// caller prints next.
QDebug operator<<(QDebug debug, const PropertyList& list) {
    const QDebugStateSaver saver(debug);
    debug.nospace();
    switch (list.type()) {
    case PropertyList::Type::Boolean:
        return debug << list.boolValue();
    case PropertyList::Type::Integer:
        return debug << list.integerValue();
    case PropertyList::Type::Real:
        return debug << list.realValue();
    case PropertyList::Type::String:
        return debug << list.stringValue();
    case PropertyList::Type::Date:
        return debug << list.dateValue();
    case PropertyList::Type::Data:
        return debug << list.dataValue();
    case PropertyList::Type::Array:
        return debug << list.arrayValue();
    case PropertyList::Type::Dictionary:
        return debug << list.dictionaryValue();
    case PropertyList::Type::Other:
        break;
    }
    return debug << "PropertyList(other)";
}

} // namespace brindlet
