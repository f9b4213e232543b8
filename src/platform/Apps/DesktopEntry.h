#pragma once

#include <QString>
#include <QStringList>

namespace brindlet {

// One application as its desktop entry describes it.
struct DesktopEntry {
    QString id;             // the file's desktop-file id, without ".desktop"
    QString name;           // Name, in the user's language where the entry has it
    QString startupWMClass; // empty when the entry does not say
    QString path;           // the entry's file
    QString icon;           // Icon: a theme name or a file path; empty when the entry has none
    QStringList mimeTypes;  // MimeType: the types it opens

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

} // namespace brindlet
