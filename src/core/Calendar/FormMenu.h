#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace brindlet {

// The items of one of the event form's menus, without widgets: each item carries the value it
// stands for, so a choice is read from the value and never from a title.
struct FormMenu {
    enum class Kind { item, header, separator };
    struct Entry {
        Kind kind = Kind::item;
        QString title;
        QVariant value;      // none for headers, separators and "None"
        QList<double> color; // the swatch's colour
        bool swatch = false; // calendars and lists show their colour
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    QList<Entry> entries;
    int selected = -1; // none

    QStringList titles() const;
};

} // namespace brindlet
