#pragma once

#include "core/Files/FileItem.h"
#include "core/Files/FileSortOrder.h"

#include <QList>
#include <functional>
#include <optional>

namespace brindlet {

class SearchQuery;

// The order of a listing: folders optionally first, then the key, then the name, then the path.
// Names and kinds compare like a file manager's: case ignored, digits by value, in the user's locale.
namespace FileSorting {

// Negative, zero or positive, as the first item goes before, beside or after the second.
int compare(const FileItem& a, const FileItem& b, FileSortKey key);
// An absent date goes after every real one.
int compareDates(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

// The order's comparator, for placing one new item into a sorted listing without sorting it again.
bool goesBefore(const FileItem& a, const FileItem& b, const FileSortOrder& order);

// A stable sort of a copy.
QList<FileItem> sorted(const QList<FileItem>& items, const FileSortOrder& order);

// The items whose display name holds every word of the query, sorted; nothing when isCancelled
// answered true, which it is asked before each item and each comparison.
std::optional<QList<FileItem>> filteredAndSorted(const QList<FileItem>& items, const SearchQuery& query,
                                                 const FileSortOrder& order,
                                                 const std::function<bool()>& isCancelled);

} // namespace FileSorting

} // namespace brindlet
