#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <vector>

namespace brindlet {

// One component of iCalendar text (VEVENT, VALARM, ...) as read lines, for reading many items
// quickly: only the properties the calendar records use are kept, with their parameters and
// values as written; values are unescaped on demand.
struct ICalNode {
    struct Property {
        QByteArray name;   // upper case
        QByteArray params; // ";KEY=value;..." as written
        QByteArray value;  // as written, still escaped

        // The parameter's value without quotes; empty when absent.
        QByteArray param(const char* key) const;
        // A TEXT value with its escapes undone.
        QString text() const;
    };

    // A DATE or DATE-TIME value.
    struct Time {
        QDate date;
        QTime time;
        bool isDate = false;
        bool isUtc = false;
    };

    QByteArray kind;
    std::vector<Property> properties;
    std::vector<ICalNode> children;

    const Property* first(const char* name) const;
    // The first VEVENT or VTODO in the text, inside a VCALENDAR or alone.
    static std::optional<ICalNode> parseItem(const QByteArray& text);
    static std::optional<Time> parseTime(const QByteArray& value);
};

} // namespace brindlet
