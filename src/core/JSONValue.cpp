/*
 * Turns JSONValue trees into JSON text and back, and compares, hashes and prints them. encoded
 * runs a Writer, which recurses over the value, appends to one buffer and gives up at the first
 * number that isn't finite. decode runs a Reader, a recursive descent parser whose read methods
 * share the cursor m_p and leave it just behind what they consumed. Numbers are doubles
 * throughout, and integralValue decides which of them count as integers. Equality and qHash follow
 * the same rules, so that equal values hash alike.
 */
#include "core/JSONValue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHashFunctions>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindlet {

namespace {

// Up to this magnitude a double holds every integer exactly; 2^53 + 1 is the first it can't.
constexpr double maxExactInteger = 9007199254740992.0; // 2^53
// Bounds the Reader's recursion and so its stack use: 512 containers inside each other are
// accepted, the 513th gives TooDeep.
constexpr int maxDepth = 512;

// ---- Writing ---------------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(JSONValue::Layout layout) : m_pretty(layout == JSONValue::Layout::Pretty) {}

    // Returns false as soon as a number in the tree can't be written. The buffer then holds half a
    // text, so result is of use only after true.
    bool write(const JSONValue& value, int depth) {
        switch (value.type()) {
        case JSONValue::Type::Null:
            m_out += "null";
            return true;
        case JSONValue::Type::Bool:
            m_out += *value.boolValue() ? "true" : "false";
            return true;
        case JSONValue::Type::Number:
            return writeNumber(*value.doubleValue());
        case JSONValue::Type::String:
            writeString(*value.stringValue());
            return true;
        case JSONValue::Type::Array:
            // The temporary made by arrayValue lives until the end of this statement, so the
            // reference stays valid for the whole call.
            return writeArray(*value.arrayValue(), depth);
        case JSONValue::Type::Object:
            return writeObject(*value.objectValue(), depth);
        }
        return false;
    }

    QByteArray result() const { return m_out; }

private:
    bool writeNumber(double number) {
        // JSON has no form for NaN or infinity; this is what encoded reports as NonFinite.
        if (!std::isfinite(number))
            return false;
        // Handled first because integralValue turns -0 into 0 and the sign would be lost on
        // reading back.
        if (number == 0 && std::signbit(number)) {
            m_out += "-0";
            return true;
        }
        // Writes whole numbers up to 2^53 as plain digits, so 100000 doesn't come out as 1e+05.
        // Larger ones take the shortest form below.
        if (const auto integral = integralValue(number)) {
            m_out += QByteArray::number(*integral);
            return true;
        }
        // Shortest text that reads back as the same double; always a valid JSON number.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr - buffer);
        return true;
    }

    void writeString(const QString& text) {
        static const char hex[] = "0123456789abcdef";
        auto escapeUnit = [&](char16_t unit) {
            m_out += "\\u";
            m_out += hex[(unit >> 12) & 0xf];
            m_out += hex[(unit >> 8) & 0xf];
            m_out += hex[(unit >> 4) & 0xf];
            m_out += hex[unit & 0xf];
        };
        m_out += '"';
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = text.at(i).unicode();
            switch (unit) {
            case u'"':
                m_out += "\\\"";
                continue;
            case u'\\':
                m_out += "\\\\";
                continue;
            case u'\n':
                m_out += "\\n";
                continue;
            case u'\r':
                m_out += "\\r";
                continue;
            case u'\t':
                m_out += "\\t";
                continue;
            case u'\b':
                m_out += "\\b";
                continue;
            case u'\f':
                m_out += "\\f";
                continue;
            default:
                break;
            }
            // What is left of the control characters after the short escapes above. JSON requires
            // escapes only below 0x20, so 0x7F goes out as it is.
            if (unit < 0x20) {
                escapeUnit(unit);
            } else if (unit < 0x80) {
                m_out += char(unit);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                // Both halves are converted together: D83D DE00 becomes the four bytes of U+1F600.
                // The extra step of i skips the second half.
                m_out += QStringView(text).mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(unit)) {
                // A lone surrogate has no UTF-8 form; the escape keeps it intact.
                escapeUnit(unit);
            } else {
                m_out += QStringView(&text.constData()[i], 1).toUtf8();
            }
        }
        m_out += '"';
    }

    // Does nothing in the compact layout, so callers needn't check. Pretty indents by two spaces
    // for each level.
    void newLine(int depth) {
        if (!m_pretty)
            return;
        m_out += '\n';
        m_out += QByteArray(depth * 2, ' ');
    }

    // The elements stand one level deeper than the closing bracket, which returns to the depth of
    // the array itself. An empty array stays "[]" in both layouts.
    bool writeArray(const JSONValue::Array& array, int depth) {
        m_out += '[';
        if (array.isEmpty()) {
            m_out += ']';
            return true;
        }
        bool first = true;
        for (const JSONValue& element : array) {
            if (!first)
                m_out += ',';
            first = false;
            newLine(depth + 1);
            if (!write(element, depth + 1))
                return false;
        }
        newLine(depth);
        m_out += ']';
        return true;
    }

    // Laid out like writeArray. Names go through writeString, so they are escaped like any other
    // text.
    bool writeObject(const JSONValue::Object& object, int depth) {
        m_out += '{';
        if (object.isEmpty()) {
            m_out += '}';
            return true;
        }
        bool first = true;
        // QMap iterates in QString order, which is the order members are written in.
        for (auto it = object.cbegin(); it != object.cend(); ++it) {
            if (!first)
                m_out += ',';
            first = false;
            newLine(depth + 1);
            writeString(it.key());
            m_out += m_pretty ? " : " : ":";
            if (!write(it.value(), depth + 1))
                return false;
        }
        newLine(depth);
        m_out += '}';
        return true;
    }

    bool m_pretty;
    QByteArray m_out;
};

// ---- Reading ---------------------------------------------------------------------------------------

class Reader {
public:
    // Keeps bare pointers into the text and owns nothing: the QByteArray must outlive the Reader
    // and stay unchanged.
    explicit Reader(const QByteArray& text) : m_p(text.constData()), m_end(text.constData() + text.size()) {}

    std::expected<JSONValue, JSONValue::ReadError> document() {
        // Skips a UTF-8 byte-order mark, at the very start only. The length is checked first, so a
        // shorter text isn't read past its end.
        if (m_end - m_p >= 3 && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
            m_p += 3;
        auto value = readValue(0);
        if (!value)
            return value;
        skipWhitespace();
        // Only white space may follow the value, so "1 2" and "truex" are turned down here.
        if (m_p != m_end)
            return std::unexpected(JSONValue::ReadError::NotJSON);
        return value;
    }

private:
    using Result = std::expected<JSONValue, JSONValue::ReadError>;

    static Result notJSON() { return std::unexpected(JSONValue::ReadError::NotJSON); }

    void skipWhitespace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    // Moves the cursor only on a full match. It doesn't look at what follows; the caller finds any
    // leftover characters.
    bool consumeLiteral(std::string_view literal) {
        if (size_t(m_end - m_p) < literal.size() || std::string_view(m_p, literal.size()) != literal)
            return false;
        m_p += literal.size();
        return true;
    }

    // depth is the number of containers around this value. Leading white space is skipped here,
    // white space behind the value by the caller.
    Result readValue(int depth) {
        skipWhitespace();
        if (m_p == m_end)
            return notJSON();
        switch (*m_p) {
        case '{':
            return readObject(depth + 1);
        case '[':
            return readArray(depth + 1);
        case '"': {
            auto text = readString();
            if (!text)
                return notJSON();
            return JSONValue(*text);
        }
        case 't':
            return consumeLiteral("true") ? Result(JSONValue(true)) : notJSON();
        case 'f':
            return consumeLiteral("false") ? Result(JSONValue(false)) : notJSON();
        case 'n':
            return consumeLiteral("null") ? Result(JSONValue()) : notJSON();
        default:
            // Any other character ends up here, and readNumber rejects what doesn't start with a
            // minus or a digit. That also covers a stray ']' or ','.
            return readNumber();
        }
    }

    // Entered with the cursor on the bracket and with this array already counted in depth, so the
    // outermost one has depth 1.
    Result readArray(int depth) {
        if (depth > maxDepth)
            return std::unexpected(JSONValue::ReadError::TooDeep);
        ++m_p; // '['
        JSONValue::Array array;
        skipWhitespace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return JSONValue(std::move(array));
        }
        while (true) {
            // After a comma a value has to follow: in "[1,]" this call meets the ']' and fails.
            // TooDeep and NumberRange from inside are passed on as they are.
            auto element = readValue(depth);
            if (!element)
                return element;
            array.append(std::move(*element));
            skipWhitespace();
            if (m_p == m_end)
                return notJSON();
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                return JSONValue(std::move(array));
            }
            return notJSON();
        }
    }

    // Follows the same pattern as readArray, with a name and a colon before each value.
    Result readObject(int depth) {
        if (depth > maxDepth)
            return std::unexpected(JSONValue::ReadError::TooDeep);
        ++m_p; // '{'
        JSONValue::Object object;
        skipWhitespace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return JSONValue(std::move(object));
        }
        while (true) {
            skipWhitespace();
            // Checked before readString, which steps over the opening quote without looking. It
            // also rejects "{,}" and a comma before the closing brace.
            if (m_p == m_end || *m_p != '"')
                return notJSON();
            auto name = readString();
            if (!name)
                return notJSON();
            skipWhitespace();
            if (m_p == m_end || *m_p != ':')
                return notJSON();
            ++m_p;
            auto member = readValue(depth);
            if (!member)
                return member;
            object.insert(*name, std::move(*member)); // a repeated name: the last one wins
            skipWhitespace();
            if (m_p == m_end)
                return notJSON();
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                return JSONValue(std::move(object));
            }
            return notJSON();
        }
    }

    // Moves the cursor only when all four digits are valid.
    std::optional<char16_t> readHex4() {
        if (m_end - m_p < 4)
            return std::nullopt;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            // Each digit shifts the earlier ones up by four bits: "00e9" goes through 0, 0, 0xE to
            // 0xE9.
            unit = char16_t(unit << 4 | digit);
        }
        m_p += 4;
        return unit;
    }

    // The closing quote of the string starting at `p`, or `end`. Scans 16 bytes at a time for a
    // quote or a backslash.
    static const char* closingQuote(const char* p, const char* end) {
        // Finds only where the string ends; readString checks its content afterwards.
        while (p != end) {
#ifdef __SSE2__
            if (end - p >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                // Gives one bit per byte, the lowest for the first byte, so the count of trailing
                // zeros is the distance to the first hit.
                const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
                if (hits == 0) {
                    p += 16;
                    continue;
                }
                p += std::countr_zero(unsigned(hits));
            }
#endif
            if (*p == '"')
                return p;
            // Steps over the backslash, and the code below over the character behind it, so in
            // a\"b" the first quote is not taken for the end. A backslash as the last byte means
            // the string never closes.
            if (*p == '\\' && ++p == end)
                return end;
            ++p;
        }
        return end;
    }

    // One UTF-8 encoded code point at m_p, checked strictly (no overlong forms, no surrogates,
    // <= U+10FFFF), written as one or two UTF-16 units.
    bool readUtf8(QChar*& to, const char* end) {
        // The lead byte gives the length and the first bits of the code. C0 and C1 could only
        // start overlong forms, and F5 and up would lie beyond U+10FFFF, so they match no range.
        const uchar lead = uchar(*m_p);
        int length;
        char32_t code;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // end is the closing quote, so a sequence cut short by it fails instead of swallowing it.
        if (end - m_p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(m_p[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        // Catches what the lead byte alone can't: E0 80 80 is overlong, ED A0 80 is a surrogate
        // and F4 90 80 80 is 0x110000.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (QChar::requiresSurrogates(code)) {
            *to++ = QChar(QChar::highSurrogate(code));
            *to++ = QChar(QChar::lowSurrogate(code));
        } else {
            *to++ = QChar(char16_t(code)); // a U+FEFF is text here, never a byte-order mark
        }
        m_p += length;
        return true;
    }

    // Finds the closing quote first, which bounds both the input and the output; then copies plain
    // text in blocks and takes special characters one at a time. On success the cursor stands
    // behind the quote, and every failure gives nullopt.
    std::optional<QString> readString() {
        ++m_p; // opening quote
        const char* const close = closingQuote(m_p, m_end);
        if (close == m_end)
            return std::nullopt;
        // UTF-16 never needs more units than the UTF-8 text and its escapes have bytes.
        QString out(close - m_p, Qt::Uninitialized);
        // Writing goes through a raw pointer without bounds checks. It relies on one rule: no step
        // writes more units than it consumes bytes.
        QChar* const begin = out.data();
        QChar* to = begin;
        while (true) {
#ifdef __SSE2__
            // Plain ASCII 16 bytes at a time; a signed compare flags both control characters and
            // the lead bytes of longer sequences.
            while (close - m_p >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p));
                // Bytes from 0x80 up are negative in the signed compare, so "less than 0x20" finds
                // them together with the control characters.
                const int special = _mm_movemask_epi8(_mm_or_si128(
                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))));
                const __m128i zero = _mm_setzero_si128();
                // Pairs each byte with a zero byte, which widens ASCII to UTF-16. All 16 units are
                // stored even if only the first few are plain; there is room, as at least 16 input
                // bytes remain, and later writes replace the surplus.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(bytes, zero));
                // With a backslash at index 3, both pointers move by 3 and the code below handles
                // the backslash.
                const int plain = special == 0 ? 16 : std::countr_zero(unsigned(special));
                m_p += plain;
                to += plain;
                if (special != 0)
                    break;
            }
#endif
            if (m_p == close) {
                ++m_p;
                out.truncate(to - begin);
                return out;
            }
            const uchar c = uchar(*m_p);
            // JSON allows control characters in a string only as escapes, so a raw line break
            // fails here.
            if (c < 0x20)
                return std::nullopt;
            if (c < 0x80 && c != '\\') {
                *to++ = QChar(char16_t(c));
                ++m_p;
                continue;
            }
            if (c >= 0x80) {
                if (!readUtf8(to, close))
                    return std::nullopt;
                continue;
            }
            ++m_p; // the backslash; closingQuote saw the escaped character before `close`
            const char escape = *m_p++;
            switch (escape) {
            case '"':
                *to++ = u'"';
                break;
            case '\\':
                *to++ = u'\\';
                break;
            case '/':
                *to++ = u'/';
                break;
            case 'b':
                *to++ = u'\b';
                break;
            case 'f':
                *to++ = u'\f';
                break;
            case 'n':
                *to++ = u'\n';
                break;
            case 'r':
                *to++ = u'\r';
                break;
            case 't':
                *to++ = u'\t';
                break;
            case 'u': {
                // Measured against the closing quote, so the four digits have to lie within the
                // string.
                if (close - m_p < 4)
                    return std::nullopt;
                const auto unit = readHex4();
                if (!unit)
                    return std::nullopt;
                *to++ = QChar(*unit);
                break;
            }
            default:
                return std::nullopt;
            }
        }
    }

    // Walks over the number by JSON's grammar first and converts afterwards, because from_chars
    // alone would also take forms that JSON forbids, such as "01", "1." or "inf".
    Result readNumber() {
        const char* start = m_p;
        auto isDigit = [this] { return m_p != m_end && *m_p >= '0' && *m_p <= '9'; };
        auto skipDigits = [&] {
            while (isDigit())
                ++m_p;
        };
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (!isDigit())
            return notJSON();
        // A leading zero stands alone: in "01" the number ends after the 0, and the caller rejects
        // the 1 that follows.
        if (*m_p == '0')
            ++m_p;
        else
            skipDigits();
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!isDigit())
                return notJSON();
            skipDigits();
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!isDigit())
                return notJSON();
            skipDigits();
        }
        double value = 0;
        const auto result = std::from_chars(start, m_p, value);
        // from_chars gives the same error for too large and too small: 1e400 fails with
        // NumberRange, while 1e-400 reads as 0.
        if (result.ec == std::errc::result_out_of_range) {
            if (overflows(std::string_view(start, m_p - start)))
                return std::unexpected(JSONValue::ReadError::NumberRange);
            // Too small for a double: it reads as zero, like any other rounding.
            value = *start == '-' ? -0.0 : 0.0;
        } else if (result.ec != std::errc() || result.ptr != m_p) {
            return notJSON();
        }
        return JSONValue(value);
    }

    // Whether an out-of-range literal is too large (rather than too small): its first significant
    // digit stands at a power of ten of 0 or more.
    static bool overflows(std::string_view literal) {
        // The sign has no bearing on the magnitude.
        if (!literal.empty() && literal.front() == '-')
            literal.remove_prefix(1);
        const size_t exponentAt = literal.find_first_of("eE");
        const std::string_view mantissa = literal.substr(0, exponentAt);
        long long exponent = 0;
        if (exponentAt != std::string_view::npos) {
            std::string_view digits = literal.substr(exponentAt + 1);
            const bool negative = !digits.empty() && digits.front() == '-';
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
                digits.remove_prefix(1);
            for (const char c : digits) {
                // Without the cap a very long exponent would overflow. A billion is far beyond any
                // double and leaves room for the sums below.
                exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL); // saturate
            }
            if (negative)
                exponent = -exponent;
        }
        const size_t point = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, point);
        const size_t firstNonZero = whole.find_first_not_of('0');
        // The digits behind the first nonzero one raise the power of ten: 1500e307 gives 307 + 3 =
        // 310, too large, while 15e-400 gives -399, too small.
        if (firstNonZero != std::string_view::npos)
            return exponent + (long long)(whole.size() - firstNonZero - 1) >= 0;
        const std::string_view fraction =
            point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
        const size_t leadingZeros = fraction.find_first_not_of('0');
        // With no nonzero digit before the point, zeros behind it lower the power: 0.002e400 gives
        // 400 - 3 = 397.
        return exponent - (long long)(leadingZeros + 1) >= 0;
    }

    const char* m_p;
    const char* m_end;
};

// Mixes one value into a running seed. Each result feeds the next call, so the order of the calls
// matters.
template <typename T> size_t combine(size_t seed, const T& value) {
    return QtPrivate::QHashCombine()(seed, value);
}

} // namespace

std::optional<qint64> integralValue(double value) {
    // Must come before the conversion below, which is undefined for a double outside the range of
    // qint64. Whole numbers above 2^53 are refused too, since neighbouring integers may have been
    // rounded to them.
    if (!std::isfinite(value) || std::fabs(value) > maxExactInteger)
        return std::nullopt;
    if (std::trunc(value) != value)
        return std::nullopt;
    // In range and integral, so the conversion is exact; +0 turns -0 into 0.
    return qint64(value) + 0;
}

// The map sorts its names, so the members are written as h, w, x, y whatever the order here.
JSONValue JSONValue::rect(const QRectF& rect) {
    return Object{
        {"x", rect.x()},
        {"y", rect.y()},
        {"w", rect.width()},
        {"h", rect.height()},
    };
}

std::optional<JSONValue> JSONValue::operator[](const QString& name) const {
    const auto* object = std::get_if<Object>(&m_value);
    // A value that isn't an object and a name that is missing give the same nullopt. A member that
    // is present but null gives a JSONValue of type Null instead.
    if (!object)
        return std::nullopt;
    const auto it = object->constFind(name);
    if (it == object->cend())
        return std::nullopt;
    return *it;
}

// Like the accessors below, it answers only for the type stored and converts nothing: the number 1
// is not true, the string "1" not a number.
std::optional<bool> JSONValue::boolValue() const {
    if (const auto* value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<double> JSONValue::doubleValue() const {
    if (const auto* value = std::get_if<double>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<qint64> JSONValue::intValue() const {
    if (const auto* value = std::get_if<double>(&m_value))
        return integralValue(*value);
    return std::nullopt;
}

std::optional<QString> JSONValue::stringValue() const {
    if (const auto* value = std::get_if<QString>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<JSONValue::Array> JSONValue::arrayValue() const {
    if (const auto* value = std::get_if<Array>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const {
    if (const auto* value = std::get_if<Object>(&m_value))
        return *value;
    return std::nullopt;
}

std::expected<QByteArray, JSONValue::WriteError> JSONValue::encoded(Layout layout) const {
    Writer writer(layout);
    // The partial text of a failed write is dropped with the writer.
    if (!writer.write(*this, 0))
        return std::unexpected(WriteError::NonFinite);
    return writer.result();
}

std::expected<JSONValue, JSONValue::ReadError> JSONValue::decode(const QByteArray& text) {
    return Reader(text).document();
}

QString JSONValue::description(ReadError error) {
    switch (error) {
    case ReadError::NotJSON:
        return QCoreApplication::translate("JSONValue", "Not a JSON value");
    case ReadError::NumberRange:
        return QCoreApplication::translate("JSONValue", "A number is too large");
    case ReadError::TooDeep:
        return QCoreApplication::translate("JSONValue", "The JSON text is nested too deeply");
    }
    return {};
}

QString JSONValue::description(WriteError error) {
    switch (error) {
    case WriteError::NonFinite:
        return QCoreApplication::translate("JSONValue", "A number is not finite");
    }
    return {};
}

// Written out rather than left to QList/QMap, whose shortcut for shared data would make a NaN
// inside a copied container equal to itself.
bool operator==(const JSONValue& a, const JSONValue& b) {
    // With the types known to be equal, the std::get calls below can't throw.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JSONValue::Type::Null:
        return true;
    case JSONValue::Type::Bool:
        return *a.boolValue() == *b.boolValue();
    case JSONValue::Type::Number:
        // Plain double comparison: NaN differs from itself, and 0 equals -0.
        return std::get<double>(a.m_value) == std::get<double>(b.m_value);
    case JSONValue::Type::String:
        return std::get<QString>(a.m_value) == std::get<QString>(b.m_value);
    case JSONValue::Type::Array: {
        const auto& left = std::get<JSONValue::Array>(a.m_value);
        const auto& right = std::get<JSONValue::Array>(b.m_value);
        // Checked first, so one index or iterator can drive the loop over both sides.
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!(left.at(i) == right.at(i)))
                return false;
        }
        return true;
    }
    case JSONValue::Type::Object: {
        const auto& left = std::get<JSONValue::Object>(a.m_value);
        const auto& right = std::get<JSONValue::Object>(b.m_value);
        if (left.size() != right.size())
            return false;
        // Both maps are sorted by name, so equal objects line up member by member.
        for (auto l = left.cbegin(), r = right.cbegin(); l != left.cend(); ++l, ++r) {
            if (l.key() != r.key() || !(l.value() == r.value()))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Has to give equal values equal hashes, so a change to operator== may need one here too.
size_t qHash(const JSONValue& value, size_t seed) {
    // The type goes in first, which sets empty or similar values of different types apart, such as
    // [] and {}.
    seed = combine(seed, int(value.type()));
    switch (value.type()) {
    case JSONValue::Type::Null:
        return seed;
    case JSONValue::Type::Bool:
        return combine(seed, *value.boolValue());
    case JSONValue::Type::Number: {
        const double number = *value.doubleValue();
        return combine(seed, number == 0 ? 0.0 : number); // 0 and -0 are equal
    }
    case JSONValue::Type::String:
        return combine(seed, *value.stringValue());
    case JSONValue::Type::Array: {
        // Held in a local, because arrayValue returns a temporary that might not last through the
        // loop.
        const auto array = *value.arrayValue();
        for (const JSONValue& element : array)
            seed = qHash(element, seed);
        // The closing size marks where a nested array ends, so [[1],2] and [[1,2]] feed the hash
        // differently.
        return combine(seed, array.size());
    }
    case JSONValue::Type::Object: {
        const auto object = *value.objectValue();
        // Visits members in name order, so equal objects are hashed in the same sequence. The name
        // goes into the seed of its value, which ties the two together.
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            seed = qHash(it.value(), combine(seed, it.key()));
        return combine(seed, object.size());
    }
    }
    return seed;
}

namespace {

QByteArray compactText(const JSONValue& value) {
    // Debug output has to work for any value, so a number that can't be encoded yields a marker in
    // place of the whole text.
    return value.encoded().value_or(QByteArrayLiteral("<not finite>"));
}

} // namespace

QDebug operator<<(QDebug debug, const JSONValue& value) {
    return debugJSON(debug, "JSONValue", value);
}

QDebug debugJSON(QDebug debug, const char* typeName, const JSONValue& json) {
    // Puts the caller's spacing and quoting settings back on return, since the next line changes
    // both.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << typeName << '(' << compactText(json) << ')';
    return debug;
}

} // namespace brindlet
