/*
 * Finds or creates the folder that holds the program's data, and empties it on request. Resolving
 * makes the base folder, then tries numbered names until one is free or is a folder carrying the
 * expected marker file. A free name is created and marked at once, so that a later start
 * recognizes it; a folder without the marker is passed over untouched. Emptying keeps the marker
 * for the same reason.
 */
#include "core/Storage/DataRoot.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/WholeFile.h"

#include "core/JSONValue.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <filesystem>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

namespace {

// Has to be called right after the failing system call, before another call can overwrite errno.
std::error_code lastError() {
    return std::error_code(errno, std::system_category());
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString joined(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

// The marker must decode as JSON and its "format" member must be the expected string. A missing,
// oversized or malformed marker means the folder is not ours; the creation time and version are
// not compared.
bool carriesOurMarker(const QString& folder) {
    // Only a regular file, and never more than the limit: a FIFO or a device under the marker's
    // name would block or never end.
    const auto data = RegularFile::read(joined(folder, QString::fromLatin1(DataRoot::markerName)),
                                        DataRoot::markerReadLimit - 1);
    if (!data || data->size() >= DataRoot::markerReadLimit)
        return false;
    const auto value = JSONValue::decode(*data);
    if (!value)
        return false;
    const std::optional<JSONValue> format = (*value)[QStringLiteral("format")];
    return format && format->stringValue() == QLatin1String(DataRoot::markerFormat);
}

std::expected<void, std::error_code> writeMarker(const QString& folder) {
    const JSONValue marker(JSONValue::Object{
        {QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("format"), DataRoot::markerFormat},
        {QStringLiteral("version"), 1},
    });
    const QByteArray text = marker.encoded(JSONValue::Layout::Pretty).value_or(QByteArray());
    return WholeFile::write(joined(folder, QString::fromLatin1(DataRoot::markerName)), text,
                            S_IRUSR | S_IWUSR);
}

// Opens up a folder and its subfolders for their owner, since entries cannot be deleted from a
// folder without write permission. symlink_status does not follow links, so a link to a folder
// elsewhere keeps its target's permissions. Plain files are left alone, because deleting them
// depends on their parent folder.
void makeRemovable(const std::filesystem::path& item) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(item, ignored)))
        return;
    // The permissions come first: without them the folder might not be listable below.
    std::filesystem::permissions(item, std::filesystem::perms(0755), ignored);
    // The entries are collected before going deeper, so the folder is closed again by then and a
    // deep tree does not hold many folders open.
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(item, ignored), end; !ignored && it != end;
         it.increment(ignored))
        entries.push_back(it->path());
    for (const auto& entry : entries)
        makeRemovable(entry);
}

} // namespace

QString DataRoot::preferredNameFor(BuildFlavor flavor) {
    const QString name = QString::fromLatin1(preferredName);
    switch (flavor) {
    case BuildFlavor::release:
        return name;
    case BuildFlavor::dev:
        return name + QStringLiteral(" Dev");
    case BuildFlavor::new_:
        return name + QStringLiteral(" New");
    case BuildFlavor::test:
        return name + QStringLiteral(" Test");
    }
    return name;
}

std::expected<void, std::error_code> DataRoot::makePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const auto isFolder = [](const QByteArray& native) {
        struct stat status {};
        return ::stat(native, &status) == 0 && S_ISDIR(status.st_mode);
    };
    // Walks the path from the top and creates what is missing: "/a/b/c" gives "/a", "/a/b" and,
    // when no further slash is found, the whole path. Folders that exist keep their permissions.
    qsizetype end = 0;
    while (end >= 0) {
        end = clean.indexOf(QLatin1Char('/'), end + 1);
        const QByteArray part = QFile::encodeName(end < 0 ? clean : clean.left(end));
        if (isFolder(part))
            continue;
        // EEXIST is accepted when a folder is there now, as another process may have made it since
        // the check; a file under that name remains an error.
        if (::mkdir(part, 0700) != 0 && !(errno == EEXIST && isFolder(part)))
            return std::unexpected(lastError());
    }
    return {};
}

std::expected<DataRoot, DataRoot::Error> DataRoot::resolve(const QString& base, BuildFlavor flavor) {
    if (auto made = makePrivateFolder(base); !made)
        return std::unexpected(made.error());
    const QString name = preferredNameFor(flavor);
    for (int n = 1; n <= candidateCount; ++n) {
        // The first candidate has the plain name and later ones a number, starting with " 2".
        const QString candidateName = n == 1 ? name : name + QLatin1Char(' ') + QString::number(n);
        const QString candidate = joined(base, candidateName);
        const QByteArray native = QFile::encodeName(candidate);
        struct stat status {};
        // Only ENOENT proves the name free. After any other lstat failure the candidate goes on to
        // the folder check instead of being created.
        if (::lstat(native, &status) != 0 && errno == ENOENT) {
            if (::mkdir(native, 0700) != 0)
                return std::unexpected(lastError());
            if (auto written = writeMarker(candidate); !written)
                return std::unexpected(written.error());
            return DataRoot(candidate);
        }
        // A link to our folder is followed; a dangling link is only a taken name.
        if (::stat(native, &status) == 0 && S_ISDIR(status.st_mode) && carriesOurMarker(candidate))
            return DataRoot(candidate);
        qCInfo(Log::storage, "Skipping %s: exists without our marker", qUtf8Printable(candidateName));
    }
    return std::unexpected(ResolveError::noUsableFolder);
}

std::expected<void, std::error_code> DataRoot::removeContents() const {
    const std::filesystem::path root = nativePath(m_path);
    std::error_code error;
    // The list is complete before the first removal, because deleting entries during the iteration
    // could disturb what the iterator still returns.
    std::vector<std::filesystem::path> items;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        items.push_back(it->path());
    if (error)
        return std::unexpected(error);
    for (const auto& item : items) {
        if (item.filename() == markerName)
            continue;
        makeRemovable(item);
        // A link is removed itself, not what it points to.
        std::filesystem::remove_all(item, error);
        // The first failure ends the work: items removed before it stay gone, and the remaining
        // ones are not tried.
        if (error)
            return std::unexpected(error);
    }
    return {};
}

// Like the three methods below, this only builds a path and does not create the folder.
QString DataRoot::settingsFolder() const {
    return joined(m_path, QStringLiteral("Settings"));
}
QString DataRoot::usageLogFolder() const {
    return joined(m_path, QStringLiteral("Usage Log"));
}
QString DataRoot::debugFolder() const {
    return joined(m_path, QStringLiteral("Debug"));
}
QString DataRoot::filesFolder() const {
    return joined(m_path, QString::fromLatin1(filesFolderName));
}

} // namespace brindlet
