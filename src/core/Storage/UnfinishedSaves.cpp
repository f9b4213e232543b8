#include "core/Storage/UnfinishedSaves.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace brindlet {

void removeUnfinishedSaves(const QString& folder, const QString& fileName) {
    const QString prefix = fileName + u'.';
    const QDir dir(folder);
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        if (!std::ranges::all_of(suffix, [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat status {};
        if (::lstat(native.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::unlink(native.constData()) == 0)
            qCInfo(Log::storage(), "Removed %s, left by a save that did not finish", qUtf8Printable(name));
    }
}

} // namespace brindlet
