#pragma once

#include <QString>

namespace brindlet {

// One application as its desktop entry describes it.
struct DesktopEntry {
    QString id;             // the file's desktop-file id, without ".desktop"
    QString name;           // Name, in the user's language where the entry has it
    QString startupWMClass; // empty when the entry does not say
    QString path;           // the entry's file
    QString icon;           // a theme icon name or an absolute path; empty when the entry has none

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace brindlet
