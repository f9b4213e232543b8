#pragma once

#include "core/Files/FileItem.h"
#include "platform/Files/FolderReader.h"

#include <QFuture>
#include <QList>
#include <expected>
#include <memory>

namespace brindlet {

// Lists one folder into FileItems off the main thread, in the order the folder gives them, hidden
// entries left out. Sorting and filtering are FileSorting's.
namespace FolderLister {

using Result = std::expected<QList<FileItem>, FolderReader::Failure>;

QFuture<Result> list(const QString& path,
                     std::shared_ptr<const FolderReader> reader = std::make_shared<FolderReader>());

} // namespace FolderLister

} // namespace brindlet
