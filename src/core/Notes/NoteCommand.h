#pragma once

#include "core/Text/KeyCombo.h"
#include "core/Text/KeyPress.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace brindlet {

struct ShortcutKey;

// The note editor's commands. The order is part of the behaviour: the shortcut catalogue shows
// them in it and key matching tries them in it.
enum class NoteCommand {
    bold,
    italic,
    strikethrough,
    code,
    link,
    title,
    heading,
    subheading,
    body,
    bulleted,
    numbered,
    checklist,
    checkItem,
    quote,
    codeBlock,
    table,
    moveUp,
    moveDown,
    duplicateLine,
    deleteLine,
    indent,
    outdent,
    newLineBelow,
    plainMarkdown,
    newNote,
};

namespace NoteCommands {
const QList<NoteCommand>& allCases();
// The stable name used in shortcut ids, settings and accessibility identifiers.
QString rawValue(NoteCommand command);
// Exact, case-sensitive: "Bold" is no command.
std::optional<NoteCommand> fromRawValue(QStringView text);
// "notes." followed by the raw value.
QString shortcutId(NoteCommand command);
QString title(NoteCommand command);
// The icon name of the command's symbol.
QString symbol(NoteCommand command);
ShortcutKey standardKey(NoteCommand command);
// The command's current key with the user's overrides; nothing when the user removed it.
std::optional<KeyCombo> key(NoteCommand command);
// The first command, in table order, whose current key the event presses.
std::optional<NoteCommand> matching(const KeyPress& event);
} // namespace NoteCommands

} // namespace brindlet
