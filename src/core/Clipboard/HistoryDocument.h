#pragma once

#include "core/Clipboard/ClipHistory.h"
#include "core/JSONValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <expected>
#include <functional>
#include <optional>

namespace brindlet {

// The bytes of the history document. "format", "version" and "lists" come before "clips", so a
// file cut short still names its format and keeps its lists.
namespace HistoryDocument {

std::expected<QByteArray, JSONValue::WriteError> encoded(const JSONValue& document);

// The history's document in the same bytes as encoded(history.json()), handed to `put` clip by
// clip, so that no whole document is built beside the history. Stops when `put` answers false.
std::expected<bool, JSONValue::WriteError> write(const ClipHistory& history,
                                                 const std::function<bool(QByteArrayView)>& put);
std::expected<QByteArray, JSONValue::WriteError> encoded(const ClipHistory& history);

// What a document holds, read member by member and element by element: no whole decoded document
// sits beside the clips.
struct Contents {
    QList<Clip> clips;
    QList<ClipList> lists;
    bool namesFormat = false;
    // Every byte read as one well-formed document of our format, with its clips as an array.
    bool whole = false;
};
// From a damaged document these are what still reads whole.
Contents read(const QByteArray& bytes);
// Fills `into` with up to `room` bytes and answers how many; 0 at the end.
using Source = std::function<qsizetype(char* into, qsizetype room)>;
// The same, pulling the document from `source` as it goes.
Contents read(const Source& source);

} // namespace HistoryDocument

} // namespace brindlet
