#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// Writing the Exec key of a desktop entry (freedesktop Desktop Entry Specification, "The Exec
// key"). Two layers apply: the quoting of arguments, then the escapes of every string value.
namespace ExecQuoting {

// One argument: as it is when it holds no reserved character, else between double quotes with
// ", `, $ and \ escaped by a backslash. A literal percent sign is doubled either way, since a
// lone one starts a field code.
QString quoteArgument(const QString& argument);
// A string value as the key file holds it: backslash, newline, tab and carriage return written
// as \\, \n, \t and \r. Applied after the quoting, so a backslash inside a quoted argument ends
// up as four.
QString escapeValue(const QString& value);
// The Exec value for a command line, ready for the file. Nothing when the program is empty or
// an argument holds a control character a key file cannot carry (all but tab, newline and
// carriage return).
std::optional<QString> execValue(const QStringList& arguments);

} // namespace ExecQuoting

} // namespace brindlet
