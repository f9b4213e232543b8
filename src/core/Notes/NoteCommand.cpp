#include "core/Notes/NoteCommand.h"

#include "core/Settings/ShortcutKey.h"
#include "core/Settings/ShortcutRules.h"
#include "core/Text/ShortcutCatalog.h"
#include "core/Text/Shortcuts.h"

#include <QCoreApplication>
#include <array>

namespace brindlet {
namespace {

struct Row {
    NoteCommand command;
    const char* rawValue;
    const char* title;
    const char* symbol;
    const char* key;
    const char* modifiers; // glyphs, as the catalogue writes its standard keys
};

constexpr const char* context = "brindlet::NoteCommand";

const std::array<Row, 25> rows{{
    //: Notes: formatting command
    {NoteCommand::bold, "bold", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Bold"), "bold", "b", "⌘"},
    //: Notes: formatting command
    {NoteCommand::italic, "italic", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Italic"), "italic", "i", "⌘"},
    //: Notes: formatting command
    {NoteCommand::strikethrough, "strikethrough", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Strikethrough"),
     "strikethrough", "x", "⇧⌘"},
    //: Notes: formatting command: text in a monospaced font, within a line
    {NoteCommand::code, "code", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Code"),
     "chevron.left.forwardslash.chevron.right", "e", "⌘"},
    //: Notes: formatting command: makes the text a link
    {NoteCommand::link, "link", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Link"), "link", "k", "⌘"},
    //: Notes: paragraph style: the note’s largest heading
    {NoteCommand::title, "title", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Title"), "textformat.size", "1",
     "⌥⌘"},
    //: Notes: paragraph style
    {NoteCommand::heading, "heading", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Heading"),
     "textformat.size", "2", "⌥⌘"},
    //: Notes: paragraph style
    {NoteCommand::subheading, "subheading", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Subheading"),
     "textformat.size", "3", "⌥⌘"},
    //: Notes: paragraph style: plain text, no heading
    {NoteCommand::body, "body", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Body"), "textformat.size", "0",
     "⌥⌘"},
    //: Notes: formatting command
    {NoteCommand::bulleted, "bulleted", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Bulleted List"),
     "list.bullet", "7", "⇧⌘"},
    //: Notes: formatting command
    {NoteCommand::numbered, "numbered", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Numbered List"),
     "list.number", "9", "⇧⌘"},
    //: Notes: formatting command
    {NoteCommand::checklist, "checklist", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Checklist"),
     "brindlet.checklist.square", "l", "⇧⌘"},
    //: Notes: ticks (or unticks) the checklist item with the caret
    {NoteCommand::checkItem, "checkItem", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Mark as Checked"),
     "checkmark.square", "u", "⇧⌘"},
    //: Notes: formatting command: makes the paragraph a block quote
    {NoteCommand::quote, "quote", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Quote"), "text.quote", "'",
     "⌘"},
    //: Notes: formatting command
    {NoteCommand::codeBlock, "codeBlock", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Code Block"),
     "curlybraces", "c", "⌥⌘"},
    //: Notes: formatting command: inserts a table
    {NoteCommand::table, "table", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Table"), "tablecells", "t",
     "⇧⌘"},
    //: Notes: editing command
    {NoteCommand::moveUp, "moveUp", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Move Line Up"), "arrow.up",
     "up", "⌃⌘"},
    //: Notes: editing command
    {NoteCommand::moveDown, "moveDown", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Move Line Down"),
     "arrow.down", "down", "⌃⌘"},
    //: Notes: editing command
    {NoteCommand::duplicateLine, "duplicateLine",
     QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Duplicate Line"), "plus.square.on.square", "d", "⇧⌘"},
    //: Notes: editing command
    {NoteCommand::deleteLine, "deleteLine", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Delete Line"),
     "delete.left", "k", "⇧⌘"},
    //: Notes: editing command: moves the line (a list item) in one level
    {NoteCommand::indent, "indent", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Indent"), "increase.indent",
     "]", "⌘"},
    //: Notes: editing command: moves the line (a list item) out one level
    {NoteCommand::outdent, "outdent", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Outdent"),
     "decrease.indent", "[", "⌘"},
    //: Notes: editing command
    {NoteCommand::newLineBelow, "newLineBelow", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "New Line Below"),
     "return", "return", "⌘"},
    {NoteCommand::plainMarkdown, "plainMarkdown",
     QT_TRANSLATE_NOOP("brindlet::NoteCommand", "Plain Markdown"), "text.document", "m", "⇧⌘"},
    {NoteCommand::newNote, "newNote", QT_TRANSLATE_NOOP("brindlet::NoteCommand", "New Note"), "plus", "n",
     "⌘"},
}};

const Row& row(NoteCommand command) {
    return rows[std::size_t(command)];
}

} // namespace

namespace NoteCommands {

const QList<NoteCommand>& allCases() {
    static const QList<NoteCommand> cases = [] {
        QList<NoteCommand> list;
        for (const Row& each : rows)
            list.append(each.command);
        return list;
    }();
    return cases;
}

QString rawValue(NoteCommand command) {
    return QString::fromLatin1(row(command).rawValue);
}

std::optional<NoteCommand> fromRawValue(QStringView text) {
    for (const Row& each : rows) {
        if (text == QLatin1String(each.rawValue))
            return each.command;
    }
    return std::nullopt;
}

QString shortcutId(NoteCommand command) {
    return QStringLiteral("notes.") + rawValue(command);
}

QString title(NoteCommand command) {
    return QCoreApplication::translate(context, row(command).title);
}

QString symbol(NoteCommand command) {
    return QString::fromLatin1(row(command).symbol);
}

ShortcutKey standardKey(NoteCommand command) {
    return ShortcutCatalog::k(QString::fromUtf8(row(command).key), QString::fromUtf8(row(command).modifiers));
}

std::optional<KeyCombo> key(NoteCommand command) {
    const std::optional<ShortcutDefinition> definition = ShortcutCatalog::definition(shortcutId(command));
    if (!definition)
        return std::nullopt;
    const std::optional<ShortcutKey> shortcut = Shortcuts::currentKey(*definition);
    if (!shortcut)
        return std::nullopt;
    return KeyCombo(*shortcut);
}

std::optional<NoteCommand> matching(const KeyPress& event) {
    for (NoteCommand command : allCases()) {
        const std::optional<KeyCombo> combo = key(command);
        if (combo && combo->matches(event))
            return command;
    }
    return std::nullopt;
}

} // namespace NoteCommands
} // namespace brindlet
