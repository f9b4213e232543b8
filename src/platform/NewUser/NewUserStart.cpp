/*
 * Clears stored state in a fixed order. A step whose folder or callback is not set is skipped, and
 * a step that fails does not keep the later ones from running. emptyFolder() does the deleting for
 * the web stores and reports whether everything went.
 */
#include "platform/NewUser/NewUserStart.h"

#include "core/Log.h"
#include "platform/Language/LanguageChoiceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindlet {

bool NewUserStart::emptyFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    // A folder that is itself a link is refused, since its entries lie somewhere else.
    if (!info.isDir() || info.isSymLink())
        return false;
    bool emptied = true;
    // Without the Hidden and System filters, dot files, sockets and broken links would not be
    // listed and would stay behind unnoticed.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link goes, not what it points to.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        // The removal has already run at this point, so an earlier failure does not skip later
        // entries.
        emptied = emptied && removed;
    }
    return emptied;
}

void NewUserStart::forgetEverythingButData() const {
    if (!preferencesFolder.isEmpty())
        LanguageChoiceFile(preferencesFolder).remove();

    if (opensAtLogin && stopOpeningAtLogin && opensAtLogin()) {
        if (const auto stopped = stopOpeningAtLogin(); !stopped)
            qCWarning(Log::newUser, "Brindlet New: could not stop opening at login: %s",
                      qUtf8Printable(stopped.error()));
    }

    for (const QString& folder : webStoreFolders) {
        if (!emptyFolder(folder))
            qCWarning(Log::newUser, "Brindlet New: website data left in %s", qUtf8Printable(folder));
    }

    if (forgetPageSignIns)
        forgetPageSignIns();

    qCInfo(Log::newUser, "Brindlet New: started as a new user");
}

} // namespace brindlet
