#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <concepts>
#include <expected>
#include <optional>
#include <variant>

class QDebug;

namespace brindlet {

// One JSON value. Numbers are doubles; objects are unordered (kept sorted by name, which is
// also the order writers put them in).
class JSONValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    enum class Layout {
        Compact, // no spaces, no line breaks
        Pretty,  // one member or element per line, indented
    };

    enum class ReadError {
        NotJSON,     // malformed text, trailing garbage, or nothing
        NumberRange, // a number literal that overflows a double
        TooDeep,     // nesting beyond a sane depth
    };
    enum class WriteError {
        NonFinite, // a NaN or infinite number has no JSON text
    };

    JSONValue() = default;
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : m_value(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) JSONValue(T value) : m_value(double(value)) {}
    template <std::floating_point T> JSONValue(T value) : m_value(double(value)) {}
    JSONValue(const QString& value) : m_value(value) {}
    JSONValue(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    JSONValue(Array value) : m_value(std::move(value)) {}
    JSONValue(Object value) : m_value(std::move(value)) {}

    // An object with exactly "x", "y", "w", "h", taken as they are.
    static JSONValue rect(const QRectF& rect);

    Type type() const { return Type(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }

    // A member of an object; nothing for an absent name or a value of another kind.
    std::optional<JSONValue> operator[](const QString& name) const;

    std::optional<bool> boolValue() const;
    std::optional<double> doubleValue() const;
    // Only an integral, finite number within +/- 2^53.
    std::optional<qint64> intValue() const;
    std::optional<QString> stringValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Object> objectValue() const;

    // UTF-8 text; members sorted by name, "/" never escaped, no line break at the end. Pretty puts
    // each member or element on its own line, indented by 2 spaces, as `"name" : value`.
    std::expected<QByteArray, WriteError> encoded(Layout layout = Layout::Compact) const;
    // Strict UTF-8 JSON text (a leading byte-order mark is skipped); a repeated member name: the
    // last one wins.
    static std::expected<JSONValue, ReadError> decode(const QByteArray& text);
    static QString description(ReadError error);
    static QString description(WriteError error);

    friend bool operator==(const JSONValue& a, const JSONValue& b);

private:
    std::variant<std::monostate, bool, double, QString, Array, Object> m_value;
};

size_t qHash(const JSONValue& value, size_t seed = 0);

// Integral reading of a double: finite, |value| <= 2^53 and no fractional part.
std::optional<qint64> integralValue(double value);

QDebug operator<<(QDebug debug, const JSONValue& value);
// For the QDebug operators of model types: the type's name and its JSON, "Profile({...})".
QDebug debugJSON(QDebug debug, const char* typeName, const JSONValue& json);

} // namespace brindlet
