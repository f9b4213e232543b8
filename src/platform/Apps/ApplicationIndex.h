#pragma once

#include "platform/Apps/DesktopEntry.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

namespace brindlet {

// The applications installed in the XDG application folders, by desktop-file id. Read once, on
// first use; safe to ask from any thread.
class ApplicationIndex {
public:
    // `folders`: "applications" folders, the one that wins first. `mimeApps`: the mimeapps.list
    // files in the order they count.
    explicit ApplicationIndex(QStringList folders, QStringList mimeApps = {});

    // The user's and the system's folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), one index per process.
    static std::shared_ptr<ApplicationIndex> shared();

    // Letters, digits, ".", "_" and "-", not starting with "."; nothing that could name a path.
    static bool isValidID(const QString& id);

    std::optional<DesktopEntry> entry(const QString& id) const;
    // The application of a window by its WM_CLASS: the entry whose StartupWMClass is the class (or
    // the instance), else the entry whose id is one of them.
    std::optional<DesktopEntry> entryForWindowClass(const QString& instance,
                                                    const QString& windowClass) const;

    // The installed application the user's mimeapps.list files make the default for the type,
    // else the first installed application that names the type.
    std::optional<DesktopEntry> defaultFor(const QString& mimeType) const;
    // The default application for links of the URL scheme.
    std::optional<DesktopEntry> defaultForScheme(const QString& scheme) const {
        return defaultFor(QStringLiteral("x-scheme-handler/") + scheme);
    }
    // The entry's icon from the icon theme, or its file; null when it has none.
    static QIcon icon(const DesktopEntry& entry);
    // The applications that open a file of these types (a type, then its parents): for each type the
    // user's defaults and added associations of the mimeapps.list files, then every entry that names
    // it; the removed associations left out; each application once.
    QList<DesktopEntry> applicationsFor(const QStringList& mimeTypes) const;
    // The mimeapps.list files of the user's session, the one that wins first.
    static QStringList standardMimeApps();

    // Reads the folders again.
    void reload();
    // Has the folders read again on the next question.
    void markStale();

    const QStringList& folders() const { return m_folders; }
    const QStringList& mimeApps() const { return m_mimeApps; }

private:
    void loadLocked() const;

    QStringList m_folders;
    QStringList m_mimeApps;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable QHash<QString, DesktopEntry> m_entries;
    mutable QHash<QString, QString> m_byWindowClass;     // StartupWMClass to id
    mutable QHash<QString, QString> m_byMimeType;        // a type to the first id that names it
    mutable QHash<QString, QStringList> m_allByMimeType; // a type to every id that names it, in order
};

} // namespace brindlet
