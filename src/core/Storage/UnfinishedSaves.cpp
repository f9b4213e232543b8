/*
 * Clears out temporary files left beside a target by interrupted saves, picking candidates by name
 * and then deleting only regular files.
 */
#include "core/Storage/UnfinishedSaves.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {
namespace {

// `prefix` and six ASCII letters or digits.
bool isPrefixAndSix(QStringView name, const QString& prefix) {
    // The exact length is tested first, so sliced() stays in range: for "a.txt" the prefix
    // ".a.txt" has 6 characters and only names of 12 go on.
    return name.size() == prefix.size() + 6 && name.startsWith(prefix) &&
           std::ranges::all_of(name.sliced(prefix.size()),
                               [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

} // namespace

bool isUnfinishedSave(QStringView name, const QString& fileName) {
    return isPrefixAndSix(name, u'.' + fileName);
}

void removeUnfinishedSaves(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString before = fileName + u'.';
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isUnfinishedSave(name, fileName) && !isPrefixAndSix(name, before))
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat status {};
        // lstat() does not follow links, so a symbolic link with a matching name stays. A failed
        // unlink() is passed over without a log line.
        if (::lstat(native.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::unlink(native.constData()) == 0)
            qCInfo(Log::storage(), "Removed %s, left by a save that did not finish", qUtf8Printable(name));
    }
}

} // namespace brindlet
