#pragma once

#include <QString>

namespace brindlet {

// One segment of the files column's path bar: a folder and its title.
struct FilesPathSegment {
    QString title;
    QString path;

    friend bool operator==(const FilesPathSegment&, const FilesPathSegment&) = default;
};

} // namespace brindlet
