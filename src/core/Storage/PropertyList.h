#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <expected>

class QDebug;

namespace brindlet {

// One property-list object. Reads Apple's XML ("<plist version="1.0">") and binary ("bplist00")
// property lists; writes the XML form.
class PropertyList {
public:
    // Other stands for what a property list may hold but has no use here: UIDs, sets, null,
    // dictionaries whose keys are not strings.
    enum class Type { Boolean, Integer, Real, String, Date, Data, Array, Dictionary, Other };
    using Array = QList<PropertyList>;
    using Dictionary = QMap<QString, PropertyList>;

    enum class ReadError {
        TooLarge,  // more bytes than the caller allows
        Malformed, // neither a well-formed XML nor binary property list
        TooDeep,   // nesting beyond a sane depth, or a binary list that refers to itself
    };
    enum class WriteError {
        InvalidText, // a string or key with characters that XML 1.0 cannot carry
        NonFinite,   // a date that is not a moment
    };

    PropertyList() = default; // an Other
    PropertyList(bool value) : m_type(Type::Boolean), m_number(value ? 1 : 0) {}
    PropertyList(qint64 value) : m_type(Type::Integer), m_number(value) {}
    PropertyList(int value) : m_type(Type::Integer), m_number(value) {}
    PropertyList(double value) : m_type(Type::Real), m_real(value) {}
    PropertyList(const QString& value) : m_type(Type::String), m_string(value) {}
    PropertyList(const char* utf8) : m_type(Type::String), m_string(QString::fromUtf8(utf8)) {}
    PropertyList(const QDateTime& value) : m_type(Type::Date), m_date(value) {}
    PropertyList(const QByteArray& data) : m_type(Type::Data), m_data(data) {}
    PropertyList(Array value) : m_type(Type::Array), m_array(std::move(value)) {}
    PropertyList(Dictionary value) : m_type(Type::Dictionary), m_dictionary(std::move(value)) {}

    Type type() const { return m_type; }

    bool boolValue() const { return m_type == Type::Boolean && m_number != 0; }
    qint64 integerValue() const { return m_type == Type::Integer ? m_number : 0; }
    double realValue() const { return m_type == Type::Real ? m_real : 0; }
    QString stringValue() const { return m_string; }
    QDateTime dateValue() const { return m_date; }
    QByteArray dataValue() const { return m_data; }
    Array arrayValue() const { return m_array; }
    Dictionary dictionaryValue() const { return m_dictionary; }

    // Refuses more than maximumSize bytes before looking at them.
    static std::expected<PropertyList, ReadError> read(const QByteArray& bytes, qsizetype maximumSize);
    // XML property list, version 1.0, indented with tabs.
    std::expected<QByteArray, WriteError> xml() const;

    friend bool operator==(const PropertyList& a, const PropertyList& b);

private:
    // Plain members rather than a variant: only the one that the type names is set.
    Type m_type = Type::Other;
    qint64 m_number = 0;
    double m_real = 0;
    QString m_string;
    QDateTime m_date;
    QByteArray m_data;
    Array m_array;
    Dictionary m_dictionary;
};

QDebug operator<<(QDebug debug, const PropertyList& list);

} // namespace brindlet
