/*
 * Holds the fixed list of setting names behind each area and prints an area for debugging.
 * Profile::ownSettings() unites these lists for the areas a profile owns: files and calendar
 * together give 10 + 3 = 13 names.
 */
#include "core/Profiles/ProfileArea.h"

#include <QDebug>

namespace brindlet {

// The set is built anew on each call, so a caller that tests many names does better to keep the
// result.
QSet<QString> settings(ProfileArea area) {
    switch (area) {
    case ProfileArea::files:
        return {QStringLiteral("files.shelf"),          QStringLiteral("files.tabs"),
                QStringLiteral("files.selectedTab"),    QStringLiteral("files.viewMode"),
                QStringLiteral("files.iconSize"),       QStringLiteral("files.sort.key"),
                QStringLiteral("files.sort.ascending"), QStringLiteral("files.sort.foldersOnTop"),
                QStringLiteral("files.tabViews"),       QStringLiteral("files.openFolders")};
    case ProfileArea::notes:
        return {QStringLiteral("notes.tabs"),
                QStringLiteral("notes.folderTab"),
                QStringLiteral("notes.selectedTab"),
                QStringLiteral("notes.plainMarkdown"),
                QStringLiteral("notes.previewLines"),
                QStringLiteral("notes.formattingBar"),
                QStringLiteral("notes.moveTickedDown"),
                QStringLiteral("notes.copyMarkdown"),
                QStringLiteral("notes.nameFromFirstLine"),
                QStringLiteral("notes.webApps"),
                QStringLiteral("notes.customWebApp"),
                QStringLiteral("notes.listWidth")};
    case ProfileArea::calendar:
        return {QStringLiteral("calendar.hidden"), QStringLiteral("calendar.newEvents"),
                QStringLiteral("calendar.set")};
    case ProfileArea::pages:
        // Owning only pages therefore adds nothing to Profile::ownSettings().
        return {};
    }
    // Reached only for a value outside the enum, which then covers no settings.
    return {};
}

QDebug operator<<(QDebug debug, ProfileArea area) {
    const QDebugStateSaver saver(debug);
    // noquote() keeps the area's text free of quotation marks, as in ProfileArea::files.
    debug.nospace().noquote() << "ProfileArea::" << rawValue(area);
    return debug;
}

} // namespace brindlet
