/*
 * Reads a folder on Qt's global thread pool; the task shares ownership of the reader until it
 * ends.
 */
#include "app/Files/FolderLister.h"

#include <QtConcurrent>

namespace brindlet {

QFuture<FolderLister::Result> FolderLister::list(const QString& path,
                                                 std::shared_ptr<const FolderReader> reader) {
    return QtConcurrent::run([path, reader = std::move(reader)] { return reader->read(path); });
}

} // namespace brindlet
