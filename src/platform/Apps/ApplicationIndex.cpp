/*
 * Answers questions about installed applications from tables built by scanning the desktop files.
 * Each question takes the mutex, fills the tables if they are marked unloaded, and returns copies,
 * so callers hold nothing that a later scan could change. The tables map ids to entries, and
 * window classes and MIME types to ids. The mimeapps.list files are not cached: questions about
 * types read them anew and combine them with the tables.
 */
#include "platform/Apps/ApplicationIndex.h"

#include "platform/Apps/MimeAppsList.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace brindlet {

namespace {

// The keys of the [Desktop Entry] group that the index keeps.
struct EntryKeys {
    QString name;
    QString localizedName;
    int localizedRank = 0; // 2 for Name[ll_CC], 1 for Name[ll]
    QString startupWMClass;
    QStringList mimeTypes;
    QString icon;
    // An entry that has no Type line stays a non-application and is left out of the index.
    bool hidden = false;
    bool application = false;
};

// Reads line by line and keeps keys of the [Desktop Entry] group only; other groups, such as those
// for extra actions, may repeat Name or Icon and must not overwrite them. Nothing is returned only
// when the file cannot be opened.
std::optional<EntryKeys> readEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString locale = QLocale().name(); // "de_DE"
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    EntryKeys keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        // Skips lines without "=" as well as those with nothing before it.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The rank makes the result independent of line order. For the locale de_DE, Name[de] sets
        // rank 1 and a later Name[de_DE] replaces it with rank 2; in the opposite order Name[de]
        // finds rank 2 and is ignored. Rank 0 at the end means that only the plain Name can be
        // used.
        if (key == QLatin1String("Name"))
            keys.name = value;
        else if (key == QStringLiteral("Name[%1]").arg(locale) && keys.localizedRank < 2)
            keys.localizedName = value, keys.localizedRank = 2;
        else if (key == QStringLiteral("Name[%1]").arg(language) && keys.localizedRank < 1)
            keys.localizedName = value, keys.localizedRank = 1;
        else if (key == QLatin1String("StartupWMClass"))
            keys.startupWMClass = value;
        else if (key == QLatin1String("Hidden"))
            keys.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("MimeType"))
            keys.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("Icon"))
            keys.icon = value;
        else if (key == QLatin1String("Type"))
            keys.application = value == QLatin1String("Application");
    }
    return keys;
}

} // namespace

ApplicationIndex::ApplicationIndex(QStringList folders, QStringList mimeApps)
    : m_folders(std::move(folders)), m_mimeApps(std::move(mimeApps)) {}

std::shared_ptr<ApplicationIndex> ApplicationIndex::shared() {
    static const auto index = std::make_shared<ApplicationIndex>(
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), standardMimeApps());
    return index;
}

// Within a folder, the files of the named desktops come before the general one, and all
// configuration folders come before the applications folders. With XDG_CURRENT_DESKTOP set to
// "A:B", each folder gives a-mimeapps.list, b-mimeapps.list and mimeapps.list, in that order.
// Files are listed whether or not they exist; reading a missing one simply gives no ids.
QStringList ApplicationIndex::standardMimeApps() {
    QStringList desktops;
    for (const QString& desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(desktop.toLower());
    QStringList files;
    const auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : desktops)
            files.append(folder + QLatin1Char('/') + desktop + QLatin1String("-mimeapps.list"));
        files.append(folder + QLatin1String("/mimeapps.list"));
    };
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addFolder(folder);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        addFolder(folder);
    return files;
}

// Goes through the files in order and takes the first id that is installed, so a default left
// behind by a removed application falls through to the next id or file. Only then does the first
// entry that names the type count.
std::optional<DesktopEntry> ApplicationIndex::defaultFor(const QString& mimeType) const {
    std::lock_guard lock(m_mutex);
    loadLocked();
    for (const QString& file : m_mimeApps)
        for (const QString& id : mimeAppsDefaults(file, mimeType))
            if (const auto found = m_entries.constFind(id); isValidID(id) && found != m_entries.constEnd())
                return *found;
    if (const auto id = m_byMimeType.constFind(mimeType); id != m_byMimeType.constEnd())
        return m_entries.value(*id);
    return std::nullopt;
}

// An absolute path is loaded as a file; everything else is looked up as a theme name.
QIcon ApplicationIndex::icon(const DesktopEntry& entry) {
    if (entry.icon.isEmpty())
        return {};
    return QFileInfo(entry.icon).isAbsolute() ? QIcon(entry.icon) : QIcon::fromTheme(entry.icon);
}

// An empty id is refused too, so callers may pass a missing property straight in.
bool ApplicationIndex::isValidID(const QString& id) {
    if (id.isEmpty() || id.startsWith(QLatin1Char('.')) || id.size() > 255)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                             u == '.' || u == '_' || u == '-';
        if (!allowed)
            return false;
    }
    return true;
}

// The caller must hold the mutex, which is not recursive, so this must not lock it again. The
// tables are cleared first because a stale index still holds the previous scan.
void ApplicationIndex::loadLocked() const {
    if (m_loaded)
        return;
    m_loaded = true;
    m_entries.clear();
    m_byWindowClass.clear();
    m_byMimeType.clear();
    m_allByMimeType.clear();
    // A folder earlier in the list hides the same id in a later one, even when its entry is hidden.
    QSet<QString> seen;
    for (const QString& folder : m_folders) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // The id is what follows the folder and one separator, so the cut below relies on the
            // path starting with the folder exactly as given.
            const QString path = files.next();
            // Entries in subfolders take the folder names into their id: kde/foo.desktop is kde-foo.
            QString id = path.mid(folder.size() + 1);
            // The size of the literal counts its terminating null: 9 - 1 = 8 characters to drop.
            id.chop(int(sizeof ".desktop") - 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Noted before the entry is read, so a file that is unreadable or not an application
            // also masks the same id in later folders.
            seen.insert(id);
            const std::optional<EntryKeys> keys = readEntry(path);
            if (!keys || keys->hidden || !keys->application)
                continue;
            DesktopEntry entry{id,
                               keys->localizedRank ? keys->localizedName : keys->name,
                               keys->startupWMClass,
                               path,
                               keys->icon,
                               keys->mimeTypes};
            // The first entry to claim a window class keeps it, so folder order decides between
            // folders; within one folder it is the iterator's order, which is not sorted.
            if (!entry.startupWMClass.isEmpty() && !m_byWindowClass.contains(entry.startupWMClass))
                m_byWindowClass.insert(entry.startupWMClass, id);
            for (const QString& type : keys->mimeTypes) {
                if (!m_byMimeType.contains(type))
                    m_byMimeType.insert(type, id);
                m_allByMimeType[type].append(id);
            }
            m_entries.insert(id, entry);
        }
    }
}

// Collects candidates type by type, then filters them in one pass that keeps the first occurrence.
// If the defaults are a and b, the added association is c and the entries naming the type are b
// and d, the result is a, b, c, d. A removal of c in one of the files, for one of the types,
// leaves a, b, d, even if another file adds it.
QList<DesktopEntry> ApplicationIndex::applicationsFor(const QStringList& mimeTypes) const {
    std::lock_guard lock(m_mutex);
    loadLocked();
    QSet<QString> removed;
    for (const QString& type : mimeTypes) {
        for (const QString& file : m_mimeApps)
            for (const QString& id : mimeAppsGroup(file, QStringLiteral("Removed Associations"), type))
                removed.insert(id);
    }
    QStringList ids;
    for (const QString& type : mimeTypes) {
        for (const QString& file : m_mimeApps)
            ids += mimeAppsDefaults(file, type);
        for (const QString& file : m_mimeApps)
            ids += mimeAppsGroup(file, QStringLiteral("Added Associations"), type);
        ids += m_allByMimeType.value(type);
    }
    QList<DesktopEntry> result;
    QSet<QString> listed;
    for (const QString& id : std::as_const(ids)) {
        if (listed.contains(id) || removed.contains(id))
            continue;
        listed.insert(id);
        // Ids from the mimeapps.list files may name applications that are not installed; those
        // drop out here.
        if (const auto found = m_entries.constFind(id); found != m_entries.constEnd())
            result.append(*found);
    }
    return result;
}

std::optional<DesktopEntry> ApplicationIndex::entry(const QString& id) const {
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (const auto found = m_entries.constFind(id); found != m_entries.constEnd())
        return *found;
    return std::nullopt;
}

// Three passes, from the surest match to the loosest, each trying the class before the instance:
// StartupWMClass, exact id, lower-case id. For the instance "main" and the class "Foo", with only
// an entry "foo" installed, the first two passes miss and the third finds it. Empty names match
// nothing.
std::optional<DesktopEntry> ApplicationIndex::entryForWindowClass(const QString& instance,
                                                                  const QString& windowClass) const {
    std::lock_guard lock(m_mutex);
    loadLocked();
    for (const QString& name : {windowClass, instance}) {
        if (const auto id = m_byWindowClass.constFind(name);
            !name.isEmpty() && id != m_byWindowClass.constEnd())
            return m_entries.value(*id);
    }
    for (const QString& name : {windowClass, instance}) {
        if (const auto found = m_entries.constFind(name); !name.isEmpty() && found != m_entries.constEnd())
            return *found;
    }
    // Many applications name their class "Gimp" for the entry "gimp".
    for (const QString& name : {windowClass, instance}) {
        if (const auto found = m_entries.constFind(name.toLower());
            !name.isEmpty() && found != m_entries.constEnd())
            return *found;
    }
    return std::nullopt;
}

// Only clears the flag, so a burst of changes costs one scan, made by the next question. The old
// tables stay in place until then.
void ApplicationIndex::markStale() {
    std::lock_guard lock(m_mutex);
    m_loaded = false;
}

// Resets the flag and scans under one lock, so no other thread can ask in between; the caller
// waits for the scan.
void ApplicationIndex::reload() {
    std::lock_guard lock(m_mutex);
    m_loaded = false;
    loadLocked();
}

} // namespace brindlet
