#include "core/Text/ShortcutCatalog.h"

#include "core/MainThread.h"
#include "core/Notes/NoteCommand.h"

#include <QCoreApplication>

namespace brindlet::ShortcutCatalog {
namespace {

constexpr const char* context = "brindlet::ShortcutCatalog";

QString translated(const char* text) {
    return QCoreApplication::translate(context, text);
}

ShortcutDefinition row(const char* id, const char* title, ShortcutScope scope,
                       std::optional<ShortcutKey> standard, bool fixed = false) {
    return ShortcutDefinition{QString::fromLatin1(id), translated(title), scope, std::move(standard), fixed};
}

QList<ShortcutGroup> build() {
    using enum ShortcutScope;
    QList<ShortcutGroup> list;

    //: Settings › Shortcuts: shortcuts that work in every app
    list.append({translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Everywhere")),
                 {
                     row("global.togglePanel",
                         QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Open or Close the Panel"), global,
                         std::nullopt),
                     row("global.historyWindow",
                         QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Clipboard History Window"), global,
                         k(QStringLiteral("v"), u"⌥⌘")),
                 }});

    //: Settings › Shortcuts: a group of shortcuts
    list.append(
        {translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Profiles")),
         {
             row("profiles.next", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Next Profile"), panel,
                 k(QStringLiteral("tab"), u"⌃")),
             row("profiles.previous", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Previous Profile"),
                 panel, k(QStringLiteral("tab"), u"⌃⇧")),
             row("profiles.number",
                 QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Profile by Number (Meta+1–Meta+9)"), panel,
                 k(QStringLiteral("1"), u"⌃"), true),
         }});

    //: Settings › Shortcuts: a group of shortcuts for the panel as a whole
    list.append(
        {translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Panel")),
         {
             //: Shortcut: the keyboard goes to the next column in the panel
             row("panel.nextColumn", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Next Column"), panel,
                 k(QStringLiteral("]"), u"⇧⌘")),
             //: Shortcut: the keyboard goes to the previous column in the panel
             row("panel.previousColumn", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Previous Column"),
                 panel, k(QStringLiteral("["), u"⇧⌘")),
         }});

    //: Settings › Shortcuts: a group of shortcuts
    list.append({translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Files")),
                 {
                     //: Shortcut in Files: previews the selected file, as in the file manager
                     row("files.quickLook", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Quick Look"),
                         files, k(QStringLiteral("space"), u"")),
                     //: Shortcut in Files: renames the selected file
                     row("files.rename", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Rename"), files,
                         k(QStringLiteral("return"), u"")),
                     //: Shortcut in Files: opens the selected file
                     row("files.open", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Open"), files,
                         k(QStringLiteral("o"), u"⌘")),
                     //: Shortcut in Files: the folder that holds this one
                     row("files.up", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Enclosing Folder"),
                         files, k(QStringLiteral("up"), u"⌘")),
                     row("files.trash", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Move to Trash"),
                         files, k(QStringLiteral("delete"), u"⌘")),
                     row("files.newFolder", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "New Folder"),
                         files, k(QStringLiteral("n"), u"⇧⌘")),
                     //: Shortcut in Files: shows the files as icons
                     row("files.icons", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "As Icons"), files,
                         k(QStringLiteral("1"), u"⌘")),
                     //: Shortcut in Files: shows the files as a list
                     row("files.list", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "As List"), files,
                         k(QStringLiteral("2"), u"⌘")),
                     row("files.bigger", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Bigger Icons"),
                         files, k(QStringLiteral("="), u"⌘")),
                     row("files.smaller", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Smaller Icons"),
                         files, k(QStringLiteral("-"), u"⌘")),
                     //: Shortcut in Files: searches the files
                     row("files.search", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Search"), files,
                         k(QStringLiteral("f"), u"⌘")),
                 }});

    ShortcutGroup notesGroup;
    //: Settings › Shortcuts: a group of shortcuts
    notesGroup.title = translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Notes"));
    for (NoteCommand command : NoteCommands::allCases()) {
        notesGroup.rows.append(ShortcutDefinition{NoteCommands::shortcutId(command),
                                                  NoteCommands::title(command), ShortcutScope::notes,
                                                  NoteCommands::standardKey(command), false});
    }
    list.append(notesGroup);

    //: Settings › Shortcuts: a group of shortcuts
    list.append(
        {translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Calendar")),
         {
             row("calendar.newEvent", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "New Event"), calendar,
                 k(QStringLiteral("n"), u"⌘")),
             //: Calendar column: header button and shortcut that fetch new events from the calendar accounts
             row("calendar.refresh", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Refresh Calendars"),
                 calendar, k(QStringLiteral("r"), u"⌘")),
             //: Calendar column: header button and shortcut that search the events
             row("calendar.search", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Search Events"), calendar,
                 k(QStringLiteral("f"), u"⌘")),
             //: Settings › Shortcuts: Ctrl+1 opens Default, Ctrl+2 to Ctrl+9 the calendar sets
             row("calendar.setNumber",
                 QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Calendar Set by Number (Ctrl+1–Ctrl+9)"),
                 calendar, k(QStringLiteral("1"), u"⌘"), true),
         }});

    //: Settings › Shortcuts: a group of shortcuts
    list.append({translated(QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Pages")),
                 {
                     //: Shortcut in a page column: loads the page again
                     row("pages.reload", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Reload"), pages,
                         k(QStringLiteral("r"), u"⌘")),
                     //: Shortcut in a page column: the previous page
                     row("pages.back", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Back"), pages,
                         k(QStringLiteral("["), u"⌘")),
                     //: Shortcut in a page column: the next page
                     row("pages.forward", QT_TRANSLATE_NOOP("brindlet::ShortcutCatalog", "Forward"), pages,
                         k(QStringLiteral("]"), u"⌘")),
                 }});
    return list;
}

} // namespace

ShortcutKey k(const QString& key, QStringView glyphs) {
    return ShortcutKey(key, glyphs.contains(u'⌘'), glyphs.contains(u'⇧'), glyphs.contains(u'⌥'),
                       glyphs.contains(u'⌃'));
}

const QList<ShortcutGroup>& groups() {
    Q_ASSERT(isMainThread());
    static const QList<ShortcutGroup> catalogue = build();
    return catalogue;
}

const QList<ShortcutDefinition>& all() {
    static const QList<ShortcutDefinition> rows = [] {
        QList<ShortcutDefinition> list;
        for (const ShortcutGroup& group : groups())
            list.append(group.rows);
        return list;
    }();
    return rows;
}

std::optional<ShortcutDefinition> definition(QStringView id) {
    Q_ASSERT(isMainThread());
    for (const ShortcutDefinition& each : all()) {
        if (each.id == id)
            return each;
    }
    return std::nullopt;
}

} // namespace brindlet::ShortcutCatalog
