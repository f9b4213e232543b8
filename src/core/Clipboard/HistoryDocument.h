#pragma once

#include "core/Clipboard/ClipHistory.h"
#include "core/JSONValue.h"

#include <QByteArray>
#include <expected>
#include <optional>

namespace brindlet {

// The bytes of the history document. "format", "version" and "lists" come before "clips", so a
// file cut short still names its format and keeps its lists.
namespace HistoryDocument {

std::expected<QByteArray, JSONValue::WriteError> encoded(const JSONValue& document);

// What a damaged document still holds: the clips and lists that read whole, when the document
// names our format; nothing otherwise.
std::optional<ClipHistory> recovered(const QByteArray& bytes, qint64 limit, bool keepsRepeats);

} // namespace HistoryDocument

} // namespace brindlet
